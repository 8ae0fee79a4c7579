#include "pages/ReportFiles.h"
#include "pages/ReportText.h"
#include "pages/ReportWindow.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/WidgetsBackend.h"
#include "storage/FileSystem.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <optional>
#include <sys/mount.h>
#include <unistd.h>

namespace {
const QString kBody = "<body onselectstart='return false' onload='//<!-- PRINTNOW -->'>";
const QString kTemplate =
    "<html><head><meta charset='utf-8'></head>" + kBody + "<p>state <!-- QZSTATE --></p></body></html>";

bool showing = false;
bool remembered = false;

// A window on the mechanism, as the printouts use it: the page is built when the window opens, the first
// page is shown by the timer, one remembered box rebuilds the page.
class PageWindow : public ReportWindow {
public:
    explicit PageWindow(const QString& templateName = "Test Page.htm")
        : ReportWindow(Values{"QZTest.htm", "The temporary file 'QZTest.htm' was not able to be saved.",
                              kBody, "The HTML file was not able to be saved.", 5, "w_test.htm", &showing}),
          mTemplate(templateName) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtPrint());
        box = new QCheckBox("Option", this);
        layout->addWidget(box);
        auto* close = new QPushButton("&Close", this);
        close->setDefault(true);
        layout->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        RememberOption(box, &remembered);
        connect(box, &QCheckBox::clicked, this, [this] {
            if (FinishedLoading) {
                build();
                MakeHTML();
            }
        });
        SetShowing();
        build();
    }
    void build() {
        const auto text = TemplateText(mTemplate);
        if (!text)
            return;
        HTMLString = *text;
        ReportText::ReplaceFirst(HTMLString, u"<!-- QZSTATE -->", box->isChecked() ? u"on" : u"off");
        SetPageBuilt();
    }
    void TempTimer_Action() override {
        ShowBlankPage();
        MakeHTML();
        FinishedLoading = true;
    }
    QCheckBox* box = nullptr;

