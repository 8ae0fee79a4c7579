#pragma once

#include "chart/ChartCanvas.h"

#include <QList>
#include <QStringList>

// A canvas that draws nothing and keeps every call as a line of text, with the colour, font and pen in
// force at the time, e.g. "oval 233 336 9 9 #ff0000 pen2" or "text U 243 345 #ff0000 Arial 12 bold".
class RecordingCanvas final : public ChartCanvas {
public:
    QStringList calls;

    void SetColor(const QColor& color) override { mColor = color.name(); }
    void SetFont(const QString& family, int pixelSize, bool bold) override {
        mFont = QStringLiteral("%1 %2%3").arg(family).arg(pixelSize).arg(bold ? " bold" : "");
    }
    void SetPenSize(int width, int height) override {
        mPen = QStringLiteral("pen%1").arg(width == height ? QString::number(width)
                                                           : QStringLiteral("%1x%2").arg(width).arg(height));
    }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        calls << QStringLiteral("line %1 %2 %3 %4 %5 %6").arg(x1).arg(y1).arg(x2).arg(y2).arg(mColor, mPen);
    }
    void DrawOval(int x, int y, int w, int h) override {
        calls << QStringLiteral("oval %1 %2 %3 %4 %5 %6").arg(x).arg(y).arg(w).arg(h).arg(mColor, mPen);
    }
    void DrawText(const QString& text, int x, int y) override {
        calls << QStringLiteral("text %1 %2 %3 %4 %5").arg(text).arg(x).arg(y).arg(mColor, mFont);
    }
    void FillRect(int x, int y, int w, int h) override {
        calls << QStringLiteral("fill %1 %2 %3 %4 %5").arg(x).arg(y).arg(w).arg(h).arg(mColor);
    }
    void DrawPicture(const QImage& picture, int x, int y, int w, int h) override {
        calls << QStringLiteral("picture %1x%2 at %3 %4 size %5 %6")
                     .arg(picture.width())
                     .arg(picture.height())
                     .arg(x)
                     .arg(y)
                     .arg(w)
                     .arg(h);
    }
    int TextWidth(const QString& text) const override { return 6 * static_cast<int>(text.size()); }
    int TextAscent() const override { return 8; }

    // The calls that start with a word ("line", "oval", "text").
    QStringList only(const QString& kind) const {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(kind + QLatin1Char(' ')))
                out << c;
        return out;
    }

private:
    QString mColor = QStringLiteral("#000000");
    QString mFont;
    QString mPen = QStringLiteral("pen1");
};
