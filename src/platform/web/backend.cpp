// The browser backend: each form a window of the page, its controls DOM elements, its surface one
// canvas showing the core's pixels. The page's script (the modules in page/js/) does the DOM
// work; this file passes the core's calls to it and the page's events back to the core. A box
// waits for its answer through JSPI, or Asyncify where the browser has no JSPI, so that a
// handler that shows one goes on unchanged.
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/application.h"
#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/numbers.h"
#include "platform/pixels.h"

namespace {

// The page knows forms, controls and menu items by these numbers; the core's objects behind
// them are looked up again for every event, so a stale number from the page does nothing.
std::unordered_map<int, TForm*> forms;
std::unordered_map<int, TControl*> controls;
std::unordered_map<int, TMenuItem*> items;
int nextId = 1;

int Colour(TColor c) {
    return int(ToPixel(c) & 0xFFFFFF);
}

// The page knows a control's kind and a box's icon by these names, never by the enums' numbers.
// Without a default, a kind or icon added to the enum and not named here is a warning.
std::string_view KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return "Button";
        case ControlKind::Label:
            return "Label";
        case ControlKind::Panel:
            return "Panel";
        case ControlKind::GroupBox:
            return "GroupBox";
        case ControlKind::Edit:
            return "Edit";
        case ControlKind::Image:
            return "Image";
    }
    return {};
}

// Strings go to the page as pointer and length: a NUL inside is a character like any other.
#define TEXT(s) (s).data(), int((s).size())

// One field of a record that the page takes as one object, the field's key its property: a
// number, or a text as pointer and length. The page's `record` (page/js/state.js) reads each
// field as four words in this order.
struct PageField {
    PageField(const char* key, int number) : key(key), number(number) {}
    PageField(const char* key, std::string_view text)
        : key(key), text(text.data()), length(int(text.size())) {}
    const char* key;
    int number = 0;
    const char* text = nullptr;
    int length = -1;  // -1: the field is the number
};
static_assert(sizeof(PageField) == 16 && offsetof(PageField, number) == 4 &&
                  offsetof(PageField, text) == 8 && offsetof(PageField, length) == 12,
              "the page reads a field as four words");

