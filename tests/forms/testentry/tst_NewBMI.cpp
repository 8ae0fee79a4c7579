/*
 * Drives the Update BMI dialog (NewBMI) with simulated typing, clicks, keys and drops, and checks
 * its unit boxes, its BMI text and the answer it leaves in Module1::tmpVar. Each slot gets the
 * shared dialog through open(), and cleanup() deletes it and clears the Services hooks so the next
 * slot starts from a new instance. The client comes from Services::CurrentSubject, which init()
 * points at mClient. The last slot repeats one entry twice, dropped and then typed, and compares
 * all six boxes and the BMI of the two passes. handOverToTheTestForm opens the dialog from the
 * test form's "..." button instead.
 */
#include "app/Services.h"
#include "controls/NumericEditField.h"
#include "forms/testentry/NewBMI.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "forms/testentry/frmTestData.h"
#include "records/Module1.h"
#include "support/EditActions.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

class NewBMITest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensOnUSWithEmptyBoxes();
    void usEntry();
    void metricEntry();
    void answers_data();
    void answers();
    void handOverToTheTestForm();
    void dropFromAnotherProgram_data();
    void dropFromAnotherProgram();

private:
    NewBMI* open();
    static void type(QLineEdit* box, const QString& text);

    std::shared_ptr<SubjectData> mClient;
};

void NewBMITest::init() {
    Module1::ResetState();
    mClient = std::make_shared<SubjectData>();
    mClient->Gender = 1;
    mClient->BMIResult = 21.0f;
    // The dialog reads its client through this hook; the Gender of 1 set above is what theGender
    // is checked against.
    Services::CurrentSubject = [this] { return mClient; };
    RegisterTestWindows();
}

void NewBMITest::cleanup() {
    // Deleting the shared instance makes the next Instance() call build a new dialog, so no slot
    // sees boxes left by another.
    delete NewBMI::Instance();
    Services::CurrentSubject = nullptr;
    Services::ShowBMIDialog = nullptr;
    Services::ShowTestForm = nullptr;
}

// Shows the dialog, active; null when it went away first (a warning names it): a closed dialog that is not
// yet deleted is the shared instance still, and would be shown again and deleted under the test.
NewBMI* NewBMITest::open() {
    // The QPointer turns null if the dialog is deleted while the wait runs, which is how a null
    // can be returned.
    const QPointer<NewBMI> dialog = NewBMI::Instance();
    dialog->show();
    dialog->activateWindow();
    if (!testenv::WaitForWindowActive(dialog) && dialog)
        qWarning("dialog not active");
    return dialog;
}

void NewBMITest::type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    // Selecting all first makes the key clicks replace the box's text instead of adding to it.
    box->selectAll();
    QTest::keyClicks(box, text);
}

void NewBMITest::opensOnUSWithEmptyBoxes() {
    NewBMI* dialog = open();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Update BMI"));
    QCOMPARE(dialog->size(), QSize(208, 260));
    QCOMPARE(dialog->theGender, qint64(1));
    QVERIFY(dialog->optImperial()->isChecked());
    QVERIFY(dialog->FrameH_U()->isVisible());
    QVERIFY(!dialog->FrameH_M()->isVisible());
    QCOMPARE(dialog->txtBMI()->text(), QString());
    // With every box empty there is no BMI, and BMIVal reports 0.
    QCOMPARE(dialog->BMIVal(), 0.0f);

    // Choosing metric shows the metric placards exactly where the US ones stood.
    QTest::mouseClick(dialog->optMetric(), Qt::LeftButton);
    QVERIFY(dialog->FrameH_M()->isVisible());
    QVERIFY(dialog->FrameW_M()->isVisible());
    QVERIFY(!dialog->FrameH_U()->isVisible());
    // The metric frames sit at the same geometry as the US ones; these rectangles and the box
    // offset pin that placement.
    QCOMPARE(dialog->FrameH_M()->geometry(), QRect(32, 65, 143, 32));
    QCOMPARE(dialog->FrameW_M()->geometry(), QRect(32, 109, 143, 32));
    QCOMPARE(dialog->txtHeightMeters()->mapTo(dialog, QPoint(0, 0)), QPoint(48, 70));
    type(dialog->txtHeightMeters(), QStringLiteral("1.8"));

    // The next opening starts afresh on US units.
    delete dialog;
    dialog = open();
    QVERIFY(dialog);
    QVERIFY(dialog->optImperial()->isChecked());
    QVERIFY(!dialog->FrameH_M()->isVisible());
    QCOMPARE(dialog->txtHeightMeters()->text(), QString());
}

