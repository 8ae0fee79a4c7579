#include "app/Services.h"
#include "app/frmSubManager.h"
#include "controls/TestList.h"
#include "exchange/ExportRun.h"
#include "exchange/ExportSubjects.h"
#include "exchange/ExportTests.h"
#include "exchange/RegisterExportWindows.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WidgetsBackend.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"
#include "support/UsersWorkingFolder.h"
#include "support/WidgetWaits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <functional>
#include <optional>

namespace {

using testenv::MakeClient;
using testenv::MakeTest;

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30));
const QString kNoClient = QStringLiteral("You must choose at least one client to continue.");
const QString kNoTest = QStringLiteral("You must choose at least one test to continue.");

// Tests as one line of urine pH and date: " 6.40@2024-03-01T09:00:00 5.90@none".
QString describe(const std::vector<std::shared_ptr<TestData>>& tests) {
    QString line;
    for (const auto& t : tests)
        line += QLatin1Char(' ') + t->TextUPH() + QLatin1Char('@') +
                (t->TDate ? t->TDate->toString(Qt::ISODate) : QStringLiteral("none"));
    return line;
}

// A client and its tests as one line: "Ann Lee: 6.40@2024-03-01T09:00:00 5.90@none".
QString describe(const SubjectData& s) {
    return s.FullName() + QLatin1Char(':') + describe(s.Tests);
}

QStringList describe(const std::vector<std::shared_ptr<SubjectData>>& clients) {
    QStringList lines;
    for (const auto& s : clients)
        lines << describe(*s);
    return lines;
}

// The data file as the next start of the program would load it.
QStringList reloadDataFile() {
    const FileReader::Content content =
        FileReader::Read(testenv::ReadFile(FileSystem::AppDataFile), FileReader::Format::DataFile);
    return content.ok() ? describe(content.clients) : QStringList{content.detail};
}

// An exchange file's version, kind and records: the clients of kind 1, or the tests of kind 2 as one line.
QStringList readExchangeFile(const QString& path) {
    const FileReader::Content content =
        FileReader::Read(testenv::ReadFile(path), FileReader::Format::ExchangeFile);
    if (!content.ok())
        return {content.detail};
    QStringList lines{content.VersionText(), QString::number(content.kind.value_or(-1))};
    if (content.kind == FileReader::Tests)
        lines << describe(content.tests);
    else
        lines << describe(content.clients);
    return lines;
}

// Where an export writes: a folder that can be written, one that does not exist, or a full disk (no file
// may grow while the export's button is pressed).
enum class Target { Writable, MissingFolder, FullDisk };

void clickOnDisk(QWidget* button, Target where) {
    std::optional<testenv::FullDisk> disk;
    if (where == Target::FullDisk)
        disk.emplace(0);
    QTest::mouseClick(button, Qt::LeftButton);
}

QList<int> checkedRows(QListWidget* list) {
    QList<int> rows;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->checkState() == Qt::Checked)
            rows << r;
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(Target)

class TestExport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mFolder;

    // Stores the clients as the data file and opens the main window on it, the first client current.
    frmSubManager* openMainWindow(std::vector<std::shared_ptr<SubjectData>> clients) {
        FileSystem::GetAppDataItems();
        Module1::Subjects = std::move(clients);
        FileSystem::SaveDAT();
        Module1::Subjects.clear();
        frmSubManager* window = frmSubManager::Instance();
        window->show();
        return window;
    }

    QString target(const QString& name) const { return mFolder->path() + QLatin1Char('/') + name; }

