#include "platform/graphics.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/forms.h"
#include "platform/peers.h"
#include "platform/pixels.h"
#include "platform/qtbridge.h"

TCanvas::TCanvas(TForm& owner) : owner_(owner) {}
TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    PenPos = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    detail::FormPeer& fp = owner_.Peer();
    pixels::Line(fp.surface, PenPos.X, PenPos.Y, x, y, ToRgb(Pen.Color), Pen.Style,
                 ToRgb(Brush.Color));
    PenPos = {x, y};
    fp.SurfaceChanged();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    detail::FormPeer& fp = owner_.Peer();
    pixels::Ellipse(fp.surface, x1, y1, x2, y2, ToRgb(Pen.Color), ToRgb(Brush.Color));
    fp.SurfaceChanged();
}

void TCanvas::FillRect(const TRect& r) {
    detail::FormPeer& fp = owner_.Peer();
    pixels::Fill(fp.surface, r.Left, r.Top, r.Right, r.Bottom, ToRgb(Brush.Color));
    // A fill covers painted controls only until the repaint after the handler brings them back.
    fp.InvalidatePaintedIn(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top));
    fp.SurfaceChanged();
}

void TCanvas::TextOut(int x, int y, const String& text) {
    detail::FormPeer& fp = owner_.Peer();
    const QFont font = ToQFont(Font);
    const QFontMetrics fm(font);
    const QString s = ToQString(text);
    const int w = fm.horizontalAdvance(s);
    {
        QPainter p(&fp.surface);
        p.fillRect(QRect(x, y, w, fm.height()), ToQColor(Brush.Color));
        p.setFont(font);
        p.setPen(ToQColor(Font.Color));
        p.drawText(x, y + fm.ascent(), s);
    }
    PenPos = {x + w, y};
    fp.SurfaceChanged();
}

int TCanvas::TextWidth(const String& text) const {
    return QFontMetrics(ToQFont(Font)).horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const String&) const {
    return QFontMetrics(ToQFont(Font)).height();
}
