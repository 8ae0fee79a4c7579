/*
 * Writes the blank questionnaire page, has a headless browser load it, and checks what the browser
 * shows: the page title, that no script ran, and the visible text. The probe gives back the load's
 * success or error, the title, whether a script ran, and the page's text. The text is normalised
 * first, so only the words and their order are compared, not the spacing or line breaks of the
 * layout.
 */
#include "questionnaire/BlankQuestionnaire.h"
#include "support/HeadlessBrowser.h"
#include "support/TestEnvironment.h"

// The blank questionnaire as a browser shows it to the person who prints it.
class TestBlankQuestionnaire : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void browserShowsThePrintedTexts() {
        // Write stores the page that Page() builds and returns the file's path, which the probe
        // then loads.
        const QString path = BlankQuestionnaire::Write(BlankQuestionnaire::Page());
        const testenv::PageProbe probe = testenv::ProbePage(path);
        // A failed load shows the probe's own error, rather than the comparisons below failing on
        // empty fields.
        QVERIFY2(probe.ok, qPrintable(probe.error));
        QCOMPARE(probe.title, QStringLiteral("Health and Lifestyle History"));
        // Only the page's own text may count: a script could change what is shown before the probe
        // reads it.
        QVERIFY(!probe.scriptRan);

        // Runs of plain and bold italic text make one line each; the browser collapses their spaces.
        QString text = probe.text;
        // Non-breaking spaces become ordinary spaces, so every gap between words ends up as the
        // single plain space that the join below uses.
        text.replace(QChar(0xA0), QLatin1Char(' '));
        // simplified() trims both ends and turns each run of whitespace, line breaks included,
        // into one space; "HISTORY\n\n  Nothing" becomes "HISTORY Nothing".
        text = text.simplified();
        // Listed in the order the page shows them; joined with single spaces, the heading and the
        // first paragraph read "HEALTH & LIFESTYLE HISTORY Nothing can replace …".
        const QStringList printed = {
            QStringLiteral("HEALTH & LIFESTYLE HISTORY"),
            QStringLiteral(
                "Nothing can replace live personal interaction when it comes to correctly interpreting and "
                "applying MOLA Principles for constructing the most accurate and personally tailored set "
                "of lifestyle recommendations. In order to make sure that your Personal MOLA "
                "Recommendations are complete as possible, in all respects, it is vital that we are made "
                "aware of all your health and lifestyle history. Under each subject, please list all "
                "information that applies beginning, by date, with earliest and ending with the most "
                "recent. If there is not enough room under each heading, please use the back of the "
                "sheet and/or additional paper to put the number that corresponds to the heading you are "
                "listing to."),
            QStringLiteral("Medical History Information:"),
            QStringLiteral(
                "1. Hospitalizations (please list approximate date and reason for hospitalization)"),
            QStringLiteral("2. Accidents (please list approximate date and injury that resulted)"),
            QStringLiteral("3. Surgeries (please list approximate date and reason for surgery)"),
            QStringLiteral(
                "4. Medications (please list all doctor prescribed medications , by date , why taken )"),
            QStringLiteral(
                "5. Doctor Diagnosed Illnesses and/or Diseases - both emotional and physical (please list "
                "approximate date of diagnosis with the specialty of the doctor who diagnosed you)"),
            QStringLiteral(
                "6. Allergies (please list by date diagnosed , tests used to determine, type , i.e. "
                "medication, chemical or food, specialty of individual who diagnosed the condition. )"),
            QStringLiteral("Lifestyle History & Information:"),
            QStringLiteral(
                "1. Diets (please list by date the various dietary regimens you have tried or followed in "
                "the past, whether for weight loss, nutritional, philosophical or religious reasons)"),
            QStringLiteral(
                "2. Exercise programs (please list all the types of exercise programs you have followed)"),
            QStringLiteral(
                "3. Food supplements (please list all Mineral, Vitamin, Herbal and Digestive supplements "
                "that you are currently taking and how much of each per day. Please indicate whether "
                "these were professionally prescribed or self prescribed?)"),
            QStringLiteral(
                "4. Please describe, in a few words, the guiding philosophy you live by, effecting your "
                "view of wellness, dis-ease and health (healing)."),
        };
        // These texts in this order, and nothing else: the rest of the page is room for the answers.
        QCOMPARE(text, printed.join(QLatin1Char(' ')));
    }
};

VELANTRY_TEST_MAIN(TestBlankQuestionnaire)
#include "tst_blank_questionnaire.moc"
