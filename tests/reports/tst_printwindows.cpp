/*
 * Drives the client printout, contact list and mailing list windows through their buttons, keys
 * and boxes, and checks the pages they preview, save and hand to the browser. initTestCase runs
 * once: it copies the shipped templates into a contents folder of the test, points the contents
 * path and the blank page at it, fixes the clock and registers the windows. init then resets
 * Module1, makes ReportFiles forget its templates, clears the recorded URLs, deletes both
 * temporary pages and installs one client, Jane Doe, as data set and current subject. Each test
 * gets its window from Instance, usually shows it and waits for FinishedLoading, then deletes it;
 * cleanup fails a test that left a printout window alive.
 */
#include "app/Services.h"
#include "pages/ReportFiles.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "reports/MailingList.h"
#include "reports/RegisterReportWindows.h"
#include "reports/frmEmailList.h"
#include "reports/frmPrintContactInfo.h"
#include "reports/frmPrintSubjectData.h"
#include "storage/FileSystem.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"
#include "toolkit/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// The fixed clock's date is what gives the suggested save names their "(2024-03-05)".
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7));

std::shared_ptr<SubjectData> client(const QString& first, const QString& last,
                                    const QList<QDateTime>& tests = {}) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    s->Email = first.toLower() + QStringLiteral("@example.org");
    for (const QDateTime& when : tests) {
        auto t = std::make_shared<TestData>();
        t->TDate = when;
        t->UPH = 6.4f;
        t->SPH = 6.8f;
        s->Tests.push_back(t);
    }
    return s;
}

// A 2024 date at 9:30; the pages show day(3, 1) as "3/1/24".
QDateTime day(int month, int d) {
    return QDateTime(QDate(2024, month, d), QTime(9, 30));
}

// The positions of the names in a page, in the order they stand there.
QStringList namesInOrder(const QString& page, const QStringList& names) {
    // A name absent from the page gets -1, sorts first and is dropped below; indexOf finds only
    // the first cell, so a name standing twice counts once. For positions Able 120, Bo 300 and Cy
    // 50 the result is Cy, Able, Bo.
    QList<std::pair<qsizetype, QString>> found;
    for (const QString& name : names)
        found.append(
            {page.indexOf(QStringLiteral("<td class='name'>") + name + QStringLiteral("</td>")), name});
    std::sort(found.begin(), found.end());
    QStringList order;
    for (const auto& [at, name] : found) {
        if (at >= 0)
            order.append(name);
    }
    return order;
}

} // namespace

// mContents holds the test's contents folder for the whole run; initTestCase fills it and
// missingTemplate points the contents path away from it and back.
class TestPrintWindows : public QObject {
    Q_OBJECT

    QTemporaryDir mContents;

    // The temporary pages the subject and contact windows write; init deletes both, and
    // failedTemporaryWrite puts a folder at the subject page's path.
    static QString subjectPage() { return ReportFiles::TemporaryPath(QStringLiteral("QZSubject.htm")); }
    static QString contactPage() { return ReportFiles::TemporaryPath(QStringLiteral("QZContact.htm")); }

private Q_SLOTS:
    void initTestCase() {
        // The templates as shipped, in a contents folder of the test's own.
        const QString shipped = testenv::SourceFolder() + QStringLiteral("/resources/");
        // The templates go under "Resources", as in the shipped folder, so that they are found
        // under the overridden contents path.
        QVERIFY(QDir(mContents.path()).mkpath(QStringLiteral("Resources")));
        for (const char* name : {"Velantry Subject Printout.htm", "Velantry Subject Printout Tests Only.htm",
                                 "Velantry Contact Info Printout.htm"}) {
            const QString file = QStringLiteral("Resources/") + QLatin1String(name);
            QVERIFY(QFile::copy(shipped + file, mContents.filePath(file)));
        }
        QVERIFY(QFile::copy(shipped + QStringLiteral("blank.htm"),
                            mContents.filePath(QStringLiteral("blank.htm"))));
        // From here on the windows read their templates from the copy.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, mContents.path());
        FileSystem::BlankHtmFile = mContents.filePath(QStringLiteral("blank.htm"));
        platform::Clock::SetFixedNow(kNow);
        RegisterReportWindows();
    }

