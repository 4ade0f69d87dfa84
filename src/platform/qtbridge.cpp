/*
 * Turns the layer's colours, fonts and captions into Qt's, and Qt's colours back. ToRgb resolves
 * system colours through ColorToRGB before it splits the channels.
 */
#include "platform/qtbridge.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>

TColor ColorToRGB(TColor c) {
    // With a zero top byte the value is already a plain colour; a system colour not listed below
    // comes out black.
    if ((c & 0xFF000000u) == 0)
        return c;
    if (c == clWindowText)
        return clBlack;
    if (c == clWindow)
        return clWhite;
    if (c == clBtnFace)
        return RGB(240, 240, 240);
    return clBlack;
}

QRgb ToRgb(TColor c) {
    TColor rgb = ColorToRGB(c);
    return qRgb(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

TColor FromRgb(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QFont ToQFont(const TFont& font) {
    QString family;
    if (font.Name == "Courier New")
        family = "Liberation Mono";
    else if (font.Name == "Arial")
        family = "Liberation Sans";
    else
        family = "Liberation Sans";  // stands for "MS Sans Serif"
    QFont q(family);
    q.setStyleStrategy(QFont::NoAntialias);
    q.setHintingPreference(QFont::PreferFullHinting);
    q.setBold(font.Bold);
    // A Height of 0 takes neither branch and leaves the font's default size.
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

QString WithoutAccessMark(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after a mark is copied unexamined, and a last ampersand stays: "A&&B&"
        // gives "A&B&".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        out += caption[i];
    }
    return out;
}
