#include "chart/ChartCanvas.h"

#include <QFontMetrics>
#include <QPen>
#include <QStringList>
#include <algorithm>

QFont ChartFont(const QString& family, int pixelSize, bool bold) {
    QFont font;
    QStringList families{family};
    if (family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ||
        family.compare(QStringLiteral("Helvetica"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Liberation Sans");
    families << QStringLiteral("DejaVu Sans");
    font.setFamilies(families);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

ImageCanvas::ImageCanvas(QImage& image) : mPainter(&image) {
    mPainter.setRenderHint(QPainter::Antialiasing, true);
    mPainter.setRenderHint(QPainter::TextAntialiasing, true);
    mPainter.setFont(ChartFont(QStringLiteral("Arial"), 12, false));
    applyPen();
}

ImageCanvas::~ImageCanvas() {
    mPainter.end();
}

void ImageCanvas::applyPen() {
    // The pen is square; a width and a height that differ draw with the larger of the two.
    QPen pen(mColor);
    pen.setWidth(std::max(mPenWidth, mPenHeight));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    mPainter.setPen(pen);
    mPainter.setBrush(Qt::NoBrush);
}

void ImageCanvas::SetColor(const QColor& color) {
    mColor = color;
    applyPen();
}

void ImageCanvas::SetFont(const QString& family, int pixelSize, bool bold) {
    mPainter.setFont(ChartFont(family, pixelSize, bold));
}

void ImageCanvas::SetPenSize(int width, int height) {
    mPenWidth = std::max(1, width);
    mPenHeight = std::max(1, height);
    applyPen();
}

namespace {
// A pen of width w hangs w pixels right of and below the point it is given; its centre line is
// half a pen further in.
double penOffset(int penWidth) {
    return static_cast<double>(penWidth) / 2.0;
}
} // namespace

void ImageCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    const double o = penOffset(std::max(mPenWidth, mPenHeight));
    mPainter.drawLine(QPointF(x1 + o, y1 + o), QPointF(x2 + o, y2 + o));
}

void ImageCanvas::DrawOval(int x, int y, int width, int height) {
    // The outline stays inside the rectangle: its centre line runs half a pen inside the edges.
    const double o = penOffset(std::max(mPenWidth, mPenHeight));
    const double w = std::max(0.0, width - 2 * o);
    const double h = std::max(0.0, height - 2 * o);
    mPainter.drawEllipse(QRectF(x + o, y + o, w, h));
}

void ImageCanvas::DrawText(const QString& text, int x, int baselineY) {
    mPainter.drawText(QPoint(x, baselineY), text);
}

void ImageCanvas::FillRect(int x, int y, int width, int height) {
    mPainter.fillRect(QRect(x, y, width, height), mColor);
}

void ImageCanvas::DrawPicture(const QImage& picture, int x, int y, int width, int height) {
    mPainter.drawImage(QPoint(x, y), picture, QRect(0, 0, width, height));
}

int ImageCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(mPainter.font()).horizontalAdvance(text);
}

int ImageCanvas::TextAscent() const {
    return QFontMetrics(mPainter.font()).ascent();
}
