/*
 * Drives the test-entry form (frmTestData) with simulated typing, clicks, pastes, context-menu
 * entries, drops and keys, and checks the boxes it shows and the TestData record it writes back.
 * Each slot opens the form through open(), which sets Module1::tmpTest before asking
 * frmTestData::Instance() for the shared form, and cleanup() deletes that form so the next slot
 * starts from a new one. init() fixes the clock at FixedNow and points Services::CurrentSubject at
 * a client with a BMI of 22.5, which the BMI reset button brings back. Several slots compare an
 * action with its typed equivalent, or a saved record with a copy taken before opening.
 */
#include "app/Services.h"
#include "controls/DateField.h"
#include "controls/NumericEditField.h"
#include "controls/TimeField.h"
#include "forms/testentry/TestReadings.h"
#include "forms/testentry/frmTestData.h"
#include "platform/Clock.h"
#include "records/Module1.h"
#include "support/EditActions.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

// Lets a shared_ptr<TestData> travel through a data column, as storedTestSavedUnchanged_data uses
// it.
Q_DECLARE_METATYPE(std::shared_ptr<TestData>)

namespace {
// The seconds, 52, let the checks show that the form keeps dates to the minute: it shows and
// stores 14:37.
const QDateTime FixedNow(QDate(2024, 5, 6), QTime(14, 37, 52));
const QString MissingText =
    QStringLiteral("You must completely fill out the 'Sugars', 'pH', 'Salts', and 'Ureas' sections.");
const QString ZeroPHText = QStringLiteral("Urine pH and Saliva pH must be greater than zero.");

// A record with every field that sameTest compares set, dilute, with a CRLF line break and a
// no-break space in the comments.
std::shared_ptr<TestData> storedTest() {
    auto t = std::make_shared<TestData>();
    t->Sugars = 2.5f;
    t->UPH = 6.4f;
    t->SPH = 6.8f;
    t->SaltsIn = 50;
    t->SaltsDilute = true;
    t->Debris = 2;
    t->UreasN = 12;
    t->UreasA = 9.5f;
    t->TDate = QDateTime(QDate(2023, 11, 2), QTime(9, 5));
    t->BMIValue = 23.25f;
    t->Comments = QStringLiteral("first line\r\nsecond\u00a0line");
    t->BPS = 120;
    t->BPD = 80;
    t->BPM = 64;
    t->Temperature = QStringLiteral("98.6 F");
    return t;
}

// Compares exactly the fifteen fields storedTest sets; the floats are compared with ==, so any
// drift in a round trip through the boxes fails.
bool sameTest(const TestData& a, const TestData& b) {
    return a.Sugars == b.Sugars && a.UPH == b.UPH && a.SPH == b.SPH && a.SaltsIn == b.SaltsIn &&
           a.SaltsDilute == b.SaltsDilute && a.Debris == b.Debris && a.UreasN == b.UreasN &&
           a.UreasA == b.UreasA && a.TDate == b.TDate && a.BMIValue == b.BMIValue &&
           a.Comments == b.Comments && a.BPS == b.BPS && a.BPD == b.BPD && a.BPM == b.BPM &&
           a.Temperature == b.Temperature;
}
} // namespace

class FrmTestDataTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newTestOpensEmpty();
    void typedReadings_data();
    void typedReadings();
    void switchingSampleKindRecomputes();
    void emptyingTheMasterBoxKeepsDerived();
    void checkMessages_data();
    void checkMessages();
    void storedTestSavedUnchanged_data();
    void storedTestSavedUnchanged();
    void storedFieldsAfterEditing();
    void pastedReadingIsStoredAsWritten_data();
    void pastedReadingIsStoredAsWritten();
    void contextMenuReplacesTheSelectedValue_data();
    void contextMenuReplacesTheSelectedValue();
    void undoBringsBackTheValueAndItsReadings();
    void refusedDropKeepsTheComments();
    void aDropIsTheUsersEditOfTheBox_data();
    void aDropIsTheUsersEditOfTheBox();
    void undoKeysOfPlainAndReadOnlyBoxes();
    void temperaturePasteIsAnUndoStepOfItsOwn();
    void closing_data();
    void closing();
    void bmiButtons();
    void debrisSelectionCannotBeCleared();
    void keyboardOrderAndNoDefaultButton();
    void helpButtonOpensItsPage();

private:
    frmTestData* open(std::shared_ptr<TestData> test);
    static void type(QLineEdit* box, const QString& text);

    std::shared_ptr<SubjectData> mClient;
};

void FrmTestDataTest::init() {
    Module1::ResetState();
    // Every date the form takes from the clock is FixedNow until cleanup() clears it.
    platform::Clock::SetFixedNow(FixedNow);
    mClient = std::make_shared<SubjectData>();
    mClient->Gender = 2;
    mClient->BMIResult = 22.5f;
    Services::CurrentSubject = [this] { return mClient; };
    // With the hook null the form's "..." button uses whatever the program provides; bmiButtons
    // sets its own.
    Services::ShowBMIDialog = nullptr;
}

void FrmTestDataTest::cleanup() {
    delete frmTestData::Instance();
    Services::CurrentSubject = nullptr;
    Services::ShowBMIDialog = nullptr;
    // Gives the real clock back, so a fixed time does not leak into other test programs run in the
    // same process.
    platform::Clock::SetFixedNow(std::nullopt);
}

// Shows the form on the test, active; null when it went away first (a warning names it): a closed form
// that is not yet deleted is the shared instance still, and would be shown again and deleted under the test.
frmTestData* FrmTestDataTest::open(std::shared_ptr<TestData> test) {
    // The form takes its record from tmpTest, so it must be set before the instance is fetched;
    // storedFieldsAfterEditing deletes the form before opening it on a second record.
    Module1::tmpTest = std::move(test);
    const QPointer<frmTestData> form = frmTestData::Instance();
    form->show();
    form->activateWindow();
    if (!testenv::WaitForWindowActive(form) && form)
        qWarning("form not active");
    return form;
}

