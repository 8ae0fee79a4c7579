/*
 * Tests the two numeric edit fields, NumericEditField and NumericEditFieldB, against the same
 * scripts: the keys they accept, how pasted and dropped text is cleaned, the maximum length, undo
 * and redo, the context menu and focus loss. Each test builds a fresh Fields pair and runs its
 * steps on both controls in turn, then compares text, caret and sometimes the clipboard. Each
 * `_data` function supplies rows that its matching test reads with QFETCH. The application
 * clipboard and the default QLocale are shared by all tests. Each paste sets the clipboard just
 * before its Ctrl+V, and tests that change the locale save it first and restore it at the end.
 * Tests that need real focus or a context menu first call ShowFocused.
 */
#include "controls/NumericEditField.h"
#include "support/EditActions.h"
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
    // Counts runs of the textChanged handler wired in the constructor; the undo test compares it
    // before and after to prove the handler ran once per step that changed the text.
    int handlerRuns = 0;

    Fields() {
        // The lambda captures `this`, so a Fields object must stay where it was built while its
        // controls live. Every test constructs one in place and never copies it. Using the control
        // as the context object ends the connection when the control is destroyed.
        QObject::connect(b.control, &QLineEdit::textChanged, b.control, [this] {
            ++handlerRuns;
            b.control->ScanText();
        });
    }
};

// Returns false when the window never becomes active within qWaitForWindowActive's wait, so every
// caller wraps it in QVERIFY. The later hasFocus check is true only once the window is active.
template <class F> bool ShowFocused(keyscript::Window<F>& w) {
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    if (!QTest::qWaitForWindowActive(&w.window))
        return false;
    // Focus is set only after activation, because a widget in an inactive window does not report
    // hasFocus. Tests of focus-out and of the context menu depend on real focus.
    w.control->setFocus(Qt::OtherFocusReason);
    return w.control->hasFocus();
}
} // namespace

