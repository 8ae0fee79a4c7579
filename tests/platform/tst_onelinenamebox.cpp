#include "platform/OneLineNameBox.h"
#include "support/EditActions.h"
#include "support/KeyScript.h"
#include "support/TestEnvironment.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <memory>

// The rules of one line on a plain line edit, installed as a file dialog installs them on its name box,
// without a dialog (the dialog's own cases are in tst_savedialog). Runs on X11: the middle button's paste
// needs its mouse selection.
class TestOneLineNameBox : public QObject {
    Q_OBJECT

    // A window with a line edit that has the rules, on screen with the focus in the box. With completions,
    // the box has a completer that offers them, made before the rules are installed, as a file dialog's is.
    struct NameBox {
        keyscript::Window<QLineEdit> w;
        QLineEdit* box = w.control;
        QWidget* window = &w.window;

        explicit NameBox(const QStringList& completions = {}) {
            if (!completions.isEmpty())
                box->setCompleter(new QCompleter(completions, box));
            platform::InstallOneLineRules(box);
        }
        // Shows the window on the window system, active, with the focus in the box.
        bool Show() {
            window->show();
            if (!QTest::qWaitForWindowExposed(window))
                return false;
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return false;
            box->setFocus(Qt::OtherFocusReason);
            return box->hasFocus();
        }
    };
    // A box on screen with "abc" typed into it; nullptr when it could not be shown.
    static std::unique_ptr<NameBox> BoxWithAbcTyped() {
        auto name = std::make_unique<NameBox>();
        if (!name->Show())
            return nullptr;
        QTest::keyClicks(name->box, QStringLiteral("abc"));
        return name;
    }
    // Ctrl+Z twice and Ctrl+Y twice in the box, with its text after each.
    static QStringList UndoTwiceRedoTwice(QLineEdit* box) {
        QStringList texts;
        for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Z, Qt::Key_Y, Qt::Key_Y}) {
            QTest::keyClick(box, key, Qt::ControlModifier);
            texts << box->text();
        }
        return texts;
    }