// Types into a box as a user would: the box gets the focus first, the text is replaced by key presses.
void FrmTestDataTest::type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // An empty text is typed as a Backspace over the selection, since key clicks of an empty
    // string would leave the old text in place.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

void FrmTestDataTest::newTestOpensEmpty() {
    auto test = std::make_shared<TestData>();
    test->BMIValue = 22.5f;
    // Read by the row-equals-code-plus-two rule seen further down, Debris 1 would be row 3, yet
    // this new test opens on row 1, "<4M", and saving stores that row as -1.
    test->Debris = 1;
    frmTestData* form = open(test);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Range and Zone Test Data"));
    QCOMPARE(form->size(), QSize(522, 397));
    QCOMPARE(form->txtCarbUnadj()->text(), QString());
    QCOMPARE(form->txtPhUrine()->text(), QString());
    QCOMPARE(form->txtTemperature()->text(), QString());
    QCOMPARE(form->lstCellDebris()->currentRow(), 1);
    QCOMPARE(form->lstCellDebris()->currentItem()->text(), QStringLiteral("<4M"));
    // Option 1 is concentrate and 0 dilute, as typedReadings picks them; a new test opens on
    // concentrate, so microsiemens is ticked and SaltsDilute is stored false.
    QVERIFY(form->optSaltDilute(1)->isChecked());
    QVERIFY(form->chkMicroSiemens()->isChecked());
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("22.5 - H"));
    // FixedNow with its seconds dropped.
    QCOMPARE(form->dcGetDate(), QDateTime(FixedNow.date(), QTime(14, 37)));

    // Typed and saved without touching the debris list: stored as "<4M", at the current minute.
    type(form->txtCarbUnadj(), QStringLiteral("2"));
    type(form->txtPhUrine(), QStringLiteral("6.5"));
    type(form->txtPhSaliva(), QStringLiteral("7"));
    type(form->txtSaltTest(), QStringLiteral("14"));
    type(form->txtUreaNitrate(), QStringLiteral("3"));
    type(form->txtUreaAmmonia(), QStringLiteral("2"));
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    // Row 1 is stored as code -1: the form stores row minus two, as row 5 storing 3 in
    // debrisSelectionCannotBeCleared also shows.
    QCOMPARE(test->Debris, qint64(-1));
    QCOMPARE(test->UPH, 6.5f);
    QCOMPARE(test->SaltsIn, 14.0f);
    QVERIFY(!test->SaltsDilute);
    QCOMPARE(test->BMIValue, 22.5f);
    QCOMPARE(test->TDate, QDateTime(FixedNow.date(), QTime(14, 37)));
    // Untouched optional boxes are stored empty or as 0.
    QCOMPARE(test->Temperature, QString());
    QCOMPARE(test->BPS, 0.0f);
}

