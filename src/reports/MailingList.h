#pragma once

#include "records/SubjectData.h"

#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

// The e-mail mailing list: every client with an e-mail address, as one comma-separated list of
// "First Last <address>" entries, for the clipboard and for a new message in the mail program.
namespace MailingList {

// One entry per client whose Email is not the empty text (an address of blanks counts), in the order of
// the list given, joined by ", ". The name is the first name, a blank and the last name, exactly as
// stored; a name holding a character that has a meaning in an address list is written as a quoted string.
QString BuildEmailList(const std::vector<std::shared_ptr<SubjectData>>& subjects);

// The display name as an address list needs it: unchanged, or in double quotation marks (with '"' and
// '\' escaped by a backslash) when it holds one of , ; < > " @ ( ) : [ ] or \.
QString DisplayName(const QString& name);

// "mailto:" followed by the list, percent-encoded so that nothing in it ends the recipients or adds a
// header field: only letters, digits, "-._~", "@" and "," stay as they are.
QUrl MailtoUrl(const QString& list);

} // namespace MailingList
