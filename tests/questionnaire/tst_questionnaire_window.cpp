#include "app/Services.h"
#include "forms/client/frmSubjectData.h"
#include "platform/Paths.h"
#include "questionnaire/QA_HealthHist.h"
#include "questionnaire/RegisterQuestionnaireWindows.h"
#include "questionnaire/frmQnA.h"
#include "records/Module1.h"
#include "support/EditActions.h"
#include "support/FullDisk.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"
#include "toolkit/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <optional>
#include <sys/mount.h>

// The questionnaire window on the offscreen platform: what Save, Cancel and Load leave in the client's
// record, the page's scrolling at the opening size, and the blank form.
class TestQuestionnaireWindow : public QObject {
    Q_OBJECT

    QPointer<frmQnA> mWindow;

    QA_HealthHist* page() const { return mWindow->QA_HealthHist1(); }
    QScrollBar* scroll() const { return page()->ScrollWindow(); }
    QPlainTextEdit* field(int n) const { return page()->EditField(n); }

    // Opens the window on the client as the client form does (without blocking), active and at its
    // opening size, after the page has shown its top. False when it did not become active, or went away
    // first (a warning names it).
    [[nodiscard]] bool open(const std::shared_ptr<SubjectData>& client) {
        Module1::tmpSubject = client;
        mWindow = frmQnA::Instance();
        mWindow->show();
        if (!testenv::WaitForWindowActive(mWindow))
            return false;
        page()->Timer1_Action();
        return true;
    }
    // Moves the focus into the field and lets the page's timer act on it once.
    int focusAndTick(int n) {
        field(n)->setFocus(Qt::TabFocusReason);
        page()->Timer1_Action();
        return scroll()->value();
    }
    void wheel(QWidget* over, int angleY, int angleX = 0) {
        QWheelEvent event(QPointF(10, 10), over->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(angleX, angleY), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As from the mouse (sendEvent would make it a synthetic event, which goes to one widget only): a
        // turn that the widget under the pointer does not take goes on to its parents.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QCoreApplication::instance()->notify(over, &event);
    }
    // Opens the window as the client form does and runs `steps` in it; returns once it has closed.
    static bool showModal(const std::function<void(frmQnA*)>& steps) {
        return testenv::DriveModal<frmQnA>([] { Services::Call(Services::ShowQuestionnaire); }, steps);
    }
    static QStringList answersOf(const QnA_Data& set) {
        QStringList texts;
        for (const auto& value : set.Value)
            texts << (value ? *value : QStringLiteral("<null>"));
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { RegisterQuestionnaireWindows(); }
    void init() { Module1::ResetState(); }
    void cleanup() {
        if (mWindow)
            delete mWindow;
        testenv::OpenedUrls().clear();
    }

    void saveCopiesIntoTheSameAnswerSet() {
        auto client = std::make_shared<SubjectData>();
        Module1::Subjects.push_back(client);
        const std::shared_ptr<QnA_Data> answers = client->QnA_List[0];
        QVERIFY(open(client));
        QCOMPARE(mWindow->windowTitle(), QStringLiteral("Questionnaires"));
        QCOMPARE(mWindow->TabPanel1()->tabText(0), QStringLiteral("Health and Lifestyle History"));
        for (int n = 1; n <= 10; ++n)
            QVERIFY(field(n)->toPlainText().isEmpty());
        QTest::keyClicks(field(1), QStringLiteral("Appendix 1998"));
        QTest::keyClicks(field(10), QStringLiteral("Live well"));
        // Return and Escape press no button: the window stays, and Return in a field is a line break.
        QTest::keyClick(field(10), Qt::Key_Return);
        QTest::keyClick(field(10), Qt::Key_Escape);
        QTest::keyClick(mWindow->cmdLoad(), Qt::Key_Return);
        QVERIFY(mWindow->isVisible());
        QCOMPARE(answersOf(*answers), QStringList(10, QStringLiteral("<null>")));

        mWindow->cmdSave()->click();
        QVERIFY(!mWindow->isVisible());
        QCOMPARE(client->QnA_List[0], answers);
        QCOMPARE(Module1::Subjects[0]->QnA_List[0], answers);
        QStringList expected(10, QString());
        expected[0] = QStringLiteral("Appendix 1998");
        expected[9] = QStringLiteral("Live well\n");
        QCOMPARE(answersOf(*answers), expected);
        QVERIFY(answers->IsSet);
        delete mWindow;

        // Each modal opening builds a new window on the record, at the opening size, and ends it.
        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY(showModal([&](frmQnA* window) {
                QCOMPARE(window->QA_HealthHist1()->EditField(1)->toPlainText(),
                         QStringLiteral("Appendix 1998"));
                QCOMPARE(window->size(), QSize(frmQnA::DesignedWidth, frmQnA::OpeningHeight));
                QCOMPARE(window->frameGeometry().top(), frmQnA::OpeningTop);
                window->resize(frmQnA::DesignedWidth, 900);
                window->cmdCancel()->click();
            }));
            QVERIFY(!Toolkit::ExistingInstance<frmQnA>());
        }
    }

    void saveWithEveryAnswerEmptyMarksTheSetAsSet() {
        auto client = std::make_shared<SubjectData>();
        QVERIFY(open(client));
        mWindow->cmdSave()->click();
        QCOMPARE(answersOf(*client->QnA_List[0]), QStringList(10, QString()));
        QVERIFY(client->QnA_List[0]->IsSet);
    }

    void cancelAndCloseBoxKeepTheRecord_data() {
        QTest::addColumn<bool>("viaWindowManager");
        QTest::newRow("Cancel") << false;
        QTest::newRow("closed by the window manager") << true;
    }
    void cancelAndCloseBoxKeepTheRecord() {
        QFETCH(bool, viaWindowManager);
        auto client = std::make_shared<SubjectData>();
        client->QnA_List[0]->Value[2] = QStringLiteral("stored");
        QVERIFY(open(client));
        QCOMPARE(field(3)->toPlainText(), QStringLiteral("stored"));
        QTest::keyClicks(field(3), QStringLiteral(" and typed"));
        if (viaWindowManager)
            mWindow->close();
        else
            mWindow->cmdCancel()->click();
        QVERIFY(!mWindow->isVisible());
        QCOMPARE(*client->QnA_List[0]->Value[2], QStringLiteral("stored"));
        QVERIFY(!client->QnA_List[0]->IsSet);
    }

    // Loaded answers go straight into the record: they stay after Cancel. A cancelled file choice
    // refills the page from the record, dropping what was typed.
    void loadWritesTheRecordAtOnce() {
        auto client = std::make_shared<SubjectData>();
        const std::shared_ptr<QnA_Data> answers = client->QnA_List[0];
        QVERIFY(open(client));
        testenv::FileDialogScript dialog;
        testenv::MessageBoxRecorder boxes;

        QTest::keyClicks(field(1), QStringLiteral("typed"));
        dialog.answer(QString());
        mWindow->cmdLoad()->click();
        QCOMPARE(field(1)->toPlainText(), QString());

        dialog.answer(testenv::SourceFolder() + QStringLiteral("/tests/questionnaire/fixtures/health.mqa"));
        mWindow->cmdLoad()->click();
        QCOMPARE(boxes.calls().size(), 0);
        QCOMPARE(client->QnA_List[0], answers);
        QCOMPARE(*answers->Value[0], QStringLiteral("Appendix removed, March 1998"));
        QCOMPARE(*answers->Value[9], QStringLiteral("Moderation in all things."));
        QCOMPARE(field(7)->toPlainText(), QStringLiteral("Low-carb diet 2012–2013 for weight loss"));
        // The page goes to the last field whose text changed, not back to its top.
        page()->Timer1_Action();
        QCOMPARE(scroll()->value(), scroll()->maximum());

        mWindow->cmdCancel()->click();
        QVERIFY(answers->IsSet);
        QCOMPARE(*answers->Value[0], QStringLiteral("Appendix removed, March 1998"));
    }

    // A file that cannot be taken: its message once the read has ended, and the record and the page keep
    // the answers they had.
    void failedLoadKeepsTheAnswers() {
        auto client = std::make_shared<SubjectData>();
        client->QnA_List[0]->Value[0] = QStringLiteral("stored");
        client->QnA_List[0]->IsSet = true;
        QVERIFY(open(client));
        testenv::FileDialogScript dialog;
        testenv::MessageBoxRecorder boxes;
        QFile fixture(testenv::SourceFolder() + QStringLiteral("/tests/questionnaire/fixtures/health.mqa"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray whole = fixture.readAll();
        const QString folder = testenv::HomeFolder();
        const struct {
            const char* name;
            QByteArray bytes;
            QString message;
        } cases[] = {
            {"v3.mqa", "8\xC2\x96" + whole.mid(whole.indexOf("\xC2\x96") + 2),
             QStringLiteral("v3.mqa file version of 3 does not match any known versions! Load abandoned.")},
            {"cut.mqa", whole.chopped(3),
             QStringLiteral(
                 "File error attempting to load cut.mqa file! The file may have been corrupted. The "
                 "program will attempt to continue, but may have problems.")},
        };
        for (const auto& c : cases) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size());
            file.close();
            dialog.answer(path);
            mWindow->cmdLoad()->click();
            QCOMPARE(boxes.texts().last(), c.message);
            QCOMPARE(answersOf(*client->QnA_List[0]).first(), QStringLiteral("stored"));
            QCOMPARE(field(1)->toPlainText(), QStringLiteral("stored"));
        }
        QCOMPARE(boxes.calls().size(), 2);
    }

    // Answers the user does not edit are stored back exactly as they were, although the fields hold
    // every line break their own way; an edited answer is stored as the field holds it, with the line
    // breaks of the answer as it was loaded.
    void uneditedAnswersSavedByteForByte() {
        auto client = std::make_shared<SubjectData>();
        QnA_Data& answers = *client->QnA_List[0];
        const QStringList stored = {QStringLiteral("one\r\ntwo"),
                                    QStringLiteral("lone\rCR"),
                                    QStringLiteral("no\u00A0break"),
                                    QStringLiteral("\u00A0"),
                                    QStringLiteral("trailing\r\n"),
                                    QStringLiteral("plain"),
                                    QString(),
                                    QStringLiteral("a\r\n\r\nb"),
                                    QStringLiteral("x"),
                                    QStringLiteral("edited\r\nlater")};
        for (int i = 0; i < 10; ++i)
            answers.Value[static_cast<std::size_t>(i)] = stored[i];
        answers.Value[6].reset(); // never answered: stored as an empty answer
        QVERIFY(open(client));
        QTest::keyClicks(field(9), QStringLiteral("y"));
        QTest::keyClick(field(9), Qt::Key_Backspace); // edited back to what was shown
        field(10)->moveCursor(QTextCursor::End);
        QTest::keyClicks(field(10), QStringLiteral("\u00A0!"));
        mWindow->cmdSave()->click();

        QStringList expected = stored;
        expected[6] = QString();
        expected[9] = QStringLiteral("edited\r\nlater\u00A0!");
        QCOMPARE(answersOf(answers), expected);
    }

    // At the opening size the viewport is 432 high and the range 0 to 729. The page centres the focused
    // field and, once scrolled by 70 or more, places it 192 lower in its reckoning.
    void focusSequenceScrolls() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        QCOMPARE(page()->BackFrame()->height(), 432);
        QCOMPARE(scroll()->maximum(), 729);
        QCOMPARE(scroll()->value(), 0);
        const struct {
            int field;
            int value;
        } steps[] = {{1, 0}, {2, 10}, {3, 98}, {4, 378}, {1, 114}, {10, 729}, {5, 479}};
        for (const auto& step : steps) {
            QCOMPARE(focusAndTick(step.field), step.value);
            QCOMPARE(page()->LastScroll, step.value);
            // The content moved with the scroll bar: the field's top on the page is its layout top less
            // the offset.
            QCOMPARE(field(1)->y() + 1, 169 - step.value);
        }
        // Tab moves on to the next field and types nothing.
        field(4)->setFocus();
        QTest::keyClick(field(4), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(5));
        QCOMPARE(field(4)->toPlainText(), QString());
        // The timer acts once per change: scrolling by hand afterwards is left alone.
        page()->Timer1_Action();
        scroll()->setValue(20);
        page()->Timer1_Action();
        QCOMPARE(scroll()->value(), 20);
        // And the real timer does it within its period.
        QTest::keyClicks(field(5), QStringLiteral("x"));
        QVERIFY(testenv::WaitOn(
            mWindow, [this] { return scroll()->value() != 20; }, 1000));
    }

