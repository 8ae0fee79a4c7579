/*
 * Checks the HTML pages the program builds from its shipped templates: the full client sheet, the
 * tests-only sheet, the contact list and the chart. Pages built from client texts full of markup
 * are loaded in a headless browser, which must show the texts as typed and run no script. Pages
 * with long unbroken words are printed, and the words must come out whole. The contact list is
 * printed to check that rows keep their lines across page breaks and that the list fits Letter
 * paper without shrinking. The same pages are also laid out in a QTextDocument, the program's
 * preview, to check the gaps between neighbouring table cells. The helpers build clients, read
 * templates from the source tree and measure either printed text (printedLength) or laid-out cells
 * (textSpan, collectTables).
 */
#include "chart/ChartPage.h"
#include "records/Module1.h"
#include "reports/ClientPrintoutPage.h"
#include "reports/ContactListPage.h"
#include "support/Files.h"
#include "support/HeadlessBrowser.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

// A shipped template's text; empty when the file is missing, so that the tests' checks catch it.
QString shippedTemplate(const QString& name) {
    // Templates come from the source tree's resources folder, so the tests use the files that ship
    // with the program.
    const QString path = testenv::SourceFolder() + QStringLiteral("/resources/Resources/") + name;
    return QFile::exists(path) ? QString::fromUtf8(testenv::ReadFile(path)) : QString();
}

// Texts that try to end an element or an attribute, add a tag or a script, or take a marker's place.
const QString kFirst = QStringLiteral("<script>window.__pwned=1</script>");
const QString kLast = QStringLiteral("<img src=x onerror=\"window.__pwned=1\">");
const QString kOccupation = QStringLiteral("' onmouseover='window.__pwned=1' <svg onload=window.__pwned=1>");
const QString kNoteLine1 = QStringLiteral("</div><script>window.__pwned=1</script> & <!-- QZNAME -->");
const QString kNoteLine2 = QStringLiteral("<iframe src=\"javascript:window.parent.__pwned=1\"></iframe>");
const QString kEmail = QStringLiteral("\"><img src=x onerror=window.__pwned=1>@x.org");
const QString kStreet = QStringLiteral("1 <b>Elm</b> St");
const QString kPhone = QStringLiteral("555<style>body{display:none}</style>");

// Every text field carries markup or entities that must show as typed. The three tests dated 1 to
// 3 January 2024 give the pages a test date, and the checks for "1/3/24" match the last of them.
std::shared_ptr<SubjectData> hostileClient() {
    auto s = std::make_shared<SubjectData>();
    s->FName = kFirst;
    s->LName = kLast;
    s->Occupation = kOccupation;
    s->Religion = QStringLiteral("--><script>window.__pwned=1</script>");
    s->Notes = kNoteLine1 + QLatin1Char('\n') + kNoteLine2;
    s->Email = kEmail;
    s->Address1 = kStreet;
    s->AddressCity = QStringLiteral("<City>");
    s->AddressState = QStringLiteral("&amp;");
    s->AddressZip = QStringLiteral("'\"");
    s->Phone1 = kPhone;
    s->SkinTone = 2;
    for (int day = 1; day <= 3; ++day) {
        auto t = std::make_shared<TestData>();
        t->TDate = QDateTime(QDate(2024, 1, day), QTime(9, 30));
        t->UPH = 6.4f;
        t->SPH = 6.8f;
        s->Tests.push_back(t);
    }
    return s;
}

// `length` characters of `pattern` over and over, after `prefix`: a word without a place to break.
QString longWord(const QString& prefix, const QString& pattern, qsizetype length) {
    // Example: prefix "mail", pattern "abcdefghij", length 200. The loop appends the pattern until
    // the word has at least 200 characters, then truncate cuts it to exactly 200. A prefix longer
    // than `length` is itself cut short.
    QString word = prefix;
    while (word.size() < length)
        word += pattern;
    word.truncate(length);
    return word;
}

// Long words, each of its own make so that one is never taken for another.
const QString kLongNotes =
    longWord(QStringLiteral("https://example.org/notes/"), QStringLiteral("abcdefghij0123456789"), 220);
