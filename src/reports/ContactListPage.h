#pragma once

#include "records/SubjectData.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// The contact list: one HTML table of the clients with the columns the user chose, filled into a
// template. Every client text is HTML-escaped before it enters the page.
namespace ContactListPage {

inline const QString TemplateName = QStringLiteral("Velantry Contact Info Printout.htm");

// The window's five boxes, in their states at opening.
struct Columns {
    bool ShowAddress = true;
    bool ShowEmail = true;
    bool ShowPhone = true;
    bool ShowTestDate = false;
    bool HideEmptyClients = true;
};

// The preview shows at most this many clients: a table of thousands of rows takes the preview seconds to
// lay out, while the printed and saved page holds every client.
inline constexpr qsizetype PreviewRows = 200;

// The table: a header row (the table's head) with the name column and the chosen columns, then one row
// per client in list order, leaving out (while HideEmptyClients is on and at least one column is chosen)
// each client without data in any chosen column. The content of a cell whose texts hold a word of more
// than 40 characters stands in a <div class='long'>, which the template keeps out of the column widths.
// The name cells have the class 'name'; each phone line of a number (at most 24 characters) stands in a
// <span class='phone'>, which the template keeps on one line.
// Every line ends with the platform's line end. With maxRows of 0 or more, at
// most that many clients are listed, and a last row says how many more the whole list holds.
QString ClientTable(const std::vector<std::shared_ptr<SubjectData>>& list, const Columns& columns,
                    qsizetype maxRows = -1);

// The page: the table in place of "<!-- QZCLIENTTABLE -->", then `now` (short date, short time) in place
// of "<!-- QZDATE -->", each at its first occurrence.
QString BuildPage(const QString& templateText, const std::vector<std::shared_ptr<SubjectData>>& list,
                  const Columns& columns, const QDateTime& now, qsizetype maxRows = -1);

} // namespace ContactListPage
