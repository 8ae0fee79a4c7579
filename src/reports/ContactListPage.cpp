#include "reports/ContactListPage.h"

#include "pages/ReportText.h"
#include "reports/ClientPrintoutPage.h"

#include <QLocale>
#include <initializer_list>

namespace ContactListPage {

namespace {

using ReportText::EscapeHtml;

// The platform's line end, which only shapes the page's source.
const QString EOL = QStringLiteral("\n");

// A word longer than this does not fit on a line beside the other columns of a printed page.
constexpr qsizetype LongWord = 40;

// A phone text up to this long is a number (an international one with an extension included) and is
// printed on one line; a longer one is a note and wraps like any other text.
constexpr qsizetype PhoneNumber = 24;

// Whether a text holds a word of more than LongWord characters. A browser may break a line after a hyphen
// that stands before a letter, so "Featherstonehaugh-Wolfeschlegelsteinhausenberger" is two words.
bool holdsLongWord(std::initializer_list<const QString*> texts) {
    for (const QString* text : texts) {
        qsizetype run = 0;
        QChar previous;
        for (const QChar c : *text) {
            if (c.isSpace())
                run = 0;
            else if (previous == QLatin1Char('-') && c.isLetter())
                run = 1;
            else
                ++run;
            if (run > LongWord)
                return true;
            previous = c;
        }
    }
    return false;
}

// One line of the phone cell: the label and the number, kept together on one line while the text is a
// number, so that a narrow column never splits it ("(202) 555-" / "0199").
QString phoneLine(const QString& label, const QString& phone) {
    const QString line = QStringLiteral("<em>") + label + QStringLiteral("</em>: ") + EscapeHtml(phone);
    if (phone.size() > PhoneNumber)
        return line;
    return QStringLiteral("<span class='phone'>") + line + QStringLiteral("</span>");
}

// A cell: `open` is its opening tag. The content of a cell that holds a long word goes into a box that a
// browser leaves out when it sizes the columns: the word wraps inside the width the other rows give
// the column, instead of widening its column and squeezing the other columns of every row.
QString cell(const QString& open, const QString& content, bool longWord) {
    if (longWord)
        return open + QStringLiteral("<div class='long'>") + content + QStringLiteral("</div></td>") + EOL;
    return open + content + QStringLiteral("</td>") + EOL;
}

bool hasAddress(const SubjectData& s) {
    return !s.Address1.isEmpty() || !s.AddressCity.isEmpty() || !s.AddressState.isEmpty() ||
           !s.AddressZip.isEmpty();
}
bool hasPhone(const SubjectData& s) {
    return !s.Phone1.isEmpty() || !s.Phone2.isEmpty() || !s.Phone3.isEmpty();
}

// Whether the client stays on a page that hides clients without data in the chosen columns.
bool listed(const SubjectData& s, const Columns& c) {
    if (!c.HideEmptyClients)
        return true;
    if (!c.ShowAddress && !c.ShowEmail && !c.ShowPhone && !c.ShowTestDate)
        return true;
    return (c.ShowAddress && hasAddress(s)) || (c.ShowEmail && !s.Email.isEmpty()) ||
           (c.ShowPhone && hasPhone(s)) || (c.ShowTestDate && s.NumTests() > 0);
}

void appendRow(QString& table, const SubjectData& s, const Columns& c, const QLocale& locale) {
    const QString name = s.FullName();
    table += QStringLiteral("<tr>") + EOL +
             cell(QStringLiteral("<td class='name'>"), EscapeHtml(name), holdsLongWord({&name}));
    if (c.ShowAddress) {
        QString address;
        if (!s.Address1.isEmpty())
            address += EscapeHtml(s.Address1) + EOL;
        if (!s.AddressCity.isEmpty()) {
            address += QStringLiteral("<br>") + EscapeHtml(s.AddressCity);
            if (!s.AddressState.isEmpty())
                address += QStringLiteral(", ") + EscapeHtml(s.AddressState);
            if (!s.AddressZip.isEmpty())
                address += QLatin1Char(' ') + EscapeHtml(s.AddressZip);
        }
        if (address.isEmpty())
            address = QStringLiteral("&nbsp;");
        table += cell(QStringLiteral("<td style='padding-bottom:5px; padding-top:5px;'>"), address,
                      holdsLongWord({&s.Address1, &s.AddressCity, &s.AddressState, &s.AddressZip}));
    }
    if (c.ShowEmail) {
        table += cell(QStringLiteral("<td style='color:#000099;'>"),
                      s.Email.isEmpty() ? QStringLiteral("&nbsp;") : EscapeHtml(s.Email),
                      holdsLongWord({&s.Email}));
    }
    if (c.ShowPhone) {
        QString phones;
        if (!s.Phone1.isEmpty())
            phones += phoneLine(QStringLiteral("Main"), s.Phone1) + QStringLiteral("<br>") + EOL;
        if (!s.Phone2.isEmpty())
            phones += phoneLine(QStringLiteral("Cell"), s.Phone2) + QStringLiteral("<br>") + EOL;
        if (!s.Phone3.isEmpty())
            phones += phoneLine(QStringLiteral("Fax"), s.Phone3) + EOL;
        if (phones.isEmpty())
            phones = QStringLiteral("&nbsp;");
        table += cell(QStringLiteral("<td style='padding-bottom:5px; padding-top:5px;'>"), phones,
                      holdsLongWord({&s.Phone1, &s.Phone2, &s.Phone3}));
    }
    if (c.ShowTestDate) {
        // The last test in the client's list; one without a date shows nothing, like a client without tests.
        QString date = QStringLiteral("&nbsp;");
        if (!s.Tests.empty() && s.Tests.back()->TDate && s.Tests.back()->TDate->isValid())
            date = locale.toString(s.Tests.back()->TDate->date(), QLocale::ShortFormat);
        table += cell(QStringLiteral("<td>"), date, false);
    }
    table += QStringLiteral("</tr>") + EOL;
}

} // namespace

QString ClientTable(const std::vector<std::shared_ptr<SubjectData>>& list, const Columns& c,
                    qsizetype maxRows) {
    const QLocale locale;
    QString table;
    table.reserve(static_cast<qsizetype>(list.size()) * 200 + 400);
    // The heading row is the table's head, so that a browser prints it again at the top of every page.
    table += QStringLiteral("<table width='100%' border='0' align='center'><thead><tr>") + EOL;
    table += QStringLiteral("<th><u><b>Client Name</b></u></th>") + EOL;
    if (c.ShowAddress)
        table += QStringLiteral("<th><u><b>Home Address</b></u></th>") + EOL;
    if (c.ShowEmail)
        table += QStringLiteral("<th><u><b>E-mail Address</b></u></th>") + EOL;
    if (c.ShowPhone)
        table += QStringLiteral("<th><u><b>Phone Numbers</b></u></th>") + EOL;
    if (c.ShowTestDate)
        table += QStringLiteral("<th><u><b>Last Tested</b></u></th>") + EOL;
    table += QStringLiteral("</tr></thead>") + EOL;
    qsizetype rows = 0;
    qsizetype left = 0;
    for (const auto& subject : list) {
        if (!listed(*subject, c))
            continue;
        if (maxRows >= 0 && rows >= maxRows) {
            ++left;
            continue;
        }
        appendRow(table, *subject, c, locale);
        ++rows;
    }
    if (left > 0) {
        const int columns =
            1 + int(c.ShowAddress) + int(c.ShowEmail) + int(c.ShowPhone) + int(c.ShowTestDate);
        table += QStringLiteral("<tr>") + EOL +
                 QStringLiteral("<td colspan='%1'><em>The preview shows the first %2 "
                                "of %3 clients; Print Data and Save as HTML give "
                                "the whole list.</em></td>")
                     .arg(columns)
                     .arg(rows)
                     .arg(rows + left) +
                 EOL + QStringLiteral("</tr>") + EOL;
    }
    table += QStringLiteral("</table>") + EOL;
    return table;
}

QString BuildPage(const QString& templateText, const std::vector<std::shared_ptr<SubjectData>>& list,
                  const Columns& columns, const QDateTime& now, qsizetype maxRows) {
    QString page = templateText;
    ReportText::ReplaceFirst(page, QStringLiteral("<!-- QZCLIENTTABLE -->"),
                             ClientTable(list, columns, maxRows));
    ReportText::ReplaceFirst(page, QStringLiteral("<!-- QZDATE -->"), ClientPrintoutPage::DateTimeText(now));
    return page;
}

} // namespace ContactListPage
