#include "controls/NumericEditField.h"
#include "support/KeyScript.h"
#include "support/TestEnvironment.h"

#include <QClipboard>
#include <QSignalSpy>
#include <utility>

using keyscript::Run;

namespace {
// The two kinds of field, each in a window; the NumericEditFieldB is cleaned by its window's handler of
// textChanged, as the forms do it.
struct Fields {
    keyscript::Window<NumericEditFieldB> b;
    keyscript::Window<NumericEditField> self;
    int handlerRuns = 0;

    Fields() {
        QObject::connect(b.control, &QLineEdit::textChanged, b.control, [this] {
            ++handlerRuns;
            b.control->ScanText();
        });
    }
};

template <class F> bool ShowFocused(keyscript::Window<F>& w) {
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    if (!QTest::qWaitForWindowActive(&w.window))
        return false;
    w.control->setFocus(Qt::OtherFocusReason);
    return w.control->hasFocus();
}
} // namespace

class TestNumericFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys typed into a field holding `text` with a selection from `start` of `length` (0: the caret).
    void typing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        QTest::newRow("digits") << "" << 0 << 0 << "12.5"
                                << "12.5" << 4;
        QTest::newRow("minus refused") << "" << 0 << 0 << "-"
                                       << "" << 0;
        QTest::newRow("signs letters spaces refused") << "1" << 1 << 0 << "+e x"
                                                      << "1" << 1;
        // A typed comma is the decimal point: it is shown as one and counts as one.
        QTest::newRow("decimal comma") << "" << 0 << 0 << "6,4"
                                       << "6.4" << 3;
        QTest::newRow("comma after point refused") << "2.5" << 3 << 0 << ","
                                                   << "2.5" << 3;
        QTest::newRow("point after comma refused") << "1" << 1 << 0 << ",.5"
                                                   << "1.5" << 3;
        QTest::newRow("comma over whole selection") << "2.5" << 0 << 3 << ","
                                                    << "." << 1;
        QTest::newRow("lone point then 5") << "" << 0 << 0 << ". 5"
                                           << ".5" << 2;
        QTest::newRow("second point refused") << "2.5" << 3 << 0 << "."
                                              << "2.5" << 3;
        QTest::newRow("point over whole selection") << "2.5" << 0 << 3 << "."
                                                    << "." << 1;
        QTest::newRow("point over selection without point") << "2.5" << 0 << 1 << "."
                                                            << "2.5" << 1;
        QTest::newRow("digit replaces selection") << "2.5" << 2 << 1 << "7"
                                                  << "2.7" << 3;
        QTest::newRow("backspace passes") << "12" << 2 << 0 << "BS"
                                          << "1" << 1;
        QTest::newRow("arrows pass") << "12" << 2 << 0 << "L L 3"
                                     << "312" << 1;
        QTest::newRow("full-width digit refused") << "1" << 1 << 0 << QStringLiteral("\uFF12") << "1" << 1;
        QTest::newRow("code 127 refused") << "1" << 1 << 0 << QStringLiteral("\u007F") << "1" << 1;
    }

    void typing() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        QFETCH(int, caret);
        Fields f;
        QLineEdit* const fields[] = {f.b.control, f.self.control};
        for (QLineEdit* field : fields) {
            field->setText(text);
            if (length > 0)
                field->setSelection(start, length);
            else
                field->setCursorPosition(start);
            Run(field, keys);
            QCOMPARE(field->text(), result);
            QCOMPARE(field->cursorPosition(), caret);
        }
    }

    void deleteKeyEdits() {
        Fields f;
        QLineEdit* const fields[] = {f.b.control, f.self.control};
        for (QLineEdit* field : fields) {
            field->setText(QStringLiteral("123"));
            field->setCursorPosition(0);
            QTest::keyClick(field, Qt::Key_Delete);
            QCOMPARE(field->text(), QStringLiteral("23"));
        }
    }

    // Pasted text skips the key filter and is cleaned by the text-change pass; the caret stays after what
    // was pasted.
    void pasting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("into empty") << "" << 0 << "a1.2.3"
                                    << "1.23" << 4;
        QTest::newRow("signs and commas") << "" << 0 << "-1,2.5.6"
                                          << "1.256" << 5;
        QTest::newRow("decimal comma") << "" << 0 << "12,5"
                                       << "12.5" << 4;
        QTest::newRow("commas only") << "" << 0 << "1,2,3"
                                     << "1.23" << 4;
        // A number with grouping: the separator kind that comes last is the point.
        QTest::newRow("grouping comma") << "" << 0 << "1,234.5"
                                        << "1234.5" << 6;
        QTest::newRow("grouping points") << "" << 0 << "1.234,5"
                                         << "1234.5" << 6;
        QTest::newRow("several groups") << "" << 0 << "1,234,567.8"
                                        << "1234567.8" << 9;
        QTest::newRow("groups without a point") << "" << 0 << "1,234,567"
                                                << "1234567" << 7;
        QTest::newRow("point groups without a point") << "" << 0 << "1.234.567"
                                                      << "1234567" << 7;
        QTest::newRow("conductivity from a report") << "" << 0 << "4,480.0"
                                                    << "4480.0" << 6;
        // A separator that no digit follows decides nothing.
        QTest::newRow("copied with the comma after it") << "" << 0 << "1234.5,"
                                                        << "1234.5" << 6;
        QTest::newRow("comma, then a point after it") << "" << 0 << "3,5."
                                                      << "3.5" << 3;
        QTest::newRow("comma and blank after it") << "" << 0 << "72.5, "
                                                  << "72.5" << 4;
        QTest::newRow("grouped before digits") << "9" << 0 << "1,234."
                                               << "1234.9" << 5;
        // Pasted next to a point: the first separator is the point, the later ones are dropped.
        QTest::newRow("comma after point") << "2.5" << 3 << ",7"
                                           << "2.57" << 4;
        QTest::newRow("comma before point") << "5.5" << 0 << "1,"
                                            << "1.55" << 2;
        QTest::newRow("x between digits") << "12" << 1 << "x"
                                          << "12" << 1;
        QTest::newRow("point before point") << "5.5" << 0 << "1."
                                            << "1.55" << 2;
        QTest::newRow("removed before and after") << "1.5" << 0 << "a."
                                                  << ".15" << 1;
        QTest::newRow("nothing numeric") << "" << 0 << "abc"
                                         << "" << 0;
        QTest::newRow("full-width digits") << "" << 0 << QStringLiteral("\uFF11\uFF12 3") << "3" << 1;
    }

    void pasting() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QFETCH(int, caretAfter);
        Fields f;
        QApplication::clipboard()->setText(pasted);
        QLineEdit* const fields[] = {f.b.control, f.self.control};
        for (QLineEdit* field : fields) {
            field->setText(text);
            field->setCursorPosition(caret);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), result);
            QCOMPARE(field->cursorPosition(), caretAfter);
        }
    }

    // The comma is the decimal point whatever the program's locale says, typed or pasted, and a pasted
    // number with grouping reads the same in every locale.
    void commaIsThePointInEveryLocale() {
        const QLocale saved;
        const std::pair<QString, QString> pastes[] = {{QStringLiteral("12,5"), QStringLiteral("12.5")},
                                                      {QStringLiteral("1,234.5"), QStringLiteral("1234.5")},
                                                      {QStringLiteral("1.234,5"), QStringLiteral("1234.5")}};
        for (const char* name : {"C", "en_US", "de_DE", "fr_FR"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            Fields f;
            QLineEdit* const fields[] = {f.b.control, f.self.control};
            for (QLineEdit* field : fields) {
                field->clear();
                Run(field, QStringLiteral("6,4"));
                QCOMPARE(field->text(), QStringLiteral("6.4"));
                for (const auto& [pasted, result] : pastes) {
                    field->clear();
                    QApplication::clipboard()->setText(pasted);
                    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
                    QCOMPARE(field->text(), result);
                }
            }
        }
        QLocale::setDefault(saved);
    }

    // The program's own text: a NumericEditField keeps it as written, a NumericEditFieldB is cleaned by
    // its window's handler.
    void programTextIsCleanedOnlyByTheWindow() {
        Fields f;
        QSignalSpy edits(f.self.control, &QLineEdit::textChanged);
        for (const QString& shown : {QStringLiteral("?"), QStringLiteral("12.5*"), QStringLiteral("-3.2")}) {
            f.self.control->setText(shown);
            QCOMPARE(f.self.control->text(), shown);
        }
        f.b.control->setText(QStringLiteral("-3.2*"));
        QCOMPARE(f.b.control->text(), QStringLiteral("3.2"));
        QVERIFY(f.handlerRuns >= 1);
    }

    void scanTextKeepsCleanTextAndCaret() {
        NumericEditFieldB field;
        field.setText(QStringLiteral("12.5"));
        field.setSelection(1, 2);
        field.ScanText();
        QCOMPARE(field.text(), QStringLiteral("12.5"));
        QVERIFY(!field.hasSelectedText());
        QCOMPARE(field.cursorPosition(), 1);
    }

    void leavingCollapsesTheSelectionOntoItsStart() {
        Fields f;
        QVERIFY(ShowFocused(f.self));
        f.self.control->setText(QStringLiteral("12345"));
        f.self.control->setSelection(1, 3);
        f.self.after->setFocus();
        QVERIFY(!f.self.control->hasSelectedText());
        QCOMPARE(f.self.control->cursorPosition(), 1);

        QVERIFY(ShowFocused(f.b));
        f.b.control->setText(QStringLiteral("12345"));
        f.b.control->setSelection(2, 3);
        f.b.after->setFocus();
        QVERIFY(!f.b.control->hasSelectedText());
        QCOMPARE(f.b.control->cursorPosition(), 2);
    }

    // The maximum length binds what the user types and pastes, never what the program writes.
    void maximumLengthBindsOnlyTheUser() {
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        f.b.control->setMaxLength(3);
        f.self.control->setMaxLength(3);
        QCOMPARE(f.b.control->maxLength(), 3);
        for (QLineEdit* field : fields) { // QLineEdit::setText too keeps the program's text whole
            field->setText(QStringLiteral("123456"));
            QCOMPARE(field->text(), QStringLiteral("123456"));
            field->setCursorPosition(6);
            Run(field, QStringLiteral("7"));
            QCOMPARE(field->text(), QStringLiteral("123456"));
            Run(field, QStringLiteral("BS"));
            QCOMPARE(field->text(), QStringLiteral("12345"));

            field->setText(QStringLiteral("1"));
            field->setCursorPosition(1);
            Run(field, QStringLiteral("2 3 4"));
            QCOMPARE(field->text(), QStringLiteral("123"));

            field->setText(QStringLiteral("1"));
            field->setCursorPosition(1);
            QApplication::clipboard()->setText(QStringLiteral("999"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("1"));
            QApplication::clipboard()->setText(QStringLiteral("9x"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("19")); // the x is cleaned away afterwards
        }
    }

    // The length the user's next edit is measured against is the cleaned text, not the pasted one:
    // over a longer text the program wrote, a paste cleaned to fewer characters leaves no room to grow
    // past the maximum.
    void maximumLengthAfterCleaningAPaste() {
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        for (TextField* field : fields) {
            field->setMaxLength(9);
            field->setText(QStringLiteral("1234567890123"));
            field->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("a1b2c3d4e5f6g"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("123456"));
            QApplication::clipboard()->setText(QStringLiteral("77777"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("123456"));
            QApplication::clipboard()->setText(QStringLiteral("777"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("123456777"));
        }
    }

    // A paste is measured against the maximum length as it will be once cleaned: what fits then is
    // taken, what does not is refused whole, as a typed key past the end is.
    void maximumLengthBindsTheCleanedText_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::newRow("grouped number, nine once cleaned") << 9 << ""
                                                           << "1,234,567.8"
                                                           << "1234567.8";
        QTest::newRow("grouped number, ten once cleaned") << 9 << ""
                                                          << "1,234,567.89"
                                                          << "";
        QTest::newRow("pounds with their unit") << 4 << ""
                                                << "176 lb"
                                                << "176";
        QTest::newRow("unit after typed digits") << 4 << "12"
                                                 << "3 lb"
                                                 << "123";
        QTest::newRow("too many digits among blanks") << 4 << ""
                                                      << "1 7 6 5 4"
                                                      << "";
        QTest::newRow("too many with typed digits") << 4 << "12"
                                                    << "345"
                                                    << "12";
        QTest::newRow("trailing comma not counted") << 6 << ""
                                                    << "1234.5,"
                                                    << "1234.5";
    }
    void maximumLengthBindsTheCleanedText() {
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        for (TextField* field : fields) {
            field->setMaxLength(maximum);
            field->setText(text);
            field->setCursorPosition(static_cast<int>(text.size()));
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), result);
        }
    }

    void returnAndEscapePassOn() {
        Fields f;
        QLineEdit* const fields[] = {f.b.control, f.self.control};
        for (QLineEdit* field : fields) {
            for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(field, &press);
                QVERIFY(!press.isAccepted());
            }
        }
    }
};

VELANTRY_TEST_MAIN(TestNumericFields)
#include "tst_numeric_fields.moc"