// clang-format off
EM_JS(void, page_create_window, (const PageField* fields, int count), {
    Module.quorvelPage.createWindow(Module.quorvelPage.record(fields, count));
});
EM_JS(void, page_destroy_window, (int id), { Module.quorvelPage.destroyWindow(id); });
EM_JS(void, page_place_window, (int id, int left, int top), {
    Module.quorvelPage.placeWindow(id, left, top);
});
EM_JS(void, page_show_window, (int id, int visible), {
    Module.quorvelPage.showWindow(id, visible);
});
EM_JS(void, page_activate_window, (int id, int focus), {
    Module.quorvelPage.activateWindow(id, focus);
});
EM_JS(void, page_show_focus, (int id, int focus), { Module.quorvelPage.showFocus(id, focus); });
EM_JS(void, page_close_menus, (int id), { Module.quorvelPage.closeMenus(id); });
EM_JS(void, page_describe_surface, (int id, const char* name, int nameLength,
                                    const char* description, int descriptionLength), {
    Module.quorvelPage.describeSurface(id, Module.quorvelPage.text(name, nameLength),
                                       Module.quorvelPage.text(description, descriptionLength));
});
EM_JS(void, page_set_labelled_by, (int id, int label), {
    Module.quorvelPage.setLabelledBy(id, label);
});
EM_JS(void, page_apply_layout, (int id, const PageField* fields, int count), {
    Module.quorvelPage.applyLayout(id, Module.quorvelPage.record(fields, count));
});
// The viewport less the task bar.
EM_JS(int, page_screen_width, (), { return Module.quorvelPage.desktopSize()[0]; });
EM_JS(int, page_screen_height, (), { return Module.quorvelPage.desktopSize()[1]; });
EM_JS(void, page_blit, (int id, const void* bits, int width, int height, int stride, int x, int y,
                        int w, int h), {
    Module.quorvelPage.blit(id, bits, width, height, stride, x, y, w, h);
});
EM_JS(int, page_frame_left, (int id), { return Module.quorvelPage.framePos(id)[0]; });
EM_JS(int, page_frame_top, (int id), { return Module.quorvelPage.framePos(id)[1]; });
EM_JS(void, page_add_menu_item, (int form, int id, int parent, const char* caption,
                                 int captionLength, const char* name, int nameLength,
                                 int hasItems), {
    Module.quorvelPage.addMenuItem(form, id, parent, Module.quorvelPage.text(caption, captionLength),
                                   Module.quorvelPage.text(name, nameLength), hasItems);
});
EM_JS(void, page_set_tab_order, (int form, const int* ids, int count), {
    Module.quorvelPage.setTabOrder(form, Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)));
});
// Each group as its container (0: the client), its count and its controls.
EM_JS(void, page_set_reading_order, (int form, const int* groups, int count), {
    const at = groups >> 2;
    Module.quorvelPage.setReadingOrder(form, Array.from(HEAP32.subarray(at, at + count)));
});
EM_JS(void, page_create_control, (const PageField* fields, int count), {
    Module.quorvelPage.createControl(Module.quorvelPage.record(fields, count));
});
EM_JS(void, page_destroy_control, (int id), { Module.quorvelPage.destroyControl(id); });
EM_JS(void, page_place, (int id, int left, int top, int width, int height), {
    Module.quorvelPage.place(id, left, top, width, height);
});
EM_JS(void, page_set_visible, (int id, int visible), {
    Module.quorvelPage.setVisible(id, visible);
});
EM_JS(void, page_set_enabled, (int id, int enabled), {
    Module.quorvelPage.setEnabled(id, enabled);
});
EM_JS(void, page_set_caption, (int id, const char* text, int length), {
    Module.quorvelPage.setCaption(id, Module.quorvelPage.text(text, length));
});
EM_JS(void, page_set_face, (int id, const void* bits, int width, int height), {
    Module.quorvelPage.setFace(id, bits, width, height);
});
#define BOX_PARAMS                                                                             \
    (const char* caption, int captionLength, const char* text, int textLength, const char* icon,  \
     int iconLength, const int* results, const char* const* texts, const int* textLengths,        \
     int count, int defaultButton, int cancelButton, int cancelResult, int wrapWidth,             \
     int buttonWidth, int buttonHeight)
#ifdef QUORVEL_JSPI
// Its import is suspending (jspi_glue.cmake): the module waits here for the promise's answer.
EM_JS(int, page_run_box, BOX_PARAMS, {
    return Module.quorvelPage.runBoxAt(caption, captionLength, text, textLength, icon, iconLength,
                                       results, texts, textLengths, count, defaultButton,
                                       cancelButton, cancelResult, wrapWidth, buttonWidth,
                                       buttonHeight);
});
#else
EM_ASYNC_JS(int, page_run_box, BOX_PARAMS, {
    return await Module.quorvelPage.runBoxAt(caption, captionLength, text, textLength, icon,
                                             iconLength, results, texts, textLengths, count,
                                             defaultButton, cancelButton, cancelResult, wrapWidth,
                                             buttonWidth, buttonHeight);
});
#endif
EM_JS(void, page_show_help, (int owner, const char* caption, int captionLength,
                             const char* shut, int shutLength, const char* title, int titleLength,
                             const char* text, int textLength), {
    const page = Module.quorvelPage;
    page.showHelp(owner, page.text(caption, captionLength), page.text(shut, shutLength),
                  page.text(title, titleLength), page.text(text, textLength));
});
EM_JS(void, page_set_title, (const char* title, int length), {
    Module.quorvelPage.setTitle(Module.quorvelPage.text(title, length));
});
EM_JS(int, page_decimal_separator, (), { return Module.quorvelPage.decimalSeparator(); });
EM_JS(void, page_ended, (), { Module.quorvelPage.ended(); });
// clang-format on

int IdOf(TControl* c);

