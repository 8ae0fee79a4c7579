#include "records/Module1.h"
#include "reports/ContactListPage.h"
#include "reports/ContactOrder.h"
#include "support/TestEnvironment.h"

namespace {
using Clients = std::vector<std::shared_ptr<SubjectData>>;

// A client with an id (kept in Occupation), a name and tests on the given dates, in list order.
std::shared_ptr<SubjectData> client(const QString& id, const QString& first, const QString& last,
                                    const QList<std::optional<QDateTime>>& tests = {}) {
    auto s = std::make_shared<SubjectData>();
    s->Occupation = id;
    s->FName = first;
    s->LName = last;
    for (const auto& when : tests) {
        auto t = std::make_shared<TestData>();
        t->TDate = when;
        s->Tests.push_back(t);
    }
    return s;
}
QDateTime day(int y, int m, int d, int hour = 9) {
    return QDateTime(QDate(y, m, d), QTime(hour, 0));
}
QStringList ids(const Clients& list) {
    QStringList names;
    for (const auto& s : list)
        names.append(s->Occupation);
    return names;
}

using ContactListPage::Columns;
Columns columns(bool address, bool email, bool phone, bool testDate, bool hide) {
    Columns c;
    c.ShowAddress = address;
    c.ShowEmail = email;
    c.ShowPhone = phone;
    c.ShowTestDate = testDate;
    c.HideEmptyClients = hide;
    return c;
}

// The contact fields of a client: street, city, state, zip, e-mail, main, cell, fax.
std::shared_ptr<SubjectData> contact(const QString& first, const QString& last, const QStringList& f,
                                     const QList<std::optional<QDateTime>>& tests = {}) {
    auto s = client(first, first, last, tests);
    s->Address1 = f.value(0);
    s->AddressCity = f.value(1);
    s->AddressState = f.value(2);
    s->AddressZip = f.value(3);
    s->Email = f.value(4);
    s->Phone1 = f.value(5);
    s->Phone2 = f.value(6);
    s->Phone3 = f.value(7);
    return s;
}

const QString kHead = QStringLiteral("<table width='100%' border='0' align='center'><thead><tr>\n"
                                     "<th><u><b>Client Name</b></u></th>\n");
const QString kAddressHead = QStringLiteral("<th><u><b>Home Address</b></u></th>\n");
const QString kEmailHead = QStringLiteral("<th><u><b>E-mail Address</b></u></th>\n");
const QString kPhoneHead = QStringLiteral("<th><u><b>Phone Numbers</b></u></th>\n");
const QString kDateHead = QStringLiteral("<th><u><b>Last Tested</b></u></th>\n");
const QString kPadded = QStringLiteral("<td style='padding-bottom:5px; padding-top:5px;'>");
const QString kBlue = QStringLiteral("<td style='color:#000099;'>");
const QString kHeadEnd = QStringLiteral("</tr></thead>\n");

} // namespace

