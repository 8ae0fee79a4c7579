/*
 * Drives the main window end to end. A client with two saved tests is written to the data file,
 * and a third test is added through the test form, then reopened and edited. The file is then read
 * back afresh to check what was kept. The clock is fixed so that the new test's date falls between
 * the two saved ones, and a message-box recorder fails the run if any box appears.
 */
#include "app/frmSubManager.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "forms/testentry/frmTestData.h"
#include "platform/Clock.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include "controls/NumericEditField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// From the main window: "Add New Test...", typing into the test form and "Save" put the test into the
// data file among the client's tests in date order; "View/Edit Data..." opens it again and keeps a change.
class TestEntryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addNewTestLandsInTheDataFile();
};

namespace {
// Every seeded test has the same readings at 9:00 and differs only in urine pH, so the order of
// the tests read back can be told by UPH alone.
std::shared_ptr<TestData> dated(const QDate& day, float urinePH) {
    auto t = std::make_shared<TestData>();
    t->Sugars = 2;
    t->UPH = urinePH;
    t->SPH = 6.5f;
    t->SaltsIn = 14;
    t->UreasN = 3;
    t->UreasA = 2;
    t->TDate = QDateTime(day, QTime(9, 0));
    return t;
}

// Focus is given first, with the reason a mouse click would give, and only then are the characters
// sent as key clicks.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(box, text);
}
} // namespace

void TestEntryTest::addNewTestLandsInTheDataFile() {
    testenv::MessageBoxRecorder boxes;
    Module1::ResetState();
    FileSystem::GetAppDataItems();
    auto client = std::make_shared<SubjectData>();
    client->FName = QStringLiteral("Ann");
    client->LName = QStringLiteral("Lee");
    client->BMIResult = 24.2f;
    // January and June bracket the fixed clock's March date, so a test added then must land
    // between them.
    client->Tests = {dated(QDate(2024, 1, 10), 6.1f), dated(QDate(2024, 6, 1), 6.3f)};
    Module1::Subjects = {client};
    // The file is written and the in-memory list emptied, so from here on the client is held only
    // by the file.
    QVERIFY(FileSystem::SaveDAT());
    Module1::Subjects.clear();

    RegisterClientWindows();
    RegisterTestWindows();
    // The 45 seconds here are absent from the date checked at the end, because the saved test date
    // keeps only hours and minutes.
    platform::Clock::SetFixedNow(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 45)));
    frmSubManager* main = frmSubManager::Instance();
    main->show();
    QCOMPARE(main->lstSubjects()->currentIndex(), 0);

    // DriveModal clicks New Test and runs the second lambda on the frmTestData that opens, and its
    // result, checked next, must be true.
    const bool formSeen =
        testenv::DriveModal<frmTestData>([&] { QTest::mouseClick(main->cmdNewTest(), Qt::LeftButton); },
                                         [](frmTestData* form) {
                                             typeInto(form->txtCarbUnadj(), QStringLiteral("2.5"));
                                             typeInto(form->txtPhUrine(), QStringLiteral("6.7"));
                                             typeInto(form->txtPhSaliva(), QStringLiteral("7"));
                                             typeInto(form->txtSaltTest(), QStringLiteral("40"));
                                             typeInto(form->txtUreaNitrate(), QStringLiteral("12"));
                                             typeInto(form->txtUreaAmmonia(), QStringLiteral("9"));
                                             QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
                                         });
    QVERIFY(formSeen);
    // Any message box fails the test here, with the boxes' texts as the failure message.
    QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join('\n')));

    // "View/Edit Data..." opens the new test, now the selected one, and keeps what is changed.
    QString shownUrine;
    QVERIFY(testenv::DriveModal<frmTestData>([&] { QTest::mouseClick(main->cmdViewTest(), Qt::LeftButton); },
                                             [&shownUrine](frmTestData* form) {
                                                 shownUrine = form->txtPhUrine()->text();
                                                 typeInto(form->txtTemperature(), QStringLiteral("98.6 F"));
                                                 QTest::mouseClick(form->cmdSave(), Qt::LeftButton);
                                             }));
    // 6.7 is the new test's urine pH, not the 6.1 or 6.3 of the seeded tests, so the form opened
    // the added test.
    QCOMPARE(shownUrine, QStringLiteral("6.7"));
    delete main;

    // Read the data file afresh.
    Module1::ResetState();
    FileSystem::LoadDAT();
    QCOMPARE(Module1::NumSubjects(), qint64(1));
    const auto& tests = Module1::Subjects.front()->Tests;
    // Three tests with urine pH 6.1, 6.7 and 6.3 in turn show the added March test stored between
    // January and June.
    QCOMPARE(tests.size(), std::size_t(3));
    QCOMPARE(tests[0]->UPH, 6.1f);
    QCOMPARE(tests[1]->UPH, 6.7f);
    QCOMPARE(tests[2]->UPH, 6.3f);
    const TestData& added = *tests[1];
    QCOMPARE(added.TDate, QDateTime(QDate(2024, 3, 15), QTime(10, 20)));
    QCOMPARE(added.Sugars, 2.5f);
    QCOMPARE(added.SaltsIn, 40.0f);
    QVERIFY(!added.SaltsDilute);
    QCOMPARE(added.Debris, qint64(-1));
    // 24.2 is the client's BMIResult and was never typed in the form, so the new test takes its
    // BMI from the client.
    QCOMPARE(added.BMIValue, 24.2f);
    QCOMPARE(added.Temperature, QStringLiteral("98.6 F"));
    platform::Clock::SetFixedNow(std::nullopt);
}

VELANTRY_TEST_MAIN(TestEntryTest)
#include "tst_test_entry.moc"
