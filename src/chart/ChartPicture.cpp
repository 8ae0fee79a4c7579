/*
 * Draws the chart picture on a ChartCanvas. It fills white, lays the background resource over it,
 * writes the header line, then draws each test's points in its layer colour, back to front. The
 * five scales are Module1 globals; ChartTest throws if one is missing, and DrawChartImage builds
 * them first when any is absent. Character helpers count a surrogate pair as one character, and
 * other files use them to cut names without splitting one.
 */
#include "chart/ChartPicture.h"

#include "chart/ChartScales.h"
#include "records/Errors.h"

#include <QLocale>

namespace ChartPicture {

// The colours run from back to front: index 6, red, always belongs to the foremost test.
const std::array<QColor, 7>& ChartColorList() {
    static const std::array<QColor, 7> colors = {
        QColor(171, 97, 242), QColor(95, 0, 150),  QColor(100, 150, 255), QColor(0, 255, 0),
        QColor(223, 223, 0),  QColor(255, 160, 0), QColor(255, 0, 0)};
    return colors;
}

QColor LayerColor(qint64 n, qint64 i) {
    // Since index = 7 - n + i, the last test (i = n - 1) always lands on 6. For n = 3, tests 0, 1
    // and 2 get 4, 5 and 6. Any i outside 0..n-1, or n above 7, throws.
    const qint64 index = 7 - n + i;
    if (index < 0 || index > 6)
        throw velantry::OutOfBoundsError(QStringLiteral("Layer colour out of range."));
    return ChartColorList()[static_cast<size_t>(index)];
}

namespace {
// The UTF-16 length of the character that begins at `i`: 2 for a surrogate pair, otherwise 1.
qsizetype unitsAt(QStringView text, qsizetype i) {
    // A high surrogate that ends the text, or is not followed by a low one, counts as a character
    // of its own.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}
} // namespace

// For example, "a" followed by an emoji is 3 UTF-16 units but 2 characters.
qsizetype CharacterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++count;
    return count;
}

QString FirstCharacters(QStringView text, qsizetype count) {
    qsizetype end = 0;
    // The loop stops at the end of the text, so a count beyond the length returns the whole text;
    // a pair is never split.
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken)
        end += unitsAt(text, end);
    return text.left(end).toString();
}

QString LastCharacters(QStringView text, qsizetype count) {
    const qsizetype all = CharacterCount(text);
    qsizetype start = 0;
    // The loop skips all - count characters from the front. When count is at least the length,
    // nothing is skipped and the whole text comes back.
    for (qsizetype skipped = 0; skipped < all - count; ++skipped)
        start += unitsAt(text, start);
    return text.mid(start).toString();
}

QString ShortenSubjectName(const QString& name) {
    QString shown = name;
    // A name of 25 characters becomes 17 plus "..." (20 characters). If that is all upper case, it
    // is 18 or more, so it is cut again to 15 plus "..." (18). Text without letters also equals
    // its upper-case form, so it takes the second cut too.
    if (CharacterCount(shown) >= 20)
        shown = FirstCharacters(shown, 17) + QStringLiteral("...");
    if (shown == shown.toUpper() && CharacterCount(shown) >= 18)
        shown = FirstCharacters(shown, 15) + QStringLiteral("...");
    return shown;
}

QString ChartSubjectName(const SubjectData& client) {
    return ShortenSubjectName(client.FullName());
}

QString ShortDateText(const std::optional<QDateTime>& when) {
    // A missing or invalid time gives an empty string; otherwise the current locale's short format
    // is used.
    if (!when || !when->isValid())
        return QString();
    return QLocale().toString(when->date(), QLocale::ShortFormat);
}

QString ShortTimeText(const std::optional<QDateTime>& when) {
    if (!when || !when->isValid())
        return QString();
    return QLocale().toString(when->time(), QLocale::ShortFormat);
}

const QImage& tarvin_c() {
    // The picture is loaded on first use. If loading fails it stays null, and the next call tries
    // again.
    static QImage picture;
    if (picture.isNull())
        picture.load(QStringLiteral(":/chart/tarvin_c.png"));
    return picture;
}

namespace {

void dot(ChartCanvas& canvas, qint64 x, qint64 y) {
    // A dot is 3x3 from (x, y). A ring is 9x9 from (x-3, y-3), so both are centred at x+1.5,
    // y+1.5.
    canvas.DrawOval(static_cast<int>(x), static_cast<int>(y), 3, 3);
}

void ring(ChartCanvas& canvas, qint64 x, qint64 y) {
    canvas.DrawOval(static_cast<int>(x - 3), static_cast<int>(y - 3), 9, 9);
}

void letter(ChartCanvas& canvas, const QString& text, qint64 phX, qint64 y) {
    // The letter sits 7 pixels right of the pH column and 6 below the point.
    canvas.DrawText(text, static_cast<int>(phX + 7), static_cast<int>(y + 6));
}

void line(ChartCanvas& canvas, qint64 x1, qint64 y1, qint64 x2, qint64 y2) {
    canvas.DrawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
}

const ChartValues& built(const std::shared_ptr<ChartValues>& scale) {
    if (!scale)
        throw velantry::RuntimeError(QStringLiteral("Chart scale used before it was built."));
    return *scale;
}

} // namespace

