#include "platform/graphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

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
    fp.SurfaceChanged(QRect(QPoint(std::min(PenPos.X, x), std::min(PenPos.Y, y)),
                            QPoint(std::max(PenPos.X, x), std::max(PenPos.Y, y))));
    PenPos = {x, y};
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    detail::FormPeer& fp = owner_.Peer();
    pixels::Ellipse(fp.surface, x1, y1, x2, y2, ToRgb(Pen.Color), ToRgb(Brush.Color));
    fp.SurfaceChanged(QRect(x1, y1, x2 - x1, y2 - y1));
}

void TCanvas::FillRect(const TRect& r) {
    detail::FormPeer& fp = owner_.Peer();
    pixels::Fill(fp.surface, r.Left, r.Top, r.Right, r.Bottom, ToRgb(Brush.Color));
    const QRect area(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    // A fill covers painted controls only until the repaint after the handler brings them back.
    fp.InvalidatePaintedIn(area);
    fp.SurfaceChanged(area);
}

void TCanvas::TextOut(int x, int y, const String& text) {
    detail::FormPeer& fp = owner_.Peer();
    const detail::CanvasFont& cf = fp.FontFor(Font);
    const QString s = ToQString(text);
    const int w = cf.metrics.horizontalAdvance(s);
    const QRect box(x, y, w, cf.metrics.height());
    {
        QPainter p(&fp.surface);
        p.fillRect(box, ToQColor(Brush.Color));
        p.setFont(cf.font);
        p.setPen(ToQColor(Font.Color));
        p.drawText(x, y + cf.metrics.ascent(), s);
    }
    PenPos = {x + w, y};
    fp.SurfaceChanged(box);
}

int TCanvas::TextWidth(const String& text) const {
    return owner_.Peer().FontFor(Font).metrics.horizontalAdvance(ToQString(text));
}

int TCanvas::TextHeight(const String&) const {
    return owner_.Peer().FontFor(Font).metrics.height();
}