class WebWindow : public backend::Window {
  public:
    explicit WebWindow(TForm& form) : form_(form), id_(nextId++) {
        forms[id_] = &form;
        const FormProps& p = FormSeam::Props(form);
        const TPoint client = FormSeam::DesignClientSize(form);
        const PageField record[] = {
            {"id", id_},
            {"name", p.Name},  // for tools and tests to find it by
            {"caption", p.Caption},
            {"outerWidth", p.Width},  // the classic frame included
            {"outerHeight", p.Height},
            {"clientWidth", client.X},
            {"clientHeight", client.Y},
            {"border", p.BorderWidth},  // around the client, in the form's colour
            {"colour", Colour(p.Color)},
        };
        page_create_window(record, int(std::size(record)));
    }
    ~WebWindow() override {
        page_destroy_window(id_);
        forms.erase(id_);
    }
    int Id() const { return id_; }

    void Place(TPoint framePos, TPoint) override { page_place_window(id_, framePos.X, framePos.Y); }
    void Show() override { page_show_window(id_, 1); }
    void Hide() override { page_show_window(id_, 0); }
    void Activate(TControl* focus) override { page_activate_window(id_, IdOf(focus)); }
    void ShowFocus(TControl* focus) override { page_show_focus(id_, IdOf(focus)); }
    void CloseMenus() override { page_close_menus(id_); }
    void SurfaceDescribed(const String& name, const String& description) override {
        page_describe_surface(id_, TEXT(name), TEXT(description));
    }
    void SurfaceChanged(const TRect& r) override {
        FormSurface& surface = FormSeam::Surface(form_);
        const PixelView v = surface.View();
        const TRect area = Intersection(r, surface.Bounds());
        if (!area.Empty())
            page_blit(id_, v.bits, v.width, v.height, int(v.stride), area.Left, area.Top,
                      area.Width(), area.Height());
    }
    void ApplyLayout(const backend::ClientLayout& l) override {
        const PageField record[] = {
            {"left", l.client.Left},  // the client in the host area
            {"top", l.client.Top},
            {"width", l.client.Width()},
            {"height", l.client.Height()},
            {"hbar", l.hbar},
            {"vbar", l.vbar},
            {"hmax", l.hmax},
            {"vmax", l.vmax},
            {"hpage", l.hpage},
            {"vpage", l.vpage},
            {"thickness", backend::kScrollBarThickness},  // of each bar
        };
        page_apply_layout(id_, record, int(std::size(record)));
    }
    TPoint FramePos() const override { return {page_frame_left(id_), page_frame_top(id_)}; }
    void FinishLayout(const std::vector<TControl*>& tabOrder) override;
    void ReadingOrderChanged(const std::vector<backend::ReadingGroup>& order) override;

  private:
    void AddMenuItems(const std::vector<TMenuItem*>& list, int parent) {
        for (TMenuItem* item : list) {
            const int id = nextId++;
            items[id] = item;
            page_add_menu_item(id_, id, parent, TEXT(item->Caption()), TEXT(item->Name()),
                               !item->Items().empty());
            AddMenuItems(item->Items(), id);
        }
    }
    TForm& form_;
    int id_;
};

void WebWindow::FinishLayout(const std::vector<TControl*>& tabOrder) {
    AddMenuItems(form_.Menu()->Items(), 0);
    // A label may be made after the control it names: every view exists by now.
    for (const auto& [id, c] : controls)
        if (c->OwnerForm() == &form_ && c->LabelledBy())
            page_set_labelled_by(id, IdOf(c->LabelledBy()));
    std::vector<int> ids;
    for (TControl* c : tabOrder)
        ids.push_back(IdOf(c));
    page_set_tab_order(id_, ids.data(), int(ids.size()));
}

void WebWindow::ReadingOrderChanged(const std::vector<backend::ReadingGroup>& order) {
    std::vector<int> flat;
    for (const backend::ReadingGroup& g : order) {
        flat.push_back(IdOf(g.container));
        flat.push_back(int(g.controls.size()));
        for (TControl* c : g.controls)
            flat.push_back(IdOf(c));
    }
    page_set_reading_order(id_, flat.data(), int(flat.size()));
}