    void wheelScrollsTenUnitsPerStep() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        wheel(mWindow, -120);
        QCOMPARE(scroll()->value(), 10);
        wheel(mWindow, 0, -120); // sideways
        QCOMPARE(scroll()->value(), 10);
        wheel(page()->StaticText(1), -240); // over the page: passed on to the window
        QCOMPARE(scroll()->value(), 30);
        wheel(scroll(), -120); // over the scroll bar: the same step
        QCOMPARE(scroll()->value(), 40);
        wheel(mWindow, 120 * 5);
        QCOMPARE(scroll()->value(), 0);
        for (int i = 0; i < 100; ++i)
            wheel(mWindow, -120);
        QCOMPARE(scroll()->value(), 729);
        QCOMPARE(mWindow->Event_MouseWheel(0, 0, 0, 1), false);
    }

    // Made taller at the bottom, the range shrinks and the value follows it down; made shorter, the range
    // grows and the value stays. Taller than the whole page, the range is 0 to 0.
    void resizeSetsTheRange() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        scroll()->setValue(729);
        mWindow->resize(frmQnA::DesignedWidth, 611);
        QVERIFY(testenv::WaitOn(mWindow, [this] { return page()->BackFrame()->height() == 532; }));
        QCOMPARE(scroll()->maximum(), 629);
        QCOMPARE(scroll()->value(), 629);
        QCOMPARE(page()->LastScroll, 629);
        mWindow->resize(frmQnA::DesignedWidth, 411);
        QVERIFY(testenv::WaitOn(mWindow, [this] { return scroll()->maximum() == 829; }));
        QCOMPARE(scroll()->value(), 629);
        mWindow->resize(frmQnA::DesignedWidth, 2000);
        QVERIFY(testenv::WaitOn(mWindow, [this] { return scroll()->maximum() == 0; }));
        QCOMPARE(scroll()->minimum(), 0);
        QCOMPARE(scroll()->value(), 0);
        QCOMPARE(field(1)->y() + 1, 169);
        // Buttons keep their distance to the bottom edge; the width never changes. (The events processed
        // above could have deleted the window: check it once, then read it through a plain pointer.)
        const frmQnA* const window = mWindow;
        QVERIFY(window);
        QCOMPARE(window->cmdSave()->y(), window->height() - 31);
        QCOMPARE(window->cmdHelp()->y(), window->height() - 29);
        QCOMPARE(window->width(), frmQnA::DesignedWidth);
    }

    void helpOpensItsPage() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        mWindow->cmdHelp()->click();
        QCOMPARE(testenv::OpenedUrls().size(), 1);
        QVERIFY(testenv::OpenedUrls()[0].toString().endsWith(QStringLiteral("/Help/w_questionnaire.htm")));
    }

    // The client form's "Questionnaires" opens the window modally on the record it edits; what "Save
    // and Exit" put into the record stays when the client form is then cancelled.
    void clientFormOpensTheWindow() {
        auto client = std::make_shared<SubjectData>();
        client->FName = QStringLiteral("Ann");
        client->LName = QStringLiteral("Lee");
        Module1::Subjects.push_back(client);
        Module1::tmpSubject = client;
        QPointer<frmSubjectData> form = frmSubjectData::Instance();
        form->show();
        QVERIFY(testenv::WaitForWindowActive(form));
        bool modalOverTheForm = false;
        QVERIFY(testenv::DriveModal<frmQnA>(
            [&] { form->findChild<QPushButton*>(QStringLiteral("cmdQuestionnaires"))->click(); },
            [&](frmQnA* window) {
                modalOverTheForm = window->parentWidget() == form;
                QTest::keyClicks(window->QA_HealthHist1()->EditField(2),
                                 QStringLiteral("via the client form"));
                window->cmdSave()->click();
            }));
        QVERIFY(!Toolkit::ExistingInstance<frmQnA>());
        QVERIFY(modalOverTheForm);
        form->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        QTRY_VERIFY(!form);
        QCOMPARE(Module1::Subjects[0], client);
        QCOMPARE(*client->QnA_List[0]->Value[1], QStringLiteral("via the client form"));
        QVERIFY(client->QnA_List[0]->IsSet);
    }

    // Each press writes the built-in page whole into the private temporary folder and hands its URL to
    // the browser once.
    void printBlankQuestionnaire() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        const QString path =
            platform::Paths::Get(platform::Paths::Location::PrivateTemp) + QStringLiteral("/HealthHist.htm");
        for (int press = 1; press <= 2; ++press) {
            page()->Print()->click();
            QCOMPARE(testenv::OpenedUrls().size(), press);
            QCOMPARE(testenv::OpenedUrls().last(), QUrl::fromLocalFile(path));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        QCOMPARE(QString::fromLatin1(html), page()->HTMLString);
        QVERIFY(!html.contains('\n') && !html.contains('\r'));
        for (char c : html)
            QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F,
                     "not ASCII");
        QVERIFY(html.contains("<body onload=\"window.print();\">"));
        // The printed texts, in order.
        const char* texts[] = {
            "<title>Health and Lifestyle History</title>",
            "HEALTH &amp; LIFESTYLE HISTORY",
            "Nothing can replace live personal interaction",
            "If there is not enough room under each heading, please use the back of the sheet and/or "
            "additional "
            "paper to put the number that corresponds to the heading you are listing to.",
            "Medical History Information: ",
            "1. Hospitalizations (please list approximate <b><i>date </i></b> and <b><i>reason </i></b> for "
            "hospitalization) ",
            "2. Accidents (please list approximate ",
            "3. Surgeries (please list approximate ",
            "4. Medications (please list all doctor prescribed ",
            "5. Doctor Diagnosed Illnesses and/or Diseases - both emotional and physical",
            "6. Allergies (please list by <b><i>date diagnosed</i></b> , <b><i>tests used </i></b> &nbsp;to "
            "determine, ",
            "Lifestyle History &amp; Information:",
            "1. Diets (please list by date",
            "2. Exercise programs",
            "3. Food supplements",
            "4. Please describe, in a few words, the guiding philosophy you live by, effecting your view of "
            "wellness, dis-ease and health (healing). ",
            "</body></html>",
        };
        qsizetype at = 0;
        for (const char* text : texts) {
            const qsizetype found = html.indexOf(text, at);
            QVERIFY2(found >= at, text);
            at = found + 1;
        }
    }

    void printFailureIsReportedAndNothingOpens() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        // The temporary folder cannot be made: its parent is a file.
        const QString blocker = testenv::HomeFolder() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp,
                                     blocker + QStringLiteral("/tmp"));
        testenv::MessageBoxRecorder boxes;
        page()->Print()->click();
        platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, QString());
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].style, 16);
        QCOMPARE(testenv::OpenedUrls().size(), 0);
    }

    // A page that cannot be written is reported in the words of the other temporary pages, saying that
    // nothing was printed, with the reason unless the disk is full; the browser is not opened.
    void printFailureSaysNothingWasPrinted_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full disk" << QString();
        // The folder is private already: it is used, and the write says why it failed.
        QTest::newRow("read-only temporary folder") << "read-only"
                                                    << "\n\nFurther info: Read-only file system";
        QTest::newRow("a folder in the page's place") << "folder"
                                                      << "\n\nFurther info: Is a directory";
    }
    void printFailureSaysNothingWasPrinted() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        QVERIFY(open(std::make_shared<SubjectData>()));
        QTemporaryDir dir;
        const auto restore = qScopeGuard(
            [] { platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, QString()); });
        std::optional<testenv::SmallFileSystem> small;
        std::optional<testenv::FullDisk> disk;
        if (how == "full disk") {
            platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, dir.filePath("private"));
            QVERIFY(!platform::Paths::Get(platform::Paths::Location::PrivateTemp).isEmpty());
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
            QVERIFY(QDir().mkpath(dir.filePath("private/HealthHist.htm")));
            platform::Paths::SetOverride(platform::Paths::Location::PrivateTemp, dir.filePath("private"));
        }
        testenv::MessageBoxRecorder boxes;
        page()->Print()->click();
        disk.reset();
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("The temporary file 'HealthHist.htm' was not able to be saved "
                                            "properly, so nothing was printed. You should make sure you have "
                                            "free space on your primary hard drive, and report this error if "
                                            "the problem persists.") +
                             reason});
        QCOMPARE(boxes.calls()[0].style, 16);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Error"));
        QCOMPARE(testenv::OpenedUrls().size(), 0);
    }

    // The context menu opening over an answer box and closing again is no entering of the box, which
    // scrolls the box into view: the page the user scrolled by hand stays where it is.
    void contextMenuOverAnAnswerKeepsTheScroll() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        QCOMPARE(focusAndTick(5), 287);
        scroll()->setValue(250);
        QMenu* menu = testenv::OpenContextMenu(field(5)->viewport());
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(field(5)->hasFocus());
        page()->Timer1_Action();
        QCOMPARE(scroll()->value(), 250);
    }
};

VELANTRY_TEST_MAIN(TestQuestionnaireWindow)
#include "tst_questionnaire_window.moc"
