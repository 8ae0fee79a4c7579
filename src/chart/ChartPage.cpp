/*
 * Builds the chart page's HTML by copying the template text and filling its comment markers with
 * ReplaceFirst. The small helpers each return an optional fragment, or an empty string when its
 * reading is missing or its option box is off. BuildChartPage checks the test list, fills the
 * foremost (last) test into the chart template, and then adds one single-tests row for each other
 * test. PrepChartPage first writes the picture to the temporary folder. It then builds the page
 * with a freshly drawn link number, so two calls give different "?o=" numbers.
 */
#include "chart/ChartPage.h"

#include "chart/ChartPicture.h"
#include "pages/ReportFiles.h"
#include "pages/ReportText.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "records/Errors.h"
#include "records/Module1.h"
#include "records/NumberText.h"

namespace ChartPage {

namespace {

using ReportText::EscapeHtml;
using ReportText::ReplaceFirst;

// Each channel becomes two zero-padded hex digits and the result is upper-cased; alpha is dropped.
// For example, QColor(255, 160, 0) gives "#FFA000", the colour LayerColor gives the second test
// from the front.
QString colorText(const QColor& color) {
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Comments go through ReportText::FormatText rather than EscapeHtml. Both a non-empty comment and
// "Show Recommendations" are needed, otherwise the marker is replaced by nothing.
QString commentsText(const TestData& test, const ChartPageOptions& options) {
    if (test.Comments.isEmpty() || !options.recommendations)
        return QString();
    return QStringLiteral("<table width='100%' border='0'><tr><td><p><u>Comments/Recommendations</u><br>") +
           ReportText::FormatText(test.Comments) + QStringLiteral("</p></td></tr></table>");
}

QString bmiText(const TestData& test, const SubjectData& client, const ChartPageOptions& options) {
    // The negated "greater than zero" test treats zero, negative values and anything else that
    // does not compare above zero as no BMI.
    if (!(test.BMIValue > 0) || !options.extraInfo)
        return QString();
    return QStringLiteral("<td width='33%'><p>BMI: ") + EscapeHtml(test.TextBMI(client.Gender)) +
           QStringLiteral("</p></td>");
}

// Systolic and diastolic are both required. The beats-per-minute part is optional; without it, the
// <!-- QZBPM --> marker stays in the cell as an HTML comment and shows nothing.
QString bloodCell(const TestData& test, const ChartPageOptions& options) {
    if (!(test.BPD > 0) || !(test.BPS > 0) || !options.extraInfo)
        return QString();
    QString cell = QStringLiteral(
        "<td width='33%'><table width='100%' border='0'><tr><td align='right'>Blood Pressure:&nbsp;</td>"
        "<td width='30' align='center'><u><!-- QZBPS --></u><br><!-- QZBPD --></td>"
        "<td align='center'><!-- QZBPM --></td></tr></table></td>");
    ReplaceFirst(cell, u"<!-- QZBPS -->", EscapeHtml(NumberText::Shortest(test.BPS)));
    ReplaceFirst(cell, u"<!-- QZBPD -->", EscapeHtml(NumberText::Shortest(test.BPD)));
    if (test.BPM > 0)
        ReplaceFirst(cell, u"<!-- QZBPM -->",
                     EscapeHtml(NumberText::Shortest(test.BPM)) + QStringLiteral(" BPM"));
    return cell;
}

QString temperatureText(const TestData& test, const ChartPageOptions& options) {
    if (test.Temperature.isEmpty() || !options.extraInfo)
        return QString();
    return QStringLiteral("<td width='33%' align='right'><p>Temperature: ") +
           ReportText::FormatText(test.Temperature) + QStringLiteral("</p></td>");
}

// The readings every row shows, in the order both templates fill them.
void fillReadings(QString& page, const TestData& test) {
    // Each marker is filled at its first occurrence only, so each template holds one row's worth
    // of these markers.
    ReplaceFirst(page, u"<!-- QZCARBS -->", EscapeHtml(test.TextSugars()));
    ReplaceFirst(page, u"<!-- QZUPH -->", EscapeHtml(test.TextUPH()));
    ReplaceFirst(page, u"<!-- QZSPH -->", EscapeHtml(test.TextSPH()));
    ReplaceFirst(page, u"<!-- QZSALTS -->", EscapeHtml(test.TextSalts()));
    ReplaceFirst(page, u"<!-- QZDEBRIS -->", EscapeHtml(test.TextDebris()));
    ReplaceFirst(page, u"<!-- QZNUREA -->", EscapeHtml(test.TextUreasN()));
    ReplaceFirst(page, u"<!-- QZAUREA -->", EscapeHtml(test.TextUreasA()));
}

} // namespace

QString BuildChartPage(const QString& chartTemplate, const QString& testsTemplate, const SubjectData& client,
                       const std::vector<std::shared_ptr<TestData>>& tests, const ChartPageOptions& options,
                       qint64 linkNumber) {
    // The limit of seven matches the seven layer colours in ChartPicture::ChartColorList. Null
    // entries are rejected before anything is dereferenced.
    const auto n = static_cast<qint64>(tests.size());
    if (n < 1 || n > 7)
        throw velantry::OutOfBoundsError(QStringLiteral("A chart holds one to seven tests."));
    for (const auto& test : tests) {
        if (!test)
            throw velantry::RuntimeError(QStringLiteral("A charted test is missing."));
    }
    const TestData& foremost = *tests.back();

    QString bmi = bmiText(foremost, client, options);
    const QString blood = bloodCell(foremost, options);
    QString temperature = temperatureText(foremost, options);
    // The opening table tags go before BMI and the closing tags after TEMPERATURE, even when those
    // two are empty. For example, with only blood pressure, BMI becomes "<table ...><tr>" and
    // TEMPERATURE becomes "</tr></table>", so the three markers still form one well-formed table.
    if (!bmi.isEmpty() || !blood.isEmpty() || !temperature.isEmpty()) {
        bmi.prepend(QStringLiteral("<table width='100%' border='0'><tr>"));
        temperature.append(QStringLiteral("</tr></table>"));
    }

    QString page = chartTemplate;
    // With linkNumber 4711 the first "QZChart.png" becomes "QZChart.png?o=4711".
    // ChartFiles::LinkedPicture later reads this number back to recognise a saved page.
    ReplaceFirst(page, PictureFileName,
                 PictureFileName + QStringLiteral("?o=") + QString::number(linkNumber));
    ReplaceFirst(page, u"<!-- QZTDATE -->", EscapeHtml(ChartPicture::ShortDateText(foremost.TDate)));
    ReplaceFirst(page, u"<!-- QZTTIME -->", EscapeHtml(ChartPicture::ShortTimeText(foremost.TDate)));
    fillReadings(page, foremost);
    ReplaceFirst(page, u"<!-- QZBMI -->", bmi);
    ReplaceFirst(page, u"<!-- QZCOMMENTS -->", commentsText(foremost, options));
    ReplaceFirst(page, u"<!-- QZBLOOD -->", blood);
    ReplaceFirst(page, u"<!-- QZTEMPERATURE -->", temperature);

    // With n = 4 the rows are tests 2, 1 and 0, coloured by layer indexes 5, 4 and 3, the same
    // colours the picture draws them in. When the box is off or there is only one test, OTHERTESTS
    // is left in place.
    if (options.allTests && n > 1) {
        // The other tests, from the one just behind the foremost back to the first.
        QString rows;
        for (qint64 i = n - 2; i >= 0; --i) {
            const TestData& test = *tests[static_cast<size_t>(i)];
            QString row = testsTemplate;
            ReplaceFirst(row, u"<!-- QZTDATE -->", EscapeHtml(ChartPicture::ShortDateText(test.TDate)));
            ReplaceFirst(row, u"<!-- QZTTIME -->", EscapeHtml(ChartPicture::ShortTimeText(test.TDate)));
            ReplaceFirst(row, u"<!-- QZCOLOR -->", colorText(ChartPicture::LayerColor(n, i)));
            fillReadings(row, test);
            rows += row;
        }
        ReplaceFirst(page, u"<!-- QZOTHERTESTS -->", rows);
    }
    return page;
}

qint64 DrawLinkNumber() {
    // Module1::rand is used when it is set; otherwise Qt's global generator is used. bounded's
    // upper limit is exclusive, so the result is 1 to 1000000, the range that LinkedPicture
    // accepts.
    QRandomGenerator* generator = Module1::rand ? Module1::rand.get() : QRandomGenerator::global();
    return static_cast<qint64>(generator->bounded(1, 1000001));
}

QString TemporaryPicturePath() {
    return ReportFiles::TemporaryPath(PictureFileName);
}

} // namespace ChartPage

QString PrepChartPage(const QImage& picture, const SubjectData& client,
                      const std::vector<std::shared_ptr<TestData>>& tests, const ChartPageOptions& options,
                      const QString& chartTemplate, const QString& testsTemplate) {
    // A failed write does not stop the build: the page is still returned, linking a picture that
    // may be missing or stale.
    if (!ReportFiles::WritePng(ChartPage::TemporaryPicturePath(), picture)) {
        platform::Beep();
        platform::MsgBox(QStringLiteral("The temporary chart image '") + ChartPage::PictureFileName +
                             QStringLiteral("' was not able to be saved properly. You should make sure you "
                                            "have free space on your primary hard drive, and report this "
                                            "error if the problem persists."),
                         platform::IconStop, QStringLiteral("Error"));
    }
    return ChartPage::BuildChartPage(chartTemplate, testsTemplate, client, tests, options,
                                     ChartPage::DrawLinkNumber());
}
