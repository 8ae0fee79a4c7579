/*
 * Tests MailingList: BuildEmailList turns a list of clients into one comma-separated string of
 * "First Last <address>" entries, and MailtoUrl turns such a string into a mailto URL. The entries
 * tests cover which clients are left out and when a display name is put in double quotes with its
 * quotes and backslashes escaped. The mailto tests cover how the whole list is percent-encoded
 * into the URL's path. Each test function runs once per row of its _data table.
 * Module1::ResetState runs before each row, so the global sort flag that list() sets does not
 * carry into later rows.
 */
#include "records/Module1.h"
#include "reports/MailingList.h"
#include "support/TestEnvironment.h"

namespace {
// Fills only the three fields the mailing list reads; every other field keeps its default.
std::shared_ptr<SubjectData> client(const QString& first, const QString& last, const QString& email) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    s->Email = email;
    return s;
}
using Clients = std::vector<std::shared_ptr<SubjectData>>;
} // namespace

class TestMailingList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // list() writes the global Module1::SortSubjectsByLastName, so resetting here keeps one row's
    // setting from changing the next row's result.
    void init() { Module1::ResetState(); }

    void list_data() {
        QTest::addColumn<bool>("byLastName");
        QTest::addColumn<QString>("expected");
        const QString both = QStringLiteral("Ann Cole <ann@x.org>, Ben Baker <ben@y.org>");
        // The entries put the first name first and follow the order given, whatever the name order.
        QTest::newRow("first name order") << false << both;
        // Both rows expect Cole before Baker. So even with sorting by last name on, BuildEmailList
        // keeps the order of the vector it is given.
        QTest::newRow("last name order") << true << both;
    }
    void list() {
        QFETCH(bool, byLastName);
        QFETCH(QString, expected);
        Module1::SortSubjectsByLastName = byLastName;
        // Carl and Dee have empty addresses and are dropped. Ann and Ben remain, joined by ", " in
        // their input order.
        const Clients clients{client("Ann", "Cole", "ann@x.org"), client("Carl", "Dorn", ""),
                              client("Ben", "Baker", "ben@y.org"), client("Dee", "Eck", "")};
        QCOMPARE(MailingList::BuildEmailList(clients), expected);
    }

    void entries_data() {
        QTest::addColumn<Clients>("clients");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none at all") << Clients{} << QString();
        // A list in which nobody has an address gives an empty string, with no stray separator.
        QTest::newRow("nobody has an address") << Clients{client("Ann", "Cole", "")} << QString();
        QTest::newRow("one") << Clients{client("Ann", "Cole", "a@x")} << QStringLiteral("Ann Cole <a@x>");
        // Only an empty address causes a skip. A single blank counts as an address and is kept as
        // it is.
        QTest::newRow("address of one blank")
            << Clients{client("Ann", "Cole", " ")} << QStringLiteral("Ann Cole < >");
        // Empty names are not trimmed away: the blank between first and last name stays. This
        // gives a leading blank in " Cole" and a double blank in "Ben  <b@x>".
        QTest::newRow("empty first name first")
            << Clients{client("", "Cole", "c@x"), client("Ben", "", "b@x")}
            << QStringLiteral(" Cole <c@x>, Ben  <b@x>");
        // A comma in a display name would split one recipient into two, so the whole name is
        // quoted. A plain apostrophe needs no quotes.
        QTest::newRow("a comma keeps one recipient")
            << Clients{client("John", "Smith, Jr.", "js@x"), client("Eve", "O'Neil", "e@x")}
            << QStringLiteral("\"John Smith, Jr.\" <js@x>, Eve O'Neil <e@x>");
        // Inside the quotes, a double quote and a backslash each get a backslash before them: A"b
        // C\d becomes "A\"b C\\d".
        QTest::newRow("quotes and backslash escaped")
            << Clients{client("A\"b", "C\\d", "q@x")} << QStringLiteral("\"A\\\"b C\\\\d\" <q@x>");
        // Each one of ; < @ ( ) : [ ] is enough on its own to put the display name in quotes.
        QTest::newRow("each special character")
            << Clients{client(";", "x", "1@x"), client("<", "x", "2@x"), client("@", "x", "3@x"),
                       client("(", ")", "4@x"), client(":", "x", "5@x"), client("[", "]", "6@x")}
            << QStringLiteral("\"; x\" <1@x>, \"< x\" <2@x>, \"@ x\" <3@x>, \"( )\" <4@x>, \": x\" <5@x>, "
                              "\"[ ]\" <6@x>");
    }
    void entries() {
        QFETCH(Clients, clients);
        QFETCH(QString, expected);
        QCOMPARE(MailingList::BuildEmailList(clients), expected);
    }

    // The URL carries the list percent-encoded: nothing in a name or address can end the recipients
    // (?, #) or add a header (&, =); '+' and '%' keep their meaning as text.
    void mailto_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QByteArray>("url");
        // An empty list still gives a valid URL that has the scheme and nothing after it.
        QTest::newRow("empty") << QString() << QByteArray("mailto:");
        QTest::newRow("two entries")
            << QStringLiteral("Ann Cole <ann@x.org>, Ben Baker <ben@y.org>")
            << QByteArray("mailto:Ann%20Cole%20%3Cann@x.org%3E,%20Ben%20Baker%20%3Cben@y.org%3E");
        QTest::newRow("header injection")
            << QStringLiteral("Eve <e@x?bcc=all@y&subject=hi#frag>")
            << QByteArray("mailto:Eve%20%3Ce@x%3Fbcc%3Dall@y%26subject%3Dhi%23frag%3E");
        // '+' becomes %2B and '%' becomes %25, so "%41" stays three characters of text instead of
        // being decoded as an escape.
        QTest::newRow("plus and percent") << QStringLiteral("a+b%41@x") << QByteArray("mailto:a%2Bb%2541@x");
        QTest::newRow("quoted name and non-ASCII")
            << QStringLiteral("\"Zoë Smith, Jr.\" <z@x>")
            << QByteArray("mailto:%22Zo%C3%AB%20Smith,%20Jr.%22%20%3Cz@x%3E");
    }
    void mailto() {
        QFETCH(QString, list);
        QFETCH(QByteArray, url);
        const QUrl made = MailingList::MailtoUrl(list);
        QVERIFY(made.isValid());
        QCOMPARE(made.scheme(), QStringLiteral("mailto"));
        QCOMPARE(made.toEncoded(), url);
        // An empty query and fragment show that '?', '&', '=' and '#' from the list were encoded
        // into the path rather than read as URL parts.
        QVERIFY(made.query().isEmpty());
        QVERIFY(made.fragment().isEmpty());
        // What a mail program decodes is the list itself.
        QCOMPARE(made.path(QUrl::FullyDecoded), list);
    }
};

VELANTRY_TEST_MAIN(TestMailingList)
#include "tst_mailinglist.moc"