void ChartTest(ChartCanvas& canvas, const TestData& test, const QColor& color, bool noLines) {
    const ChartValues& salts = built(Module1::CSalts);
    const ChartValues& ph = built(Module1::CPH);
    const ChartValues& sugars = built(Module1::CSugars);
    const ChartValues& debris = built(Module1::CDebris);
    const ChartValues& ureas = built(Module1::CUreas);

    const qint64 saltsY = GetYPos(salts, test.SaltsResult());
    const qint64 uphY = GetYPos(ph, test.UPH);
    const qint64 sugarsY = GetYPos(sugars, test.Sugars);
    const qint64 sphY = GetYPos(ph, test.SPH);
    const qint64 aphY = GetYPos(ph, test.APH());
    qint64 debrisY = GetYPos(debris, static_cast<float>(test.Debris));
    // A Debris value of -2 is pinned to the fixed slot YSlots[23] instead of a position on the
    // debris scale.
    if (test.Debris == -2)
        debrisY = Module1::YSlots[23];
    const qint64 ureasY = GetYPos(ureas, test.UreasT());

    canvas.SetColor(color);
    // Without lines, each point gets a dot, and the two urine/saliva pH points are labelled U and
    // S. With lines, one polyline runs salts, UPH, sugars, SPH, debris, ureas, crossing the pH
    // column twice.
    if (noLines) {
        dot(canvas, salts.XPos, saltsY);
        dot(canvas, ph.XPos, uphY);
        letter(canvas, QStringLiteral("U"), ph.XPos, uphY);
        dot(canvas, sugars.XPos, sugarsY);
        dot(canvas, ph.XPos, sphY);
        letter(canvas, QStringLiteral("S"), ph.XPos, sphY);
        dot(canvas, debris.XPos, debrisY);
        dot(canvas, ureas.XPos, ureasY);
    } else {
        line(canvas, salts.XPos, saltsY, ph.XPos, uphY);
        line(canvas, ph.XPos, uphY, sugars.XPos, sugarsY);
        line(canvas, sugars.XPos, sugarsY, ph.XPos, sphY);
        line(canvas, ph.XPos, sphY, debris.XPos, debrisY);
        line(canvas, debris.XPos, debrisY, ureas.XPos, ureasY);
    }
    // Rings are drawn in both modes. The A point always gets its dot and letter, because no line
    // passes through it.
    ring(canvas, sugars.XPos, sugarsY);
    ring(canvas, ph.XPos, aphY);
    dot(canvas, ph.XPos, aphY);
    letter(canvas, QStringLiteral("A"), ph.XPos, aphY);
    ring(canvas, ph.XPos, uphY);
    ring(canvas, ph.XPos, sphY);
    ring(canvas, salts.XPos, saltsY);
    ring(canvas, debris.XPos, debrisY);
    ring(canvas, ureas.XPos, ureasY);
}

void DrawChart(ChartCanvas& canvas, const QString& subjectName,
               const std::vector<std::shared_ptr<TestData>>& tests, bool noLines) {
    const auto n = static_cast<qint64>(tests.size());
    if (n < 1 || n > 7)
        throw velantry::OutOfBoundsError(QStringLiteral("A chart holds one to seven tests."));
    for (const auto& test : tests) {
        if (!test)
            throw velantry::RuntimeError(QStringLiteral("A charted test is missing."));
    }
    const TestData& foremost = *tests.back();

    // Plain white first, so that no stray pixels show when the background cannot be read.
    canvas.SetColor(Qt::white);
    canvas.FillRect(0, 0, Width, Height);
    const QImage& background = tarvin_c();
    if (!background.isNull())
        canvas.DrawPicture(background, 0, 0, Width, Height);

    canvas.SetColor(QColor(0, 0, 255));
    canvas.SetFont(QStringLiteral("Arial"), 12, false);
    // Header text is placed at fixed pixel positions in blue Arial 12: name, then date, then time.
    canvas.DrawText(subjectName, 205, 14);
    canvas.DrawText(ShortDateText(foremost.TDate), 372, 14);
    canvas.DrawText(ShortTimeText(foremost.TDate), 476, 14);

    canvas.SetPenSize(2, 2);
    canvas.SetFont(QStringLiteral("Arial"), 12, true);
    // Tests are drawn from first to last, so the foremost one ends up on top.
    for (qint64 i = 0; i < n; ++i)
        ChartTest(canvas, *tests[static_cast<size_t>(i)], LayerColor(n, i), noLines);
}

} // namespace ChartPicture

QImage DrawChartImage(const SubjectData& client, const std::vector<std::shared_ptr<TestData>>& tests,
                      bool noLines) {
    // The scales are built lazily when any of the five is missing.
    if (!Module1::CSugars || !Module1::CPH || !Module1::CSalts || !Module1::CDebris || !Module1::CUreas)
        Module1::InitChartVals();
    QImage picture(ChartPicture::Width, ChartPicture::Height, QImage::Format_RGB32);
    // If the image cannot be allocated, the null image is returned undrawn.
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    {
        ImageCanvas canvas(picture);
        ChartPicture::DrawChart(canvas, ChartPicture::ChartSubjectName(client), tests, noLines);
    }
    return picture;
}
