#include "platform/textlayout.h"

namespace textlayout {
QStringList Lines(const QString& text, const QFontMetrics&, int, bool) {
    return text.split(QChar(13));
}
}  // namespace textlayout
