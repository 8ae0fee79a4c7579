#include "app/Services.h"
#include "controls/NumericEditField.h"
#include "forms/client/frmSubjectData.h"
#include "forms/testentry/frmTestData.h"
#include "questionnaire/QA_HealthHist.h"
#include "questionnaire/frmQnA.h"
#include "records/Module1.h"
#include "records/SubjectData.h"
#include "records/TestData.h"
#include "reports/frmEmailList.h"
#include "support/Hooks.h"
#include "support/RealDrag.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

// The entry boxes on a real window system, with its drag manager and the desktop's key bindings. Text
// dragged with the mouse out of the program's multi-line boxes onto its other boxes: after any drag the
// window answers the mouse and the keys, and a box that keeps only part of a drop leaves the dragged words
// in their source.
class TestRealWindow : public QObject {
    Q_OBJECT

    // The window a row opens, with what the drags need of it.
    struct Window {
        QPointer<QWidget> window;
        QPlainTextEdit* source = nullptr; // the multi-line box the text is dragged out of
        QWidget* target = nullptr;        // where it is dropped
        QLineEdit* next = nullptr;        // the box clicked and typed into afterwards (none: a button)
        QPushButton* button = nullptr;    // clicked at the end
    };

    static bool show(QWidget* window) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    static std::shared_ptr<SubjectData> client() {
        auto s = std::make_shared<SubjectData>();
        s->FName = QStringLiteral("Ann");
        s->LName = QStringLiteral("Lee");
        s->Age = 56;
        s->AddressState = QStringLiteral("OR");
        s->HeightFeet = 5;
        s->HeightInches = 10;
        s->WeightPounds = 150;
        s->Email = QStringLiteral("ann@example.org");
        return s;
    }

    static std::shared_ptr<TestData> test() {
        auto t = std::make_shared<TestData>();
        t->Sugars = 2.5f;
        t->UPH = 6.4f;
        t->SPH = 6.8f;
        t->SaltsIn = 3.2f;
        t->UreasN = 77.98f;
        t->UreasA = 3;
        t->Debris = 1;
        t->TDate = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
        return t;
    }