void FrmTestDataTest::typedReadings_data() {
    // Inputs come first: exactly one of reading and result is typed, and the other conductivity
    // box is worked out by the form.
    QTest::addColumn<QString>("carbs");
    QTest::addColumn<QString>("urine");
    QTest::addColumn<QString>("saliva");
    QTest::addColumn<bool>("dilute");
    QTest::addColumn<QString>("reading"); // typed unless empty
    QTest::addColumn<QString>("result");  // typed when the reading is empty
    QTest::addColumn<QString>("nitrate");
    QTest::addColumn<QString>("ammonia");
    // expected
    QTest::addColumn<QString>("average");
    // Dilute readings of 3 and below give millisiemens at reading × 40 (3 → 120); above,
    // microsiemens at reading / 25 (100 → 4, 3.5 → 0.14 shown as "0.1"). Concentrate readings up
    // to 75 give millisiemens at reading / 0.7 (75 → 107.1); above, microsiemens at reading / 700
    // (1500 → 2.1).
    QTest::addColumn<QString>("shownReading");
    QTest::addColumn<QString>("shownResult");
    QTest::addColumn<bool>("milli");
    // Above a result of 15 the carbs drop by a tenth of the excess: 2.5 − (25 − 15) × 0.1 = 1.5,
    // and with 120, 2.5 − 10.5 = −8; at 15 or below they stay as typed, "2." included.
    QTest::addColumn<QString>("adjusted");
    // The urea total is nitrate plus ammonia, 12 + 9 = 21, and empty when either is missing.
    QTest::addColumn<QString>("total");
    // From a result of 35 up the effective urea is the total plus 2 with a star, 21 → "23*", and
    // carries the EffectiveUreaTip tooltip; at 34.9 it equals the total.
    QTest::addColumn<QString>("effective");
    QTest::addColumn<bool>("tip");

    QTest::newRow("dilute 3: millisiemens") << "2.5"
                                            << "6.5"
                                            << "7" << true << "3"
                                            << ""
                                            << "12"
                                            << "9"
                                            << "6.83"
                                            << "3"
                                            << "120" << true << "-8"
                                            << "21"
                                            << "23*" << true;
    QTest::newRow("dilute 3.5: microsiemens") << "2.5"
                                              << "6.5"
                                              << "" << true << "3.5"
                                              << ""
                                              << "12"
                                              << "9"
                                              << ""
                                              << "3.5"
                                              << "0.1" << false << "2.5"
                                              << "21"
                                              << "21" << false;
    QTest::newRow("dilute 100") << "2.5"
                                << "6"
                                << "6" << true << "100"
                                << ""
                                << "12"
                                << ""
                                << "6"
                                << "100"
                                << "4" << false << "2.5"
                                << ""
                                << "" << false;
    // No carbs typed: the adjusted carbs show "?" while the urea increase still applies at a
    // result of 107.1.
    QTest::newRow("concentrate 75: millisiemens") << ""
                                                  << "6"
                                                  << "7" << false << "75"
                                                  << ""
                                                  << "10.1"
                                                  << "9.9"
                                                  << "6.67"
                                                  << "75"
                                                  << "107.1" << true << "?"
                                                  << "20"
                                                  << "22*" << true;
    QTest::newRow("concentrate 76: microsiemens") << "3.2"
                                                  << "6"
                                                  << "7" << false << "76"
                                                  << ""
                                                  << "12"
                                                  << "9"
                                                  << "6.67"
                                                  << "76"
                                                  << "0.1" << false << "3.2"
                                                  << "21"
                                                  << "21" << false;
    QTest::newRow("concentrate 1500") << "3.2"
                                      << "6"
                                      << "7" << false << "1500"
                                      << ""
                                      << "12"
                                      << "9"
                                      << "6.67"
                                      << "1500"
                                      << "2.1" << false << "3.2"
                                      << "21"
                                      << "21" << false;
    // With the result typed the reading is worked back: dilute 25 × 25 = 625, 15.1 × 25 = 377.5,
    // concentrate 2.3 × 700 = 1610.
    QTest::newRow("adjusted at result 25") << "2.5"
                                           << "6"
                                           << "7" << true << ""
                                           << "25"
                                           << "12"
                                           << "9"
                                           << "6.67"
                                           << "625"
                                           << "25" << false << "1.5"
                                           << "21"
                                           << "21" << false;
    QTest::newRow("adjusted at result 15") << "2."
                                           << "6"
                                           << "7" << true << ""
                                           << "15"
                                           << "12"
                                           << "9"
                                           << "6.67"
                                           << "375"
                                           << "15" << false << "2."
                                           << "21"
                                           << "21" << false;
    QTest::newRow("adjusted at result 15.1") << "3.2"
                                             << "6"
                                             << "7" << true << ""
                                             << "15.1"
                                             << "12"
                                             << "9"
                                             << "6.67"
                                             << "377.5"
                                             << "15.1" << false << "3.19"
                                             << "21"
                                             << "21" << false;
    QTest::newRow("typed result 1.1 dilute") << "2"
                                             << "6"
                                             << "7" << true << ""
                                             << "1.1"
                                             << "12"
                                             << "9"
                                             << "6.67"
                                             << "27.5"
                                             << "1.1" << false << "2"
                                             << "21"
                                             << "21" << false;
    QTest::newRow("typed result 2.3 concentrate") << "2"
                                                  << "6"
                                                  << "7" << false << ""
                                                  << "2.3"
                                                  << "12"
                                                  << "9"
                                                  << "6.67"
                                                  << "1610"
                                                  << "2.3" << false << "2"
                                                  << "21"
                                                  << "21" << false;
    // A dilute result of 0.12 is taken as millisiemens and worked back as 0.12 / 40 = 0.003.
    QTest::newRow("typed result 0.12 dilute: millisiemens") << "2"
                                                            << "6"
                                                            << "7" << true << ""
                                                            << "0.12"
                                                            << "12"
                                                            << "9"
                                                            << "6.67"
                                                            << "0.003"
                                                            << "0.12" << true << "2"
                                                            << "21"
                                                            << "21" << false;
    QTest::newRow("urea 35 and more") << "1"
                                      << "6"
                                      << "7" << true << ""
                                      << "40"
                                      << "12"
                                      << "9"
                                      << "6.67"
                                      << "1000"
                                      << "40" << false << "-1.5"
                                      << "21"
                                      << "23*" << true;
    QTest::newRow("urea at 34.9") << "1"
                                  << "6"
                                  << "7" << true << ""
                                  << "34.9"
                                  << "12"
                                  << "9"
                                  << "6.67"
                                  << "872.5"
                                  << "34.9" << false << "-0.99"
                                  << "21"
                                  << "21" << false;
}

void FrmTestDataTest::typedReadings() {
    QFETCH(QString, carbs);
    QFETCH(QString, urine);
    QFETCH(QString, saliva);
    QFETCH(bool, dilute);
    QFETCH(QString, reading);
    QFETCH(QString, result);
    QFETCH(QString, nitrate);
    QFETCH(QString, ammonia);
    frmTestData* form = open(std::make_shared<TestData>());
    QVERIFY(form);

    type(form->txtCarbUnadj(), carbs);
    type(form->txtPhUrine(), urine);
    type(form->txtPhSaliva(), saliva);
    // Index 0 is the dilute option, 1 the concentrate one.
    QTest::mouseClick(form->optSaltDilute(dilute ? 0 : 1), Qt::LeftButton);
    type(form->txtUreaNitrate(), nitrate);
    type(form->txtUreaAmmonia(), ammonia);
    if (!reading.isEmpty())
        type(form->txtSaltTest(), reading);
    else
        type(form->txtSaltResult(), result);

    // QTEST fetches the expected column by its name and compares it with the box text.
    QTEST(form->txtPhAverage()->text(), "average");
    QTEST(form->txtSaltTest()->text(), "shownReading");
    QTEST(form->txtSaltResult()->text(), "shownResult");
    QFETCH(bool, milli);
    QCOMPARE(form->chkMilliSiemens()->isChecked(), milli);
    QCOMPARE(form->chkMicroSiemens()->isChecked(), !milli);
    QTEST(form->txtCarbAdj()->text(), "adjusted");
    QTEST(form->txtUreaTotal()->text(), "total");
    QTEST(form->txtUreaEffective()->text(), "effective");
    QFETCH(bool, tip);
    QCOMPARE(form->txtUreaEffective()->toolTip(),
             tip ? QString::fromLatin1(TestReadings::EffectiveUreaTip) : QString());

    // Whatever the box that was typed in, the reading shown is what is stored.
    if (!carbs.isEmpty() && !urine.isEmpty() && !saliva.isEmpty() && !nitrate.isEmpty() &&
        !ammonia.isEmpty()) {
        QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
        QCOMPARE(Module1::tmpTest->SaltsIn,
                 static_cast<float>(TestReadings::ValueOf(form->txtSaltTest()->text())));
        QCOMPARE(Module1::tmpTest->SaltsDilute, dilute);
        // The record's salts text is the shown result rounded to one decimal with " C" after it.
        QCOMPARE(Module1::tmpTest->TextSalts(),
                 TestReadings::Shown(TestReadings::ValueOf(form->txtSaltResult()->text()), 1) + " C");
    }
}

