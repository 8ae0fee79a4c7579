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
#include "support/RealPointer.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QAbstractEventDispatcher>
#include <QDrag>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <functional>

namespace {
// Counts the drag manager's warnings of a drag asked for while another runs (the drag is refused), and
// lets every other message through.
class RefusedDrags {
public:
    RefusedDrags() {
        count = 0;
        previous = qInstallMessageHandler(&RefusedDrags::Handle);
    }
    ~RefusedDrags() { qInstallMessageHandler(previous); }
    RefusedDrags(const RefusedDrags&) = delete;
    RefusedDrags& operator=(const RefusedDrags&) = delete;
    int Count() const { return count; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("QDragManager::drag in possibly invalid state"))) {
            ++count;
            return;
        }
        previous(type, context, message);
    }
    static inline int count = 0;
    static inline QtMessageHandler previous = nullptr;
};

// The client form's free-text boxes, each with the field of the record it is saved to.
QString SubjectData::*savedAs(const QString& box) {
    const std::pair<const char*, QString SubjectData::*> boxes[] = {
        {"txtFName", &SubjectData::FName},           {"txtLName", &SubjectData::LName},
        {"txtOccupation", &SubjectData::Occupation}, {"txtReligion", &SubjectData::Religion},
        {"txtEmail", &SubjectData::Email},           {"txtAddress", &SubjectData::Address1},
        {"txtCity", &SubjectData::AddressCity}};
    for (const auto& [name, field] : boxes) {
        if (box == QLatin1String(name))
            return field;
    }
    qFatal("no client box %s", qPrintable(box));
}
} // namespace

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

    // Shows one of the program's windows, which ends when it closes: false when it did not become active,
    // or went away first (a warning names it).
    static bool show(QWidget* window) {
        window->show();
        if (!testenv::WaitForWindowExposed(window))
            return false;
        window->activateWindow();
        return testenv::WaitForWindowActive(window);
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

    // One of the windows with a multi-line box, `words` in that box.
    static Window open(const QString& window, const QString& words,
                       const std::shared_ptr<SubjectData>& subject, const std::shared_ptr<TestData>& stored) {
        if (window == QLatin1String("client")) {
            subject->Notes = words;
            auto* form = clientForm(subject);
            return {form, child<QPlainTextEdit>(form, "txtNotes"), child<QLineEdit>(form, "txtState"),
                    child<QLineEdit>(form, "txtAge"), child<QPushButton>(form, "cmdOK")};
        }
        if (window == QLatin1String("test")) {
            stored->Comments = words;
            auto* form = testForm(stored);
            return {form, form->txtComments(), form->txtPhUrine(), form->txtTemperature(), form->cmdSave()};
        }
        if (window == QLatin1String("questionnaire")) {
            Module1::tmpSubject = subject;
            auto* qna = frmQnA::Instance();
            QA_HealthHist* page = qna->QA_HealthHist1();
            page->EditField(1)->setPlainText(words);
            return {qna, page->EditField(1), page->EditField(2), nullptr, qna->cmdSave()};
        }
        subject->FName = QStringLiteral("Oregon");
        Module1::Subjects.push_back(subject);
        auto* list = frmEmailList::Instance();
        return {list, list->txtEmails(), list->CopyToClipboard(), nullptr, list->EmailTo()};
    }

    // "Oregon", on the first line of the window's multi-line box, pressed and dragged up out of the box by
    // its top edge, so that the move that starts the drag lies outside the box; then onto the window's
    // target as `path` says.
    static bool dragOregonOutOfTheTop(const Window& w, testenv::DragPath path, int restAbove = 0) {
        const QString text = w.source->toPlainText();
        const int word = static_cast<int>(text.indexOf(QStringLiteral("Oregon")));
        const int wordEnd = word + 6;
        if (word < 0)
            return false;
        w.source->setFocus(Qt::MouseFocusReason);
        // The window settles first: the questionnaire scrolls to the answer in focus, on a timer.
        QPoint at = w.source->mapTo(w.window, QPoint(0, 0));
        for (int still = 0, i = 0; still < 3 && i < 50; ++i) {
            QTest::qWait(100);
            if (!w.window) {
                qWarning("the window went away while it settled");
                return false;
            }
            const QPoint now = w.source->mapTo(w.window, QPoint(0, 0));
            still = now == at ? still + 1 : 0;
            at = now;
        }
        // Where the box stands while the drag starts (a drop may make the window scroll afterwards).
        const QRect box(w.source->viewport()->mapTo(w.window, QPoint(0, 0)), w.source->viewport()->size());
        QPoint started;
        if (path.holdMs > 0) {
            // With the window system's own pointer and button, which the box's timer reads while the drag
            // rests. The word is double-clicked, as a user selects it.
            testenv::DoubleClickWithRealPointer(
                w.window->mapToGlobal(testenv::TextPoint(w.source, word, wordEnd, w.window)));
            if (w.source->textCursor().selectedText() != QLatin1String("Oregon"))
                qWarning("the double click did not select the word");
            // Pressed near the top of the word's line, so that the mouse leaves the box before it has gone
            // far enough to start the drag: the box's timer is running when the drag starts.
            QTextCursor first(w.source->document());
            first.setPosition(word);
            QPoint press = testenv::TextPoint(w.source, word, wordEnd, w.window);
            press.setY(w.source->viewport()->mapTo(w.window, w.source->cursorRect(first).topLeft()).y() + 1);
            // Dropped on the target, or where it rests `restAbove` pixels above the box.
            const QPoint drop =
                restAbove > 0 ? QPoint(press.x(), w.source->mapTo(w.window, QPoint(0, 0)).y() - restAbove)
                              : testenv::MiddleOf(w.target, w.window);
            started = testenv::DragWithRealPointer(w.window->mapToGlobal(press), QPoint(0, -2),
                                                   w.window->mapToGlobal(drop), path);
            if (!started.isNull())
                started = w.window->mapFromGlobal(started);
        } else {
            testenv::Select(w.source, word, wordEnd);
            started = testenv::DragWithMouse(w.window, testenv::TextPoint(w.source, word, wordEnd, w.window),
                                             QPoint(0, -2), testenv::MiddleOf(w.target, w.window), path);
        }
        if (started.isNull())
            qWarning("no drag started");
        else if (box.contains(started))
            qWarning("the drag did not start outside the box");
        return !started.isNull() && !box.contains(started);
    }

private Q_SLOTS:
    void initTestCase() {
        if (!testenv::RealDrags())
            QSKIP("drags need a real window system: run with VELANTRY_TEST_XVFB=1, as CTest does");
        mClient = client();
        Services::CurrentSubject = [this] { return mClient; };
    }
    void init() {
        Module1::ResetState();
        testenv::OpenedUrls().clear();
    }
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
    //
    // Two paths: carried over in a few moves (the box's timer ticks while the drag runs), and released at
    // once (the drag is over before the timer's first tick, which then comes with the button up).
    void dragOutOfTheEdgeLeavesTheWindowWorking_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("moves");
        for (const int moves : {5, 0}) {
            const char* path = moves ? "carried" : "released at once";
            QTest::addRow("client notes, dropped on State, which refuses it; %s", path) << "client" << moves;
            QTest::addRow("test comments, dropped on the urine pH, which refuses it; %s", path)
                << "test" << moves;
            QTest::addRow("questionnaire answer, dropped on the next answer; %s", path)
                << "questionnaire" << moves;
            QTest::addRow("mailing list, dropped on a button; %s", path) << "mailing" << moves;
        }
    }
    void dragOutOfTheEdgeLeavesTheWindowWorking() {
        QFETCH(QString, window);
        QFETCH(int, moves);
        const QString words = QStringLiteral("Moved to Oregon in May");
        auto subject = client();
        auto stored = test();
        const Window w = open(window, words, subject, stored);
        QVERIFY(show(w.window));
        const QString before = w.source->toPlainText();
        QVERIFY(dragOregonOutOfTheTop(w, testenv::DragPath{moves}));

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
            QVERIFY(testenv::WaitOn(w.next, [&] { return w.next->hasFocus(); }));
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

    // A drag out of the top edge of each multi-line box, held still outside the box for a few seconds
    // before the drop. Before, each tick of the box's auto-scroll timer during the hold asked for a second
    // drag, which the drag manager refused with a warning while the refused drag, with a copy of the
    // text, stayed in memory: thousands a second far from the box.
    void heldDragStartsNoSecondDrag_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("client notes") << "client";
        QTest::newRow("test comments") << "test";
        QTest::newRow("questionnaire answer") << "questionnaire";
        QTest::newRow("mailing list") << "mailing";
    }
    void heldDragStartsNoSecondDrag() {
        QFETCH(QString, window);
        auto subject = client();
        auto stored = test();
        const Window w = open(window, QStringLiteral("Moved to Oregon in May"), subject, stored);
        QVERIFY(show(w.window));
        const int dragsBefore = static_cast<int>(w.window->findChildren<QDrag*>().size());

        RefusedDrags refused;
        QVERIFY(dragOregonOutOfTheTop(w, testenv::DragPath{5, 3000}, 60));
        testenv::DragWatch watch;
        QTest::qWait(300);
        QCOMPARE(refused.Count(), 0);
        QCOMPARE(watch.Drags(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(w.window->findChildren<QDrag*>().size(), dragsBefore);
    }

    // A word of the client notes dragged down inside them to just above their lower edge and held there
    // until the box has scrolled on to the end of its text, so that the word can be dropped further down:
    // held until then, not for a set time, which the slower ticks of a busy machine may not fill. The box's
    // timer, stopped once a drag of its own runs, ticks on while that drag moves over the box.
    void dragHeldAtTheLowerEdgeScrollsTheBox() {
        auto subject = client();
        QStringList lines = {QStringLiteral("Moved to Oregon in May")};
        for (int i = 2; i <= 30; ++i)
            lines.append(QStringLiteral("line %1").arg(i));
        subject->Notes = lines.join(QLatin1Char('\n'));
        auto* form = clientForm(subject);
        QVERIFY(show(form));
        auto* notes = child<QPlainTextEdit>(form, "txtNotes");
        QScrollBar* bar = notes->verticalScrollBar();
        bar->setValue(0);
        const int end = bar->maximum();
        QVERIFY(end > 5);

        // The highest the box scrolled while the drag ran (a drag runs an event loop of its own).
        const int base = QThread::currentThread()->loopLevel();
        int reached = 0;
        connect(bar, &QScrollBar::valueChanged, this, [&](int value) {
            if (QThread::currentThread()->loopLevel() > base)
                reached = std::max(reached, value);
        });
        const int word = static_cast<int>(subject->Notes.indexOf(QStringLiteral("Oregon")));
        notes->setFocus(Qt::MouseFocusReason);
        const QPoint press = testenv::TextPoint(notes, word, word + 6, form);
        testenv::DoubleClickWithRealPointer(form->mapToGlobal(press));
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("Oregon"));
        QWidget* viewport = notes->viewport();
        const QPoint edge = viewport->mapTo(
            form, QPoint(press.x() - viewport->mapTo(form, QPoint(0, 0)).x(), viewport->height() - 5));
        const QPoint started = testenv::DragWithRealPointer(
            form->mapToGlobal(press), QPoint(0, 2), form->mapToGlobal(edge),
            testenv::DragPath{3, 0, Qt::NoModifier, [&] { return reached == end; }});
        QVERIFY(!started.isNull());
        QCOMPARE(reached, end);
    }

    // A word on the top line the notes show, dragged up out of them over their edge onto State, which
    // refuses it: the notes stay scrolled where they were. The box's timer, started as the mouse left the
    // box, ticks once the drag runs or after it; that tick is taken back whole, its scrolling with it.
    //
    // Two orders of events. The program takes the move that starts the drag before the timer's first tick
    // (unless the machine is busy). Or the timer ticks first: the window system has the pointer where the
    // drag starts, the program has not had the event of that move yet, and the tick's own move, made where
    // it reads the pointer, starts the drag. Before, that tick scrolled the notes a line up after the drop.
    void dragOutOfTheTopLeavesTheBoxWhereItWas_data() {
        QTest::addColumn<bool>("tickFirst");
        QTest::newRow("the move's event first") << false;
        QTest::newRow("the box's timer first") << true;
    }
    void dragOutOfTheTopLeavesTheBoxWhereItWas() {
        QFETCH(bool, tickFirst);
        auto subject = client();
        QStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines.append(i == 12 ? QStringLiteral("Moved to Oregon in May")
                                 : QStringLiteral("line %1").arg(i));
        subject->Notes = lines.join(QLatin1Char('\n'));
        auto* form = clientForm(subject);
        QVERIFY(show(form));
        auto* notes = child<QPlainTextEdit>(form, "txtNotes");
        const int top = 11;
        notes->verticalScrollBar()->setValue(top);
        QCOMPARE(notes->cursorForPosition(QPoint(4, 4)).blockNumber(), top);

        const int word = static_cast<int>(subject->Notes.indexOf(QStringLiteral("Oregon")));
        notes->setFocus(Qt::MouseFocusReason);
        QPoint press = testenv::TextPoint(notes, word, word + 6, form);
        testenv::DoubleClickWithRealPointer(form->mapToGlobal(press));
        QCOMPARE(notes->textCursor().selectedText(), QStringLiteral("Oregon"));
        // Pressed near the top of the word's line and moved up in long steps: the first step leaves the box,
        // which starts the timer, and the drag starts with the second.
        QTextCursor first(notes->document());
        first.setPosition(word);
        press.setY(notes->viewport()->mapTo(form, notes->cursorRect(first).topLeft()).y() + 1);
        // The timer's tick, handed to the box as its event loop hands it (QPlainTextEdit has no other timer
        // of its own): the drag runs and ends inside it.
        bool droppedInTick = false;
        const auto tickOfTheTimer = [&] {
            const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(notes);
            if (timers.size() != 1) {
                qWarning("the notes have %d timers, not the one of their auto-scroll", int(timers.size()));
                return;
            }
            QTimerEvent e(timers.first().timerId);
            QCoreApplication::sendEvent(notes, &e);
            droppedInTick = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
        };
        const QPoint state = testenv::MiddleOf(child<QLineEdit>(form, "txtState"), form);
        const QPoint started = testenv::DragWithRealPointer(
            form->mapToGlobal(press), QPoint(0, -6), form->mapToGlobal(state), {},
            tickFirst ? testenv::BeforeTaken{2, tickOfTheTimer} : testenv::BeforeTaken{});
        QVERIFY(!started.isNull());
        QCOMPARE(droppedInTick, tickFirst);
        QTest::qWait(300);
        QCOMPARE(notes->verticalScrollBar()->value(), top);
        QCOMPARE(notes->toPlainText(), subject->Notes);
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

    // Text copied from the client notes (dragged with Ctrl held) onto each free-text box of the form, after
    // the user typed in the notes; then Ctrl+Z. The drop is the user's edit of the box it went into: Ctrl+Z
    // undoes it there and the notes keep what was typed. A line break in the text becomes a space in the
    // one-line box. Before, these boxes took a drop without the focus, so Ctrl+Z undid the typing in the
    // notes and Save stored that loss; and the line break was kept.
    void undoAfterADropUndoesTheDrop_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("targetText");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("dropped");
        QTest::newRow("First Name") << "txtFName"
                                    << "Ann"
                                    << "Oregon"
                                    << "AnnOregon";
        QTest::newRow("Last Name") << "txtLName"
                                   << "Lee"
                                   << "Oregon"
                                   << "LeeOregon";
        QTest::newRow("Occupation, over a line break") << "txtOccupation"
                                                       << ""
                                                       << "Oregon\nin"
                                                       << "Oregon in";
        QTest::newRow("Religion") << "txtReligion"
                                  << "None"
                                  << "Oregon"
                                  << "NoneOregon";
        QTest::newRow("E-mail") << "txtEmail"
                                << "jw@example.org"
                                << "Oregon"
                                << "jw@example.orgOregon";
        QTest::newRow("Home Address") << "txtAddress"
                                      << "1 Elm St"
                                      << "Oregon"
                                      << "1 Elm StOregon";
        QTest::newRow("City") << "txtCity"
                              << "Bend"
                              << "Oregon"
                              << "BendOregon";
    }
    void undoAfterADropUndoesTheDrop() {
        QFETCH(QString, target);
        QFETCH(QString, targetText);
        QFETCH(QString, dragged);
        QFETCH(QString, dropped);
        auto subject = client();
        subject->Notes = QStringLiteral("Moved to Oregon\nin May");
        QString SubjectData::*const saved = savedAs(target);
        (*subject).*saved = QStringLiteral("stored");
        auto* form = clientForm(subject);
        QVERIFY(show(form));
        auto* notes = child<QPlainTextEdit>(form, "txtNotes");
        auto* box = child<QLineEdit>(form, target.toLatin1().constData());
        box->setText(targetText);
        QWindow* window = form->windowHandle();

        // Typed at the end of the notes.
        testenv::ClickAt(form, testenv::MiddleOf(notes, form));
        QVERIFY(testenv::WaitOn(notes, [notes] { return notes->hasFocus(); }));
        QTest::keyClick(window, Qt::Key_End, Qt::ControlModifier);
        for (const char c : QByteArray(" TYPED"))
            QTest::keyClick(window, c);
        const QString typed = QStringLiteral("Moved to Oregon\nin May TYPED");
        QCOMPARE(notes->toPlainText(), typed);

        const int from = static_cast<int>(typed.indexOf(dragged));
        const int to = from + static_cast<int>(dragged.size());
        testenv::Select(notes, from, to);
        const QPoint started = testenv::DragWithMouse(form, testenv::TextPoint(notes, from, to, form),
                                                      QPoint(0, -2), testenv::MiddleOf(box, form),
                                                      testenv::DragPath{5, 0, Qt::ControlModifier});
        QVERIFY(!started.isNull());
        QCOMPARE(box->text(), dropped);
        QCOMPARE(notes->toPlainText(), typed);
        QVERIFY(box->hasFocus());

        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), targetText);
        QCOMPARE(notes->toPlainText(), typed);

        const QPointer<QWidget> shown(form);
        testenv::ClickAt(form, testenv::MiddleOf(child<QPushButton>(form, "cmdOK"), form));
        QTRY_VERIFY(closed(shown));
        QCOMPARE(subject->Notes, typed);
        QCOMPARE((*subject).*saved, targetText);
    }

    // Ctrl+Y redoes in every box a user types free text into, as Ctrl+Shift+Z does, also where the desktop
    // binds Redo to Ctrl+Shift+Z alone: the test form's Temperature box beside the number boxes, and the
    // multi-line boxes of the client's notes, the test's comments and the questionnaire's answers. Before,
    // the plain line edit of Temperature and the multi-line boxes followed the desktop only: Ctrl+Y did
    // nothing there.
    void ctrlYRedoesInFreeTextBoxes_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("test form's Temperature") << "temperature";
        QTest::newRow("client notes") << "client";
        QTest::newRow("test comments") << "test";
        QTest::newRow("questionnaire answer") << "questionnaire";
    }
    void ctrlYRedoesInFreeTextBoxes() {
        QFETCH(QString, window);
        auto subject = client();
        auto stored = test();
        QWidget* shown = nullptr;
        QWidget* box = nullptr;
        std::function<QString()> text;
        if (window == QLatin1String("temperature")) {
            frmTestData* form = testForm(stored);
            QLineEdit* temperature = form->txtTemperature();
            shown = form;
            box = temperature;
            text = [temperature] { return temperature->text(); };
        } else {
            const Window w = open(window, QString(), subject, stored);
            QPlainTextEdit* multiLine = w.source;
            shown = w.window;
            box = multiLine;
            text = [multiLine] { return multiLine->toPlainText(); };
        }
        QVERIFY(show(shown));
        testenv::ClickAt(shown, testenv::MiddleOf(box, shown));
        QVERIFY(testenv::WaitOn(box, [box] { return box->hasFocus(); }));
        QWindow* keys = shown->windowHandle();
        for (const char c : {'9', '8', '.', '6'})
            QTest::keyClick(keys, c);
        QCOMPARE(text(), QStringLiteral("98.6"));
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(text() != QStringLiteral("98.6"));
        QTest::keyClick(keys, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(), QStringLiteral("98.6"));
    }

private:
    std::shared_ptr<SubjectData> mClient;
};

VELANTRY_TEST_MAIN(TestRealWindow)
#include "tst_real_window.moc"
