// The client form as the program uses it: opened by the main window's "New..." and "Edit Selected...",
// with the result written to the data file.
#include "app/frmSubManager.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/client/frmSubjectData.h"
#include "forms/testentry/RegisterTestWindows.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

class TestClientFormInApp : public QObject {
    Q_OBJECT

    // Clicks a main-window button that opens the client form modally, runs the steps on the form
    // and, should they leave it open, cancels it.
    bool throughForm(QPushButton* opener, const std::function<void(frmSubjectData*)>& steps) {
        return testenv::DriveModal<frmSubjectData>([opener] { opener->click(); }, steps);
    }

    static void type(frmSubjectData* form, const char* name, const QString& text) {
        auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY(box);
        box->setFocus(Qt::MouseFocusReason);
        QVERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The clients as the data file holds them now.
    static std::vector<std::shared_ptr<SubjectData>> storedClients() {
        const auto inMemory = Module1::Subjects;
        Module1::Subjects.clear();
        FileSystem::LoadDAT();
        auto stored = Module1::Subjects;
        Module1::Subjects = inMemory;
        return stored;
    }

private Q_SLOTS:
    void initTestCase() {
        FileTypes::_Initialize();
        RegisterClientWindows();
        RegisterTestWindows();
    }

    void newClientIsSavedToTheDataFile() {
        testenv::MessageBoxRecorder boxes;
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(Module1::NumSubjects(), 0);

        QVERIFY(throughForm(main->cmdAddSubject(), [](frmSubjectData* form) {
            type(form, "txtFName", QStringLiteral(" Eve "));
            type(form, "txtLName", QStringLiteral("Quill"));
            form->findChild<QRadioButton*>(QStringLiteral("optMetric"))->click();
            type(form, "txtHeightMeters", QStringLiteral("1.8"));
            type(form, "txtWeightKg", QStringLiteral("70"));
            type(form, "txtPhone1", QStringLiteral("555-0199"));
            form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }));
        QVERIFY(boxes.calls().isEmpty());

        auto stored = storedClients();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0]->FName, QStringLiteral("Eve"));
        QCOMPARE(stored[0]->LName, QStringLiteral("Quill"));
        QCOMPARE(stored[0]->HeightFeet, 5.0f);
        QCOMPARE(stored[0]->HeightInches, 11.0f);
        QCOMPARE(stored[0]->WeightPounds, 154.0f);
        QVERIFY(qAbs(stored[0]->BMIResult - 21.605f) < 0.001f);
        const float enteredBMI = stored[0]->BMIResult;
        QCOMPARE(stored[0]->Phone1, QStringLiteral("555-0199"));
        QCOMPARE(stored[0]->SkinTone, 1);
        QCOMPARE(main->lstSubjects()->currentText(), stored[0]->FullName());

        // "New..." cancelled adds nobody; "Edit Selected..." saves the change into the data file.
        QVERIFY(throughForm(main->cmdAddSubject(), [](frmSubjectData* form) {
            type(form, "txtFName", QStringLiteral("Nobody"));
            type(form, "txtLName", QStringLiteral("Atall"));
            form->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        }));
        QVERIFY(throughForm(main->cmdEditSubject(), [](frmSubjectData* form) {
            // The stored BMI (the US boxes would give 21.5).
            QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtBMI"))->text(),
                     QStringLiteral("21.6 - H"));
            type(form, "txtEmail", QStringLiteral("eve@example.org"));
            form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }));
        stored = storedClients();
        QCOMPARE(stored.size(), std::size_t(1));
        QCOMPARE(stored[0]->Email, QStringLiteral("eve@example.org"));
        // Neither height nor weight was edited: the BMI of the metric entry stays.
        QCOMPARE(stored[0]->BMIResult, enteredBMI);

        delete frmSubManager::Existing();
        QFile::remove(FileSystem::AppDataFile);
    }
};

VELANTRY_TEST_MAIN(TestClientFormInApp)
#include "tst_clientform_app.moc"