void FrmTestDataTest::switchingSampleKindRecomputes() {
    frmTestData* form = open(std::make_shared<TestData>());
    QVERIFY(form);
    type(form->txtSaltTest(), QStringLiteral("50"));
    // Concentrate by default: 50 / 0.7 = 71.4 millisiemens.
    QCOMPARE(form->txtSaltResult()->text(), QStringLiteral("71.4"));
    QVERIFY(form->chkMilliSiemens()->isChecked());
    QTest::mouseClick(form->optSaltDilute(0), Qt::LeftButton);
    // Switching to dilute works the same reading out again: 50 / 25 = 2 microsiemens.
    QCOMPARE(form->txtSaltResult()->text(), QStringLiteral("2"));
    QVERIFY(form->chkMicroSiemens()->isChecked());
    QVERIFY(!form->chkMilliSiemens()->isChecked());

    // The unit boxes are indicators only.
    QVERIFY(!form->chkMicroSiemens()->isEnabled());
    // The box is disabled, so the click leaves it unticked.
    QTest::mouseClick(form->chkMilliSiemens(), Qt::LeftButton);
    QVERIFY(!form->chkMilliSiemens()->isChecked());
}

void FrmTestDataTest::emptyingTheMasterBoxKeepsDerived() {
    frmTestData* form = open(std::make_shared<TestData>());
    QVERIFY(form);
    type(form->txtCarbUnadj(), QStringLiteral("1"));
    type(form->txtUreaNitrate(), QStringLiteral("12"));
    type(form->txtUreaAmmonia(), QStringLiteral("9"));
    QTest::mouseClick(form->optSaltDilute(0), Qt::LeftButton);
    type(form->txtSaltResult(), QStringLiteral("40"));
    // Dilute result 40 gives 40 × 25 = 1000, and with the result at 35 or more the effective urea
    // is 12 + 9 + 2, "23*".
    QCOMPARE(form->txtSaltTest()->text(), QStringLiteral("1000"));
    QCOMPARE(form->txtUreaEffective()->text(), QStringLiteral("23*"));

    // Emptying the typed box empties the worked-out one, but the adjusted carbs, 1 − (40 − 15) ×
    // 0.1 = −1.5, and the starred urea stay as they were.
    type(form->txtSaltResult(), QString());
    QCOMPARE(form->txtSaltTest()->text(), QString());
    QCOMPARE(form->txtCarbAdj()->text(), QStringLiteral("-1.5"));
    QCOMPARE(form->txtUreaEffective()->text(), QStringLiteral("23*"));

    type(form->txtSaltTest(), QStringLiteral("1000"));
    QCOMPARE(form->txtSaltResult()->text(), QStringLiteral("40"));
    type(form->txtSaltTest(), QString());
    QCOMPARE(form->txtSaltResult()->text(), QString());
    QCOMPARE(form->txtCarbAdj()->text(), QStringLiteral("-1.5"));

    // Lowering the total drops the increase and its tooltip at the next urea change.
    type(form->txtUreaAmmonia(), QStringLiteral("7"));
    QCOMPARE(form->txtUreaEffective()->text(), QStringLiteral("19"));
    QCOMPARE(form->txtUreaEffective()->toolTip(), QString());
}

void FrmTestDataTest::checkMessages_data() {
    QTest::addColumn<QString>("urine");
    QTest::addColumn<QString>("saliva");
    QTest::addColumn<bool>("chart");
    QTest::addColumn<QString>("message");
    // Save and Save and Chart both check the entries first; each row must give one error box and
    // leave the record and the form as they were.
    QTest::newRow("saliva empty, save") << "6.5"
                                        << "" << false << MissingText;
    QTest::newRow("saliva empty, chart") << "6.5"
                                         << "" << true << MissingText;
    QTest::newRow("urine 0") << "0"
                             << "7" << false << ZeroPHText;
    // A lone point counts as a pH of zero, not as a missing entry.
    QTest::newRow("urine lone point, chart") << "."
                                             << "7" << true << ZeroPHText;
}

void FrmTestDataTest::checkMessages() {
    QFETCH(QString, urine);
    QFETCH(QString, saliva);
    QFETCH(bool, chart);
    QFETCH(QString, message);
    testenv::MessageBoxRecorder boxes;
    auto test = std::make_shared<TestData>();
    frmTestData* form = open(test);
    QVERIFY(form);
    type(form->txtCarbUnadj(), QStringLiteral("2"));
    type(form->txtPhUrine(), urine);
    type(form->txtPhSaliva(), saliva);
    type(form->txtSaltTest(), QStringLiteral("14"));
    type(form->txtUreaNitrate(), QStringLiteral("3"));
    type(form->txtUreaAmmonia(), QStringLiteral("2"));

    QTest::mouseClick(chart ? form->cmdChart() : form->cmdSave(), Qt::LeftButton);
    // One message box only: a missing section is not reported along with a zero pH.
    QCOMPARE(boxes.calls().size(), 1);
    QCOMPARE(boxes.calls().first().text, message);
    QCOMPARE(boxes.calls().first().style, 48);
    QCOMPARE(boxes.calls().first().title, QStringLiteral("Error"));
    QVERIFY(form->isVisible());
    // Nothing reaches the record and Module1::ChartNow stays unset, so the chart would not follow.
    QCOMPARE(test->UPH, 0.0f);
    QCOMPARE(test->Sugars, 0.0f);
    QVERIFY(!Module1::ChartNow);
    // The typed urine text is left in place for the user to correct.
    QCOMPARE(form->txtPhUrine()->text(), urine);
}

