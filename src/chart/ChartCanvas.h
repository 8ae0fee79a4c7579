#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

// The small drawing surface the chart picture and its background are drawn through. The settings
// (colour, font, pen) stay from one call to the next, as on a picture's drawing context. Coordinates
// are whole pixels, origin top left; text is placed by the start of its baseline and never wrapped.
//
// How the chart window uses this: it does not; it calls DrawChartImage (ChartPicture.h), which draws
// through an ImageCanvas. Tests draw through a recording canvas to see every primitive.
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;

    virtual void SetColor(const QColor& color) = 0;
    // Font family, size in pixels and weight.
    virtual void SetFont(const QString& family, int pixelSize, bool bold) = 0;
    // Width and height of the pen that draws lines and outlines.
    virtual void SetPenSize(int width, int height) = 0;

    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    // Outline of the ellipse inside the rectangle (x, y, width, height).
    virtual void DrawOval(int x, int y, int width, int height) = 0;
    virtual void DrawText(const QString& text, int x, int baselineY) = 0;
    virtual void FillRect(int x, int y, int width, int height) = 0;
    // Copies the region (0, 0, width, height) of a picture to (x, y), unscaled.
    virtual void DrawPicture(const QImage& picture, int x, int y, int width, int height) = 0;

    // Metrics of the current font.
    virtual int TextWidth(const QString& text) const = 0;
    virtual int TextAscent() const = 0;
};

// A canvas that paints a QImage with QPainter (antialiased; pixel-sized fonts). The image must stay
// alive while the canvas exists; painting ends when the canvas is destroyed.
class ImageCanvas final : public ChartCanvas {
public:
    explicit ImageCanvas(QImage& image);
    ~ImageCanvas() override;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    void SetColor(const QColor& color) override;
    void SetFont(const QString& family, int pixelSize, bool bold) override;
    void SetPenSize(int width, int height) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawOval(int x, int y, int width, int height) override;
    void DrawText(const QString& text, int x, int baselineY) override;
    void FillRect(int x, int y, int width, int height) override;
    void DrawPicture(const QImage& picture, int x, int y, int width, int height) override;
    int TextWidth(const QString& text) const override;
    int TextAscent() const override;

private:
    void applyPen();

    QPainter mPainter;
    QColor mColor = Qt::black;
    int mPenWidth = 1;
    int mPenHeight = 1;
};

// The font families tried for a family name the machine may not have ("Arial" falls back to the
// metric-compatible Liberation Sans, then to DejaVu Sans).
QFont ChartFont(const QString& family, int pixelSize, bool bold);