class WebControl : public backend::ControlView {
  public:
    explicit WebControl(TControl& c) : control_(c), id_(nextId++) {
        controls[id_] = &c;
        const TFont& f = c.Font();
        const int parent = c.Parent() ? IdOf(c.Parent()) : 0;
        // The stand-in faces the desktop uses, under the web fonts' own family names.
        const String face = f.Name == "Courier New" ? "Quorvel Mono" : "Quorvel Sans";
        const int size = f.Height < 0 ? -f.Height : f.Height;
        const PageField record[] = {
            {"form", static_cast<WebWindow&>(FormSeam::Window(*c.OwnerForm())).Id()},
            {"id", id_},
            {"parent", parent},  // 0: the form's client
            {"kind", KindName(c.Kind())},
            {"name", c.Name()},
            {"face", face},
            {"size", size},  // the font's height in pixels
            {"bold", f.Bold},
            {"ink", Colour(f.Color)},
            {"hand", c.Cursor() == crHandPoint},
            {"live", c.Live()},  // its caption answers the user: announced when it changes
            {"decorative", c.Decorative()},  // out of the accessible tree
        };
        page_create_control(record, int(std::size(record)));
    }
    ~WebControl() override {
        page_destroy_control(id_);
        controls.erase(id_);
    }
    int Id() const { return id_; }

    void Place(const TRect& r) override {
        page_place(id_, r.Left, r.Top, r.Width(), r.Height());
        ShowFace();
    }
    void ApplyVisible() override { page_set_visible(id_, control_.Visible()); }
    void ApplyEnabled() override { page_set_enabled(id_, control_.Enabled()); }
    void ApplyCaption() override {
        page_set_caption(id_, TEXT(control_.Caption()));
        ShowFace();
    }

  private:
    // Panels and group boxes show the core's drawing of them, as on the desktop.
    void ShowFace() {
        if (control_.Kind() != ControlKind::Panel && control_.Kind() != ControlKind::GroupBox)
            return;
        if (control_.Width() <= 0 || control_.Height() <= 0)
            return;
        if (face_.Update(control_, control_.Width(), control_.Height()))
            page_set_face(id_, face_.View().bits, control_.Width(), control_.Height());
    }
    TControl& control_;
    FaceCache face_;
    int id_;
};

int IdOf(TControl* c) {
    return c ? static_cast<WebControl&>(c->View()).Id() : 0;
}

class WebBackend : public backend::Backend {
  public:
    WebBackend() { SetDecimalSeparator(char(page_decimal_separator())); }
    void SetTitle(const String& title) override { page_set_title(TEXT(title)); }
    TRect ScreenRect() const override { return {0, 0, page_screen_width(), page_screen_height()}; }
    std::unique_ptr<backend::Window> CreateWindow(TForm& form) override {
        return std::make_unique<WebWindow>(form);
    }
    std::unique_ptr<backend::ControlView> CreateControl(TControl& control) override {
        return std::make_unique<WebControl>(control);
    }
    int RunBox(const backend::BoxSpec& box) override {
        std::vector<int> results, lengths;
        std::vector<String> texts;  // each button's caption as shown, then its access letter
        for (const backend::BoxButton& b : box.buttons) {
            results.push_back(b.result);
            texts.push_back(WithoutAccessMark(b.caption));
            texts.push_back(AccessLetter(b.caption));
        }
        std::vector<const char*> pointers;
        for (const String& t : texts) {
            pointers.push_back(t.data());
            lengths.push_back(int(t.size()));
        }
        return page_run_box(TEXT(box.caption), TEXT(box.text), TEXT(backend::IconName(box.icon)),
                            results.data(), pointers.data(), lengths.data(),
                            int(box.buttons.size()), box.defaultButton, box.cancelButton,
                            box.cancelResult, box.wrapWidth, box.buttonWidth, box.buttonHeight);
    }
    void ShowHelp(TForm* owner, const HelpTopic& topic) override {
        const int ownerId = owner && FormSeam::Realized(*owner)
                                ? static_cast<WebWindow&>(FormSeam::Window(*owner)).Id()
                                : 0;
        const String caption = HelpViewerCaption(topic);
        const String shut = kHelpCloseCaption;
        page_show_help(ownerId, TEXT(caption), TEXT(shut), TEXT(topic.title), TEXT(topic.text));
    }
    // The browser runs the loop: the program stays alive after main returns.
    void RunLoop() override { emscripten_exit_with_live_runtime(); }
    void QuitLoop() override { page_ended(); }
    void ProcessEvents() override {}
};