void NewBMITest::usEntry() {
    NewBMI* dialog = open();
    QVERIFY(dialog);
    type(dialog->txtHeightFeet(), QStringLiteral("5"));
    type(dialog->txtHeightInches(), QStringLiteral("9"));
    type(dialog->txtWeightLbs(), QStringLiteral("150"));
    // 5 ft 9 in is 69 in, times 0.0254 gives 1.7526 m, shown as "1.753"; 150 lb times 0.45359237
    // gives 68.0389 kg, shown as "68.039".
    QCOMPARE(dialog->txtHeightMeters()->text(), QStringLiteral("1.753"));
    QCOMPARE(dialog->txtWeightKg()->text(), QStringLiteral("68.039"));
    QCOMPARE(dialog->txtBMI()->text(), QStringLiteral("22.1 - H"));
    // The BMI is worked from the three-decimal metric texts, not from the exact conversions:
    // 68.039 / 1.753² is about 22.14, shown as "22.1 - H".
    QCOMPARE(dialog->BMIVal(), static_cast<float>(68.039 / (1.753 * 1.753)));

    QTest::mouseClick(dialog->Save(), Qt::LeftButton);
    // Save leaves the BMI in Module1::tmpVar as a float, with the same value BMIVal gave.
    QCOMPARE(Module1::tmpVar.typeId(), QMetaType::Float);
    QCOMPARE(Module1::tmpVar.toFloat(), static_cast<float>(68.039 / (1.753 * 1.753)));
}

void NewBMITest::metricEntry() {
    NewBMI* dialog = open();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->optMetric(), Qt::LeftButton);
    type(dialog->txtHeightMeters(), QStringLiteral("1.83"));
    type(dialog->txtWeightKg(), QStringLiteral("70"));
    // 1.83 m is 72.05 in, so 6 ft and 0 in; 70 kg is about 154.3 lb, shown as "154"; 70 / 1.83² is
    // about 20.90, shown as "20.9 - H".
    QCOMPARE(dialog->txtHeightFeet()->text(), QStringLiteral("6"));
    QCOMPARE(dialog->txtHeightInches()->text(), QStringLiteral("0"));
    QCOMPARE(dialog->txtWeightLbs()->text(), QStringLiteral("154"));
    QCOMPARE(dialog->txtBMI()->text(), QStringLiteral("20.9 - H"));
    type(dialog->txtWeightKg(), QStringLiteral("14.999"));
    // 14.999 / 1.83² is about 4.48; the dialog shows "?" for it and BMIVal drops to 0.
    QCOMPARE(dialog->txtBMI()->text(), QStringLiteral("?"));
    QCOMPARE(dialog->BMIVal(), 0.0f);
}

void NewBMITest::answers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<bool>("closes");
    // Save with nothing typed still hands back a float, 0, while Cancel and the close box hand
    // back an empty string.
    QTest::newRow("Save at once hands back 0") << "save" << false << QVariant(0.0f) << true;
    QTest::newRow("Save") << "save" << true << QVariant(static_cast<float>(68.039 / (1.753 * 1.753))) << true;
    QTest::newRow("Cancel") << "cancel" << true << QVariant(QString()) << true;
    QTest::newRow("close box") << "close" << true << QVariant(QString()) << true;
    // Neither key presses a button or closes the dialog; nothing is handed back.
    QTest::newRow("Escape") << "escape" << true << QVariant(99.0f) << false;
    QTest::newRow("Return") << "return" << true << QVariant(99.0f) << false;
}

void NewBMITest::answers() {
    QFETCH(QString, how);
    QFETCH(bool, typed);
    QFETCH(QVariant, answer);
    QFETCH(bool, closes);
    // tmpVar is seeded with 99 so a case that hands back nothing leaves 99, which the Escape and
    // Return rows expect.
    Module1::tmpVar = 99.0f;
    NewBMI* dialog = open();
    QVERIFY(dialog);
    if (typed) {
        type(dialog->txtHeightFeet(), QStringLiteral("5"));
        type(dialog->txtHeightInches(), QStringLiteral("9"));
        type(dialog->txtWeightLbs(), QStringLiteral("150"));
    }
    if (how == QLatin1String("save"))
        QTest::mouseClick(dialog->Save(), Qt::LeftButton);
    else if (how == QLatin1String("cancel"))
        QTest::mouseClick(dialog->Cancel(), Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog->txtWeightLbs(), Qt::Key_Escape);
    else if (how == QLatin1String("return"))
        QTest::keyClick(dialog->txtWeightLbs(), Qt::Key_Return);
    else
        dialog->close();
    // Comparing the type first keeps an empty string and a float 0 from passing for each other.
    QCOMPARE(dialog->isVisible(), !closes);
    QCOMPARE(Module1::tmpVar.typeId(), answer.typeId());
    QCOMPARE(Module1::tmpVar, answer);
}

