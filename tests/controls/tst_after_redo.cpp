#include "controls/DateField.h"
#include "controls/NumericEditField.h"
#include "controls/TextField.h"
#include "controls/TimeField.h"
#include "platform/OneLineNameBox.h"
#include "support/EditActions.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QClipboard>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>

// What a line edit holds after a Redo, and where the next key acts, in every kind of box of the program's
// windows and dialogs. The application object mends every line edit's selection after a Redo
// (platform::MendLineEditSelections), and the tests have it as the program does (testenv::AfterApplication).
class TestAfterRedo : public QObject {
    Q_OBJECT

    // A window on screen holding one box of the kind named, with the focus in the box, and an action of
    // the window's (as a menu item's) wired to the box's redo slot.
    struct Window {
        QWidget window;
        QLineEdit* box = nullptr;
        QAction* redo = new QAction(QStringLiteral("Redo"), &window);

        explicit Window(const QString& kind) {
            auto* layout = new QVBoxLayout(&window);
            if (kind == QLatin1String("text box")) {
                box = new TextField;
            } else if (kind == QLatin1String("number box")) {
                box = new NumericEditField;
            } else if (kind == QLatin1String("number box B")) {
                box = new NumericEditFieldB;
            } else if (kind == QLatin1String("date box")) {
                auto* date = new DateField;
                date->Editable = true;
                date->setDate(QDateTime(QDate(2024, 6, 15), QTime(12, 0)));
                box = date;
            } else if (kind == QLatin1String("time box")) {
                auto* time = new TimeField;
                time->Editable = true;
                auto nineThirty = std::make_shared<::Time>(false);
                nineThirty->setHours(9);
                nineThirty->setMinutes(30);
                time->setTime(nineThirty);
                box = time;
            } else {
                box = new QLineEdit;
                if (kind == QLatin1String("name box"))
                    platform::InstallOneLineRules(box);
            }
            layout->addWidget(box);
            window.addAction(redo);
            connect(redo, &QAction::triggered, box, &QLineEdit::redo);
        }

        bool Show() {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return false;
            window.activateWindow();
            if (!QTest::qWaitForWindowActive(&window))
                return false;
            box->setFocus(Qt::OtherFocusReason);
            return box->hasFocus();
        }
    };

    // Redoes in the box the way named: "Ctrl+Y", "Ctrl+Shift+Z", "menu Redo" (its context menu's entry) or
    // "action" (the window's action wired to the box's redo slot, as a menu item would be).
    static bool Redo(Window& w, const QString& way) {
        if (way == QLatin1String("Ctrl+Y"))
            QTest::keyClick(w.box, Qt::Key_Y, Qt::ControlModifier);
        else if (way == QLatin1String("Ctrl+Shift+Z"))
            QTest::keyClick(w.box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        else if (way == QLatin1String("menu Redo"))
            return testenv::ChooseFromContextMenu(w.box, QStringLiteral("Redo"));
        else if (way == QLatin1String("action"))
            w.redo->trigger();
        else
            return false;
        return true;
    }

    // Whether Ctrl+Y redoes in a line edit of Qt's own, as the desktop binds its keys.
    static bool DesktopRedoesWithCtrlY() {
        return QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y));
    }

