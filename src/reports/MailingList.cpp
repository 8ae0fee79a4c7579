/*
 * Turns the stored clients into one address list and a mailto link. BuildEmailList walks the
 * clients in the given order and passes each full name through DisplayName. It then appends the
 * raw address in angle brackets. MailtoUrl percent-encodes the finished text as the recipients of
 * a new message.
 */
#include "reports/MailingList.h"

namespace MailingList {

QString DisplayName(const QString& name) {
    static const QString special = QStringLiteral(",;<>\"@():[]\\");
    bool needsQuotes = false;
    for (const QChar c : name) {
        if (special.contains(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes)
        return name;
    QString quoted;
    // Leaves room for the two quotation marks and two backslashes; a name that needs more escapes
    // simply grows the string.
    quoted.reserve(name.size() + 4);
    quoted += QLatin1Char('"');
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString BuildEmailList(const std::vector<std::shared_ptr<SubjectData>>& subjects) {
    QString list;
    for (const auto& subject : subjects) {
        if (subject->Email.isEmpty())
            continue;
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        // The joined name is what gets quoted: a last name of "Lee, Jr." gives the entry "Ann Lee,
        // Jr." in double quotes, followed by the address in angle brackets.
        list += DisplayName(subject->FName + QLatin1Char(' ') + subject->LName);
        list += QStringLiteral(" <");
        list += subject->Email;
        list += QLatin1Char('>');
    }
    return list;
}

QUrl MailtoUrl(const QString& list) {
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(list, "@,");
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace MailingList