void FrmTestDataTest::storedTestSavedUnchanged_data() {
    QTest::addColumn<std::shared_ptr<TestData>>("stored");
    QTest::newRow("dilute with every optional field") << storedTest();
    auto plainOne = storedTest();
    plainOne->SaltsDilute = false;
    plainOne->BPS = plainOne->BPD = plainOne->BPM = 0;
    plainOne->Temperature.clear();
    plainOne->Comments = QStringLiteral("one\rtwo\nthree");
    // Debris −2 is row 0, the first row of the list.
    plainOne->Debris = -2;
    plainOne->TDate = QDateTime(QDate(2024, 1, 31), QTime(23, 59));
    QTest::newRow("concentrate, no blood pressure, mixed line breaks") << plainOne;
    auto oddCode = storedTest();
    oddCode->Debris = 7;
    // Debris 7 matches no row; saving without touching the list must still store 7.
    QTest::newRow("debris code without a row") << oddCode;
    auto zeroUrine = storedTest();
    zeroUrine->UPH = 0;
    zeroUrine->SPH = 0.1f;
    // A dated record with urine pH 0 opens as a stored test, not as a new one.
    QTest::newRow("dated test with urine pH 0 is not new") << zeroUrine;
    // Readings whose shortest text would take an exponent ("1e+05", "1e-04") must still reach the
    // boxes as digits: the boxes' cleaning would turn "1e+05" into 105.
    auto exponents = storedTest();
    exponents->SaltsIn = 100000;
    exponents->UreasN = 0.0001f;
    exponents->BPS = 200000;
    QTest::newRow("values written with an exponent by the shortest form") << exponents;
}

void FrmTestDataTest::storedTestSavedUnchanged() {
    QFETCH(std::shared_ptr<TestData>, stored);
    // The copy is taken before opening, since the form writes into the same record on Save.
    const TestData before = *stored;
    frmTestData* form = open(stored);
    QVERIFY(form);
    // A urine pH of 0 would be refused on Save, so this row stops after checking that the stored
    // values are shown.
    if (before.UPH == 0.0f) {
        // Shown as stored, but its pH must be changed before it can be saved.
        QCOMPARE(form->txtPhUrine()->text(), QStringLiteral("0"));
        QCOMPARE(form->txtCarbUnadj()->text(), QStringLiteral("2.5"));
        return;
    }
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QVERIFY2(sameTest(*stored, before), "a field changed");
}

void FrmTestDataTest::storedFieldsAfterEditing() {
    auto stored = storedTest();
    // Seconds set here are dropped on Save: the record comes back at 14:37.
    stored->TDate = QDateTime(QDate(2023, 11, 2), QTime(14, 37, 52));
    frmTestData* form = open(stored);
    QVERIFY(form);
    QVERIFY(form->optSaltDilute(0)->isChecked());
    // The stored test is dilute with a reading of 50, so the result is 50 / 25 = 2.
    QCOMPARE(form->txtSaltResult()->text(), QStringLiteral("2"));
    QCOMPARE(form->txtBPS()->text(), QStringLiteral("120"));
    QCOMPARE(form->lstCellDebris()->currentItem()->text(), QStringLiteral("4M++"));
    // The time box shows a 12-hour clock without seconds.
    QCOMPARE(form->TimeBox()->text(), QStringLiteral("02:37 PM"));

    type(form->txtTemperature(), QString()); // emptied: no temperature
    type(form->txtBPD(), QString());         // emptied: 0
    form->txtComments()->setFocus();
    // Ctrl+End puts the cursor after the last line, so the new line is added at the end.
    QTest::keyClick(form->txtComments(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form->txtComments(), Qt::Key_Return);
    QTest::keyClicks(form->txtComments(), QStringLiteral("third"));
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);

    QCOMPARE(stored->Temperature, QString());
    QCOMPARE(stored->BPD, 0.0f);
    QCOMPARE(stored->BPS, 120.0f);
    // The added line is joined with CRLF, and the stored CRLF and no-break space come back
    // unchanged.
    QCOMPARE(stored->Comments, QStringLiteral("first line\r\nsecond\u00a0line\r\nthird"));
    QCOMPARE(stored->TDate, QDateTime(QDate(2023, 11, 2), QTime(14, 37)));

    // A stored test without a date opens at the current date and time and is stored with it.
    auto undated = storedTest();
    // TDate is emptied, so the record has no date when the form reads it.
    undated->TDate.reset();
    // The form is deleted so the next open() builds a new one that reads the undated record.
    delete frmTestData::Instance();
    form = open(undated);
    QVERIFY(form);
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(undated->TDate, QDateTime(FixedNow.date(), QTime(14, 37)));
}

// A conductivity copied from a report with a thousands separator reaches the record whole.
// A reading copied from elsewhere, pasted over the conductivity box's text, is stored as it was written:
// grouping dropped, a separator after the number ignored.
void FrmTestDataTest::pastedReadingIsStoredAsWritten_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("stored");
    QTest::newRow("grouped") << "4,480.0"
                             << "4480.0" << 4480.0f;
    QTest::newRow("grouped without a point") << "1,234,567"
                                             << "1234567" << 1234567.0f;
    QTest::newRow("comma after the number") << "1234.5,"
                                            << "1234.5" << 1234.5f;
    QTest::newRow("comma and blank after the number") << "72.5, "
                                                      << "72.5" << 72.5f;
    QTest::newRow("nine characters once cleaned") << "1,234,567.8"
                                                  << "1234567.8" << 1234567.8f;
    // One comma before three digits in an English report is grouping: a reading, not 4.48.
    QTest::newRow("grouped reading without decimals") << "4,480"
                                                      << "4480" << 4480.0f;
    QTest::newRow("comma after a full box") << "123456789,"
                                            << "123456789" << 123456789.0f;
}

void FrmTestDataTest::pastedReadingIsStoredAsWritten() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(float, stored);
    auto test = storedTest();
    frmTestData* form = open(test);
    QVERIFY(form);
    // The paste goes through Ctrl+V over a full selection, as a user would paste.
    QLineEdit* reading = form->txtSaltTest();
    reading->setFocus(Qt::MouseFocusReason);
    reading->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(reading, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(reading->text(), shown);
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(test->SaltsIn, stored);
}

