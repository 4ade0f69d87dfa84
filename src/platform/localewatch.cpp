/*
 * Supplies WatchUserLocale with an empty body, so calling it changes nothing.
 */
#include "platform/localewatch.h"

void WatchUserLocale() {}
