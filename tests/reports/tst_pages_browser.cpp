#include "records/Module1.h"
#include "reports/ClientPrintoutPage.h"
#include "reports/ContactListPage.h"
#include "support/Files.h"
#include "support/HeadlessBrowser.h"
#include "support/TestEnvironment.h"

#include <QTemporaryDir>

namespace {

QString shippedTemplate(const QString& name) {
    return QString::fromUtf8(
        testenv::ReadFile(testenv::SourceFolder() + QStringLiteral("/resources/Resources/") + name));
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

} // namespace

class TestPagesInBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Module1::ResetState(); }

    // The client sheet and the contact list built from hostile texts, loaded by a real browser: every text
    // shows as typed, no script ran and no element came from a client text.
    void hostileTextsShowAsTyped() {
        QTemporaryDir dir;
        const auto client = hostileClient();
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 7));
        const QString sheet = dir.filePath(QStringLiteral("sheet.htm"));
        const QString contacts = dir.filePath(QStringLiteral("contacts.htm"));
        const QString sheetTemplate = shippedTemplate(ClientPrintoutPage::FullTemplateName);
        const QString contactTemplate = shippedTemplate(ContactListPage::TemplateName);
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
        QVERIFY(sheetProbe.images.isEmpty());
        for (const QString& typed :
             {kFirst + QLatin1Char(' ') + kLast, kOccupation, kNoteLine1 + QLatin1Char('\n') + kNoteLine2,
              kEmail, kStreet, QStringLiteral("<City>, &amp; '\""), kPhone})
            QVERIFY2(sheetProbe.text.contains(typed), qPrintable(typed));
        QVERIFY(sheetProbe.text.contains(QStringLiteral("1/3/24")));

        const testenv::PageProbe contactProbe = testenv::ProbePage(contacts);
        QVERIFY2(contactProbe.ok, qPrintable(contactProbe.error));
        QVERIFY(!contactProbe.scriptRan);
        QVERIFY(contactProbe.images.isEmpty());
        for (const QString& typed : {kFirst + QLatin1Char(' ') + kLast, kEmail, kStreet, kPhone,
                                     QStringLiteral("<City>, &amp; '\""), QStringLiteral("1/3/24")})
            QVERIFY2(contactProbe.text.contains(typed), qPrintable(typed));
    }
};

VELANTRY_TEST_MAIN(TestPagesInBrowser)
#include "tst_pages_browser.moc"
