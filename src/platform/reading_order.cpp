// The order assistive technology reads a form's controls in. The layout makes controls in their
// stacking order, which is rarely the order a student reads them in: an answer panel made inside
// a group box would come before the field and the button that lie on the box but were made on
// the client. Both backends take this order from here, so the desktop and the page read alike.
#include <algorithm>

#include "platform/forms.h"

namespace {

bool Holds(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

bool IsContainer(const TControl* c) {
    return c->Kind() == ControlKind::GroupBox || c->Kind() == ControlKind::Panel;
}

}  // namespace

std::vector<backend::ReadingGroup> TForm::ReadingOrder() const {
    // Where each control is read: its parent, or on the client the smallest container made
    // before it that lies wholly under it.
    const auto holder = [this](std::size_t at) -> TControl* {
        TControl* c = all_[at];
        if (c->Parent())
            return c->Parent();
        const TRect r = c->ClientRect();
        TControl* best = nullptr;
        for (std::size_t k = 0; k < at; ++k) {
            TControl* box = all_[k];
            if (box->Parent() || !IsContainer(box) || !Holds(box->ClientRect(), r))
                continue;
            if (!best || box->Width() < best->Width())
                best = box;
        }
        return best;
    };
    std::vector<backend::ReadingGroup> groups{{nullptr, {}}};
    for (TControl* c : all_)
        if (IsContainer(c))
            groups.push_back({c, {}});
    for (std::size_t i = 0; i < all_.size(); ++i) {
        TControl* h = holder(i);
        std::find_if(groups.begin(), groups.end(), [h](const auto& g) {
            return g.container == h;
        })->controls.push_back(all_[i]);
    }
    std::erase_if(groups, [](const auto& g) { return g.controls.empty(); });

    for (backend::ReadingGroup& g : groups) {
        std::vector<TControl*>& list = g.controls;
        std::stable_sort(list.begin(), list.end(), [](const TControl* a, const TControl* b) {
            return a->ClientRect().Top < b->ClientRect().Top;
        });
        // Twice the middle, so that odd heights need no fraction.
        const auto middle2 = [](const TControl* c) {
            const TRect r = c->ClientRect();
            return r.Top + r.Bottom;
        };
        auto row = list.begin();
        while (row != list.end()) {
            int lowest = middle2(*row);
            auto end = row + 1;
            for (; end != list.end() && 2 * (*end)->ClientRect().Top < lowest; ++end)
                lowest = std::max(lowest, middle2(*end));
            std::stable_sort(row, end, [](const TControl* a, const TControl* b) {
                return a->ClientRect().Left < b->ClientRect().Left;
            });
            row = end;
        }
    }
    return groups;
}

void TForm::TellReadingOrder() {
    if (!window_)
        return;
    std::vector<backend::ReadingGroup> now = ReadingOrder();
    if (now == toldOrder_)
        return;
    toldOrder_ = std::move(now);
    window_->ReadingOrderChanged(toldOrder_);
}
