/*
 * Keeps the program's one title string, built on first use.
 */
#include "platform/title.h"

namespace {
String& Stored() {
    static String title;
    return title;
}
}  // namespace

const String& ApplicationTitle() {
    return Stored();
}

void SetApplicationTitle(const String& title) {
    Stored() = title;
}