class TestNumericFields : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Keys typed into a field holding `text` with a selection from `start` of `length` (0: the caret).
    void typing_data() {
        // Each row gives the starting text and selection, the keys run through keyscript::Run, and
        // the expected text and caret position.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // Four characters typed into an empty field leave the caret at 4.
        QTest::newRow("digits") << "" << 0 << 0 << "12.5"
                                << "12.5" << 4;
        QTest::newRow("minus refused") << "" << 0 << 0 << "-"
                                       << "" << 0;
        QTest::newRow("signs letters spaces refused") << "1" << 1 << 0 << "+e x"
                                                      << "1" << 1;
        // A typed comma is the decimal point: it is shown as one and counts as one.
        QTest::newRow("decimal comma") << "" << 0 << 0 << "6,4"
                                       << "6.4" << 3;
        // The field already holds a point, so a comma typed at the end would be a second one and
        // is refused; the caret stays at 3.
        QTest::newRow("comma after point refused") << "2.5" << 3 << 0 << ","
                                                   << "2.5" << 3;
        // The comma becomes the point, giving "1.". The following "." is then a second point and
        // is refused, and 5 is appended, giving "1.5" with the caret at 3.
        QTest::newRow("point after comma refused") << "1" << 1 << 0 << ",.5"
                                                   << "1.5" << 3;
        // The selection covers the field's only point, so typing over it leaves no other point.
        // The comma is taken as "." and the caret ends at 1.
        QTest::newRow("comma over whole selection") << "2.5" << 0 << 3 << ","
                                                    << "." << 1;
        // The expected ".5" shows that a point with no digit before it is kept while typing.
        QTest::newRow("lone point then 5") << "" << 0 << 0 << ". 5"
                                           << ".5" << 2;
        QTest::newRow("second point refused") << "2.5" << 3 << 0 << "."
                                              << "2.5" << 3;
        QTest::newRow("point over whole selection") << "2.5" << 0 << 3 << "."
                                                    << "." << 1;
        // Only "2" is selected, so the field's own point would remain and the new one is refused.
        // The caret stays at 1, the end of the selection set by setSelection.
        QTest::newRow("point over selection without point") << "2.5" << 0 << 1 << "."
                                                            << "2.5" << 1;
        QTest::newRow("digit replaces selection") << "2.5" << 2 << 1 << "7"
                                                  << "2.7" << 3;
        // Backspace from caret 2 removes the 2.
        QTest::newRow("backspace passes") << "12" << 2 << 0 << "BS"
                                          << "1" << 1;
        // Two Left presses move the caret from 2 to 0, so the 3 goes in front, giving "312" with
        // the caret at 1.
        QTest::newRow("arrows pass") << "12" << 2 << 0 << "L L 3"
                                     << "312" << 1;
        // U+FF12 is a Unicode digit, but the field refuses it, so only ASCII digits are accepted
        // by typing.
        QTest::newRow("full-width digit refused") << "1" << 1 << 0 << QStringLiteral("\uFF12") << "1" << 1;
        // U+007F is a control character; it must neither enter the text nor move the caret.
        QTest::newRow("code 127 refused") << "1" << 1 << 0 << QStringLiteral("\u007F") << "1" << 1;
    }

    // The same row runs on both fields one after the other.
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
            // setText comes first because it moves the caret to the end, and the row's caret or
            // selection must be placed afterwards.
            field->setText(text);
            if (length > 0)
                field->setSelection(start, length);
            else
                field->setCursorPosition(start);
            // Run sends the keys to the field itself, so this test needs no shown window.
            Run(field, keys);
            QCOMPARE(field->text(), result);
            QCOMPARE(field->cursorPosition(), caret);
        }
    }

    // Checks that the key filter lets Delete through. At caret 0, Delete removes the character
    // after the caret, so "123" becomes "23".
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
        // Each row gives the field's text and caret, the clipboard text, and the expected text and
        // caret after Ctrl+V.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caretAfter");
        // The letter is dropped, the first point is kept and the later points are dropped. "1.23"
        // is four characters, so the caret ends at 4.
        QTest::newRow("into empty") << "" << 0 << "a1.2.3"
                                    << "1.23" << 4;
        // The minus is dropped. The digits after the separators are not groups of three, as they
        // are in "1,234.5" below, and the comma becomes the point while both later points go,
        // giving "1.256".
        QTest::newRow("signs and commas") << "" << 0 << "-1,2.5.6"
                                          << "1.256" << 5;
        QTest::newRow("decimal comma") << "" << 0 << "12,5"
                                       << "12.5" << 4;
        // Three commas with single digits between them give the same result as the points in
        // "a1.2.3": "1.23".
        QTest::newRow("commas only") << "" << 0 << "1,2,3"
                                     << "1.23" << 4;
        // A number with grouping: the separator kind that comes last is the point.
        QTest::newRow("grouping comma") << "" << 0 << "1,234.5"
                                        << "1234.5" << 6;
        // Points group and the last comma is the decimal point, the mirror of the row above.
        QTest::newRow("grouping points") << "" << 0 << "1.234,5"
                                         << "1234.5" << 6;
        QTest::newRow("several groups") << "" << 0 << "1,234,567.8"
                                        << "1234567.8" << 9;
        // With no separator of another kind, the repeated commas read as grouping, and "1,234,567"
        // cleans to seven digits.
        QTest::newRow("groups without a point") << "" << 0 << "1,234,567"
                                                << "1234567" << 7;
        QTest::newRow("point groups without a point") << "" << 0 << "1.234.567"
                                                      << "1234567" << 7;
        // "4,480.0" yields "4480.0", six characters, so the caret ends at 6.
        QTest::newRow("conductivity from a report") << "" << 0 << "4,480.0"
                                                    << "4480.0" << 6;
        // A separator that no digit follows decides nothing.
        QTest::newRow("copied with the comma after it") << "" << 0 << "1234.5,"
                                                        << "1234.5" << 6;
        // The trailing point follows a comma that became the point, so it is a second point and is
        // dropped.
        QTest::newRow("comma, then a point after it") << "" << 0 << "3,5."
                                                      << "3.5" << 3;
        QTest::newRow("comma and blank after it") << "" << 0 << "72.5, "
                                                  << "72.5" << 4;
        // The field holds "9" with the caret at 0, and "1,234." goes in front of it. The point is
        // kept here because the field's 9 follows it: "1234.9", with the caret at 5 after the five
        // pasted characters.
        QTest::newRow("grouped before digits") << "9" << 0 << "1,234."
                                               << "1234.9" << 5;
        // Pasted next to a point: the first separator is the point, the later ones are dropped.
        QTest::newRow("comma after point") << "2.5" << 3 << ",7"
                                           << "2.57" << 4;
        // "1," becomes "1." in front of "5.5". The pasted point is now first, so the field's own
        // point is dropped: "1.55", with the caret at 2.
        QTest::newRow("comma before point") << "5.5" << 0 << "1,"
                                            << "1.55" << 2;
        // Nothing of the paste survives cleaning, so the text and caret 1 stay as they were.
        QTest::newRow("x between digits") << "12" << 1 << "x"
                                          << "12" << 1;
        QTest::newRow("point before point") << "5.5" << 0 << "1."
                                            << "1.55" << 2;
        // ".1.5" keeps its first point, giving ".15". The caret lands at 1, after the only pasted
        // character that was kept.
        QTest::newRow("removed before and after") << "1.5" << 0 << "a."
                                                  << ".15" << 1;
        QTest::newRow("nothing numeric") << "" << 0 << "abc"
                                         << "" << 0;
        // The full-width digits and the blank are dropped, and only the ASCII 3 is kept.
        QTest::newRow("full-width digits") << "" << 0 << QStringLiteral("\uFF11\uFF12 3") << "3" << 1;
    }

    // The clipboard is set once for both fields; pasting does not change it, so the second field
    // pastes the same text.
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
            // Ctrl+V goes through the key path, the same route a user's paste takes.
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), result);
            QCOMPARE(field->cursorPosition(), caretAfter);
        }
    }

    // The comma is the decimal point whatever the program's locale says, typed or pasted, and a pasted
    // number with grouping reads the same in every locale.
    void commaIsThePointInEveryLocale() {
        // A default-constructed QLocale copies the current default, which is restored once every
        // locale has run.
        const QLocale saved;
        const std::pair<QString, QString> pastes[] = {{QStringLiteral("12,5"), QStringLiteral("12.5")},
                                                      {QStringLiteral("1,234.5"), QStringLiteral("1234.5")},
                                                      {QStringLiteral("1.234,5"), QStringLiteral("1234.5")}};
        // C and en_US use the comma for grouping, while de_DE and fr_FR use it as the decimal
        // separator. The expected results are the same in all four.
        for (const char* name : {"C", "en_US", "de_DE", "fr_FR"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(name)));
            // The fields are built after setDefault, so each pair is created under the locale
            // being tested.
            Fields f;
            QLineEdit* const fields[] = {f.b.control, f.self.control};
            for (QLineEdit* field : fields) {
                // clear() empties the field before each step, so every paste starts from an empty
                // field.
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
        // These values hold characters a user could not type or paste in, and setText on the
        // self-cleaning field must keep each one unchanged.
        for (const QString& shown : {QStringLiteral("?"), QStringLiteral("12.5*"), QStringLiteral("-3.2")}) {
            f.self.control->setText(shown);
            QCOMPARE(f.self.control->text(), shown);
        }
        // On the NumericEditFieldB, the handler connected in Fields runs ScanText, which drops the
        // minus and the star.
        f.b.control->setText(QStringLiteral("-3.2*"));
        QCOMPARE(f.b.control->text(), QStringLiteral("3.2"));
        QVERIFY(f.handlerRuns >= 1);
    }

    // Calls ScanText directly on a bare field with no window or handler. Text that is already
    // clean stays as it is, but the selection from 1 of length 2 collapses to a caret at its
    // start.
    void scanTextKeepsCleanTextAndCaret() {
        NumericEditFieldB field;
        field.setText(QStringLiteral("12.5"));
        field.setSelection(1, 2);
        field.ScanText();
        QCOMPARE(field.text(), QStringLiteral("12.5"));
        QVERIFY(!field.hasSelectedText());
        QCOMPARE(field.cursorPosition(), 1);
    }

    // Losing focus needs real focus, hence ShowFocused. Moving focus to the window's `after`
    // widget collapses a selection at 1 to a caret at 1.
    void leavingCollapsesTheSelectionOntoItsStart() {
        Fields f;
        QVERIFY(ShowFocused(f.self));
        f.self.control->setText(QStringLiteral("12345"));
        f.self.control->setSelection(1, 3);
        f.self.after->setFocus();
        QVERIFY(!f.self.control->hasSelectedText());
        QCOMPARE(f.self.control->cursorPosition(), 1);

        // The second field uses a selection starting at 2, so its result cannot be mistaken for
        // the first field's.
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
        // Both controls convert to TextField*, which is the type that carries the maximum-length
        // rules tested here.
        TextField* const fields[] = {f.b.control, f.self.control};
        f.b.control->setMaxLength(3);
        f.self.control->setMaxLength(3);
        QCOMPARE(f.b.control->maxLength(), 3);
        for (QLineEdit* field : fields) { // QLineEdit::setText too keeps the program's text whole
            // Six characters written by the program over a maximum of 3 are kept whole.
            field->setText(QStringLiteral("123456"));
            QCOMPARE(field->text(), QStringLiteral("123456"));
            field->setCursorPosition(6);
            // The text is already over the maximum, so a typed 7 is refused.
            Run(field, QStringLiteral("7"));
            QCOMPARE(field->text(), QStringLiteral("123456"));
            // Backspace is still allowed, even though "12345" is still over the maximum.
            Run(field, QStringLiteral("BS"));
            QCOMPARE(field->text(), QStringLiteral("12345"));

            field->setText(QStringLiteral("1"));
            field->setCursorPosition(1);
            // 2 and 3 bring the text to the maximum of 3, and the 4 is refused.
            Run(field, QStringLiteral("2 3 4"));
            QCOMPARE(field->text(), QStringLiteral("123"));

            field->setText(QStringLiteral("1"));
            field->setCursorPosition(1);
            // "1" plus "999" would be four characters, so the paste is refused whole and not cut
            // to fit.
            QApplication::clipboard()->setText(QStringLiteral("999"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("1"));
            // "9x" cleans to "9", and "19" fits within 3.
            QApplication::clipboard()->setText(QStringLiteral("9x"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("19")); // the x is cleaned away afterwards
        }
    }

    // The length the user's next edit is measured against is the cleaned text, not the pasted one:
    // over a longer text the program wrote, a paste cleaned to fewer characters leaves no room to grow
    // past the maximum.
    void maximumLengthAfterCleaningAPaste() {
        // The maximum is 9 and the program writes 13 characters. All of them are selected and
        // pasted over with text that cleans to "123456", leaving the caret at 6.
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        for (TextField* field : fields) {
            field->setMaxLength(9);
            field->setText(QStringLiteral("1234567890123"));
            field->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("a1b2c3d4e5f6g"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("123456"));
            // Five more sevens would make eleven characters, over 9, so the paste is refused even
            // though the text had been longer before.
            QApplication::clipboard()->setText(QStringLiteral("77777"));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("123456"));
            // Three sevens bring the text to exactly 9, so this paste is taken.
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
        // "1,234,567.8" cleans to nine characters, exactly the maximum.
        QTest::newRow("grouped number, nine once cleaned") << 9 << ""
                                                           << "1,234,567.8"
                                                           << "1234567.8";
        // "1,234,567.89" cleans to ten characters, so the whole paste is refused and the field
        // stays empty.
        QTest::newRow("grouped number, ten once cleaned") << 9 << ""
                                                          << "1,234,567.89"
                                                          << "";
        QTest::newRow("pounds with their unit") << 4 << ""
                                                << "176 lb"
                                                << "176";
        // "12" plus "3" is three characters, within 4; the unit is not counted.
        QTest::newRow("unit after typed digits") << 4 << "12"
                                                 << "3 lb"
                                                 << "123";
        // The blanks are dropped, but the five digits are still over 4, so the paste is refused.
        QTest::newRow("too many digits among blanks") << 4 << ""
                                                      << "1 7 6 5 4"
                                                      << "";
        QTest::newRow("too many with typed digits") << 4 << "12"
                                                    << "345"
                                                    << "12";
        // The trailing comma is dropped before measuring, so "1234.5" fits 6 exactly.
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
            // The caret is placed at the end so that each paste appends to the existing text.
            field->setCursorPosition(static_cast<int>(text.size()));
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), result);
        }
    }

    // Pasted text is read as a number on its own; the field's own text, already clean, is never read
    // again. A lone separator before a group of three digits is read by the desktop's number format.
    void pastedNumbersAreReadOnTheirOwn_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edit"); // "paste <text>" at the end, or keys typed one by one
        QTest::addColumn<QString>("result");
        // A separator that no digit follows is dropped and not counted, in every locale.
        for (const char* locale : {"C", "de_DE"}) {
            const QString l = QString::fromLatin1(locale);
            // "1760," cleans to four digits and fits a maximum of 4 only because the trailing
            // comma is not counted.
            QTest::addRow("%s: pounds with a comma", locale) << l << 4 << ""
                                                             << "paste 1760,"
                                                             << "1760";
            // The box's own point stays; the pasted one goes.
            QTest::addRow("%s: a point pasted after the box's", locale) << l << 9 << "1.5"
                                                                        << "paste 2.5"
                                                                        << "1.525";
            // Same rule as the row above: "100," fits a maximum of 3 once its comma is dropped.
            QTest::addRow("%s: age with a comma", locale) << l << 3 << ""
                                                          << "paste 100,"
                                                          << "100";
            QTest::addRow("%s: feet with a comma", locale) << l << 1 << ""
                                                           << "paste 6,"
                                                           << "6";
            // " ft." holds a point, but no digit follows it, so only the 5 is kept and it fits a
            // maximum of 1.
            QTest::addRow("%s: feet with a unit", locale) << l << 1 << ""
                                                          << "paste 5 ft."
                                                          << "5";
            QTest::addRow("%s: inches with a unit", locale) << l << 2 << ""
                                                            << "paste 11 in."
                                                            << "11";
            // Nine digits fill a maximum of 9 once the trailing comma is dropped.
            QTest::addRow("%s: carbs with a comma", locale) << l << 9 << ""
                                                            << "paste 123456789,"
                                                            << "123456789";
            QTest::addRow("%s: pounds, unit with a point", locale) << l << 4 << ""
                                                                   << "paste 176 lbs."
                                                                   << "176";
            // A point pasted alone has no digit after it, so nothing is added to "12".
            QTest::addRow("%s: point pasted alone", locale) << l << 9 << "12"
                                                            << "paste ."
                                                            << "12";
            // Typed one key at a time, the point is kept in "12." until the 5 arrives.
            QTest::addRow("%s: typed point waits for its digit", locale) << l << 9 << ""
                                                                         << "type 12.5"
                                                                         << "12.5";
            QTest::addRow("%s: typed comma waits for its digit", locale) << l << 9 << ""
                                                                         << "type 12,5"
                                                                         << "12.5";
            QTest::addRow("%s: typed point after six", locale) << l << 9 << ""
                                                               << "type 6.125"
                                                               << "6.125";
            // The field's "6." is not read together with the paste, so "125" is added as plain
            // digits and not taken as a group after a separator.
            QTest::addRow("%s: the box's point is not read again", locale) << l << 9 << "6."
                                                                           << "paste 125"
                                                                           << "6.125";
            QTest::addRow("%s: grouped and decimal", locale) << l << 9 << ""
                                                             << "paste 1,234.5"
                                                             << "1234.5";
            QTest::addRow("%s: two groups", locale) << l << 9 << ""
                                                    << "paste 1.234.567"
                                                    << "1234567";
            // Read on its own, ",234" has no digit before its comma, and the row expects a decimal
            // point after the field's 1 in both locales.
            QTest::addRow("%s: decimals after the box's digits", locale) << l << 9 << "1"
                                                                         << "paste ,234"
                                                                         << "1.234";
        }
        // One separator before a group of three: grouping where the locale groups with it.
        for (const char* locale : {"C", "en_US"}) {
            const QString l = QString::fromLatin1(locale);
            // In C and en_US, a comma before exactly three digits is grouping, so "4,480" becomes
            // "4480".
            QTest::addRow("%s: conductivity from a report", locale) << l << 9 << ""
                                                                    << "paste 4,480"
                                                                    << "4480";
            QTest::addRow("%s: five digits grouped", locale) << l << 9 << ""
                                                             << "paste 12,345"
                                                             << "12345";
            // In these locales the point is the decimal separator, so "1.234" stays as it is.
            QTest::addRow("%s: point before three digits", locale) << l << 9 << ""
                                                                   << "paste 1.234"
                                                                   << "1.234";
            // Four digits before the comma cannot be a first group, so the comma is read as the
            // decimal point.
            QTest::addRow("%s: four digits before the comma", locale) << l << 9 << ""
                                                                      << "paste 1234,567"
                                                                      << "1234.567";
            // The trailing comma is dropped and the first comma still groups, giving "1234".
            QTest::addRow("%s: grouped, comma after it", locale) << l << 9 << ""
                                                                 << "paste 1,234,"
                                                                 << "1234";
        }
        // German uses the comma as its decimal separator, so "4,480" becomes "4.480".
        QTest::newRow("de: comma before three digits") << "de_DE" << 9 << ""
                                                       << "paste 4,480"
                                                       << "4.480";
        // German groups with a point, so a point before three digits is grouping.
        QTest::newRow("de: grouping point") << "de_DE" << 9 << ""
                                            << "paste 1.234"
                                            << "1234";
        QTest::newRow("de: a thousand") << "de_DE" << 9 << ""
                                        << "paste 1.000"
                                        << "1000";
        // French uses the comma as its decimal separator.
        QTest::newRow("fr: comma before three digits") << "fr_FR" << 9 << ""
                                                       << "paste 4,480"
                                                       << "4.480";
        // French groups with a space, not a point, so a point before three digits stays the
        // decimal point.
        QTest::newRow("fr: point before three digits") << "fr_FR" << 9 << ""
                                                       << "paste 1.234"
                                                       << "1.234";
    }
    void pastedNumbersAreReadOnTheirOwn() {
        QFETCH(QString, locale);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QFETCH(QString, edit);
        QFETCH(QString, result);
        const QLocale saved;
        // The locale is set before the fields are built and restored after both have run.
        QLocale::setDefault(QLocale(locale));
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        for (TextField* field : fields) {
            field->setMaxLength(maximum);
            field->setText(text);
            field->setCursorPosition(static_cast<int>(text.size()));
            // section(' ', 1) keeps everything after the first space, so "paste 5 ft." yields "5
            // ft." with its inner blank.
            const QString input = edit.section(QLatin1Char(' '), 1);
            if (edit.startsWith(QLatin1String("paste"))) {
                QApplication::clipboard()->setText(input);
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            } else {
                // Each character is sent as its own key, so the key filter sees the input one step
                // at a time, unlike a paste.
                for (const QChar c : input)
                    keyscript::TypeChar(field, c);
            }
            QCOMPARE(field->text(), result);
            // Every row expects the caret at the end of the result.
            QCOMPARE(field->cursorPosition(), result.size());
        }
        QLocale::setDefault(saved);
    }

    // The context menu acts on the selection the field had when the menu opened: opening it is not
    // leaving the field. A value selected whole and pasted over is replaced, not joined.
    void contextMenuActsOnTheSelection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("clipboardAfter");
        // The whole value is selected, so the paste replaces it. The clipboard is left unchanged.
        QTest::newRow("paste over a pH") << "6.4" << 0 << 3 << "Paste"
                                         << "7.2"
                                         << "7.2"
                                         << "7.2";
        // Cleaning acts only on the field, so the clipboard keeps its comma while the field shows
        // "7.25".
        QTest::newRow("paste a decimal comma over it") << "6.4" << 0 << 3 << "Paste"
                                                       << "7,25"
                                                       << "7.25"
                                                       << "7,25";
        // Only "75" at 2 of length 2 is selected, so "80" replaces just that part.
        QTest::newRow("paste over part") << "1.75" << 2 << 2 << "Paste"
                                         << "80"
                                         << "1.80"
                                         << "80";
        // Ten digits exceed the maximum of 9 set in `run`, so the paste is refused and the field
        // keeps "2.3".
        QTest::newRow("paste too long over it") << "2.3" << 0 << 3 << "Paste"
                                                << "1234567890"
                                                << "2.3"
                                                << "1234567890";
        QTest::newRow("cut") << "150" << 0 << 3 << "Cut"
                             << "x"
                             << ""
                             << "150";
        // Cutting from 2 of length 2 moves ".5" to the clipboard.
        QTest::newRow("cut part") << "12.5" << 2 << 2 << "Cut"
                                  << "x"
                                  << "12"
                                  << ".5";
        // Delete removes the selection without touching the clipboard, which keeps its "x".
        QTest::newRow("delete") << "1.75" << 1 << 3 << "Delete"
                                << "x"
                                << "1"
                                << "x";
    }
    void contextMenuActsOnTheSelection() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, entry);
        QFETCH(QString, clipboard);
        QFETCH(QString, result);
        QFETCH(QString, clipboardAfter);
        Fields f;
        int edits = 0;
        // textEdited is counted because programmatic setText does not emit it, so only the menu
        // action itself is measured.
        QObject::connect(f.self.control, &QLineEdit::textEdited, [&] { ++edits; });
        QObject::connect(f.b.control, &QLineEdit::textEdited, [&] { ++edits; });
        // A generic lambda lets the same steps run on both windows, which have different control
        // types.
        const auto run = [&](auto& w) {
            QVERIFY(ShowFocused(w));
            w.control->setMaxLength(9);
            w.control->setText(text);
            w.control->setSelection(start, length);
            QApplication::clipboard()->setText(clipboard);
            // The menu is opened on the field while it holds the row's selection, and the test
            // expects the action to apply to that selection.
            QVERIFY(testenv::ChooseFromContextMenu(w.control, entry));
            QCOMPARE(w.control->text(), result);
            QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
            // After the menu closes, focus must be back on the field.
            QVERIFY(w.control->hasFocus());
            // The window is hidden so that the next window can become the active one.
            w.window.hide();
        };
        run(f.b);
        run(f.self);
        // Each field emits one textEdited when its text changed, giving two in all. When the text
        // stayed the same, as for the refused paste, neither field emits one.
        QCOMPARE(edits, result == text ? 0 : 2);
    }

    // Undo and Redo step through the values the user made, one typed key or one paste at a time, by
    // every key the desktops use and by the context menu; the window's handlers follow each step.
    void undoAndRedoStepThroughTheValues() {
        Fields f;
        QVERIFY(ShowFocused(f.b));
        NumericEditFieldB* field = f.b.control;
        QSignalSpy edited(field, &QLineEdit::textEdited);
        // "1 2" is typed as two steps, "1" and then "12". The paste over the whole selection is a
        // third step, giving "7.25", and Backspace is a fourth, giving "7.2".
        Run(field, QStringLiteral("1 2"));
        field->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("7,25 lb"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("7.25"));
        Run(field, QStringLiteral("BS"));
        QCOMPARE(field->text(), QStringLiteral("7.2"));

        const int handlerRunsBefore = f.handlerRuns;
        const int editsBefore = static_cast<int>(edited.size());
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("7.25"));
        // Undoing the backspace puts the caret back after the restored 5, at 4.
        QCOMPARE(field->cursorPosition(), 4);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12")); // the value pasted over, selected again
        QCOMPARE(field->selectedText(), QStringLiteral("12"));
        // The menu's Undo must take the same history as Ctrl+Z, stepping from "12" back to "1".
        QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Undo")));
        QCOMPARE(field->text(), QStringLiteral("1"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QString());
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier); // nothing left to undo
        QCOMPARE(field->text(), QString());
        // Four undos changed the text and each one ran the handler; the fifth undo, with nothing
        // left, ran nothing.
        QCOMPARE(f.handlerRuns, handlerRunsBefore + 4);
        QCOMPARE(edited.size(), editsBefore + 4);

        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("1"));
        // Ctrl+Shift+Z is a second redo key and must act like Ctrl+Y.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), QStringLiteral("12"));
        QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Redo")));
        QCOMPARE(field->text(), QStringLiteral("7.25"));

        // A new edit after an undo ends the redo; the program's own text starts a new history.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        // The undo just before this left "12" selected, so the typed 3 replaces it. That new edit
        // drops the redo to "7.25".
        Run(field, QStringLiteral("3")); // over the selected 12
        QCOMPARE(field->text(), QStringLiteral("3"));
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("3"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12"));
        // setText from the program clears the undo history, so the menu's Undo is disabled.
        field->setText(QStringLiteral("5"));
        QMenu* menu = testenv::OpenContextMenu(field);
        QVERIFY(menu);
        QVERIFY(!testenv::MenuEntry(menu, QStringLiteral("Undo"))->isEnabled());
        menu->close();

        // The self-cleaning field too.
        QVERIFY(ShowFocused(f.self));
        // The comma is stored as a point, so undoing the 4 leaves "6." and not "6,".
        Run(f.self.control, QStringLiteral("6 , 4"));
        QTest::keyClick(f.self.control, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.self.control->text(), QStringLiteral("6."));
        QTest::keyClick(f.self.control, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.self.control->text(), QStringLiteral("6.4"));
    }

    // The context menu's Cut and Delete are steps of the history, undone one at a time; a new edit after
    // an Undo drops the steps that were undone, so that Undo then walks back through what the field really
    // held.
    void menuEditsAndNewEditsInTheHistory() {
        Fields f;
        QVERIFY(ShowFocused(f.self));
        NumericEditField* field = f.self.control;
        // Typing builds the steps "1", "12", "12." and "12.5". Cut removes ".5" at 2 of length 2,
        // and Delete then removes the leading 1.
        Run(field, QStringLiteral("1 2 . 5"));
        field->setSelection(2, 2);
        QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Cut")));
        QCOMPARE(field->text(), QStringLiteral("12"));
        field->setSelection(0, 1);
        QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Delete")));
        QCOMPARE(field->text(), QStringLiteral("2"));
        // Each undo goes back by one menu action and then by one typed key: first "12", then
        // "12.5", then "12.".
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12.5"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12."));

        // 12. undone to 12, then 7 typed: the steps to 12. and 12.5 are gone.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12"));
        // end(false) moves the caret to the end without selecting, so the 7 is appended.
        field->end(false);
        Run(field, QStringLiteral("7"));
        QCOMPARE(field->text(), QStringLiteral("127"));
        // The 7 was a new edit after an undo, so there is nothing to redo.
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("127"));
        // Undo walks back through "12", "1" and the empty field. The last press has nothing left
        // to undo and changes nothing.
        const QStringList back = {QStringLiteral("12"), QStringLiteral("1"), QString(), QString()};
        for (const QString& expected : back) {
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(field->text(), expected);
        }
        // Redo then replays the same steps up to "127". The final press, with nothing left, leaves
        // "127".
        const QStringList forward = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("127"),
                                     QStringLiteral("127")};
        for (const QString& expected : forward) {
            QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(field->text(), expected);
        }
    }

    // A drag of text is answered while it moves over the field as its drop is: refused when the field
    // would take nothing of it, so that a drag that moves text leaves its source as it was; a copy when the
    // field keeps only part of it, cleaned like a paste, so that the source keeps every word; a move only
    // when the field keeps it as it stands. A drag that offers only a move has its source delete all it
    // dragged: where the field would keep only part of it, it is refused.
    void dropsAreTakenWholeInPartOrRefused_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<Qt::DropActions>("offered");
        QTest::addColumn<Qt::DropAction>("answer");
        QTest::addColumn<QString>("result");
        // Passed as the drag's offered actions; the last row offers only Qt::MoveAction.
        const Qt::DropActions either = testenv::MoveOrCopy;
        // The dragged text holds no digit, so the drop is refused and "6.4" stays.
        QTest::newRow("no digit in it") << 9 << "6.4"
                                        << "Moved to Oregon" << either << Qt::IgnoreAction << "6.4";
        // The field already has a point, so a lone point adds nothing and the drop is refused.
        QTest::newRow("only a point the box has") << 9 << "6.4"
                                                  << "." << either << Qt::IgnoreAction << "6.4";
        // "345" added to "12" would be five characters, over 4, so the drop is refused whole.
        QTest::newRow("too long once cleaned") << 4 << "12"
                                               << "345 lb" << either << Qt::IgnoreAction << "12";
        // Cleaning keeps only "6.4" of the words, so the field answers with a copy and the source
        // keeps its text.
        QTest::newRow("a number in words") << 9 << ""
                                           << "pH 6,4 today" << either << Qt::CopyAction << "6.4";
        QTest::newRow("fits once cleaned") << 4 << ""
                                           << "176 lb" << either << Qt::CopyAction << "176";
        QTest::newRow("grouping dropped") << 9 << ""
                                          << "4,480" << either << Qt::CopyAction << "4480";
        // The dropped point is dropped as a second point, so the text changes and the answer is a
        // copy.
        QTest::newRow("a second point dropped") << 9 << "1.5"
                                                << "2.5" << either << Qt::CopyAction << "1.525";
        // "76" is kept exactly as it was dragged, so a move is allowed.
        QTest::newRow("kept as it stands") << 9 << "1"
                                           << "76" << either << Qt::MoveAction << "176";
        // Only a move is offered, but the field would keep only part of the text, so the drop is
        // refused and the field stays empty.
        QTest::newRow("kept in part, only a move offered")
            << 4 << ""
            << "176 lb" << Qt::DropActions(Qt::MoveAction) << Qt::IgnoreAction << "";
    }
    void dropsAreTakenWholeInPartOrRefused() {
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QFETCH(QString, dropped);
        QFETCH(Qt::DropActions, offered);
        QFETCH(Qt::DropAction, answer);
        QFETCH(QString, result);
        Fields f;
        TextField* const fields[] = {f.b.control, f.self.control};
        for (TextField* field : fields) {
            field->setMaxLength(maximum);
            field->setText(text);
            // The point lies 2 pixels inside the right edge, after the existing text, so "76"
            // lands after "1".
            const QPoint end(field->width() - 2, 5);
            QCOMPARE(testenv::DragAnswer(field, dropped, end, offered), answer);
            // Answering a drag that only moves over the field must not change the text; only the
            // drop does.
            QCOMPARE(field->text(), text);
            QCOMPARE(testenv::DropText(field, dropped, end, offered), answer);
            QCOMPARE(field->text(), result);
        }
    }

    // Return and Escape must not be accepted by the field, so that Qt passes them on to the parent
    // widget.
    void returnAndEscapePassOn() {
        Fields f;
        QLineEdit* const fields[] = {f.b.control, f.self.control};
        for (QLineEdit* field : fields) {
            for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(field, &press);
                // If the field had accepted the event, isAccepted would still be true after
                // sendEvent.
                QVERIFY(!press.isAccepted());
            }
        }
    }
};

// Q_OBJECT is declared in this .cpp, so the moc output is included below the test main.
VELANTRY_TEST_MAIN(TestNumericFields)
#include "tst_numeric_fields.moc"