// The patterns differ because printedLength finds a word only by its first 40 characters; two
// words that begin alike could be found at each other's place.
const QString kLongOccupation = longWord(QString(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 3000);
const QString kLongEmail =
    longWord(QStringLiteral("mail"), QStringLiteral("abcdefghij"), 200) + QStringLiteral("@example.org");
const QString kLongAddress = longWord(QString(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 600);
const QString kLongComments =
    longWord(QStringLiteral("https://example.org/comments/"), QStringLiteral("abcdefghij0123456789"), 220);
const QString kLongTemperature = longWord(QString(), QStringLiteral("0123456789"), 400);
const QString kLongLastName = longWord(QString(), QStringLiteral("zyxwvutsrqponmlkjihgfedcba"), 400);

// How many characters of `word` were printed in one piece, from where its beginning was printed.
qsizetype printedLength(const QString& text, const QString& word) {
    // Finding the word by its first 40 characters still works when its tail was broken or cut off.
    // If even that start is not in the text, the result is 0.
    const qsizetype at = text.indexOf(word.left(40));
    if (at < 0)
        return 0;
    qsizetype length = 0;
    // The count stops at the first mismatch or at the end of either string, so it reaches
    // word.size() only when the whole word was printed in one run. Callers strip whitespace from
    // `text` first, so a wrap inside the word does not stop the count.
    while (length < word.size() && at + length < text.size() && text[at + length] == word[length])
        ++length;
    return length;
}

// Every measured field is set, so each test column on the pages has a value to show.
std::shared_ptr<TestData> test(int day) {
    auto t = std::make_shared<TestData>();
    t->TDate = QDateTime(QDate(2026, 11, day), QTime(9, 30));
    t->Sugars = 3.5f;
    t->UPH = 6.4f;
    t->SPH = 6.8f;
    t->SaltsIn = 350.0f;
    t->Debris = 1;
    t->UreasN = 2.0f;
    t->UreasA = 1.5f;
    t->BMIValue = 22.6f;
    t->BPS = 120.0f;
    t->BPD = 80.0f;
    t->BPM = 72.0f;
    t->Temperature = QStringLiteral("98.6 F");
    t->Comments = QStringLiteral("Drink more water.");
    return t;
}

// An ordinary client with two tests on 14 and 15 November 2026, a day or two before kPrinted.
std::shared_ptr<SubjectData> plainClient() {
    auto s = std::make_shared<SubjectData>();
    s->FName = QStringLiteral("Ann");
    s->LName = QStringLiteral("Lee");
    s->Gender = 2;
    s->Age = 44;
    s->Marital = 2;
    s->SkinTone = 2;
    s->Occupation = QStringLiteral("Teacher");
    s->Religion = QStringLiteral("None");
    s->HeightFeet = 5;
    s->HeightInches = 6;
    s->WeightPounds = 140;
    s->BMIResult = 22.6f;
    s->Email = QStringLiteral("ann@example.org");
    s->Address1 = QStringLiteral("1 Elm St");
    s->AddressCity = QStringLiteral("Springfield");
    s->AddressState = QStringLiteral("IL");
    s->AddressZip = QStringLiteral("62701");
    s->Phone1 = QStringLiteral("555-1234");
    s->Phone2 = QStringLiteral("555-9876");
    s->Notes = QStringLiteral("Prefers mornings.");
    for (int day = 14; day <= 15; ++day)
        s->Tests.push_back(test(day));
    return s;
}

// A fixed print time keeps the built pages independent of the clock.
const QDateTime kPrinted(QDate(2026, 11, 16), QTime(10, 0));

// Each kind of page, built by the program from its shipped template.
enum class Page { ClientSheet, ClientTests, ContactList, Chart };

QString buildPage(Page page, const SubjectData& client) {
    switch (page) {
    case Page::ClientSheet:
        // The full template is passed false and the tests-only template true; each page kind pairs
        // its own template name with that flag.
        return ClientPrintoutPage::BuildPage(shippedTemplate(ClientPrintoutPage::FullTemplateName), client,
                                             false, kPrinted);
    case Page::ClientTests:
        return ClientPrintoutPage::BuildPage(shippedTemplate(ClientPrintoutPage::TestsOnlyTemplateName),
                                             client, true, kPrinted);
    case Page::ContactList: {
        ContactListPage::Columns columns;
        columns.ShowTestDate = true;
        // A copy, because ContactListPage::BuildPage takes a list of shared pointers and `client`
        // is a const reference.
        auto shared = std::make_shared<SubjectData>(client);
        return ContactListPage::BuildPage(shippedTemplate(ContactListPage::TemplateName), {shared}, columns,
                                          kPrinted);
    }
    case Page::Chart: {
        const ChartPageOptions all{true, true, true};
        // The chart gets both chart templates, the client's own tests, all three options set, and
        // 1.
        return ChartPage::BuildChartPage(
            shippedTemplate(QStringLiteral("Velantry Chart Printout.htm")),
            shippedTemplate(QStringLiteral("Velantry Chart Printout Single Tests.htm")), client, client.Tests,
            all, 1);
    }
    }
    // Reached only for an int outside the enum, such as a page number from an unknown data row.
    return QString();
}

// Where the text of a table cell lies across the laid-out page (nested tables included): its left and
// right edge, or nothing for an empty cell.
std::optional<std::pair<qreal, qreal>> textSpan(const QTextDocument& document, const QTextTableCell& cell) {
    // The span starts empty. The first line sets it and later lines widen it: lines spanning 10–50
    // and 30–90 give (10, 90).
    std::optional<std::pair<qreal, qreal>> span;
    for (QTextBlock block = document.findBlock(cell.firstPosition());
         block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // Blank blocks are skipped so empty paragraphs do not count as text; a cell holding only
        // blanks yields no span.
        if (!layout || block.text().trimmed().isEmpty())
            continue;
        // A block's lines lie relative to its cell; the document layout knows where the cell is.
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // naturalTextRect covers the letters actually set, not the line's full width, so the
            // span marks where the text itself lies.
            const QRectF line = layout->lineAt(i).naturalTextRect().translated(origin);
            if (!span)
                span = std::make_pair(line.left(), line.right());
            span->first = std::min(span->first, line.left());
            span->second = std::max(span->second, line.right());
        }
    }
    return span;
}

// Depth-first: each table is listed before the tables nested in its cells, and frames that are not
// tables are searched too.
void collectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.append(table);
        collectTables(child, tables);
    }
}

} // namespace

class TestPagesInBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    // The client sheet and the contact list built from hostile texts, loaded by a real browser: every text
    // shows as typed, no script ran and no element came from a client text.
    void hostileTextsShowAsTyped() {
        // The temporary folder and the pages written into it are removed when `dir` goes out of
        // scope.
        QTemporaryDir dir;
        const auto client = hostileClient();
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 7));
        const QString sheet = dir.filePath(QStringLiteral("sheet.htm"));
        const QString contacts = dir.filePath(QStringLiteral("contacts.htm"));
        const QString sheetTemplate = shippedTemplate(ClientPrintoutPage::FullTemplateName);
        const QString contactTemplate = shippedTemplate(ContactListPage::TemplateName);
        // An empty template means the file is missing; the test stops here instead of checking a
        // page built from nothing.
        QVERIFY(!sheetTemplate.isEmpty() && !contactTemplate.isEmpty());
        QVERIFY(testenv::WriteFile(
            sheet, ClientPrintoutPage::BuildPage(sheetTemplate, *client, false, now).toUtf8()));
        ContactListPage::Columns columns;
        columns.ShowTestDate = true;
        QVERIFY(testenv::WriteFile(
            contacts, ContactListPage::BuildPage(contactTemplate, {client}, columns, now).toUtf8()));

        const testenv::PageProbe sheetProbe = testenv::ProbePage(sheet);
        QVERIFY2(sheetProbe.ok, qPrintable(sheetProbe.error));
        QVERIFY(!sheetProbe.scriptRan);
        // With no script run and no image on the page, none of the img or svg texts was turned
        // into an element.
        QVERIFY(sheetProbe.images.isEmpty());
        // The expected forms follow the page layout: first and last name joined by a blank, the
        // two note lines kept apart by their newline, and city, state and zip as "City, State
        // Zip".
        for (const QString& typed :
             {kFirst + QLatin1Char(' ') + kLast, kOccupation, kNoteLine1 + QLatin1Char('\n') + kNoteLine2,
              kEmail, kStreet, QStringLiteral("<City>, &amp; '\""), kPhone})
            QVERIFY2(sheetProbe.text.contains(typed), qPrintable(typed));
        // The last test's date, printed in short month/day/year form.
        QVERIFY(sheetProbe.text.contains(QStringLiteral("1/3/24")));

        const testenv::PageProbe contactProbe = testenv::ProbePage(contacts);
        QVERIFY2(contactProbe.ok, qPrintable(contactProbe.error));
        QVERIFY(!contactProbe.scriptRan);
        QVERIFY(contactProbe.images.isEmpty());
        for (const QString& typed : {kFirst + QLatin1Char(' ') + kLast, kEmail, kStreet, kPhone,
                                     QStringLiteral("<City>, &amp; '\""), QStringLiteral("1/3/24")})
            QVERIFY2(contactProbe.text.contains(typed), qPrintable(typed));
    }

    // A word too long for its line (a web address, a text without blanks) is printed whole on every kind of
    // page: it wraps where it must instead of running off the paper.
    void longWordsPrintWhole_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("client sheet")
            << int(Page::ClientSheet) << QStringList{kLongNotes, kLongOccupation, kLongEmail, kLongAddress};
        QTest::newRow("client tests") << int(Page::ClientTests) << QStringList{kLongLastName};
        QTest::newRow("contact list") << int(Page::ContactList) << QStringList{kLongAddress, kLongEmail};
        QTest::newRow("chart") << int(Page::Chart) << QStringList{kLongComments, kLongTemperature};
    }
    void longWordsPrintWhole() {
        QFETCH(int, page);
        QFETCH(QStringList, words);
        const auto client = plainClient();
        // Every long word is set whatever the row, and the row lists only the words its page
        // shows; the other fields may appear without being checked.
        client->Notes = kLongNotes;
        client->Occupation = kLongOccupation;
        client->Email = kLongEmail;
        client->Address1 = kLongAddress;
        client->Tests.back()->Comments = kLongComments;
        client->Tests.back()->Temperature = kLongTemperature;
        // The tests-only page shows little more than the name.
        if (Page(page) == Page::ClientTests)
            client->LName = kLongLastName;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QVERIFY(testenv::WriteFile(path, buildPage(Page(page), *client).toUtf8()));

        const testenv::PrintedPage printed = testenv::PrintPage(path);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        QString text = printed.text;
        // Whitespace is removed so a word wrapped over several lines reads as one run; a word cut
        // off or hidden gives a shorter count.
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& word : words) {
            const qsizetype length = printedLength(text, word);
            QVERIFY2(length == word.size(), qPrintable(QStringLiteral("%1...: %2 of %3 characters printed")
                                                           .arg(word.left(30))
                                                           .arg(length)
                                                           .arg(word.size())));
        }
    }

    // A contact list of several pages, printed with and without one client whose address and e-mail are
    // single long words: every other row prints line for line as it does without that client (no phone
    // number broken as "555-" / "0100"), the long words print whole, and every page starts with the column
    // headings.
    void contactListRowsKeepTheirLines() {
        ContactListPage::Columns columns;
        columns.ShowTestDate = true;
        std::vector<std::shared_ptr<SubjectData>> ordinary;
        // Forty-five clients run the list over more than one page, which the check on the sheet
        // count below requires. The phone is padded to two digits: i = 7 gives "555-0107" and i =
        // 44 gives "555-0144".
        for (int i = 0; i < 45; ++i) {
            auto s = plainClient();
            s->FName = QStringLiteral("Client%1").arg(i);
            s->Address1 = QStringLiteral("%1 Elm Street").arg(i);
            s->Email = QStringLiteral("client%1@example.org").arg(i);
            s->Phone1 = QStringLiteral("555-01%1").arg(i, 2, 10, QLatin1Char('0'));
            ordinary.push_back(s);
        }
        // Built from scratch rather than from plainClient, so the odd client has no last name and
        // no tests.
        auto odd = std::make_shared<SubjectData>();
        odd->FName = QStringLiteral("Oddone");
        odd->Address1 = kLongAddress;
        odd->Email = kLongEmail;
        odd->Phone1 = QStringLiteral("555-7777");
        // The same list with the odd client fourth.
        std::vector<std::shared_ptr<SubjectData>> withOdd;
        // The odd client goes in when three ordinary clients are already there, making it fourth.
        for (const auto& s : ordinary) {
            if (withOdd.size() == 3)
                withOdd.push_back(odd);
            withOdd.push_back(s);
        }

        QTemporaryDir dir;
        const auto print = [&](const std::vector<std::shared_ptr<SubjectData>>& list, const QString& name) {
            const QString path = dir.filePath(name);
            const QString page = ContactListPage::BuildPage(shippedTemplate(ContactListPage::TemplateName),
                                                            list, columns, kPrinted);
            // When writing fails, a default-built PrintedPage is returned, and the ok checks below
            // decide the outcome.
            return testenv::WriteFile(path, page.toUtf8()) ? testenv::PrintPage(path)
                                                           : testenv::PrintedPage{};
        };
        const testenv::PrintedPage without = print(ordinary, QStringLiteral("without.htm"));
        const testenv::PrintedPage with = print(withOdd, QStringLiteral("with.htm"));
        QVERIFY2(without.ok, qPrintable(without.error));
        QVERIFY2(with.ok, qPrintable(with.error));

        // The lines of the ordinary rows, headings and the odd client's own lines left out, in sorted order.
        const QStringList headings{QStringLiteral("Client Contact Information"),
                                   QStringLiteral("Printed"),
                                   QStringLiteral("Client Name"),
                                   QStringLiteral("Home Address"),
                                   QStringLiteral("E-mail Address"),
                                   QStringLiteral("Phone Numbers"),
                                   QStringLiteral("Last Tested")};
        const auto rowLines = [&](const QString& text) {
            QStringList lines;
            // Splitting on form feeds as well as newlines keeps a row that crosses a page break
            // comparable line by line.
            for (QString line : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
                line = line.trimmed();
                const bool heading = std::any_of(headings.begin(), headings.end(),
                                                 [&](const QString& h) { return line.contains(h); });
                // kLongAddress.contains(line) drops any piece of a broken long word, and it also
                // drops empty lines.
                const bool odds = kLongAddress.contains(line) || kLongEmail.contains(line) ||
                                  line.contains(QStringLiteral("Oddone")) ||
                                  line.contains(QStringLiteral("555-7777"));
                if (!line.isEmpty() && !heading && !odds)
                    lines.append(line);
            }
            // Sorting means that rows moving to another page do not matter; only the set of lines
            // must match.
            lines.sort();
            return lines;
        };
        const QStringList expected = rowLines(without.text);
        // Guards against two empty results comparing equal: the last ordinary client's phone line
        // must be among the lines.
        QVERIFY(expected.join(QLatin1Char('\n')).contains(QStringLiteral("Main: 555-0144")));
        QCOMPARE(rowLines(with.text), expected);

        QString joined = with.text;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& word : {kLongAddress, kLongEmail})
            QCOMPARE(printedLength(joined, word), word.size());

        for (const testenv::PrintedPage* printed : {&without, &with}) {
            // Form feeds separate the printed sheets. Trailing blank sheets are dropped before
            // each remaining sheet must repeat the column headings.
            QStringList pages = printed->text.split(QLatin1Char('\f'));
            while (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
                pages.removeLast();
            QVERIFY(pages.size() >= 2);
            for (const QString& page : pages) {
                QVERIFY2(page.contains(QStringLiteral("Client Name")) &&
                             page.contains(QStringLiteral("Phone Numbers")),
                         qPrintable(page.left(200)));
            }
        }
    }

    // The contact list with every column, printed on the browser's default paper (Letter, portrait): each
    // phone number stays on one line with its label and each e-mail address prints as one word, beside a
    // long hyphenated name and a client whose e-mail address and last name are single words of 80
    // characters, which print whole. No word lies off its sheet, and the list prints at its own size: a
    // browser shrinks a page whose table is wider than the paper instead of cutting it.
    void contactListKeepsNumbersWhole() {
        struct Contact {
            QString first, last, street, city, state, zip, email;
            QStringList phones; // main, cell, fax
        };
        // 68 characters plus "@example.org" give an address of 80 characters, the same length as
        // longName.
        const QString longEmail = longWord(QStringLiteral("mail"), QStringLiteral("abcdefghij"), 68) +
                                  QStringLiteral("@example.org");
        const QString longName = longWord(QString(), QStringLiteral("Zyxwvutsrqponmlkjihgfedcba"), 80);
        const QList<Contact> contacts{
            {"Margaret",
             "Featherstonehaugh-Wolfeschlegelsteinhausenberger",
             "1600 Pennsylvania Avenue NW",
             "Washington",
             "DC",
             "20500",
             "margaret@featherstonehaugh.co.uk",
             {"(202) 555-0199", "202-555-0142", "+852 5555 0100"}},
            {"Hans",
             "M\u00fcller",
             "Leopoldstra\u00dfe 12",
             "M\u00fcnchen",
             "BY",
             "80802",
             "hans.mueller@beispiel.de",
             {"+49 89 123456"}},
            {"Wing",
             "Chan",
             "8 Queen's Road Central",
             "Hong Kong",
             "",
             "",
             "wing.chan@example.hk",
             {"+852 5555 0188", "(202) 555-0123"}},
            {"Ann",
             "Lee",
             "1 Elm St",
             "Springfield",
             "IL",
             "62701",
             "ann.lee@example-mail.org",
             {"202-555-0177", "", "+49 89 654321"}},
            {"Oddone", longName, "2 Oak Rd", "Portland", "OR", "97201", longEmail, {"(202) 555-0111"}}};
        std::vector<std::shared_ptr<SubjectData>> list;
        for (const Contact& c : contacts) {
            auto s = plainClient();
            s->FName = c.first;
            s->LName = c.last;
            s->Address1 = c.street;
            s->AddressCity = c.city;
            s->AddressState = c.state;
            s->AddressZip = c.zip;
            s->Email = c.email;
            // QStringList::value returns an empty string past the end, so a contact with fewer
            // phones leaves the rest empty.
            s->Phone1 = c.phones.value(0);
            s->Phone2 = c.phones.value(1);
            s->Phone3 = c.phones.value(2);
            list.push_back(s);
        }
        ContactListPage::Columns columns;
        columns.ShowTestDate = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("contacts.htm"));
        QVERIFY(testenv::WriteFile(path,
                                   ContactListPage::BuildPage(shippedTemplate(ContactListPage::TemplateName),
                                                              list, columns, kPrinted)
                                       .toUtf8()));
        const testenv::PrintedPage printed = testenv::PrintPage(path);
        QVERIFY2(printed.ok, qPrintable(printed.error));
        // Five contacts fit on one sheet; more sheets would mean rows had grown.
        QCOMPARE(printed.sheets.size(), 1);
        const QSizeF paper = printed.sheets.first();
        // Sizes are in points: 8.5 × 11 inches at 72 points per inch is 612 × 792.
        QCOMPARE(paper.toSize(), QSize(612, 792)); // Letter, portrait

        // Whether `phrase` was printed on one line: its words one after the other, a blank apart.
        const auto onOneLine = [&](const QString& phrase) {
            const QStringList parts = phrase.split(QLatin1Char(' '));
            // Each printed word equal to the phrase's first part is tried as a start. The phrase
            // counts as found once all its parts follow from one such start.
            for (const testenv::PrintedPage::Word& first : printed.words) {
                if (first.text != parts.first())
                    continue;
                QRectF last = first.box;
                qsizetype found = 1;
                for (; found < parts.size(); ++found) {
                    const auto next = std::find_if(
                        printed.words.begin(), printed.words.end(), [&](const testenv::PrintedPage::Word& w) {
                            // The next part must be on the same sheet, with its top within 1pt of
                            // the previous word's, starting to its right with a gap under 8pt —
                            // the same line, a blank apart.
                            return w.sheet == first.sheet && w.text == parts[found] &&
                                   std::abs(w.box.top() - last.top()) < 1.0 && w.box.left() > last.right() &&
                                   w.box.left() < last.right() + 8.0;
                        });
                    if (next == printed.words.end())
                        break;
                    last = next->box;
                }
                if (found == parts.size())
                    return true;
            }
            return false;
        };
        const QStringList labels{QStringLiteral("Main:"), QStringLiteral("Cell:"), QStringLiteral("Fax:")};
        for (const Contact& c : contacts) {
            for (qsizetype i = 0; i < c.phones.size(); ++i) {
                if (c.phones[i].isEmpty())
                    continue;
                const QString line = labels[i] + QLatin1Char(' ') + c.phones[i];
                QVERIFY2(onOneLine(line), qPrintable(line + QStringLiteral(" is not on one line")));
            }
            // The 80-character address may wrap; it is checked below with printedLength instead.
            if (c.email != longEmail)
                QVERIFY2(onOneLine(c.email), qPrintable(c.email + QStringLiteral(" is not on one line")));
        }
        QString joined = printed.text;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& word : {longEmail, longName})
            QCOMPARE(printedLength(joined, word), word.size());

        for (const testenv::PrintedPage::Word& word : printed.words) {
            QVERIFY2(word.text != QStringLiteral("-"), "a hyphen on a line of its own");
            // Any word box reaching outside the sheet's rectangle means text ran off the paper.
            QVERIFY2(QRectF(QPointF(0, 0), paper).contains(word.box),
                     qPrintable(word.text + QStringLiteral(" lies off the sheet")));
            // The table's 10pt text is 11.2pt high at its own size (Liberation Sans, Arial's metrics).
            if (labels.contains(word.text))
                QVERIFY2(word.box.height() > 10.5,
                         qPrintable(QStringLiteral("the list is printed %1 of its size")
                                        .arg(word.box.height() / 11.17, 0, 'f', 2)));
        }
    }

    // The program's own preview (Qt's rich text) keeps the cells of a row apart as a browser does: between
    // the texts of neighbouring cells there is room, so that "15 Nov 2026" and "09:30:00" never read as
    // one.
    void previewKeepsCellsApart_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("client sheet") << int(Page::ClientSheet);
        QTest::newRow("client tests") << int(Page::ClientTests);
        QTest::newRow("contact list") << int(Page::ContactList);
        QTest::newRow("chart") << int(Page::Chart);
    }
    void previewKeepsCellsApart() {
        QFETCH(int, page);
        const auto client = plainClient();
        QTextDocument document;
        document.setHtml(buildPage(Page(page), *client));
        // The width of the print windows' preview.
        document.setTextWidth(740);
        // Asking for the document size forces a full layout, so block rectangles and line
        // positions are ready before they are measured.
        document.documentLayout()->documentSize();

        QList<QTextTable*> tables;
        collectTables(document.rootFrame(), tables);
        QVERIFY(!tables.isEmpty());
        int pairs = 0;
        for (QTextTable* table : tables) {
            for (int row = 0; row < table->rows(); ++row) {
                std::optional<std::pair<qreal, qreal>> left;
                QString leftText;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // cellAt returns the spanning cell for each position it covers; measuring it
                    // only at its own row and column counts it once.
                    if (cell.row() != row || cell.column() != column)
                        continue; // covered by a spanning cell
                    const auto span = textSpan(document, cell);
                    if (!span)
                        continue;
                    QTextCursor cursor(&document);
                    cursor.setPosition(cell.firstPosition());
                    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
                    const QString text = cursor.selectedText();
                    // Each text cell is compared with the nearest text cell to its left in the
                    // same row, so empty cells between them are passed over.
                    if (left) {
                        ++pairs;
                        QVERIFY2(span->first - left->second >= 6.0,
                                 qPrintable(QStringLiteral("\"%1\" and \"%2\" are %3 px apart")
                                                .arg(leftText.simplified(), text.simplified())
                                                .arg(span->first - left->second)));
                    }
                    left = span;
                    leftText = text;
                }
            }
        }
        // More than five measured pairs show the check ran over real rows instead of passing on
        // too few cells.
        QVERIFY(pairs > 5);
    }
};

VELANTRY_TEST_MAIN(TestPagesInBrowser)
#include "tst_pages_browser.moc"