// A value selected whole and pasted over from the box's own context menu is replaced, and Save stores
// what the box shows: before, the menu's opening dropped the selection and the paste was joined to the
// old value (7.264 stored for 7.2 pasted over 6.4). Temperature, a plain box, the same.
void FrmTestDataTest::contextMenuReplacesTheSelectedValue_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("urine pH") << "txtPhUrine"
                              << "Paste"
                              << "7.2"
                              << "7.2";
    QTest::newRow("carbs with a decimal comma") << "txtCarbUnadj"
                                                << "Paste"
                                                << "7,25"
                                                << "7.25";
    // Ten digits exceed the nine a reading box takes, so the paste is refused and the stored 9.5
    // stays.
    QTest::newRow("ammonia too long") << "txtUreaAmmonia"
                                      << "Paste"
                                      << "1234567890"
                                      << "9.5";
    QTest::newRow("temperature") << "txtTemperature"
                                 << "Paste"
                                 << "37.2 C"
                                 << "37.2 C";
    QTest::newRow("urine pH cut") << "txtPhUrine"
                                  << "Cut"
                                  << ""
                                  << "";
    QTest::newRow("temperature deleted") << "txtTemperature"
                                         << "Delete"
                                         << ""
                                         << "";
    // The read-only BMI box: its menu's Copy takes the selection.
    QTest::newRow("BMI copied") << "txtBMI"
                                << "Copy"
                                << ""
                                << "23.2 - H";
}

void FrmTestDataTest::contextMenuReplacesTheSelectedValue() {
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    auto test = storedTest();
    frmTestData* form = open(test);
    QVERIFY(form);
    auto* box = form->findChild<QLineEdit*>(name);
    QVERIFY(box);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    // An empty clipboard would be skipped, so "x" is put there instead; a later clipboard check
    // then only passes if Cut or Copy really wrote to it.
    QApplication::clipboard()->setText(pasted.isEmpty() ? QStringLiteral("x") : pasted);
    QVERIFY(testenv::ChooseFromContextMenu(box, entry));
    QCOMPARE(box->text(), shown);
    if (entry == QLatin1String("Cut"))
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("6.4"));
    if (entry == QLatin1String("Copy")) {
        QCOMPARE(QApplication::clipboard()->text(), shown);
        return;
    }
    // With no urine pH the form would refuse to save and show a message, so the check ends here.
    if (shown.isEmpty() && name == QLatin1String("txtPhUrine"))
        return; // a test without a urine pH is not saved
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    if (name == QLatin1String("txtPhUrine"))
        QCOMPARE(test->UPH, 7.2f);
    else if (name == QLatin1String("txtCarbUnadj"))
        QCOMPARE(test->Sugars, 7.25f);
    else if (name == QLatin1String("txtUreaAmmonia"))
        QCOMPARE(test->UreasA, 9.5f);
    else
        QCOMPARE(test->Temperature, shown);
}

