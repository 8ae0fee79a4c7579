#include "app/AppSession.h"
#include "app/ProductInfo.h"
#include "app/Services.h"
#include "app/Velantry.h"
#include "app/frmSubManager.h"
#include "controls/TestRows.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "records/Errors.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "storage/FileSystem.h"
#include "support/Builders.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>

namespace {

const QString kDeleteClient =
    QStringLiteral("Are you ABSOLUTELY sure you want to delete this client? All of this "
                   "client's info and all their test data will be lost if you click Yes!");
const QString kDeleteTest = QStringLiteral(
    "Are you sure you want to delete this test? All of the test data will be lost if you click Yes.");

QDateTime at(int day, int hour = 9, int minute = 0) {
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

using testenv::MakeClient;
using testenv::MakeTest;

QStringList rowTexts(QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// The client form as its Save leaves the record (names trimmed), or untouched as its Cancel does.
std::function<void()> clientFormSaves(const QString& first, const QString& last) {
    return [first, last] {
        Module1::tmpSubject->FName = first;
        Module1::tmpSubject->LName = last;
    };
}

// The test form's Save: every field written in place, the date included.
std::function<void()> testFormSaves(QDateTime when, float uph, bool chart = false) {
    return [when, uph, chart] {
        Module1::tmpTest->TDate = when;
        Module1::tmpTest->UPH = uph;
        if (chart)
            Module1::ChartNow = true;
    };
}

const QByteArray kUntouched("untouched");

// The data set as a list of texts: the name order, then each client with its tests' urine pH and dates.
QStringList describeDataSet() {
    QStringList out{Module1::SortSubjectsByLastName ? QStringLiteral("by last name")
                                                    : QStringLiteral("by first name")};
    for (const auto& s : Module1::Subjects) {
        QString line = s->FullName() + QLatin1Char(':');
        for (const auto& t : s->Tests)
            line += QLatin1Char(' ') + t->TextUPH() + QLatin1Char('@') +
                    (t->TDate ? t->TDate->toString(Qt::ISODate) : QStringLiteral("none"));
        out.append(line);
    }
    return out;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    QStringList mServices; // the windows of other folders, in the order they were opened

    // Stores the clients as the data file and opens the main window on it. The data file then holds a
    // marker that any rewrite replaces.
    frmSubManager* open(std::vector<std::shared_ptr<SubjectData>> clients, bool byLastName = false) {
        FileSystem::GetAppDataItems();
        Module1::Subjects = std::move(clients);
        Module1::SortSubjectsByLastName = byLastName;
        FileSystem::SaveDAT();
        Module1::Subjects.clear();
        frmSubManager* window = frmSubManager::Instance();
        window->show();
        markDataFile();
        return window;
    }

    static void markDataFile() { FileSystem::WriteWholeFile(FileSystem::AppDataFile, kUntouched); }
    static bool rewritten() { return testenv::ReadFile(FileSystem::AppDataFile) != kUntouched; }

    // The data file holds the data set in memory, clients and tests in list order.
    static void verifyDataFile() {
        const QByteArray bytes = testenv::ReadFile(FileSystem::AppDataFile);
        QVERIFY(bytes != kUntouched);
        const QStringList inMemory = describeDataSet();
        const auto subjects = Module1::Subjects;
        const bool byLastName = Module1::SortSubjectsByLastName;
        FileReader::Content content = FileReader::Read(bytes, FileReader::Format::DataFile);
        QVERIFY(content.ok());
        Module1::Subjects = content.clients;
        content.preferences.Apply();
        const QStringList onDisk = describeDataSet();
        Module1::Subjects = subjects;
        Module1::SortSubjectsByLastName = byLastName;
        QCOMPARE(onDisk, inMemory);
    }

    void record(std::function<void()>& slot, const QString& name, std::function<void()> then = {}) {
        slot = [this, name, then] {
            mServices.append(name);
            if (then)
                then();
        };
    }

    static std::shared_ptr<SubjectData> current() { return Services::CurrentSubject(); }

private Q_SLOTS:
    void initTestCase() { FileTypes::_Initialize(); }

    void init() {
        Module1::ResetState();
        mServices.clear();
        testenv::OpenedUrls().clear();
        record(Services::ShowClientForm, QStringLiteral("client form"));
        record(Services::ShowTestForm, QStringLiteral("test form"));
        record(Services::ShowChartSelection, QStringLiteral("chart selection"));
        record(Services::ShowChart, QStringLiteral("chart"));
        record(Services::ShowClientPrintout, QStringLiteral("client printout"));
        record(Services::ShowContactPrintout, QStringLiteral("contact printout"));
        record(Services::ShowMailingList, QStringLiteral("mailing list"));
        record(Services::ImportDAT, QStringLiteral("import"));
        record(Services::ShowExportSubjects, QStringLiteral("export clients"));
        record(Services::ShowExportTests, QStringLiteral("export tests"));
        record(Services::CloseChart, QStringLiteral("close chart"));
        record(Services::CloseClientPrintout, QStringLiteral("close client printout"));
        record(Services::CloseContactPrintout, QStringLiteral("close contact printout"));
    }

    void cleanup() {
        delete frmSubManager::Existing();
        platform::Clock::SetFixedNow(std::nullopt);
        if (!FileSystem::AppDataFile.isEmpty())
            QFile::remove(FileSystem::AppDataFile);
    }

    void startupWithNoDataFile() {
        const QString dataFile = platform::Paths::Get(platform::Paths::Location::AppData) +
                                 QStringLiteral("/MOLA Data Zivezovu/SaveData.moa");
        QFile::remove(dataFile);
        frmSubManager* w = frmSubManager::Instance();
        // A new data set, written at once: no clients, names by last name.
        QCOMPARE(FileSystem::AppDataFile, dataFile);
        verifyDataFile();
        QVERIFY(Module1::SortSubjectsByLastName);
        QVERIFY(w->mnuSortLast()->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("MOLA Data Zivezovu and Storage v1.2.3"));
        QCOMPARE(Module1::ProgramVersion, QStringLiteral("v1.2.3"));
        QCOMPARE(w->lstSubjects()->count(), 0);
        QCOMPARE(w->lstSubjects()->currentIndex(), -1);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 0);
        QCOMPARE(w->FrameTests()->title(), QStringLiteral("Tests stored for [Client]"));
        QVERIFY(w->cmdAddSubject()->isEnabled());
        for (QPushButton* b : {w->cmdPrintData(), w->cmdEditSubject(), w->cmdDelSubject(), w->cmdNewTest(),
                               w->cmdViewTest(), w->cmdChartTest(), w->cmdDelTest()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(!current());
        QVERIFY(!w->mnuSortFirst()->isChecked());
    }

    // Column headings, widths and centring as designed; menu entries by name with their shortcuts.
    void windowDesign() {
        frmSubManager* w = open({});
        QTreeWidgetItem* header = w->lstTests()->headerItem();
        const QStringList headings{"Date",         "Time",   "Carbs",      "U. pH",      "S. pH",
                                   "Conductivity", "Debris", "Anionic N.", "Cationic N."};
        const int widths[] = {73, 62, 46, 44, 43, 78, 49, 66, 70};
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(header->text(c), headings[c]);
            QCOMPARE(w->lstTests()->columnWidth(c), widths[c]);
            QCOMPARE(bool(header->textAlignment(c) & Qt::AlignHCenter), c >= 2);
        }
        QCOMPARE(w->mnuHelp(0)->text(), QStringLiteral("View Help..."));
        QCOMPARE(w->mnuHelp(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
        QCOMPARE(w->mnuVisitWeb()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(w->mnuAbout()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
        QCOMPARE(w->FileQuit()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QVERIFY(w->mnuHelp(1)->menu());
        QCOMPARE(w->mnuHelp(1)->text(), QStringLiteral("&Help"));
        for (QAction* a : {w->mnuSortFirst(), w->mnuSortLast(), w->FileExportAllData(),
                           w->FileExportSubjects(), w->FileExportTests(), w->FileImport(),
                           w->FileShowClientContactInfo(), w->FileCreateEmailMailingList()})
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
        const QStringList menus{"&File", "&Edit", "Client &List", "&Help"};
        QStringList shown;
        for (QAction* a : w->menuBar()->actions())
            shown.append(a->text());
        QCOMPARE(shown, menus);
        QCOMPARE(w->cmdAddSubject()->y(), 23); // 27 in window coordinates, inside the group box at 4

        // Resizing keeps each control at its anchored edges: the lists stretch, the buttons follow.
        const QRect list = w->lstTests()->geometry(), del = w->cmdDelTest()->geometry(),
                    add = w->cmdNewTest()->geometry(), edit = w->cmdEditSubject()->geometry();
        w->resize(w->width() + 100, w->height() + 50);
        QCOMPARE(w->lstTests()->geometry(), list.adjusted(0, 0, 100, 50));
        QCOMPARE(w->cmdDelTest()->geometry(), del.translated(100, 50));
        QCOMPARE(w->cmdNewTest()->geometry(), add.translated(0, 50));
        QCOMPARE(w->cmdEditSubject()->geometry(), edit.translated(100, 0));
    }

    // A client first named A and last named Z, and one the other way round, in both name orders.
    void nameOrders_data() {
        QTest::addColumn<bool>("byLastName");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first name") << false << QStringList{"A Z", "Z A"};
        QTest::newRow("last name") << true << QStringList{"A, Z", "Z, A"};
    }
    void nameOrders() {
        QFETCH(bool, byLastName);
        QFETCH(QStringList, rows);
        auto az = MakeClient(QStringLiteral("A"), QStringLiteral("Z"), {MakeTest(at(1))});
        auto za = MakeClient(QStringLiteral("Z"), QStringLiteral("A"));
        frmSubManager* w = open({za, az}, !byLastName);
        // The client stored first is selected at opening, wherever it lands.
        QCOMPARE(current()->FName, QStringLiteral("Z"));

        (byLastName ? w->mnuSortLast() : w->mnuSortFirst())->trigger();
        QCOMPARE(rowTexts(w->lstSubjects()), rows);
        QCOMPARE(Module1::SortSubjectsByLastName, byLastName);
        QCOMPARE(w->mnuSortLast()->isChecked(), byLastName);
        QCOMPARE(w->mnuSortFirst()->isChecked(), !byLastName);
        // The data set itself is in list order, the first row is selected and set up.
        QCOMPARE(Module1::Subjects[0]->FullName(), rows[0]);
        QCOMPARE(w->lstSubjects()->currentIndex(), 0);
        QCOMPARE(w->FrameTests()->title(), QStringLiteral("Tests stored for ") + rows[0]);
        QCOMPARE(w->lstTests()->topLevelItemCount(), int(Module1::Subjects[0]->NumTests()));
        QVERIFY(!rewritten()); // the order reaches the file with the next save

        // Choosing the checked order again still refills and selects the first row.
        w->lstSubjects()->setCurrentIndex(1);
        (byLastName ? w->mnuSortLast() : w->mnuSortFirst())->trigger();
        QCOMPARE(w->lstSubjects()->currentIndex(), 0);
    }

    // Two clients with one full name never mix: the list shows the tests of the client chosen, and a
    // new client of that name is the one selected after it is added.
    void twoClientsOneFullName() {
        auto first =
            MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"), {MakeTest(at(1)), MakeTest(at(2))});
        auto second = MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        frmSubManager* w = open({first, second});
        QCOMPARE(rowTexts(w->lstSubjects()), (QStringList{"Ann Lee", "Ann Lee"}));
        QCOMPARE(w->lstSubjects()->currentIndex(), 0);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 2);

        w->lstSubjects()->setCurrentIndex(1); // as the user's choice
        QCOMPARE(current(), Module1::Subjects[1]);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 0);
        QVERIFY(!w->cmdViewTest()->isEnabled());
        QVERIFY(!w->FileExportTests()->isVisible());
        w->lstSubjects()->setCurrentIndex(0);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 2);

        Services::ShowClientForm = clientFormSaves(QStringLiteral("Ann"), QStringLiteral("Lee"));
        w->cmdAddSubject()->click();
        QCOMPARE(Module1::NumSubjects(), qint64(3));
        QCOMPARE(w->lstSubjects()->currentIndex(), 2);
        QCOMPARE(current(), Module1::Subjects[2]);
        QCOMPARE(current()->NumTests(), qint64(0));
        QCOMPARE(w->lstTests()->topLevelItemCount(), 0);
        verifyDataFile();
    }

    // Rows: texts, oldest first (no date before all), bold first row, tags, newest selected; the stored
    // tests are reordered with the list.
    void testListRows() {
        auto t1 = MakeTest(at(5, 14, 30), 7.25f);
        auto t2 = MakeTest(at(2, 8, 5), 6.0f);
        auto t3 = MakeTest(std::nullopt, 5.5f);
        t3->Debris = 3;
        t3->Sugars = 1.234f;
        frmSubManager* w = open({MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"), {t1, t2, t3})});
        QTreeWidget* list = w->lstTests();
        QCOMPARE(list->topLevelItemCount(), 3);
        const auto& tests = current()->Tests;
        QCOMPARE(tests[0]->UPH, 5.5f);
        QCOMPARE(tests[1]->UPH, 6.0f);
        QCOMPARE(tests[2]->UPH, 7.25f);
        auto texts = [list](int row) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells.append(list->topLevelItem(row)->text(c));
            return cells;
        };
        // Dates and times in the user's short forms; numbers never in the user's locale.
        const QLocale locale;
        auto date = [&locale](int day) { return locale.toString(QDate(2024, 3, day), QLocale::ShortFormat); };
        auto time = [&locale](int h, int m) { return locale.toString(QTime(h, m), QLocale::ShortFormat); };
        QCOMPARE(texts(0), (QStringList{"", "", "1.23", "5.50", "6.80", "20 C", "4M+++", "3", "2"}));
        QCOMPARE(texts(1),
                 (QStringList{date(2), time(8, 5), "2.5", "6.00", "6.80", "20 C", "4M+", "3", "2"}));
        QCOMPARE(texts(2).mid(0, 4), (QStringList{date(5), time(14, 30), "2.5", "7.25"}));
        if (locale.name() == QStringLiteral("en_US"))
            QCOMPARE(date(2), QStringLiteral("3/2/24"));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(w->FindTestIndex(r), qint64(r));
            for (int c = 0; c < 9; ++c)
                QCOMPARE(list->topLevelItem(r)->font(c).bold(), r == 0);
        }
        QCOMPARE(w->SelectedTestRow(), 2);
        QCOMPARE(Services::CurrentTestIndex(), qint64(2));
        QVERIFY(w->cmdViewTest()->isEnabled() && w->cmdDelTest()->isEnabled() &&
                w->cmdChartTest()->isEnabled());
    }

    void rowBackgrounds() {
        QImage image(60, 20, QImage::Format_RGB32);
        auto paintRow = [&image](int row, int count) {
            image.fill(Qt::white);
            QPainter painter(&image);
            return TestRows::PaintTestRowBackground(painter, QRect(0, 0, 60, 20), row, count);
        };
        QVERIFY(!paintRow(0, 2));
        QCOMPARE(image.pixelColor(30, 5), QColor(0xEB, 0xFB, 0xFF));
        QCOMPARE(image.pixelColor(30, 19), QColor(0xDB, 0xEF, 0xFF));
        QVERIFY(!paintRow(1, 2));
        QCOMPARE(image.pixelColor(30, 5), QColor(Qt::white));
        QCOMPARE(image.pixelColor(30, 19), QColor(0xEE, 0xEE, 0xEE));
        QVERIFY(paintRow(2, 2));
        QCOMPARE(image.pixelColor(30, 19), QColor(Qt::white));

        // The main window's list paints its rows so: row 0 (not selected) is filled.
        frmSubManager* w = open({MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"),
                                            {MakeTest(at(1)), MakeTest(at(2)), MakeTest(at(3))})});
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTreeWidget* list = w->lstTests();
        const QRect row0 = list->visualItemRect(list->topLevelItem(0));
        const QRect row1 = list->visualItemRect(list->topLevelItem(1));
        const QImage shot = list->viewport()->grab().toImage();
        const int x = list->columnWidth(0) + list->columnWidth(1) + 3; // inside "Carbs", left of its text
        QCOMPARE(shot.pixelColor(x, row0.top() + 1), QColor(0xEB, 0xFB, 0xFF));
        QCOMPARE(shot.pixelColor(x, row0.bottom()), QColor(0xDB, 0xEF, 0xFF));
        QCOMPARE(shot.pixelColor(x, row1.bottom()), QColor(0xEE, 0xEE, 0xEE));
    }

    // Every command and whether it rewrites the data file.
    void savePoints_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("saves"); // 1: the data file is rewritten with the data set
        QTest::newRow("new, saved") << "new saved" << 1;
        QTest::newRow("new, cancelled") << "new cancelled" << 0;
        QTest::newRow("new, blank last name") << "new blank" << 0;
        QTest::newRow("edit, cancelled") << "edit cancelled" << 1;
        QTest::newRow("print data") << "print" << 0;
        QTest::newRow("delete client, yes") << "delete client yes" << 1;
        QTest::newRow("delete client, no") << "delete client no" << 0;
        QTest::newRow("add test, saved") << "add test saved" << 1;
        QTest::newRow("add test, cancelled") << "add test cancelled" << 1;
        QTest::newRow("view test, cancelled") << "view test cancelled" << 1;
        QTest::newRow("chart") << "chart" << 0;
        QTest::newRow("delete test, yes") << "delete test yes" << 1;
        QTest::newRow("delete test, no") << "delete test no" << 0;
        QTest::newRow("sort by first name") << "sort first" << 0;
        QTest::newRow("sort by last name") << "sort last" << 0;
        QTest::newRow("export all data, cancelled") << "export all cancelled" << 0;
        QTest::newRow("export clients") << "export clients" << 1;
        QTest::newRow("export tests") << "export tests" << 1;
        QTest::newRow("import") << "import" << 1;
        QTest::newRow("contact list") << "contact" << 0;
        QTest::newRow("mailing list") << "mailing" << 0;
        QTest::newRow("help") << "help" << 0;
        QTest::newRow("website") << "web" << 0;
        QTest::newRow("change client") << "change client" << 0;
        QTest::newRow("close window") << "close" << 1;
    }
    void savePoints() {
        QFETCH(QString, command);
        QFETCH(int, saves);
        frmSubManager* w =
            open({MakeClient(QStringLiteral("Ann"), QStringLiteral("Lee"), {MakeTest(at(1))}),
                  MakeClient(QStringLiteral("Bob"), QStringLiteral("Ray"), {MakeTest(at(2))})});
        testenv::MessageBoxRecorder boxes;
        const qint64 clientsBefore = Module1::NumSubjects();
        if (command == "new saved") {
            Services::ShowClientForm = clientFormSaves(QStringLiteral("Cy"), QStringLiteral("Dee"));
            w->cmdAddSubject()->click();
            QCOMPARE(Module1::NumSubjects(), clientsBefore + 1);
        } else if (command == "new cancelled" || command == "new blank") {
            if (command == "new blank")
                Services::ShowClientForm = clientFormSaves(QStringLiteral("Cy"), QString());
            w->cmdAddSubject()->click();
            QCOMPARE(Module1::NumSubjects(), clientsBefore);
            QCOMPARE(w->lstSubjects()->currentIndex(), 0);
        } else if (command == "edit cancelled") {
            w->cmdEditSubject()->click();
            QCOMPARE(mServices, QStringList{"client form"});
        } else if (command == "print") {
            w->cmdPrintData()->click();
            QCOMPARE(Module1::tmpSubject, Module1::Subjects[0]);
            QCOMPARE(mServices, QStringList{"client printout"});
        } else if (command.startsWith("delete client")) {
            boxes.answer(command.endsWith("yes") ? 6 : 7);
            w->cmdDelSubject()->click();
            QCOMPARE(Module1::NumSubjects(), clientsBefore - (command.endsWith("yes") ? 1 : 0));
        } else if (command == "add test saved") {
            Services::ShowTestForm = testFormSaves(at(9), 6.5f);
            w->cmdNewTest()->click();
            QCOMPARE(current()->NumTests(), qint64(2));
        } else if (command == "add test cancelled") {
            w->cmdNewTest()->click();
            QCOMPARE(current()->NumTests(), qint64(1));
            QVERIFY(!mServices.contains("chart selection"));
        } else if (command == "view test cancelled") {
            w->cmdViewTest()->click();
        } else if (command == "chart") {
            w->cmdChartTest()->click();
            QCOMPARE(mServices, QStringList{"chart selection"}); // nothing chosen: no chart
        } else if (command.startsWith("delete test")) {
            boxes.answer(command.endsWith("yes") ? 6 : 7);
            w->cmdDelTest()->click();
            QCOMPARE(current()->NumTests(), command.endsWith("yes") ? qint64(0) : qint64(1));
        } else if (command == "sort first") {
            w->mnuSortFirst()->trigger();
        } else if (command == "sort last") {
            w->mnuSortLast()->trigger();
        } else if (command == "export all cancelled") {
            w->FileExportAllData()->trigger();
        } else if (command == "export clients") {
            w->FileExportSubjects()->trigger();
            QCOMPARE(mServices, QStringList{"export clients"});
        } else if (command == "export tests") {
            w->FileExportTests()->trigger();
            QCOMPARE(mServices, QStringList{"export tests"});
        } else if (command == "import") {
            w->FileImport()->trigger();
            QCOMPARE(mServices, QStringList{"import"});
        } else if (command == "contact") {
            w->FileShowClientContactInfo()->trigger();
            QCOMPARE(mServices, QStringList{"contact printout"});
        } else if (command == "mailing") {
            w->FileCreateEmailMailingList()->trigger();
            QCOMPARE(mServices, QStringList{"mailing list"});
        } else if (command == "help") {
            w->mnuHelp(0)->trigger();
            QCOMPARE(testenv::OpenedUrls().size(), 1);
            QVERIFY(testenv::OpenedUrls().constFirst().toLocalFile().endsWith("/Help/index.htm"));
        } else if (command == "web") {
            w->mnuVisitWeb()->trigger();
            QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl(ProductInfo::WebPage)});
            QVERIFY(QUrl(ProductInfo::WebPage).host().endsWith(".example"));
        } else if (command == "change client") {
            w->lstSubjects()->setCurrentIndex(1);
        } else if (command == "close") {
            w->close();
        } else {
            QFAIL("unknown command");
        }
        QCOMPARE(rewritten(), saves == 1);
        if (saves == 1)
            verifyDataFile();
    }

    void deleteClient_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("no") << 1 << 7 << QStringList{"Ann Lee", "Bob Ray", "Cy Dee"} << 1;
        QTest::newRow("first") << 0 << 6 << QStringList{"Bob Ray", "Cy Dee"} << 0;
        QTest::newRow("middle") << 1 << 6 << QStringList{"Ann Lee", "Cy Dee"} << 0;
        QTest::newRow("last") << 2 << 6 << QStringList{"Ann Lee", "Bob Ray"} << 1;
    }
    void deleteClient() {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, rowsAfter);
        QFETCH(int, selectedAfter);
        frmSubManager* w = open({MakeClient("Cy", "Dee", {MakeTest(at(3))}), MakeClient("Ann", "Lee"),
                                 MakeClient("Bob", "Ray", {MakeTest(at(1)), MakeTest(at(2))})});
        w->lstSubjects()->setCurrentIndex(row);
        testenv::MessageBoxRecorder boxes;
        boxes.answer(answer);
        w->cmdDelSubject()->click();
        QCOMPARE(boxes.texts(), QStringList{kDeleteClient});
        QCOMPARE(boxes.calls().constFirst().style, 308);
        QCOMPARE(boxes.calls().constFirst().title, QStringLiteral("Caution"));
        QCOMPARE(rowTexts(w->lstSubjects()), rowsAfter);
        QCOMPARE(w->lstSubjects()->currentIndex(), selectedAfter);
        QCOMPARE(w->FrameTests()->title(), QStringLiteral("Tests stored for ") + rowsAfter[selectedAfter]);
        QCOMPARE(w->lstTests()->topLevelItemCount(), int(current()->NumTests()));
    }

    // Deleting the only client: empty lists, only "New..." enabled, the client items hidden and the
    // caption kept; a client of the same name added next is set up in full.
    void deleteOnlyClient() {
        frmSubManager* w = open({MakeClient("Ann", "Lee", {MakeTest(at(1))})});
        testenv::MessageBoxRecorder boxes;
        boxes.answer(6);
        w->cmdDelSubject()->click();
        QCOMPARE(Module1::NumSubjects(), qint64(0));
        QCOMPARE(w->lstSubjects()->count(), 0);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 0);
        QCOMPARE(w->FrameTests()->title(), QStringLiteral("Tests stored for Ann Lee"));
        QVERIFY(w->cmdAddSubject()->isEnabled());
        for (QPushButton* b : {w->cmdPrintData(), w->cmdEditSubject(), w->cmdDelSubject(), w->cmdNewTest(),
                               w->cmdViewTest(), w->cmdChartTest(), w->cmdDelTest()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (QAction* a : {w->FileExportAllData(), w->FileExportSubjects(), w->FileExportTests(),
                           w->FileShowClientContactInfo(), w->FileCreateEmailMailingList()})
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
        verifyDataFile();

        Services::ShowClientForm = clientFormSaves("Ann", "Lee");
        w->cmdAddSubject()->click();
        QCOMPARE(w->lstSubjects()->currentIndex(), 0);
        QVERIFY(w->cmdEditSubject()->isEnabled() && w->cmdNewTest()->isEnabled());
        QVERIFY(w->FileShowClientContactInfo()->isVisible());
    }

    // Items that depend on the selection are hidden (and usable again when shown); menus never hide.
    void hiddenMenuItems() {
        frmSubManager* w = open({MakeClient("Ann", "Lee", {MakeTest(at(1))}), MakeClient("Bob", "Ray")});
        auto visible = [w] {
            QStringList names;
            for (QAction* a : {w->FileExportAllData(), w->FileExportSubjects(), w->FileExportTests(),
                               w->FileShowClientContactInfo(), w->FileCreateEmailMailingList()}) {
                // Qt reports a hidden action as disabled too; a shown one must be usable.
                if (a->isVisible())
                    names.append(a->isEnabled() ? a->objectName()
                                                : QStringLiteral("disabled ") + a->objectName());
            }
            return names;
        };
        const QStringList all{"FileExportAllData", "FileExportSubjects", "FileExportTests",
                              "FileShowClientContactInfo", "FileCreateEmailMailingList"};
        QCOMPARE(visible(), all);
        w->lstSubjects()->setCurrentIndex(1); // Bob: no tests
        QCOMPARE(visible(), (QStringList{"FileExportAllData", "FileExportSubjects",
                                         "FileShowClientContactInfo", "FileCreateEmailMailingList"}));
        w->lstSubjects()->setCurrentIndex(0);
        QCOMPARE(visible(), all);
        testenv::MessageBoxRecorder boxes;
        boxes.answer(6);
        w->cmdDelTest()->click(); // Ann's only test
        QVERIFY(!w->FileExportTests()->isVisible());
        for (const char* menu : {"FileMenu", "EditMenu", "ClientListMenu", "mnuSortClients", "mnuExport"})
            QVERIFY(w->menuBar()->findChild<QMenu*>(menu)->menuAction()->isVisible());
    }

    // Adding and editing keep the list sorted and select the test the user just saved.
    void addAndEditTests() {
        auto t1 = MakeTest(at(2));
        auto t2 = MakeTest(at(4));
        frmSubManager* w = open({MakeClient("Ann", "Lee", {t1, t2})});
        // Same date and time as a stored test: placed after it and selected.
        Services::ShowTestForm = testFormSaves(at(2), 6.9f);
        w->cmdNewTest()->click();
        QCOMPARE(current()->NumTests(), qint64(3));
        QCOMPARE(current()->Tests[1], Module1::tmpTest);
        QCOMPARE(w->SelectedTestRow(), 1);
        QCOMPARE(current()->Tests[1]->BMIValue, 22.5f);
        // Viewing the first of the two tests of that date and time keeps that test selected.
        Services::ShowTestForm = nullptr;
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(0));
        w->cmdViewTest()->click();
        QCOMPARE(w->SelectedTestRow(), 0);
        QCOMPARE(current()->Tests[0]->UPH, 6.4f);
        // Older than every other: becomes the bold first row and is selected.
        Services::ShowTestForm = testFormSaves(at(1), 7.1f);
        w->cmdNewTest()->click();
        QCOMPARE(w->SelectedTestRow(), 0);
        QVERIFY(w->lstTests()->topLevelItem(0)->font(0).bold());
        QVERIFY(!w->lstTests()->topLevelItem(1)->font(0).bold());
        QCOMPARE(w->lstTests()->topLevelItem(0)->text(3), QStringLiteral("7.10"));

        // View/Edit works on a copy and stores a new record; a new date moves the test, still selected.
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(0));
        const auto before = current()->Tests[0];
        Services::ShowTestForm = [before] {
            QVERIFY(Module1::tmpTest != before);
            QCOMPARE(Module1::tmpTest->UPH, before->UPH);
            Module1::tmpTest->TDate = at(5);
        };
        w->cmdViewTest()->click();
        QCOMPARE(w->SelectedTestRow(), 3);
        QCOMPARE(current()->Tests[3]->UPH, 7.1f);
        QVERIFY(current()->Tests[3] != before && current()->Tests[3] != Module1::tmpTest);
        QCOMPARE(before->TDate, std::optional<QDateTime>(at(1)));
    }

    // "Save and Chart": the chart selection follows with the new test selected; the chart only when the
    // selection chose tests.
    void saveAndChart_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("tests chosen") << true << QStringList{"test form", "chart selection", "chart"};
        QTest::newRow("selection cancelled") << false << QStringList{"test form", "chart selection"};
    }
    void saveAndChart() {
        QFETCH(bool, choose);
        QFETCH(QStringList, windows);
        frmSubManager* w = open({MakeClient("Ann", "Lee", {MakeTest(at(2))})});
        record(Services::ShowTestForm, "test form", testFormSaves(at(3), 6.6f, true));
        // A choice left from an earlier chart is not charted again.
        Module1::tmpTestList = {MakeTest(at(1))};
        record(Services::ShowChartSelection, "chart selection", [choose] {
            QCOMPARE(Services::CurrentTestIndex(), qint64(1));
            if (choose)
                Module1::tmpTestList = {Module1::Subjects[0]->Tests[1]};
        });
        w->cmdNewTest()->click();
        QCOMPARE(mServices, windows);
        verifyDataFile();
    }

    // A double-click on the list charts, with or without a selected test; Return views the selected one.
    void doubleClickAndReturn() {
        frmSubManager* w = open({MakeClient("Ann", "Lee", {MakeTest(at(1)), MakeTest(at(2))})});
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->lstTests()->clearSelection();
        QVERIFY(!w->cmdViewTest()->isEnabled());
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY(mServices.isEmpty());
        const QPoint below(20, w->lstTests()->viewport()->height() - 5);
        QTest::mouseDClick(w->lstTests()->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(mServices, QStringList{"chart selection"});
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(0));
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(mServices, (QStringList{"chart selection", "test form"}));
        QVERIFY(rewritten());
        // Enter on the keypad acts as Return.
        QTest::keyClick(w, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(mServices, (QStringList{"chart selection", "test form", "test form"}));
    }

    // Deleting a test in the middle selects the test that moved into its row, and every row's tag is
    // again its test's index.
    void deleteTests() {
        frmSubManager* w = open({MakeClient(
            "Ann", "Lee",
            {MakeTest(at(1), 6.1f), MakeTest(at(2), 6.2f), MakeTest(at(3), 6.3f), MakeTest(at(4), 6.4f)})});
        const auto c = current()->Tests[2];
        testenv::MessageBoxRecorder boxes;
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(1));
        boxes.answer(6);
        w->cmdDelTest()->click();
        QCOMPARE(boxes.texts(), QStringList{kDeleteTest});
        QCOMPARE(boxes.calls().constFirst().style, 308);
        QCOMPARE(boxes.calls().constFirst().title, QStringLiteral("Caution"));
        QCOMPARE(w->SelectedTestRow(), 1);
        QCOMPARE(current()->Tests[1], c);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(w->FindTestIndex(r), qint64(r));
        QCOMPARE(w->lstTests()->topLevelItem(1)->text(3), QStringLiteral("6.30"));

        // The oldest: the new first row is bold.
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(0));
        boxes.answer(6);
        w->cmdDelTest()->click();
        QVERIFY(w->lstTests()->topLevelItem(0)->font(0).bold());
        QCOMPARE(w->SelectedTestRow(), 0);
        // The last row: the new last row is selected.
        w->lstTests()->setCurrentItem(w->lstTests()->topLevelItem(1));
        boxes.answer(6);
        w->cmdDelTest()->click();
        QCOMPARE(w->SelectedTestRow(), 0);
        QCOMPARE(current()->Tests, std::vector<std::shared_ptr<TestData>>{c});
        verifyDataFile();
        markDataFile();
        boxes.answer(7);
        w->cmdDelTest()->click();
        QVERIFY(!rewritten());
    }

    // After an export or import the client at the selected row's position is selected.
    void refreshAfterExport() {
        frmSubManager* w =
            open({MakeClient("Ann", "Lee"), MakeClient("Bob", "Ray"), MakeClient("Cy", "Dee")});
        w->lstSubjects()->setCurrentIndex(1); // Bob Ray (Ann Lee, Bob Ray, Cy Dee)
        Services::ShowExportSubjects = [] { Module1::Subjects.erase(Module1::Subjects.begin()); };
        w->FileExportSubjects()->trigger();
        QCOMPARE(rowTexts(w->lstSubjects()), (QStringList{"Bob Ray", "Cy Dee"}));
        QCOMPARE(current()->FullName(), QStringLiteral("Cy Dee"));

        Services::ShowExportSubjects = [] { Module1::Subjects.clear(); };
        w->FileExportSubjects()->trigger();
        QCOMPARE(w->lstSubjects()->count(), 0);
        QVERIFY(!w->cmdEditSubject()->isEnabled());
        QVERIFY(!w->FileShowClientContactInfo()->isVisible());

        Services::ImportDAT = [] {
            Module1::Subjects.push_back(MakeClient("Zed", "Yu"));
            Module1::Subjects.push_back(MakeClient("Al", "Bo", {MakeTest(at(1))}));
        };
        w->FileImport()->trigger();
        QCOMPARE(rowTexts(w->lstSubjects()), (QStringList{"Al Bo", "Zed Yu"}));
        QCOMPARE(w->lstSubjects()->currentIndex(), 0);
        QCOMPARE(w->lstTests()->topLevelItemCount(), 1);
        verifyDataFile();
    }

    void exportAllData() {
        platform::Clock::SetFixedNow(QDateTime(QDate(2025, 7, 4), QTime(10, 0)));
        frmSubManager* w = open({MakeClient("Ann", "Lee")});
        testenv::FileDialogScript dialogs;
        dialogs.answer(QString());
        QVERIFY(w->_FileExportAllData_Action());
        QCOMPARE(dialogs.calls().size(), 1);
        const platform::FileDialogCall call = dialogs.calls().constFirst();
        QVERIFY(call.save);
        QCOMPARE(call.suggestedName, QStringLiteral("Exported Data (2025-07-04).moa"));
        QCOMPARE(call.startFolder, platform::Paths::Get(platform::Paths::Location::Documents));
        QCOMPARE(call.filter, FileTypes::DialogFilter(QStringLiteral("MOLA Data (UTF8)")));
        QCOMPARE(call.defaultSuffix, QStringLiteral("moa"));

        // A name without the extension gets it; the file holds every client after the version and the
        // export kind 0; the data file is left alone.
        const QString typed =
            platform::Paths::Get(platform::Paths::Location::Documents) + QStringLiteral("/backup");
        dialogs.answer(typed);
        QVERIFY(!w->_FileExportAllData_Action());
        const QByteArray exported = testenv::ReadFile(typed + QStringLiteral(".moa"));
        ValueFile::Reader values = ValueFile::Reader::FromUtf8(exported);
        QCOMPARE(values.Next(), QStringLiteral("2"));
        QCOMPARE(values.Next(), QStringLiteral("0"));
        QVERIFY(!rewritten());
        QVERIFY(QFile::remove(typed + QStringLiteral(".moa")));
    }

    // "All Data..." onto the data file, by its own path, without the suffix the dialog would append,
    // through a link or with ".." in the path: a message names the reason and nothing is written.
    void exportAllDataOntoDataFileIsRefused_data() {
        QTest::addColumn<QString>("spelt");
        for (const char* spelt : {"direct", "without suffix", "link", "dot-dot"})
            QTest::newRow(spelt) << QString::fromLatin1(spelt);
    }
    void exportAllDataOntoDataFileIsRefused() {
        QFETCH(QString, spelt);
        frmSubManager* w = open({MakeClient("Ann", "Lee")});
        const QString folder = QFileInfo(FileSystem::AppDataFile).absolutePath();
        QTemporaryDir elsewhere;
        QString chosen = FileSystem::AppDataFile;
        QString written = chosen;
        if (spelt == "without suffix") {
            chosen.chop(4);
        } else if (spelt == "link") {
            chosen = written = elsewhere.filePath(QStringLiteral("backup.moa"));
            QVERIFY(QFile::link(FileSystem::AppDataFile, chosen));
        } else if (spelt == "dot-dot") {
            chosen = written = folder + QStringLiteral("/../") + QFileInfo(folder).fileName() +
                               QStringLiteral("/SaveData.moa");
        }
        const QStringList namesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden);
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        dialogs.answer(chosen);
        w->FileExportAllData()->trigger();
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(
            boxes.texts(),
            QStringList{QStringLiteral("The export cannot be saved to '") + written +
                        QStringLiteral("', because that file is the program's own data file, which holds "
                                       "all of your clients and tests. Please choose another file name or "
                                       "folder.")});
        QCOMPARE(boxes.calls().constFirst().style, 48);
        QCOMPARE(boxes.calls().constFirst().title, QStringLiteral("Error"));
        QVERIFY(!rewritten());
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden), namesBefore);
        if (spelt == "link")
            QVERIFY(QFileInfo(chosen).isSymLink());
    }

    // A dialog that answers with a folder (its name box emptied) gave no file: "All Data..." writes
    // nothing, neither in the folder nor beside it under the folder's name with ".moa", and says nothing.
    void exportAllDataToAFolderIsCancelled() {
        frmSubManager* w = open({MakeClient("Ann", "Lee")});
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(folder));
        testenv::FileDialogScript dialogs;
        testenv::MessageBoxRecorder boxes;
        dialogs.answer(folder);
        w->FileExportAllData()->trigger();
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"chosen"});
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QVERIFY(!rewritten());
    }

    // Without a Documents folder the "All Data..." dialog opens in the home folder.
    void exportAllDataStartsAtHomeWithoutDocuments() {
        frmSubManager* w = open({MakeClient("Ann", "Lee")});
        const QString documents = platform::Paths::Get(platform::Paths::Location::Documents);
        QVERIFY(QDir().rename(documents, documents + QStringLiteral(".away")));
        const auto restore =
            qScopeGuard([documents] { QDir().rename(documents + QStringLiteral(".away"), documents); });
        testenv::FileDialogScript dialogs;
        w->FileExportAllData()->trigger();
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().constFirst().startFolder, QDir::homePath());
    }

    // Without a Help folder the window reports it once and opens in full: check marks set, clients listed.
    void startupWithoutHelpFolder() {
        QTemporaryDir contents;
        const QString shipped = platform::Paths::Get(platform::Paths::Location::Contents);
        platform::Paths::SetOverride(platform::Paths::Location::Contents, contents.path());
        const auto restore = qScopeGuard(
            [shipped] { platform::Paths::SetOverride(platform::Paths::Location::Contents, shipped); });
        testenv::MessageBoxRecorder boxes;
        frmSubManager* w =
            open({MakeClient("Bob", "Ray"), MakeClient("Ann", "Lee", {MakeTest(at(1))})}, true);
        QCOMPARE(boxes.texts(), QStringList{"Could not locate Help files. Please contact the developers."});
        QVERIFY(w->mnuSortLast()->isChecked() && !w->mnuSortFirst()->isChecked());
        QCOMPARE(rowTexts(w->lstSubjects()), (QStringList{"Lee, Ann", "Ray, Bob"}));
        QCOMPARE(current()->FName, QStringLiteral("Bob"));
        QVERIFY(w->cmdEditSubject()->isEnabled());
    }

    // Returning to the main window closes a print or chart window whose flag is still set.
    void activationClosesPrintWindows() {
        frmSubManager* w = open({});
        Module1::ShowingPrintC = true;
        Module1::ShowingPrintContact = true;
        mServices.clear();
        w->Event_Activate();
        QCOMPARE(mServices, (QStringList{"close chart", "close contact printout"}));
    }

    // A data file that cannot be loaded: its message, no main window, the file as it was, and the guard
    // given back.
    void fatalLoadError() {
        FileSystem::GetAppDataItems();
        const QByteArray damaged("\x01\x02 this is no data file");
        FileSystem::WriteWholeFile(FileSystem::AppDataFile, damaged);
        testenv::MessageBoxRecorder boxes;
        app::AppSession session;
        bool loopRan = false;
        const int code = app::RunProgram(session, [&] {
            loopRan = true;
            return 0;
        });
        QVERIFY(code != 0);
        QVERIFY(!loopRan);
        QVERIFY(!frmSubManager::Existing());
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls().constFirst().style, 16);
        QCOMPARE(testenv::ReadFile(FileSystem::AppDataFile), damaged);
        QVERIFY(!session.HoldsGuard());
        QVERIFY(!Module1::Save_On_Exit);
    }

    // A whole run: the window opens on the data file, the name order is changed, the window is closed;
    // the data file then holds the new order, and the guard is free again.
    void runAndQuit() {
        FileSystem::GetAppDataItems();
        Module1::Subjects = {MakeClient("Zoe", "Abbot"), MakeClient("Ann", "Zed")};
        Module1::SortSubjectsByLastName = true;
        FileSystem::SaveDAT();
        Module1::ResetState();
        app::AppSession session;
        QStringList rows;
        QByteArray writtenAtClose;
        const int code = app::RunProgram(session, [&] {
            frmSubManager* w = frmSubManager::Existing();
            if (!w)
                return 1;
            rows = rowTexts(w->lstSubjects());
            w->mnuSortFirst()->trigger();
            markDataFile();
            w->close();
            // Quitting writes the data file once: the application's close has nothing new to save.
            writtenAtClose = testenv::ReadFile(FileSystem::AppDataFile);
            markDataFile();
            return 0;
        });
        QCOMPARE(code, 0);
        QCOMPARE(rows, (QStringList{"Abbot, Zoe", "Zed, Ann"}));
        QVERIFY(!session.HoldsGuard());
        QVERIFY(!rewritten());
        QVERIFY(writtenAtClose != kUntouched);
        FileSystem::SaveDAT();
        QCOMPARE(testenv::ReadFile(FileSystem::AppDataFile), writtenAtClose);
        verifyDataFile();
        const FileReader::Content stored =
            FileReader::Read(testenv::ReadFile(FileSystem::AppDataFile), FileReader::Format::DataFile);
        QVERIFY(!*stored.preferences.SortSubjectsByLastName);
        QCOMPARE(stored.clients[0]->FName, QStringLiteral("Ann"));
    }

    // A failure that escapes an event handler is shown and the program goes on; a fatal one ends the
    // run without saving.
    void unhandledFailures() {
        testenv::MessageBoxRecorder boxes;
        app::ReportUnhandledException(
            std::make_exception_ptr(velantry::OutOfBoundsError("Index out of range")));
        // A library's exception is told in the program's words, never by its own text or name.
        app::ReportUnhandledException(std::make_exception_ptr(std::runtime_error("bad thing")));
        app::ReportUnhandledException(std::make_exception_ptr(std::bad_alloc()));
        QCOMPARE(boxes.texts(), (QStringList{"Index out of range", "An unexpected error occurred.",
                                             "There was not enough memory to finish what was asked."}));
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Error! 9"));
        QCOMPARE(boxes.calls()[1].title, QStringLiteral("Error!"));
        QCOMPARE(boxes.calls()[2].title, QStringLiteral("Error!"));
        QCOMPARE(boxes.calls()[0].style, 16);
        QVERIFY(Module1::Save_On_Exit);
        app::ReportUnhandledException(std::make_exception_ptr(velantry::ExitProgram(3)));
        QVERIFY(!Module1::Save_On_Exit);
        QCOMPARE(boxes.calls().size(), 3);
    }

    // The Edit menu acts on the focused text field.
    void editMenu() {
        frmSubManager* w = open({});
        QWidget other;
        auto* field = new QLineEdit(QStringLiteral("Lee, Ann"), &other);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        field->setFocus();
        field->setSelection(0, 4);
        QMenu* edit = w->menuBar()->findChild<QMenu*>(QStringLiteral("EditMenu"));
        // Opening the menu sets which items apply; then one is chosen.
        auto choose = [edit](const char* name) {
            QMetaObject::invokeMethod(edit, "aboutToShow");
            QAction* item = edit->findChild<QAction*>(QString::fromLatin1(name));
            const bool enabled = item->isEnabled();
            item->trigger();
            return enabled;
        };
        QVERIFY(!choose("EditUndo"));
        QVERIFY(choose("EditCut"));
        QCOMPARE(field->text(), QStringLiteral(" Ann"));
        QCOMPARE(platform::ClipboardText(), QStringLiteral("Lee,"));
        QVERIFY(!choose("EditCopy")); // nothing selected
        QVERIFY(choose("EditUndo"));
        QCOMPARE(field->text(), QStringLiteral("Lee, Ann"));
        field->selectAll();
        QVERIFY(choose("EditClear"));
        QCOMPARE(field->text(), QString());
        QVERIFY(choose("EditPaste"));
        QCOMPARE(field->text(), QStringLiteral("Lee,"));
    }
};

VELANTRY_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