private:
    QString mTemplate;
};
} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT

    QTemporaryDir mContents;
    QString temporaryPage() const { return ReportFiles::TemporaryPath("QZTest.htm"); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir(mContents.path()).mkpath("Resources"));
        QVERIFY(testenv::WriteFile(mContents.filePath("Resources/Test Page.htm"), kTemplate.toUtf8()));
        QVERIFY(testenv::WriteFile(mContents.filePath("blank.htm"), "<html><body></body></html>"));
        platform::Paths::SetOverride(platform::Paths::Location::Contents, mContents.path());
        FileSystem::BlankHtmFile = mContents.filePath("blank.htm");
    }
    void init() {
        testenv::OpenedUrls().clear();
        QFile::remove(temporaryPage());
        QDir(temporaryPage()).removeRecursively();
        remembered = false;
    }

    // The first page, a rebuild that reloads the same temporary page, Print, then Save as HTML.
    void previewPrintSave() {
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        PageWindow window;
        QVERIFY(showing);
        QVERIFY(!window.FinishedLoading);
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QCOMPARE(window.txtPrint()->source(), QUrl::fromLocalFile(temporaryPage()));
        QVERIFY(window.txtPrint()->toPlainText().contains("state off"));

        window.box->click();
        QVERIFY(window.txtPrint()->toPlainText().contains("state on"));
        QVERIFY(testenv::ReadFile(temporaryPage()).contains("state on"));

        window.PrintPage();
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl::fromLocalFile(temporaryPage())});
        QVERIFY(testenv::ReadFile(temporaryPage()).contains("onload='window.print();'"));

        const QString documents = testenv::HomeFolder() + "/home/Documents";
        dialogs.answer(documents + "/saved page");
        QCOMPARE(window.SavePage("Data for A/B (2024-03-05).html"), documents + "/saved page.htm");
        QCOMPARE(dialogs.calls().size(), 1);
        const platform::FileDialogCall call = dialogs.calls().constFirst();
        QVERIFY(call.save);
        QCOMPARE(call.suggestedName, QString("Data for A-B (2024-03-05).html"));
        QCOMPARE(call.defaultSuffix, QString("htm"));
        QCOMPARE(call.startFolder, platform::Paths::Get(platform::Paths::Location::Documents));
        QVERIFY(call.filter.contains("*.htm"));
        const QByteArray saved = testenv::ReadFile(documents + "/saved page.htm");
        QVERIFY(saved.contains("<body><p>state on</p>"));
        QVERIFY(!saved.contains("window.print();"));
        QVERIFY(window.HTMLString.contains("window.print();"));
        QVERIFY(boxes.calls().isEmpty());

        window.close();
        QVERIFY(!showing);
        QVERIFY(remembered);
    }

    // A temporary page that cannot be written is reported; the preview is not loaded from the file and
    // Print opens nothing, so an older page left there is never shown or printed.
    void failedTemporaryWrite() {
        testenv::MessageBoxRecorder boxes;
        QVERIFY(testenv::WriteFile(temporaryPage(), "<p>another client's page</p>"));
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QVERIFY(window.txtPrint()->toPlainText().contains("state off"));
        QVERIFY(boxes.calls().isEmpty());

        // From now on the page cannot be written.
        QVERIFY(QFile::remove(temporaryPage()));
        QVERIFY(QDir().mkdir(temporaryPage()));
        window.box->click();
        QCOMPARE(boxes.texts(), QStringList{"The temporary file 'QZTest.htm' was not able to be saved.\n\n"
                                            "Further info: Is a directory"});
        QCOMPARE(boxes.calls().constFirst().style, int(platform::IconStop));
        QCOMPARE(boxes.calls().constFirst().title, QString("Error"));
        window.PrintPage();
        QCOMPARE(boxes.calls().size(), 2);
        QVERIFY(testenv::OpenedUrls().isEmpty());
        window.close();
    }

    // On a full disk the temporary page and the saved page keep their former contents: the write is
    // reported, Print opens no browser on the older page, and Save as HTML returns no file.
    void fullDiskKeepsOlderPages() {
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        QTemporaryDir dir;
        QVERIFY(testenv::WriteFile(dir.filePath("saved.htm"), "<p>saved before</p>"));
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        const QByteArray older = testenv::ReadFile(temporaryPage());
        QVERIFY(older.contains("state off"));

        std::optional<testenv::FullDisk> disk(std::in_place, 0);
        window.box->click();
        window.PrintPage();
        dialogs.answer(dir.filePath("saved.htm"));
        const QString saved = window.SavePage("x.html");
        disk.reset();

        QCOMPARE(boxes.texts(), (QStringList{"The temporary file 'QZTest.htm' was not able to be saved.",
                                             "The temporary file 'QZTest.htm' was not able to be saved.",
                                             "The HTML file was not able to be saved."}));
        QVERIFY(testenv::OpenedUrls().isEmpty());
        QCOMPARE(saved, QString());
        QCOMPARE(testenv::ReadFile(temporaryPage()), older);
        QCOMPARE(testenv::ReadFile(dir.filePath("saved.htm")), QByteArray("<p>saved before</p>"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saved.htm"});
        window.close();
    }

    void failedFirstWriteShowsNoOlderPage() {
        testenv::MessageBoxRecorder boxes;
        QVERIFY(QDir().mkpath(temporaryPage() + "/x"));
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(window.txtPrint()->source(), QUrl::fromLocalFile(FileSystem::BlankHtmFile));
        window.close();
    }

    // A missing template is reported; nothing is written, printed or saved.
    void missingTemplate() {
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        PageWindow window("No Such Template.htm");
        QCOMPARE(boxes.texts(), QStringList{ReportFiles::MissingTemplateMessage("No Such Template.htm")});
        QCOMPARE(boxes.calls().constFirst().style, int(platform::IconStop));
        QCOMPARE(boxes.calls().constFirst().title, QString("Error"));
        QVERIFY(!window.PageBuilt());
        window.PrintPage();
        dialogs.answer(testenv::HomeFolder() + "/never.htm");
        QCOMPARE(window.SavePage("x.html"), QString());
        QVERIFY(dialogs.calls().isEmpty());
        QVERIFY(testenv::OpenedUrls().isEmpty());
        window.close();
    }

    // The remembered box is stored on every way of closing; Escape closes nothing.
    void optionStoredOnEveryClose_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close box or main window") << "close";
        QTest::newRow("Close button") << "button";
        QTest::newRow("Return") << "return";
    }
    void optionStoredOnEveryClose() {
        QFETCH(QString, how);
        PageWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.box->setChecked(true);
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QVERIFY(!remembered);
        if (how == "close")
            window.close();
        else if (how == "button")
            window.findChild<QPushButton*>()->click();
        else
            QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QVERIFY(remembered);
        QVERIFY(!showing);
    }

    // A page the user made read-only, chosen in Save as HTML and its replacing confirmed, is not
    // replaced: the page's error with the reason, and no file is returned. As the user: permissions do not
    // stop root.
    void readOnlyPageKept() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir dir;
        const QString path = dir.filePath("saved.htm");
        QVERIFY(testenv::WriteFile(path, "<p>saved before</p>"));
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));
        PageWindow window;

        const auto asUser = testenv::RunAsUser(dir.path(), [&] {
            testenv::MessageBoxRecorder boxes;
            testenv::FileDialogScript dialogs;
            dialogs.answer(path);
            const QString saved = window.SavePage("x.html");
            return QStringList{saved} + boxes.texts();
        });
        QVERIFY(asUser);
        QCOMPARE(*asUser, (QStringList{QString(), "The HTML file was not able to be saved.\n\nFurther info: "
                                                  "Permission denied"}));
        QCOMPARE(testenv::ReadFile(path), QByteArray("<p>saved before</p>"));
        QCOMPARE(QFileInfo(path).permissions() & 0x7077, readOnly);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"saved.htm"});
        window.close();
    }

    // Save as HTML with a name that is not a page's ("notes.txt", a file of the user's): the dialog adds
    // ".htm" before it accepts, so the one question about replacing a file names the file written, and
    // the user's file is left alone. Cancelled: nothing written, nothing asked.
    void saveAsHtmlAsksOnceForTheFileWritten() {
        const testenv::RealFileDialogs realDialogs;
        testenv::MessageBoxRecorder boxes;
        QTemporaryDir dir;
        QVERIFY(testenv::WriteFile(dir.filePath("notes.txt"), "the user's notes"));
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QString saved;
        const auto save = [&] { saved = window.SavePage("x.html"); };
        // The dialog opens in Documents: the folder is typed with the name.
        QCOMPARE(testenv::TypeIntoFileDialog(save, dir.filePath("notes.txt"), true), QString());
        QCOMPARE(saved, dir.filePath("notes.txt.htm"));
        QVERIFY(testenv::ReadFile(dir.filePath("notes.txt.htm")).contains("state off"));

        QVERIFY(testenv::WriteFile(dir.filePath("notes.txt.htm"), "mine"));
        QCOMPARE(testenv::TypeIntoFileDialog(save, dir.filePath("notes.txt"), false),
                 QStringLiteral("notes.txt.htm already exists.\nDo you want to replace it?"));
        QCOMPARE(saved, QString());
        QCOMPARE(testenv::ReadFile(dir.filePath("notes.txt.htm")), QByteArray("mine"));

        QCOMPARE(testenv::TypeIntoFileDialog(save, dir.filePath("notes.txt"), true),
                 QStringLiteral("notes.txt.htm already exists.\nDo you want to replace it?"));
        QCOMPARE(saved, dir.filePath("notes.txt.htm"));
        QVERIFY(testenv::ReadFile(dir.filePath("notes.txt.htm")).contains("state off"));
        QCOMPARE(testenv::ReadFile(dir.filePath("notes.txt")), QByteArray("the user's notes"));

        // Cancelled with a name typed: nothing written, nothing asked, no file answered.
        QVERIFY(testenv::WriteFile(dir.filePath("notes.txt.htm"), "mine"));
        saved = QStringLiteral("(not answered)");
        QString question;
        QVERIFY(testenv::DriveModal<QFileDialog>(save, [&](QFileDialog* dialog) {
            QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(dir.filePath("notes.txt"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            testenv::DriveModal<QMessageBox>(
                [buttons] { buttons->button(QDialogButtonBox::Cancel)->click(); },
                [&](QMessageBox* asked) {
                    question = asked->text();
                    asked->reject();
                });
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(saved, QString());
        QCOMPARE(question, QString());
        QCOMPARE(testenv::ReadFile(dir.filePath("notes.txt.htm")), QByteArray("mine"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"notes.txt", "notes.txt.htm"}));
        QVERIFY(boxes.calls().isEmpty());
        window.close();
    }

    // Save as HTML of a client printout whose client's name holds double quotes, through the real save
    // dialog with the name the printout suggests ("Client Data for " + the full name + the date): the page
    // of that whole name is written in the folder shown; when it exists, the question names it, No keeps
    // it byte for byte and Yes replaces it. The user's page named by the quoted part ("J.R..htm",
    // "Bob.htm", which the dialog wrote over without a question) is never touched.
    void quotedNameSavesUnderTheWholeName_data() {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("usersFile");
        QTest::newRow("J.R.") << "Client Data for John \"J.R.\" Smith (2024-03-05).html"
                              << "J.R..htm";
        QTest::newRow("Bob") << "Client Data for Smith, Robert \"Bob\" (2024-03-05).html"
                             << "Bob.htm";
    }
    void quotedNameSavesUnderTheWholeName() {
        QFETCH(QString, suggested);
        QFETCH(QString, usersFile);
        QTemporaryDir dir;
        const testenv::RealFileDialogs realDialogs(dir.path());
        testenv::MessageBoxRecorder boxes;
        const QByteArray users("<p>the user's own page</p>");
        QVERIFY(testenv::WriteFile(dir.filePath(usersFile), users));
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        // Save as HTML, Return on the suggested name; the question, if any, answered `replace`. Gives the
        // name the box held, the question asked and the file saved.
        const auto save = [&](bool replace) {
            QStringList seen{QStringLiteral("(no dialog)"), QString(), QString()};
            testenv::DriveModal<QFileDialog>([&] { seen[2] = window.SavePage(suggested); },
                                             [&](QFileDialog* dialog) {
                                                 const QStringList answered =
                                                     testenv::ReturnOnTheName(dialog, replace);
                                                 seen[0] = answered[0];
                                                 seen[1] = answered[1];
                                             });
            return seen;
        };
        const QString page = dir.filePath(suggested);
        const QString asked = suggested + QStringLiteral(" already exists.\nDo you want to replace it?");

        QCOMPARE(save(true), (QStringList{suggested, QString(), page}));
        QVERIFY(testenv::ReadFile(page).contains("state off"));

        QVERIFY(testenv::WriteFile(page, "<p>a page saved before</p>"));
        QCOMPARE(save(false), (QStringList{suggested, asked, QString()}));
        QCOMPARE(testenv::ReadFile(page), QByteArray("<p>a page saved before</p>"));

        QCOMPARE(save(true), (QStringList{suggested, asked, page}));
        QVERIFY(testenv::ReadFile(page).contains("state off"));

        QCOMPARE(testenv::ReadFile(dir.filePath(usersFile)), users);
        QStringList files{usersFile, suggested};
        files.sort(Qt::CaseInsensitive);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), files);
        QVERIFY(boxes.calls().isEmpty());
        window.close();
    }

    // The message about a temporary page that could not be written gives the reason, except for a full
    // disk, which its words already name.
    void temporaryPageFailureSaysWhy_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full disk" << QString();
        // The folder is private already: it is used, and the write says why it failed.
        QTest::newRow("read-only temporary folder") << "read-only"
                                                    << "\n\nFurther info: Read-only file system";
        QTest::newRow("temporary folder cannot be made")
            << "no folder"
            << "\n\nFurther info: The program's temporary folder could not be created or made private.";
    }
    void temporaryPageFailureSaysWhy() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        testenv::MessageBoxRecorder boxes;
        QTemporaryDir dir;
        const auto restore = qScopeGuard(
            [] { platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, QString()); });
        std::optional<testenv::SmallFileSystem> small;
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QVERIFY(boxes.calls().isEmpty());

        std::optional<testenv::FullDisk> disk;
        if (how == "full disk") {
            disk.emplace(0);
        } else if (how == "read-only") {
            // A folder made earlier, on a file system that has become read-only.
            QVERIFY(QDir().mkpath(dir.filePath("ro")));
            small.emplace(dir.filePath("ro"));
            if (!small->mounted())
                QSKIP("No file system can be mounted here.");
            QVERIFY(platform::Paths::MakePrivateFolder(dir.filePath("ro/private")));
            QVERIFY(small->MakeReadOnly());
            platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, dir.filePath("ro/private"));
        } else {
            QVERIFY(testenv::WriteFile(dir.filePath("a file"), "x"));
            platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp,
                                         dir.filePath("a file/private"));
        }
        window.box->click();
        window.PrintPage();
        disk.reset();
        const QString message =
            QStringLiteral("The temporary file 'QZTest.htm' was not able to be saved.") + reason;
        QCOMPARE(boxes.texts(), (QStringList{message, message}));
        QVERIFY(testenv::OpenedUrls().isEmpty());
        window.close();
    }

    // A TMPDIR that names no folder: the pages go to this user's folder in the system's own temporary
    // folder, never to one at the root of the file system. The system's folder stands in as one of this
    // test's own: the real one is shared with other runs of the tests and with the user's running program,
    // whose pages must not be replaced or removed.
    void pagesWithMissingTmpdir() {
        QTemporaryDir system;
        const QByteArray former = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([former] {
            qputenv("TMPDIR", former);
            platform::Paths::SetOverride(platform::Paths::Location::SystemTemp, QString());
        });
        platform::Paths::SetOverride(platform::Paths::Location::SystemTemp, system.path());
        qputenv("TMPDIR", QFile::encodeName(testenv::HomeFolder() + "/no such folder"));
        testenv::MessageBoxRecorder boxes;
        const QString page = system.path() + QStringLiteral("/velantry-%1/QZTest.htm").arg(::getuid());
        PageWindow window;
        window.show();
        QTRY_VERIFY(window.FinishedLoading);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(temporaryPage(), page);
        QCOMPARE(window.txtPrint()->source(), QUrl::fromLocalFile(page));
        QVERIFY(testenv::ReadFile(page).contains("state off"));
        window.close();
    }

    // Without a Documents folder Save as HTML opens in the home folder.
    void saveStartsAtHomeWithoutDocuments() {
        const QString documents = platform::Paths::Get(platform::Paths::Location::Documents);
        QVERIFY(QDir().rename(documents, documents + ".away"));
        const auto restore = qScopeGuard([documents] { QDir().rename(documents + ".away", documents); });
        testenv::FileDialogScript dialogs;
        PageWindow window;
        QCOMPARE(window.SavePage("x.html"), QString());
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().constFirst().startFolder, QDir::homePath());
        window.close();
    }
};

VELANTRY_TEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
