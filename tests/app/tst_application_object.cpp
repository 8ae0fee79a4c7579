#include "app/Services.h"
#include "app/Velantry.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/client/frmSubjectData.h"
#include "records/Module1.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>

// The program's windows under the program's own application object, made as main() makes it: what the
// widgets get is what Velantry sets up, not the tests' own set-up of them (testenv::AfterApplication), which
// this test's main() leaves out.
class TestApplicationObject : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { RegisterClientWindows(); }

    // The client form, opened as the main window opens it, holds "Smithy" as the last name. With the keys
    // of the user: the caret after "Smi", Shift+Left selects "i", "b" typed over it, Ctrl+Z, Ctrl+Y, then
    // "k" goes in after "Smb", and Save stores "Smbkthy". Without the application object's mending of the
    // line edits after a Redo, Qt's line edit took the box's last letter and put "k" two places off
    // ("Skmbth").
    void redoInTheClientFormKeepsTheLetters() {
        auto client = std::make_shared<SubjectData>();
        client->FName = QStringLiteral("Ann");
        client->LName = QStringLiteral("Smithy");
        Module1::tmpSubject = client;
        QString shown;
        const bool ran = testenv::DriveModal<frmSubjectData>(
            [] { Services::Call(Services::ShowClientForm); },
            [&](frmSubjectData* form) {
                auto* lastName = form->findChild<QLineEdit*>(QStringLiteral("txtLName"));
                QVERIFY(lastName);
                lastName->setFocus(Qt::MouseFocusReason);
                QVERIFY(lastName->hasFocus());
                QWindow* window = form->windowHandle();
                QTest::keyClick(window, Qt::Key_End);
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(window, Qt::Key_Left);
                QTest::keyClick(window, Qt::Key_Left, Qt::ShiftModifier);
                QTest::keyClick(window, 'b');
                QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
                QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
                QTest::keyClick(window, 'k');
                shown = lastName->text();
                form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            });
        QVERIFY(ran);
        QCOMPARE(shown, QStringLiteral("Smbkthy"));
        QCOMPARE(client->LName, QStringLiteral("Smbkthy"));
    }
};

// As main() starts the program: the environment of a test, then the application object and the windows'
// registration, with the tests' hooks for message boxes, file dialogs and URLs.
int main(int argc, char** argv) {
    testenv::PrepareEnvironment(VELANTRY_TEST_FUNCTION_TIMEOUT);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    Velantry app(argc, argv);
    testenv::AfterGuiApplication();
    TestApplicationObject tc;
    const int result = QTest::qExec(&tc, argc, argv);
    testenv::RemoveHome();
    return result;
}

#include "tst_application_object.moc"
