// Keeps the decimal separator of the number conversions in step with the user's locale.
#pragma once

// Reads the separator now and again whenever the application receives a locale-change event.
// Needs the Qt application object.
void WatchUserLocale();
