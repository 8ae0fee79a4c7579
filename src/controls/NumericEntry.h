#pragma once

#include <QString>

// The key filter and the cleaning of the numeric entry fields, free of any window.
namespace NumericEntry {

// A comma is the decimal point wherever these functions speak of one: typed, it passes as a full stop
// would, and the cleaning turns it into a full stop. A text holding both kinds was written with
// grouping ("1,234.5" or "1.234,5"): the kind that comes last is the decimal point there, and the other
// kind is grouping.
//
// Whether a key (its one-character text) may pass into a field holding `text` with `selected` selected:
// control characters (below 32) and the digits 0 to 9 pass; a decimal point passes when the text holds
// none yet or the selection holds the one there is; everything else is refused.
bool AcceptsKey(const QString& key, const QString& text, const QString& selected);
// The digits 0 to 9 of s and its first decimal point (written as a full stop), in order; every other
// character, grouping included, is dropped ("1,234.5" and "1.234,5" give "1234.5", "1,2,3" gives
// "1.23").
QString RemoveNonNumeric(const QString& s);
// Where the caret goes after `text` was cleaned to `cleaned` with the caret at `caret`: it stays when the
// text before it is unchanged (a decimal comma become a point counts as unchanged), otherwise it moves
// left by the number of characters removed.
int CaretAfterClean(const QString& text, const QString& cleaned, int caret);

} // namespace NumericEntry