    void init() {
        Module1::ResetState();
        ReportFiles::ForgetTemplates();
        testenv::OpenedUrls().clear();
        // Both removals are tried because the path may hold a file or, after failedTemporaryWrite,
        // a folder; each call does nothing to the other kind.
        for (const QString& page : {subjectPage(), contactPage()}) {
            QFile::remove(page);
            QDir(page).removeRecursively();
        }
        auto jane = client(QStringLiteral("Jane"), QStringLiteral("Doe"), {day(1, 9), day(2, 9), day(3, 1)});
        jane->Notes = QStringLiteral("First line\nSecond line");
        jane->Occupation = QStringLiteral("Nurse");
        Module1::Subjects = {jane};
        Module1::tmpSubject = jane;
        // The hook reads the data set's front at each call, so a test that replaces Subjects
        // changes the current subject too.
        Services::CurrentSubject = [] { return Module1::Subjects.front(); };
    }

    void cleanup() {
        // Clearing the hook keeps later code from calling a lambda that reaches into a test's data
        // set.
        Services::CurrentSubject = nullptr;
        QVERIFY(!Toolkit::ExistingInstance<frmPrintSubjectData>());
        QVERIFY(!Toolkit::ExistingInstance<frmPrintContactInfo>());
    }

    // The sheet shows after the timer; Print arms it and hands the temporary page to the browser; Save as
    // HTML then writes the page without the print call and with a plain body tag; the box switches to the
    // tests-only sheet, which carries the print marker again.
    void clientPrintThenSave() {
        // With last-name sorting the client is named "Doe, Jane" in the page and the save name.
        Module1::SortSubjectsByLastName = true;
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        QTemporaryDir saveDir;
        // The answer has no extension; the file is read back as "report.htm", so the window adds
        // ".htm" to it.
        dialogs.answer(saveDir.filePath(QStringLiteral("report")));

        frmPrintSubjectData* window = frmPrintSubjectData::Instance();
        // Instance alone, before show, sets the flag.
        QVERIFY(Module1::ShowingPrintS);
        QCOMPARE(window->windowTitle(), QStringLiteral("Print Client Data"));
        QVERIFY(window->HTMLString.contains(QStringLiteral("Doe, Jane")));
        window->show();
        // Checks of the preview wait until the window reports its page loaded.
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        QCOMPARE(window->txtPrint()->source(), QUrl::fromLocalFile(subjectPage()));
        const QString shown = window->txtPrint()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("First line\nSecond line")));
        QVERIFY(shown.contains(QStringLiteral("Nurse")));
        for (const char* date : {"1/9/24", "2/9/24", "3/1/24"})
            QVERIFY(shown.contains(QLatin1String(date)));

        window->cmdPrint()->click();
        // Print opens exactly one URL, the temporary page.
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(subjectPage())});
        QVERIFY(testenv::ReadFile(subjectPage()).contains("onload='window.print();'"));

        window->cmdSaveHTML()->click();
        QCOMPARE(dialogs.calls().size(), 1);
        // The suggested name is "Client Data for ", the client as "last, first", and the fixed
        // date.
        QCOMPARE(dialogs.calls().front().suggestedName,
                 QStringLiteral("Client Data for Doe, Jane (2024-03-05).html"));
        const QByteArray saved = testenv::ReadFile(saveDir.filePath(QStringLiteral("report.htm")));
        QVERIFY(saved.contains("<body>\n"));
        QVERIFY(!saved.contains("window.print();"));
        QVERIFY(!saved.contains("oncontextmenu"));
        // Saving strips the print call only from the written file; the window's page keeps it.
        QVERIFY(window->HTMLString.contains(QStringLiteral("window.print();")));

        window->OnlyTestData()->click();
        QVERIFY(!window->txtPrint()->toPlainText().contains(QStringLiteral("Nurse")));
        QVERIFY(window->txtPrint()->toPlainText().contains(QStringLiteral("3/1/24")));
        QVERIFY(window->HTMLString.contains(QStringLiteral("//<!-- PRINTNOW -->")));
        // No step of this test raises a message box.
        QVERIFY(boxes.calls().isEmpty());
        window->cmdClose()->click();
        QVERIFY(!window->isVisible());
        // The Close button clears the showing flag as well as hiding the window.
        QVERIFY(!Module1::ShowingPrintS);
        delete window;
    }

    // "Only display test data" goes back to Module1 on every way the window closes; Escape closes nothing.
    void rememberedOption_data() {
        // Each of the four ways gets two rows: kept starts checked and is not clicked, changed
        // starts unchecked and is clicked once; both thus expect true at the end.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("click");
        for (const char* how : {"Close button", "close box", "Return", "main window"}) {
            QTest::addRow("%s, kept", how) << QString::fromLatin1(how) << true << false;
            QTest::addRow("%s, changed", how) << QString::fromLatin1(how) << false << true;
        }
    }
    void rememberedOption() {
        QFETCH(QString, how);
        QFETCH(bool, start);
        QFETCH(bool, click);
        Module1::printSubOnlyTests = start;
        frmPrintSubjectData* window = frmPrintSubjectData::Instance();
        QCOMPARE(window->OnlyTestData()->isChecked(), start);
        // The remembered state picks the first page's template.
        QCOMPARE(window->HTMLString.contains(QStringLiteral("Personal Data")), !start);
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        if (click)
            window->OnlyTestData()->click();
        // Escape neither closes the window nor writes the box back; the value in Module1 changes
        // only on a close.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QCOMPARE(Module1::printSubOnlyTests, start);

        if (how == QLatin1String("Close button"))
            window->cmdClose()->click();
        else if (how == QLatin1String("close box"))
            window->close();
        else if (how == QLatin1String("Return"))
            QTest::keyClick(window, Qt::Key_Return);
        else
            Services::Call(Services::CloseClientPrintout);
        QVERIFY(!window->isVisible());
        // For a changed row, start false and one click give true; for a kept row, true and no
        // click give true.
        QCOMPARE(Module1::printSubOnlyTests, start != click);
        QVERIFY(!Module1::ShowingPrintS);
        delete window;
    }

    // A temporary page that cannot be written is reported; the preview keeps the blank page and Print hands
    // nothing to the browser, so no older page is ever shown or printed in its place.
    void failedTemporaryWrite() {
        // The write fails because a folder stands at the page's path; the message's "Is a
        // directory" comes from that failure.
        QVERIFY(QDir().mkpath(subjectPage())); // a folder where the page should go
        testenv::MessageBoxRecorder boxes;
        auto* window = frmPrintSubjectData::Instance();
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        QCOMPARE(
            boxes.texts(),
            QStringList{QStringLiteral(
                "The temporary file 'QZSubject.htm' was not able to be saved properly. You should make sure "
                "you have free space on your primary hard drive, and report this error if the problem "
                "persists.\n\nFurther info: Is a directory")});
        QCOMPARE(boxes.calls().front().title, QStringLiteral("Error"));
        QCOMPARE(boxes.calls().front().style, 16);
        QCOMPARE(window->txtPrint()->source(), QUrl::fromLocalFile(FileSystem::BlankHtmFile));
        window->cmdPrint()->click();
        QVERIFY(testenv::OpenedUrls().isEmpty());
        // The second box comes from Print, which reports instead of opening anything.
        QCOMPARE(boxes.calls().size(), 2);
        window->close();
        delete window;
    }

    // A template that cannot be read is reported, and nothing is printed or saved in its place.
    void missingTemplate() {
        QTemporaryDir empty;
        // An empty contents folder holds no template, so the message comes at Instance, before the
        // window is shown.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, empty.path());
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        auto* window = frmPrintSubjectData::Instance();
        QCOMPARE(boxes.texts(), QStringList{ReportFiles::MissingTemplateMessage(
                                    QStringLiteral("Velantry Subject Printout.htm"))});
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        window->cmdPrint()->click();
        window->cmdSaveHTML()->click();
        QVERIFY(testenv::OpenedUrls().isEmpty());
        QVERIFY(dialogs.calls().isEmpty());
        // No temporary page is written when there is no template.
        QVERIFY(!QFile::exists(subjectPage()));
        window->close();
        delete window;
        // Later tests need the template copy again.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, mContents.path());
    }

    // The contact window opens on its own copy of the data set in the data set's order; a box changed before
    // the first page is shown rebuilds nothing; the sorts reorder the copy only, ties keeping the order the
    // last sort left; the boxes keep the order.
    void contactList() {
        Module1::SortSubjectsByLastName = true;
        // The data set in the main window's name order.
        Module1::Subjects = {client(QStringLiteral("Ann"), QStringLiteral("Able"), {day(1, 1)}),
                             client(QStringLiteral("Bo"), QStringLiteral("Cole")),
                             client(QStringLiteral("Cy"), QStringLiteral("Cole"), {day(3, 1)}),
                             client(QStringLiteral("Cy"), QStringLiteral("Cole"), {day(2, 1)})};
        // Only stored[3], the Cy Cole tested 2/1, has a phone, so the page order of the two Cy
        // Coles can be read from it.
        Module1::Subjects[3]->Phone1 = QStringLiteral("555-0001"); // tells the two Cy Coles apart
        const auto stored = Module1::Subjects;
        testenv::FileDialogScript dialogs;

        auto* window = frmPrintContactInfo::Instance();
        QVERIFY(Module1::ShowingPrintContact);
        // The vectors compare their shared pointers, so the window's list holds the same subjects
        // as the data set, not copies of them.
        QVERIFY(Module1::tmpSubjectList == stored);
        QVERIFY(window->SortByName()->isChecked());
        QVERIFY(window->ShowAddress()->isChecked() && window->ShowEmail()->isChecked() &&
                window->ShowPhone()->isChecked() && window->HideEmptyClients()->isChecked());
        QVERIFY(!window->ShowTestDate()->isChecked());
        const QString first = window->HTMLString;
        // The box changes state, yet the page built at opening stays as it was.
        window->ShowTestDate()->click(); // before the first page: no rebuild
        QCOMPARE(window->HTMLString, first);
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        // The first page shows the boxes as they were at opening; the next change brings the box's state in.
        QVERIFY(!window->txtPrint()->toPlainText().contains(QStringLiteral("Last Tested")));
        // The box keeps the state set before showing even though the first page left the test date
        // out.
        QVERIFY(window->ShowTestDate()->isChecked());

        // By date the newest test comes first and a client without tests last: Cy 3/1, Cy 2/1, Ann
        // 1/1, Bo.
        window->SortByDate()->click();
        QVERIFY(Module1::tmpSubjectList ==
                (std::vector<std::shared_ptr<SubjectData>>{stored[2], stored[3], stored[0], stored[1]}));
        // The sort reorders only the window's list, never the data set.
        QVERIFY(Module1::Subjects == stored);
        window->ShowAddress()->click();
        QVERIFY(!window->HTMLString.contains(QStringLiteral("Home Address")));
        // Both Cy Coles print the same name, so namesInOrder counts only the first of them.
        QCOMPARE(namesInOrder(window->HTMLString, {"Able, Ann", "Cole, Bo", "Cole, Cy"}),
                 (QStringList{"Cole, Cy", "Able, Ann", "Cole, Bo"}));
        // The Cy tested 3/1 stands before the Cy with the phone, as the date sort put them.
        QVERIFY(window->HTMLString.indexOf(QStringLiteral("3/1/24")) <
                window->HTMLString.indexOf(QStringLiteral("555-0001")));

        // Sorting by name again gives the stored order; the two Cy Coles tie and keep the
        // 3/1-before-2/1 order the date sort left.
        window->SortByName()->click();
        QVERIFY(Module1::tmpSubjectList ==
                (std::vector<std::shared_ptr<SubjectData>>{stored[0], stored[1], stored[2], stored[3]}));
        QVERIFY(Module1::Subjects == stored);

        window->cmdSaveHTML()->click();
        // The contact list's suggested name holds no client name, only the fixed date.
        QCOMPARE(dialogs.calls().front().suggestedName,
                 QStringLiteral("MOLA Client Contact Info (2024-03-05).html"));
        window->cmdPrint()->click();
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(contactPage())});

        // The service closes the window and clears the showing flag.
        Services::Call(Services::CloseContactPrintout);
        QVERIFY(!Module1::ShowingPrintContact);
        delete window;

        // Reopening starts from the layout's choices and the data set's order.
        window = frmPrintContactInfo::Instance();
        // Reopening drops the earlier window's box choices and sort.
        QVERIFY(window->SortByName()->isChecked() && !window->ShowTestDate()->isChecked());
        QVERIFY(Module1::tmpSubjectList == stored);
        window->close();
        delete window;
    }

    // A list longer than the preview shows is previewed in part; the temporary page, which Print hands to
    // the browser, holds every client.
    void longContactList() {
        Module1::Subjects.clear();
        // With PreviewRows at 200, as the notice below says, this makes 202 clients, C0000 to
        // C0201; the four-digit padding keeps one name from standing inside another, as "C20"
        // would in "C200".
        for (int i = 0; i < ContactListPage::PreviewRows + 2; ++i)
            Module1::Subjects.push_back(
                client(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("X")));
        auto* window = frmPrintContactInfo::Instance();
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        const QString shown = window->txtPrint()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("The preview shows the first 200 of 202 clients")));
        // The preview ends with the 200th client, C0199.
        QVERIFY(shown.contains(QStringLiteral("C0199 X")));
        QVERIFY(!shown.contains(QStringLiteral("C0200 X")));
        window->cmdPrint()->click();
        const QByteArray page = testenv::ReadFile(contactPage());
        QVERIFY(page.contains("C0201 X"));
        // The notice is added to the preview only, never to the page that is printed.
        QVERIFY(!page.contains("The preview shows"));
        window->close();
        delete window;
    }

    void contactListWithoutClients() {
        Module1::Subjects.clear();
        testenv::FileDialogScript dialogs;
        QTemporaryDir saveDir;
        // A name that already ends in ".HTML" is written as it is, with no ".htm" added.
        dialogs.answer(saveDir.filePath(QStringLiteral("contacts.HTML")));
        auto* window = frmPrintContactInfo::Instance();
        window->show();
        QVERIFY(testenv::WaitOn(window, [&] { return window->FinishedLoading; }));
        window->cmdSaveHTML()->click();
        // With no clients the saved page still carries the table's "Client Name" heading.
        QVERIFY(testenv::ReadFile(saveDir.filePath(QStringLiteral("contacts.HTML"))).contains("Client Name"));
        window->close();
        delete window;
    }

    // The mailing list: the list in the text area, copied as it is, handed over percent-encoded; Return
    // closes the window, Escape does not.
    void mailingList() {
        // A comma in the name makes the list quote it.
        Module1::Subjects.push_back(client(QStringLiteral("John"), QStringLiteral("Smith, Jr.")));
        Module1::Subjects.push_back(client(QStringLiteral("No"), QStringLiteral("Mail")));
        // A client without an address is left out of the list.
        Module1::Subjects.back()->Email.clear();
        const QString list =
            QStringLiteral("Jane Doe <jane@example.org>, \"John Smith, Jr.\" <john@example.org>");
        frmEmailList* window = frmEmailList::Instance();
        QCOMPARE(window->windowTitle(), QStringLiteral("Client E-mail Mailing List"));
        QCOMPARE(window->txtEmails()->toPlainText(), list);
        QVERIFY(window->txtEmails()->isReadOnly());
        window->show();
        window->CopyToClipboard()->click();
        // The clipboard gets the text exactly as the text area shows it.
        QCOMPARE(platform::ClipboardText(), list);
        window->EmailTo()->click();
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{MailingList::MailtoUrl(list)});
        QCOMPARE(window->EmailTo()->text(), QStringLiteral("E-mail \"To:\""));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        // Return closes the window even when the read-only text area has the focus.
        QTest::keyClick(window->txtEmails(), Qt::Key_Return);
        QVERIFY(!window->isVisible());
        delete window;
    }
};

VELANTRY_TEST_MAIN(TestPrintWindows)
#include "tst_printwindows.moc"