template <class T>
T* Find(const std::unordered_map<int, T*>& map, int id) {
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::unique_ptr<backend::Backend> backend::CreateBackend(const char*) {
    return std::make_unique<WebBackend>();
}

// The page's events. Each runs as the desktop's event loop runs a handler: through the layer's
// dispatch, with the repaint after it.
extern "C" {

EMSCRIPTEN_KEEPALIVE void quorvel_click(int id) {
    if (TControl* c = Find(controls, id))
        input::Click(*c);
}

EMSCRIPTEN_KEEPALIVE void quorvel_menu(int id) {
    if (TMenuItem* item = Find(items, id))
        input::MenuChosen(*item);
}

EMSCRIPTEN_KEEPALIVE void quorvel_text(int id, const char* text, int length) {
    if (TControl* c = Find(controls, id))
        input::TextEdited(*c, String(text, std::size_t(length)));
}

EMSCRIPTEN_KEEPALIVE void quorvel_close(int id) {
    if (TForm* f = Find(forms, id))
        input::CloseBox(*f);
}

EMSCRIPTEN_KEEPALIVE void quorvel_help(int form, int inMenu) {
    if (TForm* f = Find(forms, form))
        input::HelpKey(*f, inMenu != 0);
}

EMSCRIPTEN_KEEPALIVE void quorvel_tab(int form, int forward) {
    if (TForm* f = Find(forms, form))
        input::Tab(*f, forward != 0);
}

EMSCRIPTEN_KEEPALIVE void quorvel_focused(int id) {
    if (TControl* c = Find(controls, id))
        input::Focused(*c);
}

EMSCRIPTEN_KEEPALIVE void quorvel_activated(int form) {
    if (TForm* f = Find(forms, form))
        input::Activated(*f);
}

EMSCRIPTEN_KEEPALIVE void quorvel_raise(int form) {
    if (TForm* f = Find(forms, form))
        input::RaiseRequested(*f);
}

EMSCRIPTEN_KEEPALIVE void quorvel_resized(int form, int width, int height) {
    if (TForm* f = Find(forms, form))
        input::Resized(*f, {width, height});
}

EMSCRIPTEN_KEEPALIVE void quorvel_scrolled(int form, int x, int y) {
    if (TForm* f = Find(forms, form))
        input::Scrolled(*f, {x, y});
}

EMSCRIPTEN_KEEPALIVE void quorvel_help_closed() {
    input::HelpClosed();
}

EMSCRIPTEN_KEEPALIVE void quorvel_separator(int separator) {
    SetDecimalSeparator(char(separator));
}

// The page's canvases at device pixels, by the desktop's own resampling: device pixels
// [x0, x1) x [y0, y1) of `bits` shown at `scale`, valid until the next call.
EMSCRIPTEN_KEEPALIVE const pixels::Pixel* quorvel_resample(const pixels::Pixel* bits, int width,
                                                           int height, int stride, double scale,
                                                           int x0, int y0, int x1, int y1) {
    static std::vector<pixels::Pixel> out;
    out.resize(std::size_t(std::max(0, x1 - x0)) * std::size_t(std::max(0, y1 - y0)));
    pixels::Resample(bits, width, height, stride, scale, 0, 0, x0, y0, x1, y1, out.data());
    return out.data();
}

}  // extern "C"
