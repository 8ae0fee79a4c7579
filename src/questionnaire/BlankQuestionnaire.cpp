/*
 * Builds the printable blank health and lifestyle form as a single HTML string and saves it to the
 * private temporary folder. Small helpers wrap question text in paragraphs and blockquotes and
 * join fixed empty paragraphs that leave writing room. Page puts together the head, the
 * introduction, six medical and four lifestyle questions, each followed by its space. A caller
 * hands the result of Page to Write, which saves it as UTF-8 and returns the path; the body's
 * onload asks the browser to print once the page has loaded. NotPrintedMessage gives the text for
 * a failed Write.
 */
#include "questionnaire/BlankQuestionnaire.h"

#include "pages/ReportFiles.h"
#include "platform/FilePath.h"
#include "platform/Paths.h"
#include "records/Errors.h"
#include "storage/FileSystem.h"

#include <QStringList>

namespace BlankQuestionnaire {

namespace {

// An empty paragraph holding only a non-breaking space, two line breaks or one line break: the room left
// for the handwritten answers.
const char* const N = "<p>&nbsp;</p>";
// Line-break paragraphs leave more vertical room than a paragraph holding only a non-breaking
// space.
const char* const B2 = "<p><br><br></p>";
const char* const B1 = "<p><br></p>";

// Bold italic run of a question.
QString em(const char* text) {
    // The bytes of `text` are read as Latin-1, so only single-byte characters come through
    // unchanged; every caller passes ASCII literals.
    return QStringLiteral("<b><i>") + QLatin1String(text) + QStringLiteral("</i></b>");
}

// `runs` is inserted as is, so entities such as "&nbsp;" in it stay markup and are not escaped.
QString question(const QString& runs) {
    return QStringLiteral("<p>") + runs + QStringLiteral("</p>");
}

// The blockquote indents the question below its section heading.
QString quoted(const QString& inner) {
    return QStringLiteral("<blockquote>") + inner + QStringLiteral("</blockquote>");
}

// Paragraphs are joined in the order given, and an empty list gives an empty string; space({N, B2,
// N}) gives "<p>&nbsp;</p><p><br><br></p><p>&nbsp;</p>".
QString space(std::initializer_list<const char*> paragraphs) {
    QString result;
    for (const char* p : paragraphs)
        result += QLatin1String(p);
    return result;
}

} // namespace

QString Page() {
    const QString m1 =
        question(QStringLiteral("1. Hospitalizations (please list approximate ") + em("date ") +
                 QStringLiteral(" and ") + em("reason ") + QStringLiteral(" for hospitalization) "));
    const QString m2 = question(QStringLiteral("2. Accidents (please list approximate ") + em("date ") +
                                QStringLiteral(" and ") + em("injury ") + QStringLiteral(" that resulted) "));
    const QString m3 = question(QStringLiteral("3. Surgeries (please list approximate ") + em("date ") +
                                QStringLiteral(" and ") + em("reason ") + QStringLiteral(" for surgery) "));
    const QString m4 = question(QStringLiteral("4. Medications (please list all doctor prescribed ") +
                                em("medications ") + QStringLiteral(", by ") + em("date ") +
                                QStringLiteral(", ") + em("why taken ") + QStringLiteral(") "));
    const QString m5 =
        question(QStringLiteral("5. Doctor Diagnosed Illnesses and/or Diseases - both emotional and "
                                "physical (please list approximate ") +
                 em("date of diagnosis ") + QStringLiteral(" with the ") + em("specialty of the doctor ") +
                 QStringLiteral(" who diagnosed you) "));
    const QString m6 =
        question(QStringLiteral("6. Allergies (please list by ") + em("date diagnosed") +
                 QStringLiteral(" , ") + em("tests used ") + QStringLiteral(" &nbsp;to determine, ") +
                 em("type ") + QStringLiteral(", i.e. medication, chemical or food, ") +
                 em("specialty of individual who diagnosed the condition. ") + QStringLiteral(") "));
    const QString l1 = question(QStringLiteral(
        "1. Diets (please list by date the various dietary regimens you have tried or followed in the past, "
        "whether for weight loss, nutritional, philosophical or religious reasons) "));
    const QString l2 = question(QStringLiteral(
        "2. Exercise programs (please list all the types of exercise programs you have followed) "));
    const QString l3 = question(QStringLiteral(
        "3. Food supplements (please list all Mineral, Vitamin, Herbal and Digestive supplements that you "
        "are "
        "currently taking and how much of each per day. Please indicate whether these were professionally "
        "prescribed or self prescribed?) "));
    const QString l4 =
        question(QStringLiteral("4. Please describe, in a few words, the guiding philosophy you live "
                                "by, effecting your view of wellness, dis-ease and health (healing). "));
    // Each medical question is followed by three spacer paragraphs and each lifestyle question by
    // four.
    const QString answer = space({N, B2, N});
    const QString lifestyleAnswer = space({N, N, N, N});

    QString page;
    // The body's onload calls window.print, so the browser opens the print dialog as soon as it
    // has loaded the file.
    page += QStringLiteral("<html><head><title>Health and Lifestyle History</title>"
                           "<style type=\"text/css\">body,p,div,td,th {font-size: 12px; font-family: Tahoma, "
                           "Verdana, Arial, Times New Roman;}</style></head>"
                           "<body onload=\"window.print();\">");
    page +=
        QStringLiteral("<p align=\"center\" style=\"font-size:15px;\">HEALTH &amp; LIFESTYLE HISTORY</p>");
    page += QStringLiteral(
        "<p><br>Nothing can replace live personal interaction when it comes to correctly interpreting and "
        "applying MOLA Principles for constructing the most accurate and personally tailored set of "
        "lifestyle "
        "recommendations. In order to make sure that your Personal MOLA Recommendations are complete as "
        "possible, in all respects, it is vital that we are made aware of all your health and lifestyle "
        "history. Under each subject, please list all information that applies beginning, by date, with "
        "earliest and ending with the most recent. If there is not enough room under each heading, please "
        "use "
        "the back of the sheet and/or additional paper to put the number that corresponds to the heading you "
        "are listing to.<br></p>");
    // One empty paragraph separates the introduction from the first heading.
    page += QLatin1String(N);
    page += QStringLiteral("<p style=\"font-size:14px;\">Medical History Information: </p>");
    page += quoted(m1) + answer;
    page += quoted(m2) + answer;
    page += quoted(m3) + answer;
    page += quoted(m4) + answer;
    page += quoted(m5) + answer;
    // The last medical question gets five spacer paragraphs, two more than the other medical
    // questions.
    page += quoted(m6) + space({N, B2, N, B1, N});
    page += QStringLiteral("<p style=\"font-size:14px;\">Lifestyle History &amp; Information:</p>");
    page += quoted(l1) + lifestyleAnswer;
    page += quoted(l2) + lifestyleAnswer;
    page += quoted(l3) + lifestyleAnswer;
    page += quoted(l4 + lifestyleAnswer);
    page += QStringLiteral("</body></html>");
    return page;
}

QString Write(const QString& html) {
    // An empty folder path means no temporary folder is available, and the throw happens before
    // anything is written.
    const QString folder = platform::Paths::Get(platform::Paths::Location::PrivateTemp);
    if (folder.isEmpty())
        throw velantry::RuntimeError(ReportFiles::NoTemporaryFolder);
    // The file name is fixed, so each print overwrites the file from the previous one.
    const QString path = platform::PathIn(folder, FileName);
    FileSystem::WriteWholeFile(path, html.toUtf8());
    return path;
}

QString NotPrintedMessage(int number, const QString& reason) {
    // The file is named by FileName; ReportFiles::FailureDetail adds the part that depends on the
    // error number and reason.
    return QStringLiteral("The temporary file '") + FileName +
           QStringLiteral("' was not able to be saved properly, so nothing was printed. You should make sure "
                          "you have free space on your primary hard drive, and report this error if the "
                          "problem persists.") +
           ReportFiles::FailureDetail(number, reason);
}

} // namespace BlankQuestionnaire
