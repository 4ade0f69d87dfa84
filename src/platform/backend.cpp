/*
 * Holds the one installed window-system backend and the small box helpers that backends share.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/current_backend.h"

namespace backend {

namespace {
Backend* theBackend = nullptr;
}

Backend& Current() {
    // Turns a call made before Initialize into an exception instead of a null dereference.
    if (!theBackend)
        throw std::logic_error("Application->Initialize must come first");
    return *theBackend;
}

bool Exists() {
    return theBackend != nullptr;
}

void Install(std::unique_ptr<Backend> made) {
    // The first backend stays for good; a later one is destroyed on return.
    if (!theBackend)
        theBackend = made.release();
}

std::string_view IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return "";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Stop:
            return "stop";
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Question:
            return "question";
    }
    return {};
}

TPoint PlaceBox(TPoint size, const TRect& s, const TRect& work) {
    const int x = s.Left + (s.Width() - size.X) / 2;
    const int y = s.Top + (s.Height() - size.Y) / 2;
    // The inner max covers a box larger than the work area: width 900 in 0 to 800 gives limits 0
    // and 0, so its left edge stays visible.
    return {std::clamp(x, work.Left, std::max(work.Left, work.Right - size.X)),
            std::clamp(y, work.Top, std::max(work.Top, work.Bottom - size.Y))};
}

}  // namespace backend