private Q_SLOTS:
    void initTestCase() {
        FileTypes::_Initialize();
        RegisterExportWindows();
    }

    void init() {
        Module1::ResetState();
        platform::Clock::SetFixedNow(kNow);
        mFolder = std::make_unique<QTemporaryDir>();
    }

    void cleanup() {
        delete frmSubManager::Existing();
        platform::Clock::SetFixedNow(std::nullopt);
        if (!FileSystem::AppDataFile.isEmpty())
            QFile::remove(FileSystem::AppDataFile);
    }

    void exchangeFileName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("ends in .moa") << "/d/Tests.moa"
                                      << "/d/Tests.moa";
        QTest::newRow("no extension") << "/d/Tests"
                                      << "/d/Tests.moa";
        QTest::newRow("other extension kept") << "/d/Tests.txt"
                                              << "/d/Tests.txt.moa";
        QTest::newRow("short name") << "/d/ab"
                                    << "/d/ab.moa";
        QTest::newRow("upper case keeps it") << "/d/Tests.MOA"
                                             << "/d/Tests.MOA";
        QTest::newRow("mixed case keeps it") << "/d/Tests.Moa"
                                             << "/d/Tests.Moa";
        QTest::newRow("moa without point") << "/d/Testsmoa"
                                           << "/d/Testsmoa.moa";
        QTest::newRow("only the file name counts") << "/d/x.moa/Tests"
                                                   << "/d/x.moa/Tests.moa";
    }
    void exchangeFileName() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(ExportRun::ExchangeFileName(chosen), written);
    }
    // A "/" in a client's name must not turn the suggested name into a folder path.
    void suggestedTestsNameHasNoFolder() {
        const QDateTime day(QDate(2024, 3, 5), QTime(9, 0));
        QCOMPARE(ExportRun::SuggestedTestsName(QStringLiteral("Lee, Ann/Bo"), day),
                 QStringLiteral("Lee, Ann-Bo - Tests (2024-03-05).moa"));
    }

    // Two of three clients checked (in reverse row order), with and without removal, into a file that
    // can be written, into a folder that does not exist and onto a full disk.
    void exportClients_data() {
        QTest::addColumn<bool>("deleteToo");
        QTest::addColumn<Target>("where");
        QTest::addColumn<QStringList>("dataSetAfter");
        const QStringList all{"Ann Lee:", "Bob Ray: 6.40@2024-03-01T09:00:00", "Cy Dunn:"};
        QTest::newRow("removed after the write") << true << Target::Writable << QStringList{all[1]};
        QTest::newRow("kept without removal") << false << Target::Writable << all;
        QTest::newRow("failed write removes nothing") << true << Target::MissingFolder << all;
        QTest::newRow("full disk removes nothing") << true << Target::FullDisk << all;
    }
    void exportClients() {
        QFETCH(bool, deleteToo);
        QFETCH(Target, where);
        QFETCH(QStringList, dataSetAfter);
        const bool writable = where == Target::Writable;
        frmSubManager* main = openMainWindow(
            {MakeClient("Cy", "Dunn"), MakeClient("Ann", "Lee"),
             MakeClient("Bob", "Ray", {MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f)})});
        const QString path = where == Target::MissingFolder ? target(QStringLiteral("missing/out"))
                                                            : target(QStringLiteral("out"));
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        dialogs.answer(path);
        QVERIFY(testenv::DriveModal<ExportSubjects>([main] { main->FileExportSubjects()->trigger(); },
                                                    [&](ExportSubjects* w) {
                                                        QListWidget* list = w->Subject_List();
                                                        QCOMPARE(list->count(), 3);
                                                        QCOMPARE(list->item(2)->text(),
                                                                 QStringLiteral("Cy Dunn"));
                                                        QVERIFY(list->item(0)->font().bold());
                                                        QVERIFY(checkedRows(list).isEmpty());
                                                        list->item(2)->setCheckState(Qt::Checked);
                                                        list->item(0)->setCheckState(Qt::Checked);
                                                        w->ckDeleteToo()->setChecked(deleteToo);
                                                        clickOnDisk(w->Begin(), where);
                                                        QVERIFY(!w->isVisible());
                                                    }));

        QCOMPARE(dialogs.calls().size(), 1);
        const platform::FileDialogCall& call = dialogs.calls().first();
        QVERIFY(call.save);
        QCOMPARE(call.suggestedName, QStringLiteral("Exported Clients (2024-03-05).moa"));
        QCOMPARE(call.startFolder, platform::Paths::Get(platform::Paths::Location::Documents));
        QVERIFY(call.filter.startsWith(QStringLiteral("MOLA Data (UTF8) (")));
        QCOMPARE(call.defaultSuffix, QStringLiteral("moa"));

        if (writable) {
            QVERIFY(boxes.calls().isEmpty());
            // Data-set order, whatever order the rows were checked in.
            QCOMPARE(readExchangeFile(path + QStringLiteral(".moa")),
                     (QStringList{"2", "1", "Ann Lee:", "Cy Dunn:"}));
        } else {
            QCOMPARE(boxes.calls().size(), 1);
            QVERIFY(
                boxes.calls().first().text.startsWith(QStringLiteral("File error attempting to save to '")));
            QVERIFY(!QFileInfo::exists(path + QStringLiteral(".moa")));
        }
        QCOMPARE(describe(Module1::Subjects), dataSetAfter);
        QCOMPARE(reloadDataFile(), dataSetAfter);
        QCOMPARE(main->lstSubjects()->count(), dataSetAfter.size());
    }

    // Nothing checked (also after "All" then "None"), then a cancelled dialog with removal checked, then
    // a write without removal: only the last press writes, and nothing leaves the data set.
    void clientsNoticeAndCancelledDialog() {
        frmSubManager* main = openMainWindow({MakeClient("Ann", "Lee"), MakeClient("Bob", "Ray")});
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        dialogs.answer(QString());
        dialogs.answer(target(QStringLiteral("again.moa")));
        QVERIFY(testenv::DriveModal<ExportSubjects>(
            [main] { main->FileExportSubjects()->trigger(); },
            [&](ExportSubjects* w) {
                QTest::mouseClick(w->SelAll(), Qt::LeftButton);
                QCOMPARE(checkedRows(w->Subject_List()), (QList<int>{0, 1}));
                QTest::mouseClick(w->SelNone(), Qt::LeftButton);
                QTest::mouseClick(w->Begin(), Qt::LeftButton);
                QCOMPARE(boxes.calls().size(), 1);
                QCOMPARE(boxes.calls().first().text, kNoClient);
                QCOMPARE(boxes.calls().first().style, 64);
                QCOMPARE(boxes.calls().first().title, QString());
                QVERIFY(dialogs.calls().isEmpty());
                QCOMPARE(Module1::tmpNumSubjects(), 0);
                QVERIFY(w->isVisible());

                w->Subject_List()->item(1)->setCheckState(Qt::Checked);
                w->ckDeleteToo()->setChecked(true);
                QTest::mouseClick(w->Begin(), Qt::LeftButton);
                QCOMPARE(dialogs.calls().size(), 1);
                QVERIFY(w->isVisible());
                QCOMPARE(Module1::NumSubjects(), 2);
                QCOMPARE(Module1::tmpNumSubjects(), 1);

                w->Subject_List()->item(0)->setCheckState(Qt::Checked);
                w->ckDeleteToo()->setChecked(false);
                QTest::mouseClick(w->Begin(), Qt::LeftButton);
                QVERIFY(!w->isVisible());
            }));
        QCOMPARE(Module1::tmpNumSubjects(), 2);
        QCOMPARE(readExchangeFile(target(QStringLiteral("again.moa"))),
                 (QStringList{"2", "1", "Ann Lee:", "Bob Ray:"}));
        QCOMPARE(describe(Module1::Subjects), (QStringList{"Ann Lee:", "Bob Ray:"}));
        QCOMPARE(main->lstSubjects()->count(), 2);
    }

    // "Cancel" changes nothing, and the main window still rewrites the data file.
    void cancelStillSaves() {
        frmSubManager* main = openMainWindow({MakeClient("Ann", "Lee", {MakeTest(std::nullopt, 6.1f)})});
        for (QAction* item : {main->FileExportSubjects(), main->FileExportTests()}) {
            FileSystem::WriteWholeFile(FileSystem::AppDataFile, "untouched");
            QVERIFY(testenv::DriveModal<QDialog>(
                [item] { item->trigger(); },
                [](QDialog* w) { QTest::mouseClick(w->findChild<QPushButton*>("Cancel"), Qt::LeftButton); }));
            QCOMPARE(reloadDataFile(), QStringList{"Ann Lee: 6.10@none"});
        }
    }

    // Three tests, the middle one without a date; the first and the last exported, with and without
    // removal, into a folder that does not exist and onto a full disk.
    void exportTests_data() {
        QTest::addColumn<bool>("deleteToo");
        QTest::addColumn<Target>("where");
        QTest::addColumn<QString>("clientAfter");
        const QString all =
            QStringLiteral("Ann Lee: 5.90@none 6.40@2024-03-01T09:00:00 7.10@2024-03-02T10:15:00");
        QTest::newRow("removed after the write")
            << true << Target::Writable << QStringLiteral("Ann Lee: 6.40@2024-03-01T09:00:00");
        QTest::newRow("kept without removal") << false << Target::Writable << all;
        QTest::newRow("failed write removes nothing") << true << Target::MissingFolder << all;
        QTest::newRow("full disk removes nothing") << true << Target::FullDisk << all;
    }
    void exportTests() {
        QFETCH(bool, deleteToo);
        QFETCH(Target, where);
        QFETCH(QString, clientAfter);
        const bool writable = where == Target::Writable;
        frmSubManager* main = openMainWindow(
            {MakeClient("Ann", "Lee",
                        {MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f),
                         MakeTest(std::nullopt, 5.9f),
                         MakeTest(QDateTime(QDate(2024, 3, 2), QTime(10, 15)), 7.1f)}),
             MakeClient("Bob", "Ray", {MakeTest(QDateTime(QDate(2024, 1, 1), QTime(8, 0)), 6.0f)})});
        const QString path = where == Target::MissingFolder ? target(QStringLiteral("missing/t"))
                                                            : target(QStringLiteral("tests.MOA"));
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        dialogs.answer(path);
        QVERIFY(testenv::DriveModal<ExportTests>(
            [main] { main->FileExportTests()->trigger(); },
            [&](ExportTests* w) {
                QTreeWidget* list = w->Test_List();
                // The main window keeps the tests in date order, the undated one first.
                QCOMPARE(list->topLevelItemCount(), 3);
                for (int r = 0; r < 3; ++r) {
                    QCOMPARE(list->topLevelItem(r)->checkState(0), Qt::Checked);
                    QCOMPARE(list->topLevelItem(r)->data(0, Qt::UserRole).toLongLong(), qint64(r));
                }
                QCOMPARE(list->topLevelItem(0)->text(0), QString());
                QCOMPARE(list->topLevelItem(0)->text(1), QString());
                QCOMPARE(list->topLevelItem(1)->text(3), QStringLiteral("6.40"));
                list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
                w->ckDeleteToo()->setChecked(deleteToo);
                clickOnDisk(w->Begin(), where);
                QVERIFY(!w->isVisible());
            }));
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().first().suggestedName, QStringLiteral("Ann Lee - Tests (2024-03-05).moa"));
        if (writable) {
            QVERIFY(boxes.calls().isEmpty());
            // Written under the chosen name: its ending differs only in case.
            QCOMPARE(readExchangeFile(path), (QStringList{"2", "2", " 5.90@none 7.10@2024-03-02T10:15:00"}));
        } else {
            QCOMPARE(boxes.calls().size(), 1);
            QVERIFY(
                boxes.calls().first().text.startsWith(QStringLiteral("File error attempting to save to '")));
            QVERIFY(!QFileInfo::exists(path));
        }
        const QStringList after{clientAfter, QStringLiteral("Bob Ray: 6.00@2024-01-01T08:00:00")};
        QCOMPARE(describe(Module1::Subjects), after);
        QCOMPARE(reloadDataFile(), after);
    }

    // Nothing checked gives the notice; a cancelled dialog leaves the window open and the client whole.
    void testsNoticeAndCancelledDialog() {
        frmSubManager* main = openMainWindow({MakeClient("Ann", "Lee", {MakeTest(std::nullopt, 5.9f)})});
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        QVERIFY(testenv::DriveModal<ExportTests>([main] { main->FileExportTests()->trigger(); },
                                                 [&](ExportTests* w) {
                                                     QTest::mouseClick(w->SelNone(), Qt::LeftButton);
                                                     QTest::mouseClick(w->Begin(), Qt::LeftButton);
                                                     QCOMPARE(boxes.texts(), QStringList{kNoTest});
                                                     QCOMPARE(boxes.calls().first().style, 64);
                                                     QVERIFY(dialogs.calls().isEmpty());
                                                     QTest::mouseClick(w->SelAll(), Qt::LeftButton);
                                                     w->ckDeleteToo()->setChecked(true);
                                                     QTest::mouseClick(w->Begin(), Qt::LeftButton);
                                                     QCOMPARE(dialogs.calls().size(), 1);
                                                     QCOMPARE(Module1::tmpNumTests(), 1);
                                                     QVERIFY(w->isVisible());
                                                 }));
        QCOMPARE(describe(Module1::Subjects), QStringList{"Ann Lee: 5.90@none"});
    }

    // Without a current client the list is empty, and the main button only gives the notice.
    void testsWithoutCurrentClient() {
        Services::CurrentSubject = nullptr;
        testenv::MessageBoxRecorder boxes;
        ExportTests* w = ExportTests::Instance();
        const auto end = qScopeGuard([w] { delete w; });
        w->show();
        QCOMPARE(w->Test_List()->topLevelItemCount(), 0);
        QTest::mouseClick(w->Begin(), Qt::LeftButton);
        QCOMPARE(boxes.texts(), QStringList{kNoTest});
        QVERIFY(w->isVisible());
    }

    // The data file chosen in the save dialog, by its own path, through a link or with ".." in the path,
    // with removal checked: a message names the reason, the window stays open as after a cancelled
    // dialog, and nothing is written or removed.
    void exportOntoDataFileIsRefused_data() {
        QTest::addColumn<bool>("clients");
        QTest::addColumn<QString>("spelt");
        for (const bool clients : {true, false}) {
            for (const char* spelt : {"direct", "link", "dot-dot"})
                QTest::addRow("%s %s", clients ? "clients" : "tests", spelt)
                    << clients << QString::fromLatin1(spelt);
        }
    }
    void exportOntoDataFileIsRefused() {
        QFETCH(bool, clients);
        QFETCH(QString, spelt);
        frmSubManager* main = openMainWindow(
            {MakeClient("Ann", "Lee", {MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f)}),
             MakeClient("Bob", "Ray")});
        const QStringList all{"Ann Lee: 6.40@2024-03-01T09:00:00", "Bob Ray:"};
        const QByteArray dataFile = testenv::ReadFile(FileSystem::AppDataFile);
        const QString folder = QFileInfo(FileSystem::AppDataFile).absolutePath();
        const QStringList namesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
        QString chosen = FileSystem::AppDataFile;
        if (spelt == "link") {
            chosen = target(QStringLiteral("Exported.moa"));
            QVERIFY(QFile::link(FileSystem::AppDataFile, chosen));
        } else if (spelt == "dot-dot") {
            chosen = folder + QStringLiteral("/../") + QFileInfo(folder).fileName() +
                     QStringLiteral("/./SaveData.moa");
        }
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        dialogs.answer(chosen);
        const auto press = [&](QDialog* w, QWidget* begin, QCheckBox* deleteToo) {
            deleteToo->setChecked(true);
            QTest::mouseClick(begin, Qt::LeftButton);
            QCOMPARE(dialogs.calls().size(), 1);
            QCOMPARE(boxes.texts(),
                     QStringList{QStringLiteral("The export cannot be saved to '") + chosen +
                                 QStringLiteral("', because that file is the program's own data file, which "
                                                "holds all of your clients and tests. Please choose another "
                                                "file name or folder.")});
            QCOMPARE(boxes.calls().first().style, 48);
            QCOMPARE(boxes.calls().first().title, QStringLiteral("Error"));
            QVERIFY(w->isVisible());
            QCOMPARE(testenv::ReadFile(FileSystem::AppDataFile), dataFile);
            QCOMPARE(describe(Module1::Subjects), all);
        };
        if (clients) {
            QVERIFY(testenv::DriveModal<ExportSubjects>([main] { main->FileExportSubjects()->trigger(); },
                                                        [&](ExportSubjects* w) {
                                                            w->Subject_List()->item(0)->setCheckState(
                                                                Qt::Checked);
                                                            press(w, w->Begin(), w->ckDeleteToo());
                                                        }));
        } else {
            QVERIFY(testenv::DriveModal<ExportTests>(
                [main] { main->FileExportTests()->trigger(); },
                [&](ExportTests* w) { press(w, w->Begin(), w->ckDeleteToo()); }));
        }
        // The window was closed with Cancel afterwards: the data set and its file are whole, the link is
        // still a link, and no other file was left beside the data file.
        QCOMPARE(describe(Module1::Subjects), all);
        QCOMPARE(reloadDataFile(), all);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), namesBefore);
        if (spelt == "link")
            QVERIFY(QFileInfo(chosen).isSymLink());
    }

    // Without a Documents folder both save dialogs open in the home folder.
    void saveDialogsStartAtHomeWithoutDocuments() {
        frmSubManager* main = openMainWindow({MakeClient("Ann", "Lee", {MakeTest(std::nullopt, 5.9f)})});
        const QString documents = platform::Paths::Get(platform::Paths::Location::Documents);
        QVERIFY(QDir().rename(documents, documents + QStringLiteral(".away")));
        const auto restore =
            qScopeGuard([documents] { QDir().rename(documents + QStringLiteral(".away"), documents); });
        testenv::FileDialogScript dialogs;
        QVERIFY(testenv::DriveModal<ExportSubjects>([main] { main->FileExportSubjects()->trigger(); },
                                                    [](ExportSubjects* w) {
                                                        w->Subject_List()->item(0)->setCheckState(
                                                            Qt::Checked);
                                                        QTest::mouseClick(w->Begin(), Qt::LeftButton);
                                                    }));
        QVERIFY(testenv::DriveModal<ExportTests>(
            [main] { main->FileExportTests()->trigger(); },
            [](ExportTests* w) { QTest::mouseClick(w->Begin(), Qt::LeftButton); }));
        QCOMPARE(dialogs.calls().size(), 2);
        for (const platform::FileDialogCall& call : dialogs.calls())
            QCOMPARE(call.startFolder, QDir::homePath());
    }

    // An exchange file the user made read-only, chosen and its replacing confirmed in the save dialog,
    // is not replaced: the export's error message, and with "Delete exported clients from database" no
    // client leaves the data set. As the user: permissions do not stop root.
    void readOnlyExchangeFileKeepsClients() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        Module1::Subjects = {MakeClient("Ann", "Lee"), MakeClient("Bob", "Ray")};
        const QString path = target(QStringLiteral("out.moa"));
        const QByteArray former("an exchange file written before");
        QVERIFY(testenv::WriteFile(path, former));
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(path, readOnly));

        const auto asUser = testenv::RunAsUser(mFolder->path(), [&] {
            testenv::MessageBoxRecorder boxes;
            testenv::FileDialogScript dialogs;
            dialogs.answer(path);
            const ExportRun::Result result = ExportRun::ExportClients({true, false}, true);
            QStringList report{QString::number(int(result)), describe(Module1::Subjects).join(u'|')};
            for (const auto& call : boxes.calls())
                report << call.title << call.text;
            return report;
        });
        QVERIFY(asUser);
        QCOMPARE(asUser->mid(0, 2), (QStringList{QString::number(int(ExportRun::Result::WriteFailed)),
                                                 QStringLiteral("Ann Lee:|Bob Ray:")}));
        QCOMPARE(asUser->size(), 4);
        QCOMPARE(asUser->at(2), QStringLiteral("Error! %1").arg(EACCES));
        QVERIFY(asUser->at(3).startsWith(
            QStringLiteral("File error attempting to save to 'out.moa'! You may not have enough space on the "
                           "target drive, or may not have write privileges. Aborting save.")));
        QCOMPARE(testenv::ReadFile(path), former);
        QCOMPARE(QFileInfo(path).permissions() & 0x7077, readOnly);
        QCOMPARE(QDir(mFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"out.moa"});
    }

    // A client whose name holds double quotes, the tests exported through the real save dialog under the
    // name it suggests: the file of that whole name is written in the folder shown; when it exists, the
    // question names it, No keeps it byte for byte and Yes replaces it. The user's file named by the
    // quoted part ("J.R..moa", "Bob.moa", which the dialog wrote over without a question, its mode
    // turned to 0600) is never touched.
    void quotedNameExportsUnderTheWholeName_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("byLastName");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("usersFile");
        QTest::newRow("J.R.") << "John \"J.R.\"" << false << "John \"J.R.\" Smith - Tests (2024-03-05).moa"
                              << "J.R..moa";
        QTest::newRow("Bob") << "Robert \"Bob\"" << true << "Smith, Robert \"Bob\" - Tests (2024-03-05).moa"
                             << "Bob.moa";
    }
    void quotedNameExportsUnderTheWholeName() {
        QFETCH(QString, first);
        QFETCH(bool, byLastName);
        QFETCH(QString, suggested);
        QFETCH(QString, usersFile);
        const testenv::RealFileDialogs realDialogs(mFolder->path());
        Module1::SortSubjectsByLastName = byLastName;
        frmSubManager* main = openMainWindow({MakeClient(
            first, QStringLiteral("Smith"), {MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f)})});
        const QByteArray users("the user's own exchange file");
        QVERIFY(testenv::WriteFile(target(usersFile), users));
        const auto usersMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(target(usersFile), usersMode));
        testenv::MessageBoxRecorder boxes;
        // Export Checked Tests, Return on the suggested name; the question, if any, answered `replace`.
        // Gives the name the box held and the question asked.
        const auto exportThroughDialog = [&](bool replace) {
            QStringList seen{QStringLiteral("(no dialog)"), QString()};
            testenv::DriveModal<ExportTests>(
                [main] { main->FileExportTests()->trigger(); },
                [&](ExportTests* w) {
                    testenv::DriveModal<QFileDialog>(
                        [w] { QTest::mouseClick(w->Begin(), Qt::LeftButton); },
                        [&](QFileDialog* dialog) { seen = testenv::ReturnOnTheName(dialog, replace); });
                });
            return seen;
        };
        const QString asked = suggested + QStringLiteral(" already exists.\nDo you want to replace it?");
        const QStringList exported{QStringLiteral("2"), QStringLiteral("2"),
                                   QStringLiteral(" 6.40@2024-03-01T09:00:00")};
        const auto folder = [this] {
            return QDir(mFolder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };

        QCOMPARE(exportThroughDialog(true), (QStringList{suggested, QString()}));
        QCOMPARE(readExchangeFile(target(suggested)), exported);

        const QByteArray former("an exchange file written before");
        QVERIFY(testenv::WriteFile(target(suggested), former));
        QCOMPARE(exportThroughDialog(false), (QStringList{suggested, asked}));
        QCOMPARE(testenv::ReadFile(target(suggested)), former);

        QCOMPARE(exportThroughDialog(true), (QStringList{suggested, asked}));
        QCOMPARE(readExchangeFile(target(suggested)), exported);

        QCOMPARE(testenv::ReadFile(target(usersFile)), users);
        QCOMPARE(QFileInfo(target(usersFile)).permissions() & 0x7077, usersMode);
        QCOMPARE(folder(), (QStringList{usersFile, suggested}));
        QVERIFY(boxes.calls().isEmpty());
    }

    // A client whose name begins with ":" (":Ann" "Lee"): the save dialog of Export Checked Tests opens in
    // Documents with the whole suggested name, and the file of that name is written there; when it exists,
    // the question names it and Yes replaces it. Before, the dialog showed "Computer" with the ":" gone,
    // and Return gave a file error, or with a folder ":" in the working folder wrote into it without a
    // question. The program runs from the user's home, which holds a file of the suggested name and such a
    // folder: they stay as they were.
    void colonNameExportsInTheFolderShown() {
        const QString suggested = QStringLiteral(":Ann Lee - Tests (2024-03-05).moa");
        const testenv::UsersWorkingFolder home({suggested, ":/Ann Lee - Tests (2024-03-05).moa"});
        const testenv::RealFileDialogs realDialogs(mFolder->path());
        frmSubManager* main =
            openMainWindow({MakeClient(QStringLiteral(":Ann"), QStringLiteral("Lee"),
                                       {MakeTest(QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 6.4f)})});
        testenv::MessageBoxRecorder boxes;
        // Export Checked Tests, Return on the suggested name, a question answered Yes. Gives the folder
        // shown, the name the box held and the question asked.
        const auto exportThroughDialog = [&] {
            QStringList seen{QStringLiteral("(no dialog)"), QString(), QString()};
            testenv::DriveModal<ExportTests>([main] { main->FileExportTests()->trigger(); },
                                             [&](ExportTests* w) {
                                                 testenv::DriveModal<QFileDialog>(
                                                     [w] { QTest::mouseClick(w->Begin(), Qt::LeftButton); },
                                                     [&](QFileDialog* dialog) {
                                                         seen =
                                                             QStringList{dialog->directory().absolutePath()} +
                                                             testenv::ReturnOnTheName(dialog, true);
                                                     });
                                             });
            return seen;
        };
        const QStringList exported{QStringLiteral("2"), QStringLiteral("2"),
                                   QStringLiteral(" 6.40@2024-03-01T09:00:00")};

        QCOMPARE(exportThroughDialog(), (QStringList{mFolder->path(), suggested, QString()}));
        QCOMPARE(readExchangeFile(target(suggested)), exported);

        QVERIFY(testenv::WriteFile(target(suggested), "an exchange file written before"));
        QCOMPARE(exportThroughDialog(),
                 (QStringList{mFolder->path(), suggested,
                              suggested + QStringLiteral(" already exists.\nDo you want to replace it?")}));
        QCOMPARE(readExchangeFile(target(suggested)), exported);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(home.Changes(), QStringList());
    }

    // The controls stand where the layouts put them (window coordinates), and keep their distances to
    // the edges they are anchored to when the window is enlarged by 100 x 60.
    void layout_data() {
        QTest::addColumn<bool>("clients");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QRect>("enlarged");
        const auto row = [](bool clients, const char* name, QRect designed, QRect enlarged) {
            QTest::addRow("%s %s", clients ? "clients" : "tests", name)
                << clients << QString::fromLatin1(name) << designed << enlarged;
        };
        row(true, "GroupBox1", {15, 9, 260, 217}, {15, 9, 360, 277});
        row(true, "Subject_List", {21, 27, 248, 166}, {21, 27, 348, 226});
        row(true, "StaticText4", {109, 199, 60, 20}, {209, 259, 60, 20});
        row(true, "SelNone", {222, 200, 46, 20}, {322, 260, 46, 20});
        row(true, "ckDeleteToo", {15, 237, 226, 20}, {15, 297, 226, 20});
        row(true, "cmdHelp", {249, 234, 26, 20}, {349, 294, 26, 20});
        row(true, "Begin", {15, 262, 174, 26}, {15, 322, 174, 26});
        row(true, "Cancel", {209, 262, 66, 26}, {309, 322, 66, 26});
        row(false, "GroupBox1", {15, 15, 575, 204}, {15, 15, 675, 264});
        row(false, "Test_List", {21, 33, 563, 180}, {21, 33, 663, 240});
        row(false, "SelAll", {65, 228, 36, 20}, {65, 288, 36, 20});
        row(false, "StaticText1", {15, 227, 63, 20}, {15, 287, 63, 20});
        row(false, "ckDeleteToo", {166, 228, 150, 20}, {166, 288, 150, 20});
        row(false, "cmdHelp", {325, 229, 26, 20}, {425, 289, 26, 20});
        row(false, "Begin", {357, 226, 147, 25}, {457, 286, 147, 25});
        row(false, "Cancel", {510, 226, 80, 25}, {610, 286, 80, 25});
    }
    void layout() {
        QFETCH(bool, clients);
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        QFETCH(QRect, enlarged);
        QDialog* w = clients ? static_cast<QDialog*>(ExportSubjects::Instance())
                             : static_cast<QDialog*>(ExportTests::Instance());
        const auto end = qScopeGuard([w] { delete w; });
        w->show();
        const QSize design = clients ? QSize(290, 300) : QSize(605, 265);
        QCOMPARE(w->size(), design);
        QCOMPARE(w->minimumSize(), clients ? QSize(290, 280) : QSize(583, 189));
        const QWidget* c = w->findChild<QWidget*>(control);
        QVERIFY(c);
        const auto inWindow = [w, c] { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        QCOMPARE(inWindow(), designed);
        w->resize(design + QSize(100, 60));
        QCOMPARE(inWindow(), enlarged);
    }

    // Return and Escape press nothing in either window, wherever the focus is.
    void keysPressNothing_data() {
        QTest::addColumn<bool>("clients");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        for (const bool clients : {true, false}) {
            for (const char* focus : {"Begin", "Cancel", "ckDeleteToo"}) {
                for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)}) {
                    const QString row = QStringLiteral("%1 %2 %3")
                                            .arg(QLatin1String(clients ? "clients" : "tests"),
                                                 QLatin1String(focus), QString::number(key));
                    QTest::newRow(row.toUtf8().constData()) << clients << QString::fromLatin1(focus) << key;
                }
            }
        }
    }
    void keysPressNothing() {
        QFETCH(bool, clients);
        QFETCH(QString, focus);
        QFETCH(int, key);
        auto client = MakeClient("Ann", "Lee", {MakeTest(std::nullopt, 5.9f)});
        Module1::Subjects = {client};
        Services::CurrentSubject = [client] { return client; };
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        // The window ends when it closes: held in a guard.
        const QPointer<QDialog> w = clients ? static_cast<QDialog*>(ExportSubjects::Instance())
                                            : static_cast<QDialog*>(ExportTests::Instance());
        const auto end = qScopeGuard([w] {
            delete w.data();
            Services::CurrentSubject = nullptr;
        });
        if (clients)
            static_cast<ExportSubjects*>(w.data())->Subject_List()->item(0)->setCheckState(Qt::Checked);
        w->show();
        QVERIFY(testenv::WaitForWindowExposed(w));
        QWidget* target = w->findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(w->isVisible());
        QVERIFY(boxes.calls().isEmpty());
        QVERIFY(dialogs.calls().isEmpty());
        QCOMPARE(Module1::NumSubjects(), 1);
    }
};

VELANTRY_TEST_MAIN(TestExport)
#include "tst_export.moc"
