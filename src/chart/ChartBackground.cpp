#include "chart/ChartBackground.h"

#include "chart/ChartPicture.h"
#include "chart/ChartScales.h"
#include "records/NumberText.h"
#include "records/TestData.h"

#include <QColor>
#include <QString>
#include <cmath>
#include <vector>

namespace ChartBackground {

namespace {

const QColor kAxis(70, 80, 100);
const QColor kTick(70, 80, 100);
const QColor kLabel(60, 64, 72);
const QColor kTitle(30, 40, 70);
const QColor kZoneLine(150, 180, 215);
const QColor kZoneBand(236, 243, 251);
const QColor kRule(200, 205, 215);

constexpr int kLabelSize = 9;
constexpr int kTitleSize = 11;
constexpr int kTitleBaseline = 40;

// How a column's labels sit: left of the axis, or right of it for the last column, which has the
// picture's edge beside it.
enum class Side { Left, Right };

struct ColumnStyle {
    const std::shared_ptr<ChartValues>* scale;
    const char* title;
    Side side;
    bool debris; // labels are debris texts, not numbers
};

const ColumnStyle kColumns[] = {
    {&Module1::CSugars, "Sugars", Side::Left, false}, {&Module1::CPH, "pH", Side::Left, false},
    {&Module1::CSalts, "Salts", Side::Left, false},   {&Module1::CDebris, "Debris", Side::Left, true},
    {&Module1::CUreas, "Ureas", Side::Right, false},
};

int decimals(float v) {
    const QString text = NumberText::Shortest(v);
    const auto point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
}

// Entries i - 1 and i of a scale are a doubled breakpoint, the edge of a zone: the lower reading is the
// upper one less a single unit of its own last decimal (8.5 and 8.49, 12 and 11.9), and that step is
// smaller than the nearest non-zero step above it and the step below it.
bool doubled(const ChartValues& s, qint64 i) {
    if (i < 2 || i > s.NumVals)
        return false;
    const auto at = [&](qint64 k) { return static_cast<double>(s.Value[static_cast<size_t>(k)]); };
    const int d = decimals(s.Value[static_cast<size_t>(i)]);
    if (d <= decimals(s.Value[static_cast<size_t>(i - 1)]))
        return false;
    const double step = at(i - 1) - at(i);
    if (std::fabs(step - std::pow(10.0, -d)) > 1e-4)
        return false;
    for (qint64 k = i - 1; k >= 2; --k) {
        const double above = at(k - 1) - at(k);
        if (above > 0) {
            if (!(step < above))
                return false;
            break;
        }
    }
    if (i < s.NumVals && !(step < at(i) - at(i + 1)))
        return false;
    return true;
}

int px(qint64 v) {
    return static_cast<int>(v);
}

} // namespace

void Draw(ChartCanvas& canvas) {
    if (!Module1::CSugars || !Module1::CPH || !Module1::CSalts || !Module1::CDebris || !Module1::CUreas)
        Module1::InitChartVals();

    canvas.SetColor(Qt::white);
    canvas.FillRect(0, 0, ChartPicture::Width, ChartPicture::Height);

    // Header strip: the chart's own name at the left; the rest stays clear for the client's name, the
    // date and the time, which are drawn over it from x 205 on.
    canvas.SetColor(kTitle);
    canvas.SetFont(QStringLiteral("Arial"), 11, true);
    canvas.DrawText(QStringLiteral("Range and Zone Chart"), 8, 14);
    canvas.SetColor(kRule);
    canvas.SetPenSize(1, 1);
    canvas.DrawLine(0, 20, ChartPicture::Width - 1, 20);

    // Zone bands first, so that axes, ticks and labels lie over them. The band spans the column's
    // labels and reaches a little past the axis on the other side, where its edges are drawn as lines
    // (drawn across the labels they would strike them through).
    for (const ColumnStyle& col : kColumns) {
        const ChartValues& s = **col.scale;
        const int x = px(s.XPos);
        const bool left = col.side == Side::Left;
        const int bandLeft = left ? x - 46 : x - 24;
        const int bandRight = left ? x + 20 : x + 46;
        const int edgeLeft = left ? x + 6 : x - 24;
        const int edgeRight = left ? x + 20 : x - 4;
        for (qint64 i = 2; i <= s.NumVals; ++i) {
            if (!doubled(s, i))
                continue;
            const int top = px(s.YPos[static_cast<size_t>(i - 1)]);
            const int bottom = px(s.YPos[static_cast<size_t>(i)]);
            canvas.SetColor(kZoneBand);
            canvas.FillRect(bandLeft, top + 1, bandRight - bandLeft, bottom - top);
            canvas.SetColor(kZoneLine);
            canvas.DrawLine(edgeLeft, top + 1, edgeRight, top + 1);
            canvas.DrawLine(edgeLeft, bottom + 1, edgeRight, bottom + 1);
        }
    }

    for (const ColumnStyle& col : kColumns) {
        const ChartValues& s = **col.scale;
        const int x = px(s.XPos);
        const auto n = static_cast<size_t>(s.NumVals);

        // Title, centred over the axis.
        canvas.SetColor(kTitle);
        canvas.SetFont(QStringLiteral("Arial"), kTitleSize, true);
        const QString title = QString::fromLatin1(col.title);
        canvas.DrawText(title, x + 1 - canvas.TextWidth(title) / 2, kTitleBaseline);

        // Axis: from the row of a reading above the scale to the row of one below it. A point's
        // marks are centred 1 to 2 pixels right and below of its (x, y); the axis and ticks follow.
        canvas.SetColor(kAxis);
        canvas.SetPenSize(1, 1);
        canvas.DrawLine(x + 1, px(s.YPos[1]) - 5, x + 1, px(s.YPos[n]) + 6);

        canvas.SetFont(QStringLiteral("Arial"), kLabelSize, false);
        const int ascent = canvas.TextAscent();
        std::vector<std::pair<qint64, QString>> marks;
        for (size_t i = 1; i <= n; ++i) {
            const float v = s.Value[i];
            // Two equal neighbours share the upper one's row; the lower one's row has no reading.
            if (i > 1 && v == s.Value[i - 1])
                continue;
            const QString label = col.debris ? DebrisText(static_cast<qint64>(v)) : NumberText::Shortest(v);
            marks.emplace_back(GetYPos(s, v), label);
        }
        if (col.debris) // the lowest debris code is drawn at slot 23, above the code -1
            marks.emplace_back(Module1::YSlots[23], DebrisText(-2));

        for (const auto& [row, label] : marks) {
            const int y = px(row);
            canvas.SetColor(kTick);
            canvas.DrawLine(x - 3, y + 1, x + 5, y + 1);
            canvas.SetColor(kLabel);
            const int baseline = y + 1 + (ascent - 2) / 2;
            if (col.side == Side::Left)
                canvas.DrawText(label, x - 6 - canvas.TextWidth(label), baseline);
            else
                canvas.DrawText(label, x + 9, baseline);
        }
    }

    // Key to the letters beside the pH points.
    canvas.SetColor(kRule);
    canvas.DrawLine(0, 672, ChartPicture::Width - 1, 672);
    canvas.SetColor(kLabel);
    canvas.SetFont(QStringLiteral("Arial"), 10, false);
    canvas.DrawText(QStringLiteral("U  urine pH      S  saliva pH      A  average pH"), 12, 692);
    canvas.DrawText(QStringLiteral("Shaded bands mark the edges of the zones."), 12, 708);
}

QImage Render() {
    QImage picture(ChartPicture::Width, ChartPicture::Height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        ImageCanvas canvas(picture);
        Draw(canvas);
    }
    return picture;
}

} // namespace ChartBackground
