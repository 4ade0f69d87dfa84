#include "platform/qt/qtglue.h"

#include <QFontMetrics>

QFont ToQFont(const TFont& font) {
    // Liberation Sans stands for "MS Sans Serif" and "Arial", Liberation Mono for "Courier New".
    QFont q(font.Name == "Courier New" ? "Liberation Mono" : "Liberation Sans");
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setBold(font.Bold);
    if (font.Height < 0) {
        q.setPixelSize(-font.Height);
    } else if (font.Height > 0) {
        // A cell height: shrink until ascent + descent fits.
        int px = font.Height;
        q.setPixelSize(px);
        while (px > 1 && QFontMetrics(q).height() > font.Height)
            q.setPixelSize(--px);
    }
    return q;
}
