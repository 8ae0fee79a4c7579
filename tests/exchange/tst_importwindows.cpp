#include "app/Services.h"
#include "app/frmSubManager.h"
#include "controls/TestList.h"
#include "exchange/ExportSubjects.h"
#include "exchange/ImportDAT.h"
#include "exchange/ImportSubjects.h"
#include "exchange/ImportTests.h"
#include "exchange/RegisterExportWindows.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "records/vbSupportLib.h"
#include "storage/FileReader.h"
#include "storage/FileSystem.h"
#include "storage/RecordLayouts.h"
#include "storage/SpecialFiles.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "support/UsersWorkingFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using testenv::DriveModal;
using testenv::MakeClient;
using testenv::MakeTest;

namespace {

QDateTime at(int hour, int minute = 0) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute));
}

std::shared_ptr<SubjectData> withPhone(std::shared_ptr<SubjectData> s, const QString& phone) {
    s->Phone1 = phone;
    return s;
}

// One row as text: check mark, style and tag, e.g. "[x] B Do, Cy" or "[ ] U Lee, Ann #0".
QString rowText(const QListWidgetItem* item) {
    const QString style = item->font().bold()        ? QStringLiteral("B")
                          : item->font().underline() ? QStringLiteral("U")
                                                     : QStringLiteral("P");
    QString text = (item->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                   style + QLatin1Char(' ') + item->text();
    if (item->data(Qt::UserRole).isValid())
        text += QStringLiteral(" #") + QString::number(item->data(Qt::UserRole).toLongLong());
    return text;
}

QStringList rows(const ImportSubjects* window) {
    QStringList out;
    for (int r = 0; r < window->Subject_List()->count(); ++r)
        out << rowText(window->Subject_List()->item(r));
    return out;
}

QStringList rows(const ImportTests* window) {
    QStringList out;
    const TestList* list = window->Test_List();
    for (int r = 0; r < list->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(r)->text(c);
        out << (list->IsChecked(r) ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                   cells.join(QLatin1Char('|')) + QStringLiteral(" #") + QString::number(list->Tag(r));
    }
    return out;
}

QStringList comboRows(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Every client of a data file, each as the data file writes it (fields, answers, tests), in file order.
QStringList clientsOf(const QString& dataFile) {
    const FileReader::Content content = FileSystem::ReadContent(dataFile, FileReader::Format::DataFile);
    QStringList out;
    for (const auto& c : content.clients) {
        ValueFile::Writer writer;
        RecordLayouts::WriteSubject(writer, *c);
        out << QString::fromUtf8(writer.ToUtf8());
    }
    return out;
}

} // namespace

// The client and test import windows, the import routine around them and the main window's import.
class TestImportWindows : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // Stored: Ann Lee (phone 1, one test at 9:00), Bob Ray. Imported: a new client, Bob as stored, Ann
    // with another phone and a test at 10:00, Bob with a test.
    std::shared_ptr<SubjectData> mAnn, mBob, mNew, mAnnChanged, mBobMoreTests;

    void setUpClients() {
        mAnn = withPhone(MakeClient("Ann", "Lee", {MakeTest(at(9))}), "1");
        mBob = MakeClient("Bob", "Ray");
        Module1::Subjects = {mAnn, mBob};
        mNew = MakeClient("Cy", "Do");
        mAnnChanged = withPhone(MakeClient("Ann", "Lee", {MakeTest(at(10))}), "2");
        mBobMoreTests = MakeClient("Bob", "Ray", {MakeTest(at(11))});
        Module1::tmpSubjectList = {mNew, MakeClient("Bob", "Ray"), mAnnChanged, mBobMoreTests};
    }

    // An exchange file written by the program's own writer from the clients given.
    QString clientsFile(const std::vector<std::shared_ptr<SubjectData>>& clients) {
        const auto keep = Module1::tmpSubjectList;
        Module1::tmpSubjectList = clients;
        const QString path = mDir.path() + QStringLiteral("/clients.moa");
        FileSystem::ExportSubjectDAT(path);
        Module1::tmpSubjectList = keep;
        return path;
    }
    QString testsFile(const std::vector<std::shared_ptr<TestData>>& tests) {
        const auto keep = Module1::tmpTestList;
        Module1::tmpTestList = tests;
        const QString path = mDir.path() + QStringLiteral("/tests.moa");
        FileSystem::ExportTestDAT(path);
        Module1::tmpTestList = keep;
        return path;
    }

    // File > Import... in the main window, over a data set that holds Ann Lee, through the real open
    // dialog shown on `folder`, in which `steps` run. Returns the rows of the client import window that
    // follows (which is then cancelled); none when it did not open.
    QStringList importThroughTheRealDialog(const QString& folder,
                                           const std::function<void(QFileDialog*)>& steps) {
        FileSystem::GetAppDataItems();
        Module1::Subjects = {MakeClient("Ann", "Lee")};
        FileSystem::SaveDAT();
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        const testenv::RealFileDialogs realDialogs;
        QStringList seen;
        DriveModal<ImportSubjects>(
            [&] {
                DriveModal<QFileDialog>([main] { main->FileImport()->trigger(); },
                                        [&](QFileDialog* dialog) {
                                            dialog->setDirectory(folder);
                                            steps(dialog);
                                        });
            },
            [&](ImportSubjects* w) {
                seen = rows(w);
                w->Cancel()->click();
            });
        return seen;
    }

private Q_SLOTS:
    void initTestCase() {
        FileTypes::_Initialize();
        RegisterImportWindows();
        RegisterExportWindows();
    }

    void init() {
        Module1::ResetState();
        Module1::SortSubjectsByLastName = true;
        Services::CurrentSubject = {};
    }

    void cleanup() { delete frmSubManager::Existing(); }

    // ---------------------------------------------------------------------------------------------
    // Import Clients

    void clientRowsAndSelectionButtons() {
        setUpClients();
        const std::unique_ptr<ImportSubjects> owner(ImportSubjects::Instance());
        ImportSubjects* window = owner.get();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
        QCOMPARE(window->ImpSubjectList, (std::vector{mNew, mAnnChanged, mBobMoreTests}));

        window->SelAll()->click();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[x] U Lee, Ann #0", "[x] P Ray, Bob #1"}));
        window->SelNone()->click();
        QCOMPARE(rows(window), (QStringList{"[ ] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
        window->SelDefault()->click();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
    }

    // Every checked row in row order: the new client appended, the underlined one replaced on Yes with
    // its former test kept, the plain one left as it was on No. The window closes afterwards.
    void mergeCheckedClients() {
        setUpClients();
        const auto formerTest = mAnn->Tests[0];
        const auto importedTest = mAnnChanged->Tests[0];
        testenv::MessageBoxRecorder boxes;
        boxes.answer(platform::AnswerYes);
        boxes.answer(platform::AnswerNo);
        QVERIFY(DriveModal<ImportSubjects>([] { ImportSubjects::ShowModal(); },
                                           [](ImportSubjects* w) {
                                               w->SelAll()->click();
                                               w->Begin()->click();
                                               QVERIFY(!w->isVisible());
                                           }));

        QCOMPARE(Module1::Subjects, (std::vector{mAnnChanged, mBob, mNew}));
        QCOMPARE(mAnnChanged->Tests, (std::vector{formerTest, importedTest}));
        QCOMPARE(mBob->NumTests(), 0);
        QCOMPARE(boxes.calls().size(), 2);
        QCOMPARE(
            boxes.calls()[0].text,
            QStringLiteral("Are you sure you want to replace the stored client data for 'Lee, Ann' with the "
                           "imported data? If you choose Yes, imported tests will be combined with original "
                           "ones. If an original test and an imported one share the same date and time, the "
                           "original will be overwritten."));
        QCOMPARE(
            boxes.calls()[1].text,
            QStringLiteral("Are you sure you want to import test data for 'Ray, Bob'? If you choose Yes, "
                           "imported tests will be combined with original ones. If an original test and an "
                           "imported one share the same date and time, the original will be overwritten."));
        for (const auto& call : boxes.calls()) {
            QCOMPARE(call.style, 36);
            QCOMPARE(call.title, QString());
        }
    }

    // Nothing left to list: the notice comes by itself once the window shows, and the window closes.
    void emptyQueueNotice() {
        Module1::Subjects = {MakeClient("Ann", "Lee")};
        Module1::tmpSubjectList = {MakeClient("Ann", "Lee")};
        const auto before = Module1::Subjects;
        testenv::MessageBoxRecorder boxes;
        ImportSubjects::ShowModal();
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].text,
                 QStringLiteral("All data in import queue matches data you already have. "
                                "Import has therefore been cancelled."));
        QCOMPARE(boxes.calls()[0].style, 0);
        QCOMPARE(boxes.calls()[0].title, QString());
        QCOMPARE(Module1::Subjects, before);
    }

    // Return and Escape press nothing in either window; Cancel and the close box change nothing.
    void keysPressNothing() {
        setUpClients();
        const auto before = Module1::Subjects;
        Module1::tmpTestList = {MakeTest(at(12))};
        Services::CurrentSubject = [this] { return mAnn; };
        testenv::MessageBoxRecorder boxes;
        QVERIFY(DriveModal<ImportSubjects>([] { ImportSubjects::ShowModal(); },
                                           [](ImportSubjects* w) {
                                               w->Begin()->setFocus();
                                               QTest::keyClick(w->Begin(), Qt::Key_Return);
                                               QTest::keyClick(w->Subject_List(), Qt::Key_Escape);
                                               QTest::keyClick(w->Subject_List(), Qt::Key_Return);
                                               QVERIFY(w->isVisible());
                                               w->Cancel()->click();
                                               QVERIFY(!w->isVisible());
                                           }));
        QVERIFY(DriveModal<ImportTests>([] { ImportTests::ShowModal(); },
                                        [](ImportTests* w) {
                                            w->Begin()->setFocus();
                                            QTest::keyClick(w->Begin(), Qt::Key_Return);
                                            QTest::keyClick(w->Test_List(), Qt::Key_Escape);
                                            QTest::keyClick(w->Test_List(), Qt::Key_Return);
                                            QVERIFY(w->isVisible());
                                            w->close();
                                            QVERIFY(!w->isVisible());
                                        }));
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(Module1::Subjects, before);
        QCOMPARE(mAnn->NumTests(), 1);
    }

    // ---------------------------------------------------------------------------------------------
    // Import Tests

    // Rows for every imported test, checked and tagged, a test without a date with empty date and time;
    // the pop-up lists the stored clients with the current one chosen. The checked tests go to the client
    // chosen in the end, in date order, replacing its test of the same time.
    void importTestsIntoChosenClient() {
        const auto stored10 = MakeTest(at(10));
        const auto stored9 = MakeTest(at(9));
        const auto ann = MakeClient("Ann", "Lee");
        const auto bob = MakeClient("Bob", "Ray", {stored10, stored9});
        Module1::Subjects = {ann, bob};
        const auto new10 = MakeTest(at(10), 7.0f);
        const auto undated = MakeTest(std::nullopt, 7.5f);
        const auto new11 = MakeTest(at(11), 8.0f);
        Module1::tmpTestList = {new10, undated, new11};
        Services::CurrentSubject = [ann] { return ann; };

        const std::unique_ptr<ImportTests> owner(ImportTests::Instance());
        ImportTests* window = owner.get();
        QCOMPARE(comboRows(window->Sub_List()), (QStringList{"Lee, Ann", "Ray, Bob"}));
        QCOMPARE(window->Sub_List()->currentIndex(), 0);
        QCOMPARE(window->Sub_List()->y() + window->Sub_List()->parentWidget()->y(), 250);
        QCOMPARE(rows(window), (QStringList{"[x] 5/1/24|10:00 AM|2.5|7.00|6.80|20 C|4M+|3|2 #0",
                                            "[x] ||2.5|7.50|6.80|20 C|4M+|3|2 #1",
                                            "[x] 5/1/24|11:00 AM|2.5|8.00|6.80|20 C|4M+|3|2 #2"}));
        window->SelNone()->click();
        QCOMPARE(window->Test_List()->CheckedTags(), QList<qint64>{});
        window->SelAll()->click();
        window->Test_List()->SetChecked(2, false);
        window->Sub_List()->setCurrentIndex(1);
        window->Begin()->click();

        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(bob->Tests, (std::vector{undated, stored9, new10}));
        QCOMPARE(ann->NumTests(), 0);
        QCOMPARE(Module1::tmpTestList, (std::vector{stored10, stored9}));
    }

    // With no client current in the main window, no client is chosen and the button does nothing.
    void importTestsWithoutClient() {
        Module1::Subjects = {MakeClient("Ann", "Lee")};
        Module1::tmpTestList = {MakeTest(at(10))};
        QVERIFY(DriveModal<ImportTests>([] { ImportTests::ShowModal(); },
                                        [](ImportTests* w) {
                                            QCOMPARE(w->Sub_List()->currentIndex(), -1);
                                            w->Begin()->click();
                                            QVERIFY(w->isVisible());
                                        }));
        QCOMPARE(Module1::Subjects[0]->NumTests(), 0);
    }

    // ---------------------------------------------------------------------------------------------
    // The routine

    void routineMessagesAndCancel() {
        Module1::Subjects = {MakeClient("Ann", "Lee")};
        const auto before = Module1::Subjects;
        const auto handOverClients = std::vector{MakeClient("Old", "Hand")};
        Module1::tmpSubjectList = handOverClients;
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;

        dialogs.answer(QString()); // cancelled
        FileSystem::ImportDAT();
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(!dialogs.calls()[0].save);
        QCOMPARE(
            dialogs.calls()[0].filter,
            FileTypes::DialogFilter("MOLA Data;MOLA Data (UTF8);MOLA Data (v1);MOLA Data (v1 internal)"));

        const QByteArray whole = FileSystem::ReadFile(
            clientsFile({MakeClient("Cy", "Do")}), FileSystem::BeginningOf(FileReader::Format::ExchangeFile));
        const QString cut = mDir.path() + QStringLiteral("/cut.MOA");
        QVERIFY(testenv::WriteFile(cut, whole.left(whole.size() / 2)));
        dialogs.answer(cut);
        FileSystem::ImportDAT();
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].text,
                 QStringLiteral("File error attempting to load file! The file may have been "
                                "corrupted. Import aborted."));
        QCOMPARE(boxes.calls()[0].style, 16);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Error!"));
        QCOMPARE(Module1::Subjects, before);
        QCOMPARE(Module1::tmpSubjectList, handOverClients);
    }

    // A test date of an older file that needs the fallback parse: its notice comes once the file has
    // been read, before what the import says about the file.
    void oldDateNoticeBeforeTheImportMessage() {
        vbSupportLib::dateErrorShown = false;
        Module1::Subjects = {MakeClient("Ann", "Lee")};
        ValueFile::Writer writer;
        for (const char* value : {"1.31", "2", "1", "2.5", "6.4", "6.8", "14", "True", "1", "3", "2",
                                  "2003/12/31 09:30:00", "24.2", "Comment", "120", "80", "70", "98.6"})
            writer.Add(QString::fromUtf8(value));
        const QByteArray whole = writer.ToUtf8();
        testenv::MessageBoxRecorder boxes;
        testenv::FileDialogScript dialogs;
        const QString old = mDir.path() + QStringLiteral("/old.moa");
        QVERIFY(testenv::WriteFile(old, whole.chopped(3)));
        dialogs.answer(old);
        FileSystem::ImportDAT();
        QCOMPARE(boxes.calls().size(), 2);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Warning"));
        QCOMPARE(boxes.calls()[1].text,
                 QStringLiteral("File error attempting to load file! The file may have been "
                                "corrupted. Import aborted."));
        QCOMPARE(Module1::Subjects[0]->NumTests(), 0);
    }

    // ---------------------------------------------------------------------------------------------
    // As a user does it: File > Import... in the main window.

    void importThroughMainWindow() {
        FileSystem::GetAppDataItems();
        Module1::Subjects = {MakeClient("Ann", "Lee", {MakeTest(at(9))})};
        FileSystem::SaveDAT();
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        const auto ann = Services::CurrentSubject(); // as loaded from the data file
        QCOMPARE(ann->FullName(), QStringLiteral("Lee, Ann"));
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;

        // Two exported clients come back: both rows bold; imported, they are in the list.
        const QString twoClients = clientsFile({MakeClient("Zed", "Ox"), MakeClient("Bea", "Cole")});
        dialogs.answer(twoClients);
        QVERIFY(DriveModal<ImportSubjects>(
            [main] { main->FileImport()->trigger(); },
            [](ImportSubjects* w) {
                QCOMPARE(rows(w), (QStringList{"[x] B Ox, Zed", "[x] B Cole, Bea"}));
                w->Begin()->click();
            }));
        QCOMPARE(Module1::NumSubjects(), 3);
        QCOMPARE(main->lstSubjects()->count(), 3);
        QCOMPARE(main->lstSubjects()->itemText(0), QStringLiteral("Cole, Bea"));

        // Tests for the current client: the file's test joins the stored one; the data file holds it.
        dialogs.answer(testsFile({MakeTest(at(8))}));
        QVERIFY(DriveModal<ImportTests>([main] { main->FileImport()->trigger(); },
                                        [](ImportTests* w) {
                                            QCOMPARE(w->Sub_List()->currentText(),
                                                     QStringLiteral("Lee, Ann"));
                                            w->Sub_List()->setCurrentIndex(0);
                                            w->Sub_List()->setCurrentIndex(1); // Lee, Ann
                                            w->Begin()->click();
                                        }));
        QCOMPARE(ann->NumTests(), 2);
        QCOMPARE(ann->Tests[0]->TDate, std::optional(at(8)));

        // Cancelled import windows still leave a rewritten data file.
        FileSystem::WriteWholeFile(FileSystem::AppDataFile, "untouched");
        dialogs.answer(clientsFile({MakeClient("New", "One")}));
        QVERIFY(DriveModal<ImportSubjects>([main] { main->FileImport()->trigger(); },
                                           [](ImportSubjects* w) { w->Cancel()->click(); }));
        const FileReader::Content saved =
            FileSystem::ReadContent(FileSystem::AppDataFile, FileReader::Format::DataFile);
        QVERIFY(saved.ok());
        QCOMPARE(saved.clients.size(), std::size_t(3));
        QCOMPARE(saved.clients[1]->NumTests(), 2);
        QVERIFY(boxes.calls().isEmpty());
    }

    // File > Import... of a name that is no plain file (a named pipe no program writes, a device, a socket; a
    // folder is a cancelled dialog already): refused at once with the program's words, the data set and its
    // file untouched, and the program goes on: the next import works.
    void importOfNamesThatAreNotFiles() {
        FileSystem::GetAppDataItems();
        Module1::Subjects = {MakeClient("Ann", "Lee", {MakeTest(at(9))})};
        FileSystem::SaveDAT();
        const QByteArray dataFile = testenv::ReadFile(FileSystem::AppDataFile);
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        const auto before = Module1::Subjects;
        const fixtures::SpecialFiles files(mDir.path(), QByteArray());
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        QStringList expected;
        QList<std::pair<QString, const char*>> names{{files.pipe, "a named pipe"}, {"/dev/null", "a device"}};
        if (!files.socket.isEmpty())
            names.append({files.socket, "a socket"});
        for (const auto& [path, what] : names) {
            fixtures::PipeWatch watch(files.pipe);
            dialogs.answer(path);
            main->FileImport()->trigger();
            QVERIFY2(!watch.opened(), qPrintable(path));
            expected << "File error attempting to load file! '" + path + "' is " + QLatin1String(what) +
                            ", not a file that the program can read. Import aborted.";
            QCOMPARE(boxes.texts(), expected);
            QCOMPARE(boxes.calls().last().title, QStringLiteral("Error!"));
            QCOMPARE(Module1::Subjects, before);
            QCOMPARE(testenv::ReadFile(FileSystem::AppDataFile), dataFile);
        }

        dialogs.answer(clientsFile({MakeClient("Zed", "Ox")}));
        QVERIFY(DriveModal<ImportSubjects>([main] { main->FileImport()->trigger(); },
                                           [](ImportSubjects* w) { w->Begin()->click(); }));
        QCOMPARE(main->lstSubjects()->count(), 2);
        QCOMPARE(boxes.calls().size(), names.size());
    }

    // File > Import through the real open dialog, the name typed in the folder shown: ":x.moa" and a name
    // with double quotes (as the tests export of John "J.R." Smith names its file) each import that file.
    // Qt's own dialog said "File not found" for the one and read the other as a list of quoted names. The
    // program runs from the user's home, which holds files of the same names that are not imported.
    void importTypedNameThroughTheRealDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow(":x.moa") << ":x.moa";
        QTest::newRow("name with quotes") << "John \"J.R.\" Smith - Tests (2026-12-13).moa";
    }
    void importTypedNameThroughTheRealDialog() {
        QFETCH(QString, name);
        const testenv::UsersWorkingFolder home({name});
        const QString shown = mDir.path() + QStringLiteral("/shown");
        QVERIFY(QDir().mkpath(shown));
        QVERIFY(QFile::rename(clientsFile({MakeClient("Cy", "Do")}), shown + QLatin1Char('/') + name));
        testenv::MessageBoxRecorder boxes;
        const QStringList seen = importThroughTheRealDialog(shown, [&](QFileDialog* dialog) {
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(box);
            box->setCompleter(nullptr);
            box->setFocus();
            box->setText(name);
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(seen, QStringList{"[x] B Do, Cy"});
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(home.Changes(), QStringList());
    }

    // File > Import... of a file picked in the real open dialog's list, or chosen in Qt's completion list
    // under its name box, imports that file, whatever its name holds: "a<tab>b.moa" (Cy Do's), beside
    // "a b.moa" (Ed Fox's) or alone. A folder "a<tab>b" chosen in the completion list, beside a folder "a b",
    // is that folder when a file's name is typed after it: "a<tab>b/mine.moa" (Cy Do's) is imported, and
    // "a<tab>b/other.moa" is not found, although "a b/other.moa" (Ed Fox's) exists. An open dialog never
    // changes the name: "a<tab>b.moa" with its ending deleted is not found beside the file "a b", nor is
    // "a<tab>bh/other.moa" beside "a bh/other.moa". Before, Return made the name one line: the dialog opened
    // "a b.moa", "a b", "a b/other.moa" or "a bh/other.moa", another file, without a word, or said "File
    // not found" for the file its list showed.
    void importPickedNameThroughTheRealDialog_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("beside"); // Ed Fox's file, whose name is the one-line form; empty: none
        QTest::addColumn<QString>("typed");  // after the pick; "-4" deletes the last 4 characters
        QTest::addColumn<bool>("found");
        QTest::newRow("picked in the list, beside a b.moa") << "list"
                                                            << "a b.moa"
                                                            << "" << true;
        QTest::newRow("chosen in the completion list, beside a b.moa") << "completion"
                                                                       << "a b.moa"
                                                                       << "" << true;
        QTest::newRow("picked in the list, alone") << "list"
                                                   << ""
                                                   << "" << true;
        QTest::newRow("folder chosen in the completion list, its file typed") << "completion"
                                                                              << "a b/other.moa"
                                                                              << "/mine.moa" << true;
        QTest::newRow("folder chosen in the completion list, the other folder's file typed")
            << "completion"
            << "a b/other.moa"
            << "/other.moa" << false;
        QTest::newRow("chosen in the completion list, ending deleted, beside a b") << "completion"
                                                                                   << "a b"
                                                                                   << "-4" << false;
        QTest::newRow("folder chosen in the completion list, its name typed on, beside a bh")
            << "completion"
            << "a bh/other.moa"
            << "h/other.moa" << false;
    }
    void importPickedNameThroughTheRealDialog() {
        QFETCH(QString, way);
        QFETCH(QString, beside);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QTemporaryDir shown;
        const bool folder = typed.contains(QLatin1Char('/'));
        const QString picked =
            shown.path() + (folder ? QStringLiteral("/a\tb") : QStringLiteral("/a\tb.moa"));
        if (folder) {
            QVERIFY(QDir().mkdir(picked));
            QVERIFY(
                QFile::rename(clientsFile({MakeClient("Cy", "Do")}), picked + QStringLiteral("/mine.moa")));
        } else {
            QVERIFY(QFile::rename(clientsFile({MakeClient("Cy", "Do")}), picked));
        }
        if (!beside.isEmpty()) {
            const QString other = shown.path() + QLatin1Char('/') + beside;
            QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
            QVERIFY(QFile::rename(clientsFile({MakeClient("Ed", "Fox")}), other));
        }
        testenv::MessageBoxRecorder boxes;
        QStringList warnings;
        QString name;
        const QStringList seen = importThroughTheRealDialog(shown.path(), [&](QFileDialog* dialog) {
            QVERIFY(testenv::PickFile(dialog, way, picked));
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (typed.startsWith(QLatin1Char('-'))) {
                for (int i = 0; i < typed.mid(1).toInt(); ++i)
                    testenv::PressKey(dialog, Qt::Key_Backspace);
            } else if (!typed.isEmpty()) {
                testenv::TypeKeys(dialog, typed);
            }
            name = box->text();
            DriveModal<QMessageBox>([dialog] { testenv::PressKey(dialog, Qt::Key_Return); },
                                    [&](QMessageBox* warning) {
                                        warnings << warning->text();
                                        warning->button(QMessageBox::Ok)->click();
                                    });
        });
        if (found) {
            QCOMPARE(warnings, QStringList());
            QCOMPARE(seen, QStringList{"[x] B Do, Cy"});
        } else {
            QCOMPARE(warnings, QStringList{platform::NoEntryMessage(shown.path() + QLatin1Char('/') + name)});
            QCOMPARE(seen, QStringList());
        }
        QVERIFY(boxes.calls().isEmpty());
    }

    // Zoë is stored in two copies of the program; in one of them her questionnaire was filled in and she
    // was exported. Imported into the other, she differs: the replace question, and on Yes her answers
    // reach the data file. Imported once more without answers, she matches and her answers stay.
    void importedAnswersReachTheStoredClient() {
        FileSystem::GetAppDataItems();
        const auto zoe = [] { return MakeClient("Zoë", "Ørsted", {MakeTest(at(9))}); };
        Module1::Subjects = {zoe()};
        FileSystem::SaveDAT();
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        const auto storedAnswer = [] {
            const FileReader::Content saved =
                FileSystem::ReadContent(FileSystem::AppDataFile, FileReader::Format::DataFile);
            const auto& answers = saved.clients.at(0)->QnA_List[0];
            return answers->IsSet ? answers->Value[3].value_or(QStringLiteral("<null>"))
                                  : QStringLiteral("<none>");
        };

        auto answered = zoe();
        answered->QnA_List[0]->Value[3] = QStringLiteral("answer ✓");
        answered->QnA_List[0]->IsSet = true;
        dialogs.answer(clientsFile({answered}));
        boxes.answer(platform::AnswerYes);
        QVERIFY(DriveModal<ImportSubjects>([main] { main->FileImport()->trigger(); },
                                           [](ImportSubjects* w) {
                                               QCOMPARE(rows(w), QStringList{"[ ] U Ørsted, Zoë #0"});
                                               w->SelAll()->click();
                                               w->Begin()->click();
                                           }));
        QCOMPARE(boxes.texts(),
                 QStringList{"Are you sure you want to replace the stored client data for 'Ørsted, Zoë' with "
                             "the imported data? If you choose Yes, imported tests will be combined with "
                             "original ones. If an original test and an imported one share the same date and "
                             "time, the original will be overwritten."});
        QCOMPARE(storedAnswer(), QStringLiteral("answer ✓"));

        dialogs.answer(clientsFile({zoe()}));
        main->FileImport()->trigger();
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.texts()[1], QStringLiteral("All data in import queue matches data you already have. "
                                                  "Import has therefore been cancelled."));
        QCOMPARE(storedAnswer(), QStringLiteral("answer ✓"));
    }

    // Every client of a data file exported through "Clients and Tests...", then imported into an empty
    // data set: the data file written afterwards holds the same clients, client for client.
    void roundTripThroughExportAndImport() {
        FileSystem::GetAppDataItems();
        auto zoe = MakeClient("Zoë", "Ørsted – 山田", {MakeTest(at(9)), MakeTest(std::nullopt, 7.1f)});
        zoe->Notes = QStringLiteral("line one\r\nline two");
        zoe->QnA_List[0]->Value[3] = QStringLiteral("answer ✓");
        zoe->QnA_List[0]->IsSet = true;
        // Two clients of one name: neither is compared with the other on the way in.
        Module1::Subjects = {zoe, MakeClient("Ann", "Lee", {MakeTest(at(10))}), MakeClient("Ann", "Lee")};
        FileSystem::SaveDAT();

        const QString exported = mDir.path() + QStringLiteral("/everyone.moa");
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        {
            frmSubManager* main = frmSubManager::Instance();
            main->show();
            dialogs.answer(exported);
            QVERIFY(DriveModal<ExportSubjects>([main] { main->FileExportSubjects()->trigger(); },
                                               [](ExportSubjects* w) {
                                                   w->SelAll()->click();
                                                   w->Begin()->click();
                                               }));
            delete main;
        }
        // The data file as the main window wrote it after the export, its clients in list order.
        const QString original = mDir.path() + QStringLiteral("/original.moa");
        QFile::remove(original);
        QVERIFY(QFile::copy(FileSystem::AppDataFile, original));
        QCOMPARE(clientsOf(original).size(), 3);

        // An empty data set, then File > Import... of the exported file.
        QFile::remove(FileSystem::AppDataFile);
        Module1::ResetState();
        frmSubManager* main = frmSubManager::Instance();
        main->show();
        QCOMPARE(Module1::NumSubjects(), 0);
        dialogs.answer(exported);
        QVERIFY(DriveModal<ImportSubjects>([main] { main->FileImport()->trigger(); },
                                           [](ImportSubjects* w) {
                                               QCOMPARE(w->ImpNumSubjects(), 3);
                                               w->Begin()->click();
                                           }));
        QVERIFY2(boxes.calls().isEmpty(), qPrintable(boxes.texts().join(QStringLiteral(" | "))));
        QCOMPARE(clientsOf(FileSystem::AppDataFile), clientsOf(original));
    }
};

VELANTRY_TEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