// "..." on the test form opens the dialog; Save hands its BMI to the form, Cancel leaves the form's BMI.
void NewBMITest::handOverToTheTestForm() {
    // The test form opens on Module1::tmpTest, so its record is set before the form is fetched;
    // BMIValue 21 is what Cancel must leave.
    auto test = std::make_shared<TestData>();
    test->BMIValue = 21.0f;
    Module1::tmpTest = test;
    frmTestData* form = frmTestData::Instance();
    form->show();

    // Each call clicks "..." on the form, types 6 ft and 250 lb into the dialog it opens, and
    // presses Save or Cancel; DriveModal reports whether the dialog was reached and run.
    const auto answerWith = [form](bool save) {
        return testenv::DriveModal<NewBMI>(
            [form] { QTest::mouseClick(form->cmdNewBMI(), Qt::LeftButton); },
            [save](NewBMI* dialog) {
                dialog->txtHeightFeet()->setFocus();
                QTest::keyClicks(dialog->txtHeightFeet(), QStringLiteral("6"));
                dialog->txtWeightLbs()->setFocus();
                QTest::keyClicks(dialog->txtWeightLbs(), QStringLiteral("250"));
                QTest::mouseClick(save ? dialog->Save() : dialog->Cancel(), Qt::LeftButton);
            });
    };
    QVERIFY(answerWith(false));
    // Cancel leaves the form's BMI text made from the record's 21.
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("21 - H"));

    QVERIFY(answerWith(true));
    // 6 ft is 72 in, 1.829 m; 250 lb is 113.398 kg; 113.398 / 1.829² is about 33.90, shown as
    // "33.9 - OB".
    QCOMPARE(form->txtBMI()->text(), QStringLiteral("33.9 - OB"));
    delete form;
}

VELANTRY_TEST_MAIN(NewBMITest)
#include "tst_NewBMI.moc"

// Text dropped on a unit box from another program, while the dialog is not active, is the user's edit of
// that box, as typing there is: the dialog converts from it, whichever box had the focus. Before, the box
// that had the focus stayed the one converted from.
void NewBMITest::dropFromAnotherProgram_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("dropped");
    QTest::newRow("99.5 on pounds, feet clicked") << false << "99.5";
    QTest::newRow("70.5 on kg, metres clicked") << true << "70.5";
}

void NewBMITest::dropFromAnotherProgram() {
    QFETCH(bool, metric);
    QFETCH(QString, dropped);
    // Both arrays are indexed by the bool dropping: [true] holds the drop pass, [false] the typing
    // pass.
    QStringList shown[2];
    float bmi[2] = {};
    for (const bool dropping : {true, false}) {
        NewBMI* dialog = open();
        QVERIFY(dialog);
        QLineEdit* height = metric ? dialog->txtHeightMeters() : dialog->txtHeightFeet();
        QLineEdit* weight = metric ? dialog->txtWeightKg() : dialog->txtWeightLbs();
        if (metric)
            QTest::mouseClick(dialog->optMetric(), Qt::LeftButton);
        type(height, metric ? QStringLiteral("1.75") : QStringLiteral("5"));
        if (!metric)
            type(dialog->txtHeightInches(), QStringLiteral("9"));
        // Typing 150 and then clearing it with a Backspace over the selection leaves the weight
        // box empty but edited, before the drop.
        type(weight, QStringLiteral("150"));
        type(weight, QString());
        QTest::keyClick(weight, Qt::Key_Backspace);
        // The focus goes to the height box, so the box dropped on is not the one with the focus.
        height->setFocus(Qt::MouseFocusReason);
        if (dropping) {
            // Another window is made active so the drop arrives while the dialog is not active.
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            // DropText reports the drop action taken; IgnoreAction would mean the box refused the
            // text.
            QVERIFY(testenv::DropText(weight, dropped) != Qt::IgnoreAction);
        } else {
            type(weight, dropped);
        }
        QCOMPARE(weight->text(), dropped);
        // All six boxes are read, so any box converted from the wrong side differs between the two
        // passes.
        const QLineEdit* const boxes[] = {dialog->txtHeightFeet(), dialog->txtHeightInches(),
                                          dialog->txtWeightLbs(),  dialog->txtHeightMeters(),
                                          dialog->txtWeightKg(),   dialog->txtBMI()};
        for (const QLineEdit* box : boxes)
            shown[dropping].append(box->text());
        bmi[dropping] = dialog->BMIVal();
        delete dialog;
    }
    QCOMPARE(shown[true], shown[false]);
    QCOMPARE(bmi[true], bmi[false]);
}
