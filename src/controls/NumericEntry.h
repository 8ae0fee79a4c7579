#pragma once

#include <QLocale>
#include <QString>

// The key filter and the cleaning of the numeric entry fields, free of any window.
namespace NumericEntry {

// A comma is a decimal point wherever these functions speak of one: typed, it passes as a full stop
// would, and the cleaning turns it into a full stop.
//
// Whether a key (its one-character text) may pass into a field holding `text` with `selected` selected:
// control characters (below 32) and the digits 0 to 9 pass; a decimal point passes when the text holds
// none yet or the selection holds the one there is; everything else is refused.
bool AcceptsKey(const QString& key, const QString& text, const QString& selected);
// The digits 0 to 9 of s and the one separator that is its decimal point (written as a full stop), in
// order; every other character is dropped. This cleans a field's whole text: text the program writes
// into a field, and an edit that reached the field without passing CleanInsertion. Which separator is
// the point:
// - separators that no digit follows ("1234.5," or "72.5, ") decide nothing and are dropped, unless
//   the text has no other separator: then the first of them is the point, as "12." typed on the way to
//   "12.5" is;
// - one separator of one kind is the point ("6,4" gives 6.4, "1,234" gives 1.234, ",5" gives .5);
// - one kind used more than once, each time followed by exactly three digits, is grouping
//   ("1,234,567" and "1.234.567" give 1234567);
// - with both kinds, the kind that comes last holds the point when every use of the other kind is
//   followed by exactly three digits ("1,234.5" and "1.234,5" give 1234.5);
// - otherwise the first separator is the point and the later ones are dropped ("1,2,3" gives 1.23,
//   "2.5,7" gives 2.57).
QString RemoveNonNumeric(const QString& s);
// Where the caret at `caret` in `text` goes once the text is cleaned: after the characters the cleaning
// keeps from the text before it, so that it stays after what was just typed or pasted.
int CaretAfterClean(const QString& text, int caret);

// A field's text and caret after an edit.
struct Edited {
    QString text;
    int caret = 0;
};

// What the user's edit leaves in a field whose text `text` is already clean (digits and at most one
// point): `inserted` takes the place of the characters from `from` to `to`. Only the inserted text is
// read as a written number; the field's own text is never read again, so its point stays a point. The
// inserted text keeps its digits and at most one point:
// - a typed key (`typedKey`) that is a separator is the point, even before any digit follows it, so
//   that "12." typed on the way to "12.5" keeps its point;
// - in pasted or dropped text, a separator that no digit follows (neither in the text nor in the field
//   after it) is dropped and decides nothing ("1760," gives 1760, "5 ft." gives 5);
// - one separator alone, with one to three digits before it and exactly three after it in the inserted
//   text ("1,234", "4,480", "12.345"), is grouping where `locale` groups digits with that character ("," in
//   English and in C, "." in German) and the point otherwise; but when the digits before it are zeros
//   only ("0,125", "00,125") it is the point in every locale, as nobody groups digits behind a lone 0;
// - any other one separator is the point; several follow RemoveNonNumeric's rules.
// When the field already held a point, the first point of the result stays and the other is dropped.
// The caret ends after what was inserted.
Edited CleanInsertion(const QString& text, int from, int to, const QString& inserted, bool typedKey,
                      const QLocale& locale = QLocale());

} // namespace NumericEntry