// Undo brings back the value overwritten by a paste, and the derived readings follow it as they follow
// typing.
void FrmTestDataTest::undoBringsBackTheValueAndItsReadings() {
    auto test = storedTest();
    frmTestData* form = open(test);
    QVERIFY(form);
    QLineEdit* urine = form->txtPhUrine();
    // The average of the stored pHs, kept to be checked again after Undo.
    const QString average = form->txtPhAverage()->text();
    urine->setFocus(Qt::MouseFocusReason);
    urine->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("7.2"));
    QTest::keyClick(urine, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(urine->text(), QStringLiteral("7.2"));
    const QString pastedAverage = form->txtPhAverage()->text();
    QVERIFY(pastedAverage != average);
    // Ctrl+Z undoes the paste as one step and must bring the average back with the value.
    QTest::keyClick(urine, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(urine->text(), QStringLiteral("6.4"));
    QCOMPARE(form->txtPhAverage()->text(), average);
    // Redo from the box's context menu must recompute the average just as the key does.
    QVERIFY(testenv::ChooseFromContextMenu(urine, QStringLiteral("Redo")));
    QCOMPARE(urine->text(), QStringLiteral("7.2"));
    QCOMPARE(form->txtPhAverage()->text(), pastedAverage);
    // With nothing left to redo, Ctrl+Shift+Z changes nothing.
    QTest::keyClick(urine, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(urine->text(), QStringLiteral("7.2"));
    QTest::keyClick(urine, Qt::Key_Z, Qt::ControlModifier);
    // Undo once more before saving, so the record gets the undone 6.4, not the pasted 7.2.
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(test->UPH, 6.4f);
}

// Words of the comments dropped on the urine pH, which keeps no digit of them: the drop is refused and
// the box keeps its value. (That the comments keep their words is shown with real drags out of the real
// box, in the test of text drags.)
void FrmTestDataTest::refusedDropKeepsTheComments() {
    auto test = storedTest();
    test->Comments = QStringLiteral("feels well");
    frmTestData* form = open(test);
    QVERIFY(form);
    // No digit can be kept from "feels well", so the drop is refused.
    QCOMPARE(testenv::DropText(form->txtPhUrine(), QStringLiteral("feels well")), Qt::IgnoreAction);
    QCOMPARE(form->txtPhUrine()->text(), QStringLiteral("6.4"));
    // Temperature is free text and takes the words.
    QVERIFY(testenv::DropText(form->txtTemperature(), QStringLiteral(" feels well")) != Qt::IgnoreAction);
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(test->UPH, 6.4f);
    // The drop did not come from the comments box, so the comments stay as set.
    QCOMPARE(test->Comments, QStringLiteral("feels well"));
}

// A drop a box takes is the user's edit of that box, as typing there is: the form works the other
// conductivity box out from the box dropped on, whichever box had the focus, also when the text comes
// from another program while the form is not active. Each drop is compared with the same text typed at
// the same place. Before, the box with the focus stayed the one worked from: "9" dropped before the
// reading 3.2 showed 93.2 with the old result, and the test was stored with a result of 0.1.
void FrmTestDataTest::aDropIsTheUsersEditOfTheBox_data() {
    QTest::addColumn<bool>("onResult"); // dropped on the result, the reading clicked; else the reverse
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("otherProgram"); // dropped from another program, the form not active
    for (const bool other : {false, true}) {
        const char* from = other ? "from another program" : "from the form";
        QTest::addRow("9 before the reading, the result clicked, %s", from) << false << "9" << other;
        QTest::addRow("45 before the result, the reading clicked, %s", from) << true << "45" << other;
    }
}

void FrmTestDataTest::aDropIsTheUsersEditOfTheBox() {
    QFETCH(bool, onResult);
    QFETCH(QString, dropped);
    QFETCH(bool, otherProgram);
    // Both arrays are indexed by the bool dropping: [true] for the drop pass, [false] for the
    // typing pass.
    QStringList shown[2];
    TestData stored[2];
    // Set in the drop pass only: after the drop the box dropped on must hold the focus.
    bool focused = false;
    for (const bool dropping : {true, false}) {
        auto test = storedTest();
        frmTestData* form = open(test);
        QVERIFY(form);
        // 3.2 is typed into the reading, so the result is worked out from it before the drop.
        type(form->txtSaltTest(), QStringLiteral("3.2"));
        QLineEdit* target = onResult ? form->txtSaltResult() : form->txtSaltTest();
        QLineEdit* clicked = onResult ? form->txtSaltTest() : form->txtSaltResult();
        clicked->setFocus(Qt::MouseFocusReason);
        if (dropping) {
            // The drop point is moved right until it maps to cursor position 0, so the text goes
            // before the box's text, as the typing pass puts it at position 0.
            QPoint start(2, target->height() / 2);
            for (int x = 1; x < target->width() && target->cursorPositionAt(start) != 0; ++x)
                start.setX(x);
            // The other window lives to the end of the pass; it is only shown when the drop is to
            // come from another program.
            QWidget other;
            if (otherProgram) {
                other.show();
                QApplication::setActiveWindow(&other);
                QVERIFY(QTest::qWaitForWindowActive(&other));
            }
            QVERIFY(testenv::DropText(target, dropped, start) != Qt::IgnoreAction);
            if (otherProgram) {
                // The form is made active again so saving and reading it back go as in the typing
                // pass.
                QApplication::setActiveWindow(form);
                QVERIFY(testenv::WaitForWindowActive(form));
            }
            focused = target->hasFocus();
        } else {
            target->setFocus(Qt::MouseFocusReason);
            target->setCursorPosition(0);
            QTest::keyClicks(target, dropped);
        }
        // The dropped or typed text must sit at the start of the box.
        QVERIFY(target->text().startsWith(dropped));
        for (const QLineEdit* box : std::initializer_list<const QLineEdit*>{
                 form->txtSaltTest(), form->txtSaltResult(), form->txtCarbAdj(), form->txtUreaTotal(),
                 form->txtUreaEffective()})
            shown[dropping].append(box->text());
        // The unit box is read as well, so a result worked out in the other unit is caught.
        shown[dropping].append(form->chkMilliSiemens()->isChecked() ? "mS" : "uS");
        QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
        // The record is copied before the form is deleted.
        stored[dropping] = *test;
        delete form;
    }
    QCOMPARE(shown[true], shown[false]);
    QVERIFY(sameTest(stored[true], stored[false]));
    QVERIFY(focused);
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo in the free-text Temperature box as in every box beside it;
// a read-only box edits nothing and leaves those keys to the window. Before, the pH average box kept the
// keys from the window's own shortcuts.
void FrmTestDataTest::undoKeysOfPlainAndReadOnlyBoxes() {
    auto test = storedTest();
    test->Temperature.clear();
    frmTestData* form = open(test);
    QVERIFY(form);
    QLineEdit* temperature = form->txtTemperature();
    type(temperature, QStringLiteral("98.6"));
    QTest::keyClick(temperature, Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z must undo at least the last typing step in the plain Temperature box.
    QVERIFY(temperature->text() != QStringLiteral("98.6"));
    QTest::keyClick(temperature, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(temperature->text(), QStringLiteral("98.6"));
    QTest::keyClick(temperature, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(temperature, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(temperature->text(), QStringLiteral("98.6"));

    // Each action carries one of the three keys on the form, so the count shows how often a key
    // reaches the window.
    int triggered = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
        auto* action = new QAction(form);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, [&triggered] { ++triggered; });
        form->addAction(action);
    }
    // The read-only boxes must keep their text and leave each key to the window.
    for (QLineEdit* box : std::initializer_list<QLineEdit*>{form->txtBMI(), form->txtPhAverage()}) {
        QVERIFY(box->isReadOnly());
        box->setFocus(Qt::MouseFocusReason);
        const QString before = box->text();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(box->text(), before);
    }
    // Two boxes times three keys: each key must reach the window's action once; the Temperature
    // presses came before the actions existed.
    QCOMPARE(triggered, 6);
}

// "98.6" typed into Temperature, then " F" pasted: Ctrl+Z takes back the paste alone, the next Ctrl+Z the
// typing, and Ctrl+Y brings them back in that order. Before, one Ctrl+Z took back both.
void FrmTestDataTest::temperaturePasteIsAnUndoStepOfItsOwn() {
    auto test = storedTest();
    test->Temperature.clear();
    frmTestData* form = open(test);
    QVERIFY(form);
    QLineEdit* temperature = form->txtTemperature();
    type(temperature, QStringLiteral("98.6"));
    QApplication::clipboard()->setText(QStringLiteral(" F"));
    QTest::keyClick(temperature, Qt::Key_V, Qt::ControlModifier);
    // steps[0] is the text after the paste, [1] after one undo, [2] after the second; the redo
    // loop walks back from [1] to [0].
    const QStringList steps = {QStringLiteral("98.6 F"), QStringLiteral("98.6"), QString()};
    QCOMPARE(temperature->text(), steps[0]);
    for (const int i : {1, 2}) {
        QTest::keyClick(temperature, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(temperature->text(), steps[i]);
    }
    for (const int i : {1, 0}) {
        QTest::keyClick(temperature, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(temperature->text(), steps[i]);
    }
}

void FrmTestDataTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("chartNow");
    QTest::newRow("Save") << "save" << int(QDialog::Accepted) << true << false;
    QTest::newRow("Save and Chart") << "chart" << int(QDialog::Accepted) << true << true;
    QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected) << false << false;
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected) << false << false;
    QTest::newRow("close box") << "close" << int(QDialog::Rejected) << false << false;
    // No button is default, so Return closes nothing and sets no result, which stays at the −1 set
    // below.
    QTest::newRow("Return presses nothing") << "return" << -1 << false << false;
}

void FrmTestDataTest::closing() {
    QFETCH(QString, how);
    auto stored = storedTest();
    const TestData before = *stored;
    frmTestData* form = open(stored);
    QVERIFY(form);
    type(form->txtPhUrine(), QStringLiteral("7.25"));
    // The result is preset to −1, so a close that sets none can be told apart from Accepted or
    // Rejected.
    form->setResult(-1);
    if (how == QLatin1String("save"))
        QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    else if (how == QLatin1String("chart"))
        QTest::mouseClick(form->cmdChart(), Qt::LeftButton);
    else if (how == QLatin1String("cancel"))
        QTest::mouseClick(form->cmdCancel(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(form->txtPhUrine(), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        form->close();
    else
        QTest::keyClick(form->txtPhUrine(), Qt::Key_Return);

    QTEST(form->result(), "result");
    QFETCH(bool, kept);
    // Every way but Return closes the form.
    QCOMPARE(form->isVisible(), how == QLatin1String("return"));
    // The record changes only on Save or Save and Chart; every other way leaves its stored urine
    // pH.
    QCOMPARE(Module1::tmpTest->UPH, kept ? 7.25f : before.UPH);
    QTEST(Module1::ChartNow, "chartNow");
}

void FrmTestDataTest::bmiButtons() {
    auto test = storedTest();
    test->BMIValue = 0;
    frmTestData* form = open(test);
    QVERIFY(form);
    // A BMI of 0 still shows a band, "UW".
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("0 - UW"));

    // Reset takes the client's BMI of 22.5.
    QTest::mouseClick(form->cmdBMIReset(), Qt::LeftButton);
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("22.5 - H"));
    QCOMPARE(form->cmdBMIReset()->height(), 16);

    // "..." takes the dialog's answer; an empty answer (cancelled) changes nothing.
    Module1::tmpVar = 31.0f;
    QVariant answer = QString();
    // The "..." button calls this hook and then reads Module1::tmpVar, so the value of answer
    // decides what the form receives.
    Services::ShowBMIDialog = [&answer] { Module1::tmpVar = answer; };
    QTest::mouseClick(form->cmdNewBMI(), Qt::LeftButton);
    // An empty string answer leaves the BMI at the reset 22.5.
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("22.5 - H"));
    answer = 29.04f;
    QTest::mouseClick(form->cmdNewBMI(), Qt::LeftButton);
    // 29.04 shows rounded as "29 - OW", while Save stores the full 29.04.
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("29 - OW"));
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    QCOMPARE(test->BMIValue, 29.04f);
}

void FrmTestDataTest::debrisSelectionCannotBeCleared() {
    auto test = storedTest();
    frmTestData* form = open(test);
    QVERIFY(form);
    QListWidget* list = form->lstCellDebris();
    // All six rows show at once.
    QVERIFY(list->visualItemRect(list->item(5)).bottom() < list->viewport()->height());
    // A point near the viewport bottom below the last row, where no item is.
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 2);
    QVERIFY(!list->indexAt(below).isValid());
    // A click on empty space must not clear the selection, nor must a Ctrl+click on a row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->selectedItems().size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(5)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QCOMPARE(list->selectedItems().size(), 1);
    QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
    // Row 5 is stored as code 3, row minus two.
    QCOMPARE(test->Debris, qint64(3));
}

void FrmTestDataTest::keyboardOrderAndNoDefaultButton() {
    frmTestData* form = open(std::make_shared<TestData>());
    QVERIFY(form);
    const QStringList expected = {
        "txtCarbUnadj",  "txtPhUrine",     "txtPhSaliva",    "txtSaltTest", "optSaltDilute", "optSaltDilute",
        "lstCellDebris", "txtUreaNitrate", "txtUreaAmmonia", "cmdBMIReset", "cmdNewBMI",     "txtBPS",
        "txtBPD",        "txtBPM",         "txtTemperature", "txtComments", "DateBox",       "TimeBox",
        "cmdSave",       "cmdChart",       "cmdCancel"};
    // The Tab stops of the focus chain, from the first box round to it again.
    QStringList seen;
    // Walks the focus chain from the first box all the way round, keeping only enabled, visible
    // widgets that take Tab; the two dilute options share one object name, so it appears twice.
    QWidget* w = form->txtCarbUnadj();
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form->txtCarbUnadj());
    QCOMPARE(seen, expected);
    // The reading boxes take nine characters from the keyboard.
    type(form->txtCarbUnadj(), QStringLiteral("1234567890"));
    // The tenth digit is dropped: the box holds nine characters.
    QCOMPARE(form->txtCarbUnadj()->text(), QStringLiteral("123456789"));
    // No push button may be default or auto-default, which is why Return presses nothing in
    // closing.
    for (QPushButton* b : form->findChildren<QPushButton*>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
}

void FrmTestDataTest::helpButtonOpensItsPage() {
    testenv::MessageBoxRecorder boxes;
    frmTestData* form = open(storedTest());
    QVERIFY(form);
    // The URL list is emptied, so only the help click can add an entry.
    testenv::OpenedUrls().clear();
    QTest::mouseClick(form->cmdHelp(), Qt::LeftButton);
    // The message texts are printed if any box was shown.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));
    QCOMPARE(testenv::OpenedUrls().size(), 1);
    // The help page is opened as a local file ending in Help/w_testdata.htm, and the form stays
    // open.
    QVERIFY(testenv::OpenedUrls().first().toLocalFile().endsWith(QStringLiteral("/Help/w_testdata.htm")));
    QVERIFY(form->isVisible());
}

VELANTRY_TEST_MAIN(FrmTestDataTest)
#include "tst_frmTestData.moc"
