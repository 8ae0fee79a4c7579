#include "support/TestEnvironment.h"
#include "toolkit/Dialogs.h"

#include <QRegularExpression>
#include <QTimer>

namespace {
// A dialog kind of its own, so that its shared instance is this test's alone.
class Probe : public QDialog {
public:
    using QDialog::QDialog;
};

// Closes the shared Probe should a step fail to, so that no exec() waits for the deadline.
void closeLeftOverProbe() {
    QTimer::singleShot(5000, [] {
        if (Probe* open = Toolkit::ExistingInstance<Probe>())
            open->reject();
    });
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A closed instance is hidden at once, but its exec() returns only after what its closing set off
    // has run (here a handler of its finished signal; for a user, a click queued behind the window
    // manager's close that the modal window no longer blocks). A ShowSharedModal in that time must not
    // run the closing instance again; once it has ended, the next one opens a new instance.
    void closingInstanceIsNotRunAgain() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
        int made = 0;
        const auto make = [&made](QWidget* parent) {
            ++made;
            return new Probe(parent);
        };
        int again = 1234;
        bool closed = false;
        QTimer::singleShot(0, [&] {
            Probe* open = Toolkit::ExistingInstance<Probe>();
            if (!open || !open->isVisible())
                return;
            QObject::connect(open, &QDialog::finished,
                             [&] { again = Toolkit::ShowSharedModal<Probe>(make); });
            closed = open->close(); // the close box
        });
        closeLeftOverProbe();
        QCOMPARE(Toolkit::ShowSharedModal<Probe>(make), int(QDialog::Rejected));
        QVERIFY(closed);
        QCOMPARE(again, int(QDialog::Rejected));
        QCOMPARE(made, 1);
        QVERIFY(!Toolkit::ExistingInstance<Probe>());

        QTimer::singleShot(0, [] {
            if (Probe* open = Toolkit::ExistingInstance<Probe>(); open && open->isVisible())
                open->accept();
        });
        QCOMPARE(Toolkit::ShowSharedModal<Probe>(make), int(QDialog::Accepted));
        QCOMPARE(made, 2);
        QVERIFY(!Toolkit::ExistingInstance<Probe>());
    }
};

VELANTRY_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
