#include "controls/NumericEditField.h"
#include "controls/TextField.h"
#include "platform/EditSteps.h"
#include "support/EditActions.h"
#include "support/KeyScript.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <tuple>

namespace {
// Shows the window on the window system and gives the control the focus.
template <class Control> bool ShowFocused(keyscript::Window<Control>& w) {
    w.window.show();
    if (!QTest::qWaitForWindowExposed(&w.window))
        return false;
    w.window.activateWindow();
    if (!QTest::qWaitForWindowActive(&w.window))
        return false;
    w.control->setFocus(Qt::OtherFocusReason);
    return w.control->hasFocus();
}

const QStringList kWays = {QStringLiteral("Ctrl+V"),      QStringLiteral("Shift+Insert"),
                           QStringLiteral("menu Paste"),  QStringLiteral("middle button"),
                           QStringLiteral("drop"),        QStringLiteral("typed"),
                           QStringLiteral("input method")};
} // namespace

// The project's one-line text box, on a real window system (the middle button's paste needs the mouse
// selection of X11).
class TestTextField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("the middle button's paste needs a mouse selection (X11): run with VELANTRY_TEST_XVFB=1, "
                  "as CTest does");
    }

    // Text with line breaks or control characters entering a box after "ab" by each of the user's ways:
    // each break (CR, LF, CR LF, U+2028, U+2029) and each control character (U+0000-U+001F, U+007F-U+009F)
    // becomes one space, and Ctrl+Z gives back the box as it was.
    void lineBreaksBecomeSpaces_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("result");
        const QString line = QChar(QChar::LineSeparator);
        const QString paragraph = QChar(QChar::ParagraphSeparator);
        const QString nul = QChar(u'\0');
        const QList<std::tuple<const char*, QString, QString>> texts = {
            {"LF", QStringLiteral("Oregon\nin"), QStringLiteral("Oregon in")},
            {"CR LF", QStringLiteral("Oregon\r\nin"), QStringLiteral("Oregon in")},
            {"CR", QStringLiteral("Oregon\rin"), QStringLiteral("Oregon in")},
            {"LF CR, two breaks", QStringLiteral("Oregon\n\rin"), QStringLiteral("Oregon  in")},
            {"U+2028", QStringLiteral("Oregon") + line + QStringLiteral("in"), QStringLiteral("Oregon in")},
            {"U+2029", QStringLiteral("Oregon") + paragraph + QStringLiteral("in"),
             QStringLiteral("Oregon in")},
            {"breaks at both ends", QStringLiteral("x\r\n\r\nOregon\n"), QStringLiteral("x  Oregon ")},
            {"U+0000", QStringLiteral("Oregon") + nul + QStringLiteral("in") + nul,
             QStringLiteral("Oregon in ")},
            {"tab, U+0001, DEL", QStringLiteral("Or\tegon\u0001i\u007Fn"), QStringLiteral("Or egon i n")},
            {"U+0085, U+009F", QStringLiteral("Oregon\u0085in\u009F"), QStringLiteral("Oregon in ")},
            {"none", QStringLiteral("Oregon in"), QStringLiteral("Oregon in")},
        };
        for (const QString& way : kWays) {
            for (const auto& [name, text, result] : texts)
                QTest::addRow("%s, %s", qPrintable(way), name)
                    << way << text << QStringLiteral("ab") + result;
        }
        // A number box drops line breaks with every other character that is no part of a number.
        QTest::newRow("number box, Ctrl+V") << "number Ctrl+V" << QStringLiteral("1\r\n2") << "12";
        QTest::newRow("number box, drop") << "number drop" << QStringLiteral("1\n2") << "12";
    }
    void lineBreaksBecomeSpaces() {
        QFETCH(QString, way);
        QFETCH(QString, entered);
        QFETCH(QString, result);
        const bool number = way.startsWith(QLatin1String("number "));
        keyscript::Window<TextField> text;
        keyscript::Window<NumericEditField> numeric;
        TextField* box = number ? numeric.control : text.control;
        const QString before = number ? QString() : QStringLiteral("ab");
        box->setText(before);
        QVERIFY(number ? ShowFocused(numeric) : ShowFocused(text));
        box->setCursorPosition(static_cast<int>(before.size()));

        testenv::EnterText(box, number ? way.mid(7) : way, entered);
        QCOMPARE(box->text(), result);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), before);
    }

    // The maximum length counts the text with its breaks made spaces: "Oregon" CR LF "in" is 9 long.
    void maximumLengthCountsTheSpaces_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("result");
        for (const QString& way : kWays) {
            QTest::addRow("%s, 9 fits", qPrintable(way)) << way << 9 << "Oregon in";
            QTest::addRow("%s, 8 refused", qPrintable(way)) << way << 8 << "";
        }
    }
    void maximumLengthCountsTheSpaces() {
        QFETCH(QString, way);
        QFETCH(int, maximum);
        QFETCH(QString, result);
        keyscript::Window<TextField> w;
        w.control->setMaxLength(maximum);
        QVERIFY(ShowFocused(w));
        testenv::EnterText(w.control, way, QStringLiteral("Oregon\r\nin"));
        QCOMPARE(w.control->text(), result);
    }

    // "abc" typed after the box's "No", then "xyz" pasted or dropped at the end: Ctrl+Z takes back exactly
    // the paste, the next Ctrl+Z the typing; Ctrl+Y brings them back in that order, and what is typed
    // after the paste is a step of its own again. A number box steps through its values one key or one
    // paste at a time. Before, the paste joined the typing before it: one Ctrl+Z gave "No".
    void aPasteIsAStepOfItsOwn_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("number");
        QTest::addColumn<QString>("selectBack"); // characters selected with Shift+Left before the paste
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QStringList>("undone"); // the text after each Ctrl+Z, the last one the start
        for (const QString& way : kWays.mid(0, 5)) {
            QTest::addRow("%s", qPrintable(way))
                << way << false << QString() << QStringLiteral("xyz")
                << QStringList{QStringLiteral("Noabcxyz"), QStringLiteral("Noabc"), QStringLiteral("No")};
            QTest::addRow("number box, %s", qPrintable(way))
                << way << true << QString() << QStringLiteral("34")
                << QStringList{QStringLiteral("51234"), QStringLiteral("512"), QStringLiteral("51"),
                               QStringLiteral("5")};
        }
        // Over a selection whose start the pasted text repeats: only "d" is new at the caret's place.
        QTest::newRow("Ctrl+V over a selection")
            << "Ctrl+V" << false << QStringLiteral("bc") << QStringLiteral("bcd")
            << QStringList{QStringLiteral("Noabcd"), QStringLiteral("Noabc"), QStringLiteral("No")};
        // Over a selection that the pasted text does not repeat: the selection goes, the paste stands in
        // its place, and one Ctrl+Z brings the selected text back.
        for (const QString& way : kWays.mid(0, 3)) {
            QTest::addRow("%s over a selection it replaces", qPrintable(way))
                << way << false << QStringLiteral("bc") << QStringLiteral("xy")
                << QStringList{QStringLiteral("Noaxy"), QStringLiteral("Noabc"), QStringLiteral("No")};
        }
    }
    void aPasteIsAStepOfItsOwn() {
        QFETCH(QString, way);
        QFETCH(bool, number);
        QFETCH(QString, selectBack);
        QFETCH(QString, entered);
        QFETCH(QStringList, undone);
        keyscript::Window<TextField> text;
        keyscript::Window<NumericEditField> numeric;
        TextField* box = number ? numeric.control : text.control;
        box->setText(undone.last());
        QVERIFY(number ? ShowFocused(numeric) : ShowFocused(text));
        box->setCursorPosition(static_cast<int>(box->text().size()));
        QTest::keyClicks(box, number ? QStringLiteral("12") : QStringLiteral("abc"));
        for (qsizetype i = 0; i < selectBack.size(); ++i)
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(box->selectedText(), selectBack);

        testenv::EnterText(box, way, entered);
        QCOMPARE(box->text(), undone.first());
        for (qsizetype i = 1; i < undone.size(); ++i) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(box->text(), undone[i]);
        }
        for (qsizetype i = undone.size() - 2; i >= 0; --i) {
            QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(box->text(), undone[i]);
        }
        // Typed after the paste: its own step again.
        box->setCursorPosition(static_cast<int>(box->text().size()));
        QTest::keyClick(box, '7');
        QCOMPARE(box->text(), undone.first() + QLatin1Char('7'));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), undone.first());
    }

    // A paste while an input method shows unfinished text (typed "ka", not yet committed): marking the
    // paste's step moves no caret, which would commit or drop that text; the composition goes on where it
    // was and its commit lands there.
    void aCompositionIsLeftAlone() {
        keyscript::Window<TextField> w;
        w.control->setText(QStringLiteral("No"));
        QVERIFY(ShowFocused(w));
        w.control->setCursorPosition(2);
        QInputMethodEvent compose(QStringLiteral("ka"), {{QInputMethodEvent::Cursor, 2, 1, QVariant()}});
        QApplication::sendEvent(w.control, &compose);
        const QRect composing = w.control->inputMethodQuery(Qt::ImCursorRectangle).toRect();

        platform::SeparateEditStep(w.control);
        QCOMPARE(w.control->inputMethodQuery(Qt::ImCursorRectangle).toRect(), composing);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u304B"));
        QApplication::sendEvent(w.control, &commit);
        QCOMPARE(w.control->text(), QStringLiteral("No\u304B"));
        QCOMPARE(w.control->cursorPosition(), 3);
    }

    // What the program puts into the box (a stored record) is shown as it is, line breaks and all.
    void programTextIsKept() {
        keyscript::Window<TextField> w;
        w.control->setMaxLength(3);
        w.control->setText(QStringLiteral("jw@example.org\nin"));
        QCOMPARE(w.control->text(), QStringLiteral("jw@example.org\nin"));
    }
};

VELANTRY_TEST_MAIN(TestTextField)
#include "tst_text_field.moc"