private Q_SLOTS:
    // A box holds "Smithy" ("123456" in a number box). One character is selected with Shift+Left from the
    // caret after "Smi" (the selection runs right to left) or with Shift+Right from the caret after "Sm",
    // and a key typed over it ("Smbthy"); Ctrl+Z takes that back and the way named redoes it. The box is
    // then as the typing left it, with the caret after "Smb" and nothing selected; the next key (a letter,
    // BackSpace, Delete, Ctrl+V) acts at that caret, and Ctrl+Z takes the typing back again, and no line
    // edit warns. Before, after the selection made right to left Qt's line edit reported a selection from
    // -1 to 1 that was not there: the letter went in two places left of the caret and the box's last
    // character went ("Skmbth"), BackSpace and Delete removed the last character, the paste went in at the
    // wrong place, and the name box's paste warned "QLineEdit::setSelection: Invalid start position (-1)".
    // The number boxes keep a history of their own and were right; so was a selection made with
    // Shift+Right.
    void nextKeyActsAtTheCaret_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("next");
        for (const char* kind : {"text box", "number box", "number box B", "name box", "Qt's line edit"}) {
            for (const char* way : {"Ctrl+Y", "Ctrl+Shift+Z", "menu Redo", "action"}) {
                // The number boxes redo from a history of their own, which the line edit's redo slot
                // does not reach: no action of the program's is wired to it.
                if (QByteArray(kind).startsWith("number") && QByteArray(way) == "action")
                    continue;
                for (const char* selection : {"Shift+Left", "Shift+Right"}) {
                    for (const char* next : {"letter", "BackSpace", "Delete", "Ctrl+V", "Ctrl+Z"})
                        QTest::addRow("%s, %s, %s, %s", kind, way, selection, next)
                            << kind << selection << way << next;
                }
            }
        }
    }
    void nextKeyActsAtTheCaret() {
        QFETCH(QString, kind);
        QFETCH(QString, selection);
        QFETCH(QString, way);
        QFETCH(QString, next);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^QLineEdit::")));
        if (kind == QLatin1String("Qt's line edit") && way == QLatin1String("Ctrl+Y") &&
            !DesktopRedoesWithCtrlY())
            QSKIP("this desktop binds Redo to Ctrl+Shift+Z alone in Qt's own line edits");
        const bool number = kind.startsWith(QLatin1String("number"));
        const QString text = number ? QStringLiteral("123456") : QStringLiteral("Smithy");
        const QString typed = number ? QStringLiteral("8") : QStringLiteral("b");
        const QString key = number ? QStringLiteral("7") : QStringLiteral("k");
        const QString pasted = number ? QStringLiteral("90") : QStringLiteral("xy");

        Window w(kind);
        QVERIFY(w.Show());
        QLineEdit* box = w.box;
        box->setText(text);
        if (selection == QLatin1String("Shift+Left")) {
            box->setCursorPosition(3);
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        } else {
            box->setCursorPosition(2);
            QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
        }
        QCOMPARE(box->selectedText(), text.mid(2, 1));
        QTest::keyClicks(box, typed);
        const QString edited = text.left(2) + typed + text.mid(3);
        QCOMPARE(box->text(), edited);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), text);

        QVERIFY(Redo(w, way));
        QCOMPARE(box->text(), edited);
        // The caret and the selection the redo left, compared after the next key has shown what they did.
        const int caretAfterRedo = box->cursorPosition();
        const bool selectedAfterRedo = box->hasSelectedText();

        QString expected;
        int caret = 0;
        if (next == QLatin1String("letter")) {
            QTest::keyClicks(box, key);
            expected = edited.left(3) + key + edited.mid(3);
            caret = 4;
        } else if (next == QLatin1String("BackSpace")) {
            QTest::keyClick(box, Qt::Key_Backspace);
            expected = edited.left(2) + edited.mid(3);
            caret = 2;
        } else if (next == QLatin1String("Delete")) {
            QTest::keyClick(box, Qt::Key_Delete);
            expected = edited.left(3) + edited.mid(4);
            caret = 3;
        } else if (next == QLatin1String("Ctrl+Z")) {
            // The history is whole: the typing is taken back, and the selection it replaced comes back
            // with its caret where it was.
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            expected = text;
            caret = selection == QLatin1String("Shift+Left") ? 2 : 3;
            QCOMPARE(box->selectedText(), text.mid(2, 1));
        } else {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            expected = edited.left(3) + pasted + edited.mid(3);
            caret = 3 + static_cast<int>(pasted.size());
        }
        QCOMPARE(box->text(), expected);
        QCOMPARE(box->cursorPosition(), caret);
        QCOMPARE(caretAfterRedo, 3);
        QVERIFY(!selectedAfterRedo);
    }

    // The date and time boxes have no Redo: their text is built from their value by the program, which
    // leaves the line edit no history, and the time box's menu greys Undo and Redo (the date box is
    // read-only). So after the user's edits (a digit, an arrow) neither Ctrl+Z nor any way of redoing
    // changes them, and they have no row in nextKeyActsAtTheCaret.
    void dateAndTimeBoxesHaveNoRedo_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("date box") << "date box";
        QTest::newRow("time box") << "time box";
    }
    void dateAndTimeBoxesHaveNoRedo() {
        QFETCH(QString, kind);
        Window w(kind);
        QVERIFY(w.Show());
        QLineEdit* box = w.box;
        const QString before = box->text();
        QTest::keyClicks(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Up);
        const QString edited = box->text();
        QVERIFY(edited != before);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), edited);
        QVERIFY(!box->isUndoAvailable());
        QVERIFY(!box->isRedoAvailable());
        for (const char* way : {"Ctrl+Y", "Ctrl+Shift+Z", "action"}) {
            QVERIFY(Redo(w, QString::fromLatin1(way)));
            QVERIFY2(box->text() == edited, way);
        }
        QVERIFY(!Redo(w, QStringLiteral("menu Redo")));
        QCOMPARE(box->text(), edited);
    }
};

VELANTRY_TEST_MAIN(TestAfterRedo)
#include "tst_after_redo.moc"