    static frmSubjectData* clientForm(const std::shared_ptr<SubjectData>& subject) {
        Module1::tmpSubject = subject;
        return frmSubjectData::Instance();
    }
    static frmTestData* testForm(const std::shared_ptr<TestData>& t) {
        Module1::tmpTest = t;
        return frmTestData::Instance();
    }
    static bool closed(const QPointer<QWidget>& window) {
        const QWidget* shown = window.data();
        return shown == nullptr || shown->isHidden();
    }
    template <typename T> static T* child(QWidget* window, const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase() {
        if (!testenv::RealDrags())
            QSKIP("drags need a real window system: run under xvfb-run with QT_QPA_PLATFORM=xcb");
        mClient = client();
        Services::CurrentSubject = [this] { return mClient; };
    }
    void init() { Module1::ResetState(); }
    void cleanup() {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            windows.append(window);
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        Module1::Subjects.clear();
    }

    // "Oregon" pressed on the first line of a box and dragged up out of it by its top edge, then dropped:
    // the move that starts the drag lies outside the box. Before, the box's auto-scroll timer then started
    // a second drag with no button held, which waited for a release that never came, and the window no
    // longer answered the mouse or the keys.
    void dragOutOfTheEdgeLeavesTheWindowWorking_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("client notes, dropped on State, which refuses it") << "client";
        QTest::newRow("test comments, dropped on the urine pH, which refuses it") << "test";
        QTest::newRow("questionnaire answer, dropped on the next answer") << "questionnaire";
        QTest::newRow("mailing list, dropped on a button") << "mailing";
    }
    void dragOutOfTheEdgeLeavesTheWindowWorking() {
        QFETCH(QString, window);
        const QString words = QStringLiteral("Moved to Oregon in May");
        auto subject = client();
        auto stored = test();
        Window w;
        if (window == QLatin1String("client")) {
            subject->Notes = words;
            auto* form = clientForm(subject);
            w = {form, child<QPlainTextEdit>(form, "txtNotes"), child<QLineEdit>(form, "txtState"),
                 child<QLineEdit>(form, "txtAge"), child<QPushButton>(form, "cmdOK")};
        } else if (window == QLatin1String("test")) {
            stored->Comments = words;
            auto* form = testForm(stored);
            w = {form, form->txtComments(), form->txtPhUrine(), form->txtTemperature(), form->cmdSave()};
        } else if (window == QLatin1String("questionnaire")) {
            Module1::tmpSubject = subject;
            auto* qna = frmQnA::Instance();
            QA_HealthHist* page = qna->QA_HealthHist1();
            page->EditField(1)->setPlainText(words);
            w = {qna, page->EditField(1), page->EditField(2), nullptr, qna->cmdSave()};
        } else {
            subject->FName = QStringLiteral("Oregon");
            Module1::Subjects.push_back(subject);
            auto* list = frmEmailList::Instance();
            w = {list, list->txtEmails(), list->CopyToClipboard(), nullptr, list->EmailTo()};
        }
        QVERIFY(show(w.window));
        const QString before = w.source->toPlainText();
        const int word = static_cast<int>(before.indexOf(QStringLiteral("Oregon")));
        const int wordEnd = word + 6;
        QVERIFY(word >= 0);
        w.source->setFocus(Qt::MouseFocusReason);
        testenv::Select(w.source, word, wordEnd);
        const QPoint press = testenv::TextPoint(w.source, word, wordEnd, w.window);
        const QPoint drop = testenv::MiddleOf(w.target, w.window);

        const QPoint started = testenv::DragWithMouse(w.window, press, QPoint(0, -2), drop);
        QVERIFY2(!started.isNull(), "no drag started");
        const QRect box(w.source->viewport()->mapTo(w.window, QPoint(0, 0)), w.source->viewport()->size());
        QVERIFY2(!box.contains(started), "the drag did not start outside the box");

        // A while of the box's timers with no button held: no drag starts.
        testenv::DragWatch watch;
        QTest::qWait(500);
        QCOMPARE(watch.Drags(), 0);
        if (window == QLatin1String("questionnaire")) {
            QCOMPARE(w.source->toPlainText(), QStringLiteral("Moved to  in May"));
            QCOMPARE(static_cast<QPlainTextEdit*>(w.target)->toPlainText(), QStringLiteral("Oregon"));
            QVERIFY(w.target->hasFocus()); // the drop is the user's edit of that answer
        } else {
            QCOMPARE(w.source->toPlainText(), before);
        }

        // The next click and keys reach another box, and the last click its button.
        if (w.next) {
            testenv::ClickAt(w.window, testenv::MiddleOf(w.next, w.window));
            QTRY_VERIFY(w.next->hasFocus());
            QTest::keyClick(w.window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w.window->windowHandle(), '4');
            QTest::keyClick(w.window->windowHandle(), '1');
            QCOMPARE(w.next->text(), QStringLiteral("41"));
        }
        testenv::ClickAt(w.window, testenv::MiddleOf(w.button, w.window));
        QCOMPARE(watch.Drags(), 0);
        if (window == QLatin1String("client")) {
            QTRY_VERIFY(w.window.isNull());
            QCOMPARE(subject->Age, 41.0f);
            QCOMPARE(subject->Notes, words);
            QCOMPARE(subject->AddressState, QStringLiteral("OR"));
        } else if (window == QLatin1String("test")) {
            QTRY_VERIFY(closed(w.window));
            QCOMPARE(stored->Temperature, QStringLiteral("41"));
            QCOMPARE(stored->Comments, words);
        } else if (window == QLatin1String("questionnaire")) {
            QTRY_VERIFY(closed(w.window));
        } else {
            QCOMPARE(testenv::OpenedUrls().size(), 1);
        }
    }