class TestContactList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    void order_data() {
        QTest::addColumn<bool>("byLastName");
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("by date") << false << false << QStringList{"C", "A", "E", "B", "D", "F"};
        QTest::newRow("by first name") << false << true << QStringList{"A", "E", "B", "D", "C", "F"};
        QTest::newRow("by last name") << true << true << QStringList{"C", "B", "D", "A", "E", "F"};
    }
    void order() {
        QFETCH(bool, byLastName);
        QFETCH(bool, byName);
        QFETCH(QStringList, expected);
        Module1::SortSubjectsByLastName = byLastName;
        // A and E share a name and the second of their last tests; B and D share a name and have no tests;
        // C is ranked by the test at the end of its list, not by its latest; F's last test has no date.
        Clients list{client("A", "Ann", "Cole", {day(2019, 1, 1), day(2020, 5, 1)}),
                     client("B", "Ben", "Baker"),
                     client("C", "Cy", "Abel", {day(2023, 1, 1), day(2021, 1, 1)}),
                     client("D", "Ben", "Baker"),
                     client("E", "Ann", "Cole", {day(2020, 5, 1)}),
                     client("F", "Fay", "Dunn", {day(2022, 1, 1), std::nullopt})};
        const Clients before = list;
        ContactOrder::SortClients(list, byName);
        QCOMPARE(ids(list), expected);
        QCOMPARE(list.size(), before.size());
        for (const auto& s : before)
            QVERIFY(std::find(list.begin(), list.end(), s) != list.end());
    }

    // Ties under the second key keep the order the first left: after a date sort, equal names stand newest
    // test first.
    void tiesKeepPreviousOrder() {
        Clients list{client("1", "Ann", "Cole", {day(2020, 1, 1)}),
                     client("2", "Ann", "Cole", {day(2022, 1, 1)}), client("3", "Ann", "Cole"),
                     client("4", "Abe", "Zed", {day(2021, 1, 1)})};
        const Clients original = list;
        ContactOrder::SortClients(list, false);
        ContactOrder::SortClients(list, true);
        QVERIFY(list == (Clients{original[3], original[1], original[0], original[2]}));
        // Sorting again by the same key changes nothing.
        const Clients sorted = list;
        ContactOrder::SortClients(list, true);
        QVERIFY(list == sorted);
    }

    // The table with the default boxes (address, e-mail and phones on, last test off, hiding on): the
    // exact cell texts and line ends.
    void defaultTable() {
        Module1::SortSubjectsByLastName = true;
        const Clients list{
            contact("Ann", "Cole",
                    {"1 Elm St", "Springfield", "IL", "62701", "ann@x.org", "555-1", "555-2", "555-3"},
                    {day(2024, 1, 2)}),
            contact("Ben", "Baker", {"", "Dover", "", "", "", "", "555-9"}),
            contact("Cy", "Abel", {"9 Oak Rd", "", "", "", " ", "", "", "555-7"}),
            contact("Dee", "Dunn", {})};
        const QString expected =
            kHead + kAddressHead + kEmailHead + kPhoneHead + kHeadEnd +
            QStringLiteral("<tr>\n<td class='name'>Cole, Ann</td>\n") + kPadded +
            QStringLiteral("1 Elm St\n<br>Springfield, IL 62701</td>\n") + kBlue +
            QStringLiteral("ann@x.org</td>\n") + kPadded +
            QStringLiteral("<span class='phone'><em>Main</em>: 555-1</span><br>\n"
                           "<span class='phone'><em>Cell</em>: 555-2</span><br>\n"
                           "<span class='phone'><em>Fax</em>: 555-3</span>\n</td>\n</tr>\n") +
            QStringLiteral("<tr>\n<td class='name'>Baker, Ben</td>\n") + kPadded +
            QStringLiteral("<br>Dover</td>\n") + kBlue + QStringLiteral("&nbsp;</td>\n") + kPadded +
            QStringLiteral("<span class='phone'><em>Cell</em>: 555-9</span><br>\n</td>\n</tr>\n") +
            QStringLiteral("<tr>\n<td class='name'>Abel, Cy</td>\n") + kPadded +
            QStringLiteral("9 Oak Rd\n</td>\n") + kBlue + QStringLiteral(" </td>\n") + kPadded +
            QStringLiteral("<span class='phone'><em>Fax</em>: 555-7</span>\n</td>\n</tr>\n") +
            QStringLiteral("</table>\n");
        QCOMPARE(ContactListPage::ClientTable(list, Columns()), expected);
    }

    // Each box changed from the defaults: the header and the cells follow the boxes.
    void boxes_data() {
        QTest::addColumn<Columns>("cols");
        QTest::addColumn<QString>("expected");
        const QString row = QStringLiteral("<tr>\n<td class='name'>Ann Cole</td>\n");
        const QString address = kPadded + QStringLiteral("&nbsp;</td>\n");
        const QString email = kBlue + QStringLiteral("a@x</td>\n");
        const QString phone = kPadded + QStringLiteral("&nbsp;</td>\n");
        const QString date = QStringLiteral("<td>5/1/20</td>\n");
        const QString end = QStringLiteral("</tr>\n");
        const QString close = QStringLiteral("</table>\n");
        QTest::newRow("address off") << columns(false, true, true, false, true)
                                     << kHead + kEmailHead + kPhoneHead + kHeadEnd + row + email + phone +
                                            end + close;
        QTest::newRow("e-mail off") << columns(true, false, true, false, true)
                                    << kHead + kAddressHead + kPhoneHead + kHeadEnd + close;
        QTest::newRow("phones off") << columns(true, true, false, false, true)
                                    << kHead + kAddressHead + kEmailHead + kHeadEnd + row + address + email +
                                           end + close;
        QTest::newRow("last test on") << columns(true, true, true, true, true)
                                      << kHead + kAddressHead + kEmailHead + kPhoneHead + kDateHead +
                                             kHeadEnd + row + address + email + phone + date + end + close;
        QTest::newRow("hiding off, e-mail off")
            << columns(true, false, true, false, false)
            << kHead + kAddressHead + kPhoneHead + kHeadEnd + row + address + phone + end + close;
        QTest::newRow("names only") << columns(false, false, false, false, true)
                                    << kHead + kHeadEnd + row + end + close;
    }
    void boxes() {
        QFETCH(Columns, cols);
        QFETCH(QString, expected);
        // Ranked by the test at the end of its list: its date shows, not the latest.
        const Clients list{
            contact("Ann", "Cole", {"", "", "", "", "a@x"}, {day(2021, 1, 1), day(2020, 5, 1)})};
        QCOMPARE(ContactListPage::ClientTable(list, cols), expected);
    }

    // Who stays while hiding is on: data in a shown column counts, data in a hidden column does not; a state
    // alone counts for the address, a blank e-mail counts as present.
    void hideRule_data() {
        QTest::addColumn<Columns>("cols");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("e-mail only") << columns(false, true, false, false, true)
                                     << QStringList{"Blank", "Mail"};
        QTest::newRow("address only") << columns(true, false, false, false, true) << QStringList{"State"};
        QTest::newRow("phones only") << columns(false, false, true, false, true) << QStringList{"Fax"};
        QTest::newRow("last test only") << columns(false, false, false, true, true) << QStringList{"Tested"};
        QTest::newRow("no column") << columns(false, false, false, false, true)
                                   << QStringList{"Blank", "Mail", "State", "Fax", "Tested", "Nothing"};
        QTest::newRow("hiding off") << columns(false, true, false, false, false)
                                    << QStringList{"Blank", "Mail", "State", "Fax", "Tested", "Nothing"};
    }
    void hideRule() {
        QFETCH(Columns, cols);
        QFETCH(QStringList, listed);
        const Clients list{contact("Blank", "X", {"", "", "", "", " "}),
                           contact("Mail", "X", {"", "", "", "", "m@x"}),
                           contact("State", "X", {"", "", "OH"}),
                           contact("Fax", "X", {"", "", "", "", "", "", "", "1"}),
                           contact("Tested", "X", {}, {std::nullopt}),
                           contact("Nothing", "X", {})};
        const QString table = ContactListPage::ClientTable(list, cols);
        QStringList shown;
        for (const auto& s : list) {
            if (table.contains(QStringLiteral("<td class='name'>") + s->FName + QStringLiteral(" X</td>")))
                shown.append(s->FName);
        }
        QCOMPARE(shown, listed);
        if (cols.ShowAddress && listed.contains(QStringLiteral("State")))
            QVERIFY(table.contains(kPadded + QStringLiteral("&nbsp;</td>")));
    }

    // A row limit lists the first clients that stay on the page and says how many the whole list holds.
    void rowLimit() {
        const Clients list{contact("Ann", "Cole", {"", "", "", "", "a@x"}), contact("Bo", "Dunn", {}),
                           contact("Cy", "Abel", {"", "", "", "", "c@x"}),
                           contact("Dee", "Eck", {"", "", "", "", "d@x"})};
        const Columns cols = columns(false, true, false, false, true);
        const QString head = kHead + kEmailHead + kHeadEnd +
                             QStringLiteral("<tr>\n<td class='name'>Ann Cole</td>\n") + kBlue +
                             QStringLiteral("a@x</td>\n</tr>\n");
        QCOMPARE(ContactListPage::ClientTable(list, cols, 1),
                 head + QStringLiteral(
                            "<tr>\n<td colspan='2'><em>The preview shows the first 1 of 3 clients; Print "
                            "Data and Save as HTML give the whole list.</em></td>\n</tr>\n</table>\n"));
        QCOMPARE(ContactListPage::ClientTable(list, cols, 3), ContactListPage::ClientTable(list, cols));
    }

    // No clients: the header row alone.
    void noClients() {
        QCOMPARE(ContactListPage::ClientTable({}, Columns()),
                 kHead + kAddressHead + kEmailHead + kPhoneHead + kHeadEnd + QStringLiteral("</table>\n"));
    }

    // A cell whose texts hold a word of more than 40 characters stands in the box that column widths leave
    // out; the other cells of its row, and a word of 40, do not.
    void longWords() {
        const QString word40(40, QLatin1Char('w'));
        const Clients list{contact("Ann", "Cole", {word40, "", "", "", "a@x", "555-1"}),
                           contact("Bo", "Dunn", {"1 Elm", "x" + word40, "", "", "b@x", "555-2"}),
                           contact("Cy", "Abel", {"", "", "", "", "c@x", "555-3 " + word40 + "9"})};
        const QString table = ContactListPage::ClientTable(list, Columns());
        const QString longBox = QStringLiteral("<div class='long'>");
        QCOMPARE(table.count(longBox), 2);
        QVERIFY(table.contains(kPadded + QStringLiteral("<div class='long'>1 Elm\n<br>x") + word40 +
                               QStringLiteral("</div></td>\n")));
        QVERIFY(table.contains(kPadded + QStringLiteral("<div class='long'><em>Main</em>: 555-3 ") + word40 +
                               QStringLiteral("9<br>\n</div></td>\n")));
        QVERIFY(table.contains(kPadded + word40 + QStringLiteral("\n</td>\n")));
        QVERIFY(table.contains(kBlue + QStringLiteral("b@x</td>\n")));
    }

    // Where a browser may break a line, a word ends: after a blank, and after a hyphen before a letter
    // (not before a digit, as in "555-0199"). A name counts as long only with a word of more than 40.
    void longWordEnds_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("contained");
        const QString w40(40, QLatin1Char('w'));
        QTest::newRow("hyphenated name")
            << QStringLiteral("Featherstonehaugh-Wolfeschlegelsteinhausenberger") << false;
        QTest::newRow("41 after a hyphen") << QStringLiteral("x-w") + w40 << true;
        QTest::newRow("hyphen before digits") << w40.left(30) + QStringLiteral("-0123456789") << true;
        QTest::newRow("40 after a hyphen") << QStringLiteral("x-") + w40 << false;
        QTest::newRow("hyphens only") << QString(60, QLatin1Char('-')) << true;
    }
    void longWordEnds() {
        QFETCH(QString, last);
        QFETCH(bool, contained);
        const QString table = ContactListPage::ClientTable({contact("", last, {"", "", "", "", "a@x"})},
                                                           columns(false, true, false, false, true));
        QCOMPARE(table.contains(QStringLiteral("<td class='name'><div class='long'>")), contained);
    }

    // A phone line of a number, up to 24 characters, is kept on one line with its label; a longer text is
    // a note and wraps. The number is escaped inside the span.
    void phoneLines_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("line");
        QTest::newRow("number") << QStringLiteral("(202) 555-0199")
                                << QStringLiteral("<span class='phone'><em>Main</em>: (202) 555-0199</span>");
        QTest::newRow("24 characters") << QStringLiteral("+1 (202) 555-0199 x12345")
                                       << QStringLiteral("<span class='phone'><em>Main</em>: "
                                                         "+1 (202) 555-0199 x12345</span>");
        QTest::newRow("25 characters") << QStringLiteral("+1 (202) 555-0199 x123456")
                                       << QStringLiteral("<em>Main</em>: +1 (202) 555-0199 x123456");
        QTest::newRow("escaped") << QStringLiteral("<555> & 1")
                                 << QStringLiteral(
                                        "<span class='phone'><em>Main</em>: &lt;555&gt; &amp; 1</span>");
    }
    void phoneLines() {
        QFETCH(QString, phone);
        QFETCH(QString, line);
        const QString table = ContactListPage::ClientTable(
            {contact("Ann", "Cole", {"", "", "", "", "", phone})}, columns(false, false, true, false, true));
        QVERIFY2(table.contains(kPadded + line + QStringLiteral("<br>\n</td>\n")), qPrintable(table));
    }

    // The page: the table first, then the date, each at its first occurrence; client texts are escaped, so a
    // name holding the date marker cannot take the date.
    void page() {
        const Clients list{contact("<!-- QZDATE -->", "<b>&", {"", "", "", "", "<a@x>"}),
                           contact("", "", {"", "", "", "", "e@x"})};
        const QString page = ContactListPage::BuildPage(
            QStringLiteral("[<!-- QZCLIENTTABLE -->][<!-- QZDATE -->][<!-- QZDATE -->]"), list,
            columns(false, true, false, false, true), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        const QString expected =
            QStringLiteral("[") + kHead + kEmailHead + kHeadEnd +
            QStringLiteral("<tr>\n<td class='name'>&lt;!-- QZDATE --&gt; &lt;b&gt;&amp;</td>\n") + kBlue +
            QStringLiteral("&lt;a@x&gt;</td>\n</tr>\n") + QStringLiteral("<tr>\n<td class='name'> </td>\n") +
            kBlue + QStringLiteral("e@x</td>\n</tr>\n</table>\n][3/5/24, 9:30 AM][<!-- QZDATE -->]");
        QCOMPARE(page, expected);
    }

    void shortLists() {
        Clients none;
        ContactOrder::SortClients(none, false);
        QVERIFY(none.empty());
        Clients one{client("1", "Ann", "Cole")};
        const Clients copy = one;
        ContactOrder::SortClients(one, true);
        QVERIFY(one == copy);
    }
};

VELANTRY_TEST_MAIN(TestContactList)
#include "tst_contactlist.moc"
