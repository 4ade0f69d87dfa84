// A form's menu bar, built from its menu items; the captions keep their access keys.
#include <map>

#include "platform/forms.h"
#include "platform/win32/win32backend.h"

namespace win32backend {

namespace {

// Command ids of the leaves and the drop-downs of the items with a submenu, for the program's
// life: a form's window lives as long as the form.
std::map<unsigned, TMenuItem*> leaves;
std::map<HMENU, TMenuItem*> dropDowns;
unsigned nextId = 100;

void NameItem(HWND window, const TMenuItem& item, HANDLE value) {
    SetPropW(window, (kMenuPrefix + Wide(item.Name())).c_str(), value);
}

void AddItems(HWND window, HMENU into, const std::vector<TMenuItem*>& items) {
    for (TMenuItem* item : items) {
        const std::wstring caption = Wide(item->Caption());
        if (item->Items().empty()) {
            const unsigned id = nextId++;
            leaves[id] = item;
            NameItem(window, *item, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(id)));
            AppendMenuW(into, MF_STRING, id, caption.c_str());
        } else {
            HMENU sub = CreatePopupMenu();
            dropDowns[sub] = item;
            NameItem(window, *item, sub);
            AddItems(window, sub, item->Items());
            AppendMenuW(into, MF_STRING | MF_POPUP, UINT_PTR(sub), caption.c_str());
        }
    }
}

}  // namespace

HMENU BuildMenuBar(TForm& form, HWND window) {
    TMainMenu* menu = form.Menu();
    if (!menu || menu->Items().empty())
        return nullptr;
    HMENU bar = CreateMenu();
    AddItems(window, bar, menu->Items());
    return bar;
}

TMenuItem* MenuItemOf(unsigned id) {
    const auto it = leaves.find(id);
    return it == leaves.end() ? nullptr : it->second;
}

TMenuItem* SubmenuItemOf(HMENU menu) {
    const auto it = dropDowns.find(menu);
    return it == dropDowns.end() ? nullptr : it->second;
}

}  // namespace win32backend