    // Words dragged from the notes and comments onto number boxes. A box that keeps only part of them
    // takes them as a copy, so that the source keeps every word; a box that keeps them as they stand
    // takes them as a move. Before, every drop a box took was a move, and the source lost all it gave.
    void partOfADropIsACopy_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("targetText");
        QTest::addColumn<int>("dropAt"); // the target's character the drop lands before
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("sourceAfter");
        QTest::newRow("Weight 176 lb on the emptied pounds") << "client"
                                                             << "Weight 176 lb"
                                                             << "Weight 176 lb"
                                                             << "txtWeightLbs"
                                                             << "" << 0 << "176"
                                                             << "Weight 176 lb";
        QTest::newRow("176 on the emptied pounds moves") << "client"
                                                         << "Weight 176 lb"
                                                         << "176"
                                                         << "txtWeightLbs"
                                                         << "" << 0 << "176"
                                                         << "Weight  lb";
        QTest::newRow("Conductivity 4,480 uS on the emptied reading") << "test"
                                                                      << "Conductivity 4,480 uS"
                                                                      << "Conductivity 4,480 uS"
                                                                      << "txtSaltTest"
                                                                      << "" << 0 << "4480"
                                                                      << "Conductivity 4,480 uS";
        QTest::newRow("1e3 into the nitrate's 77.98") << "test"
                                                      << "retest 1e3 later"
                                                      << "1e3"
                                                      << "txtUreaNitrate"
                                                      << "77.98" << 1 << "7137.98"
                                                      << "retest 1e3 later";
    }
    void partOfADropIsACopy() {
        QFETCH(QString, window);
        QFETCH(QString, source);
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(QString, targetText);
        QFETCH(int, dropAt);
        QFETCH(QString, result);
        QFETCH(QString, sourceAfter);
        auto subject = client();
        auto stored = test();
        QWidget* form = nullptr;
        QPlainTextEdit* from = nullptr;
        if (window == QLatin1String("client")) {
            subject->Notes = source;
            form = clientForm(subject);
            from = child<QPlainTextEdit>(form, "txtNotes");
        } else {
            stored->Comments = source;
            form = testForm(stored);
            from = static_cast<frmTestData*>(form)->txtComments();
        }
        QVERIFY(show(form));
        auto* to = child<QLineEdit>(form, target.toLatin1().constData());
        to->setText(targetText);
        const int word = static_cast<int>(source.indexOf(dragged));
        const int wordEnd = word + static_cast<int>(dragged.size());
        from->setFocus(Qt::MouseFocusReason);
        testenv::Select(from, word, wordEnd);
        // The point of the target box before its character `dropAt`.
        QPoint drop = testenv::MiddleOf(to, form);
        for (int x = 1; x < to->width(); ++x) {
            if (to->cursorPositionAt(QPoint(x, to->height() / 2)) == dropAt) {
                drop = to->mapTo(form, QPoint(x, to->height() / 2));
                break;
            }
        }
        const QPoint started =
            testenv::DragWithMouse(form, testenv::TextPoint(from, word, wordEnd, form), QPoint(0, -2), drop);
        QVERIFY(!started.isNull());
        QCOMPARE(to->text(), result);
        QCOMPARE(from->toPlainText(), sourceAfter);
        QVERIFY(to->hasFocus());
    }

    // Ctrl+Y redoes in the free-text Temperature box as in the boxes beside it, also where the desktop
    // binds Redo to Ctrl+Shift+Z alone. Before, the plain line edit there followed the desktop only.
    void temperatureRedoesWithCtrlY() {
        auto stored = test();
        auto* form = testForm(stored);
        QVERIFY(show(form));
        QLineEdit* temperature = form->txtTemperature();
        testenv::ClickAt(form, testenv::MiddleOf(temperature, form));
        QTRY_VERIFY(temperature->hasFocus());
        QWindow* window = form->windowHandle();
        for (const char c : {'9', '8', '.', '6'})
            QTest::keyClick(window, c);
        QCOMPARE(temperature->text(), QStringLiteral("98.6"));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(temperature->text() != QStringLiteral("98.6"));
        QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(temperature->text(), QStringLiteral("98.6"));
    }

private:
    std::shared_ptr<SubjectData> mClient;
};

VELANTRY_TEST_MAIN(TestRealWindow)
#include "tst_real_window.moc"