private Q_SLOTS:
    // A paste or a drop into the name box after typing is one step of Undo of its own, also when the rule
    // of one line makes its line break a space: Ctrl+Z takes back exactly it, the next Ctrl+Z the typing,
    // and Ctrl+Y brings them back in order. Before, the rule rewrote the box and Ctrl+Z undid nothing.
    void pasteIsOneStepOfUndo_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        for (const char* way : {"Ctrl+V", "Shift+Insert", "menu Paste", "middle button", "drop"}) {
            QTest::addRow("%s, line break", way) << way << "x\ny"
                                                 << "abcx y";
            QTest::addRow("%s, one line", way) << way << "xy"
                                               << "abcxy";
        }
    }
    void pasteIsOneStepOfUndo() {
        QFETCH(QString, way);
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        if (way == QLatin1String("middle button") && !QGuiApplication::clipboard()->supportsSelection())
            QSKIP("the middle button's paste needs a mouse selection (X11): run with VELANTRY_TEST_XVFB=1, "
                  "as CTest does");
        const auto name = BoxWithAbcTyped();
        QVERIFY(name);
        QLineEdit* box = name->box;
        if (way == QLatin1String("drop"))
            QCOMPARE(testenv::DropText(box, entered, QPoint(box->width() - 4, box->height() / 2)),
                     Qt::MoveAction);
        else
            testenv::EnterText(box, way, entered);
        QCOMPARE(QStringList{box->text()} << UndoTwiceRedoTwice(box),
                 (QStringList{shown, "abc", "", "abc", shown}));
    }

    // Text with a line break that comes in as typing (a key carrying it, as a tool that types for the user
    // may send it, or an input method's commit) is typed as one line: Ctrl+Z takes it back with the typing
    // it joins, as Qt joins typing, and Ctrl+Y brings it back; no step shows the break. Text that a program
    // inserts gets its breaks made spaces afterwards, and the box's history still goes back to the empty box
    // and forth to the last state.
    void lineBreakTypedIsASpace_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("key carrying text") << "typed";
        QTest::newRow("input method") << "input method";
        QTest::newRow("a program's insertion") << "insert";
    }
    void lineBreakTypedIsASpace() {
        QFETCH(QString, way);
        const auto name = BoxWithAbcTyped();
        QVERIFY(name);
        QLineEdit* box = name->box;
        const QString entered = QStringLiteral("x\r\ny");
        if (way != QLatin1String("insert")) {
            testenv::EnterText(box, way, entered);
            QCOMPARE(QStringList{box->text()} << UndoTwiceRedoTwice(box),
                     (QStringList{"abcx y", "", "", "abcx y", "abcx y"}));
            return;
        }
        box->insert(entered);
        QStringList steps{box->text()};
        // Back to the empty box, and forth to the last state, in a few steps at most.
        for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
            const QString end = key == Qt::Key_Z ? QString() : QStringLiteral("abcx y");
            for (int i = 0; i < 4 && box->text() != end; ++i)
                QTest::keyClick(box, key, Qt::ControlModifier);
            steps << box->text();
        }
        QCOMPARE(steps, (QStringList{"abcx y", "", "abcx y"}));
    }

    // A paste over a selection whose text does not begin with the selected text is one step of Undo:
    // "Noabc" typed as "No" and "abc", "bc" selected, "xy" pasted: "Noaxy"; Ctrl+Z "Noabc", Ctrl+Z "No";
    // with Qt's completion list under the box and without it.
    void pasteOverASelection_data() {
        QTest::addColumn<bool>("list");
        QTest::newRow("with the list") << true;
        QTest::newRow("without the list") << false;
    }
    void pasteOverASelection() {
        QFETCH(bool, list);
        NameBox name(list ? QStringList{QStringLiteral("No news.moa")} : QStringList());
        QVERIFY(name.Show());
        QLineEdit* box = name.box;
        testenv::TypeKeys(name.window, QStringLiteral("No"));
        if (list)
            QTRY_VERIFY(box->completer()->popup()->isVisible());
        // The caret moved: "abc" is a step of its own.
        testenv::PressKey(name.window, Qt::Key_Left);
        testenv::PressKey(name.window, Qt::Key_Right);
        testenv::TypeKeys(name.window, QStringLiteral("abc"));
        testenv::PressKey(name.window, Qt::Key_Left, Qt::ShiftModifier);
        testenv::PressKey(name.window, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(box->selectedText(), QStringLiteral("bc"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        testenv::PressKey(name.window, Qt::Key_V, Qt::ControlModifier);
        QStringList steps{box->text()};
        for (int i = 0; i < 2; ++i) {
            testenv::PressKey(name.window, Qt::Key_Z, Qt::ControlModifier);
            steps << box->text();
        }
        QCOMPARE(steps, (QStringList{"Noaxy", "Noabc", "No"}));
    }

    // A paste while an input method composes text in the box (typed "ka", not yet committed) leaves the
    // composition alone: marking the paste's step of Undo moves no caret, which would commit or drop the
    // unfinished text. The composition shows where it shows in a box without the rules ("after") that
    // takes the same text through Qt's own insertion, and its commit lands after the pasted text.
    void compositionIsLeftAlone_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Shift+Insert") << "Shift+Insert";
    }
    void compositionIsLeftAlone() {
        QFETCH(QString, way);
        NameBox name;
        QLineEdit* box = name.box;
        QLineEdit* after = name.w.after; // as wide as the box, in the same font
        QVERIFY(name.Show());
        for (QLineEdit* edit : {after, box}) {
            edit->setText(QStringLiteral("No"));
            QInputMethodEvent compose(QStringLiteral("ka"), {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
            QApplication::sendEvent(edit, &compose);
        }
        after->insert(QStringLiteral("xy"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
        if (way == QLatin1String("Ctrl+V"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(box->text(), QStringLiteral("Noxy"));
        QCOMPARE(box->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
                 after->inputMethodQuery(Qt::ImCursorRectangle).toRect());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u304B"));
        QApplication::sendEvent(box, &commit);
        QCOMPARE(box->text(), QStringLiteral("Noxy\u304B"));
        QCOMPARE(box->cursorPosition(), 5);
    }

    // A name that Qt sets in the box (a file picked in the folder's list, a completion chosen) may hold a
    // tab, as the file's name does, and stays as it is when the user edits it: only what the user brings
    // in is made one line. Typed after, the name keeps its tab, and Ctrl+Z gives the name back as it was
    // set; the last letter typed anew gives back that name, not "a b.moa", another file's. Before, the
    // user's first key made the whole box one line.
    void nameSetByQtKeepsItsCharacters_data() {
        QTest::addColumn<QString>("set");  // "setText", or "completion" (chosen in Qt's completion list)
        QTest::addColumn<QString>("edit"); // "typed", "last letter again", "pasted", "inserted"
        QTest::addColumn<QString>("edited");
        QTest::newRow("set, typed after") << "setText"
                                          << "typed"
                                          << "a\tb.moax";
        QTest::newRow("set, last letter typed again") << "setText"
                                                      << "last letter again"
                                                      << "a\tb.moa";
        QTest::newRow("set, line break pasted after") << "setText"
                                                      << "pasted"
                                                      << "a\tb.moax y";
        QTest::newRow("set, line break inserted by a program") << "setText"
                                                               << "inserted"
                                                               << "a\tb.moax y";
        QTest::newRow("completion, typed after") << "completion"
                                                 << "typed"
                                                 << "a\tb.moax";
        QTest::newRow("completion, last letter typed again") << "completion"
                                                             << "last letter again"
                                                             << "a\tb.moa";
    }
    void nameSetByQtKeepsItsCharacters() {
        QFETCH(QString, set);
        QFETCH(QString, edit);
        QFETCH(QString, edited);
        const QString picked = QStringLiteral("a\tb.moa");
        NameBox name({QStringLiteral("a b.moa"), picked});
        QLineEdit* box = name.box;
        QVERIFY(name.Show());
        if (set == QLatin1String("setText")) {
            box->setText(picked);
        } else {
            testenv::TypeKeys(name.window, QStringLiteral("a"));
            QTRY_VERIFY(box->completer()->popup()->isVisible());
            for (int i = 0; i < 2 && box->text() != picked; ++i)
                testenv::PressKey(name.window, Qt::Key_Down);
            testenv::PressKey(name.window, Qt::Key_Return);
            QVERIFY(!box->completer()->popup()->isVisible());
        }
        QCOMPARE(box->text(), picked);
        if (edit == QLatin1String("typed")) {
            testenv::TypeKeys(name.window, QStringLiteral("x"));
        } else if (edit == QLatin1String("last letter again")) {
            testenv::PressKey(name.window, Qt::Key_Backspace);
            testenv::TypeKeys(name.window, QStringLiteral("a"));
        } else if (edit == QLatin1String("pasted")) {
            QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
            testenv::PressKey(name.window, Qt::Key_V, Qt::ControlModifier);
        } else {
            box->insert(QStringLiteral("x\ny"));
        }
        QCOMPARE(box->text(), edited);
        // Back to the name as it was set, in a few steps at most; no step shows a line break the user
        // pasted.
        QStringList steps;
        for (int i = 0; i < 4 && box->text() != picked; ++i) {
            testenv::PressKey(name.window, Qt::Key_Z, Qt::ControlModifier);
            steps << box->text();
        }
        QCOMPARE(box->text(), picked);
        if (edit == QLatin1String("pasted"))
            QCOMPARE(steps, QStringList{picked});
    }
};

VELANTRY_TEST_MAIN(TestOneLineNameBox)
#include "tst_onelinenamebox.moc"
