#include "exchange/ImportSubjects.h"
#include "records/Module1.h"
#include "support/Hooks.h"
#include "support/TestEnvironment.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

std::shared_ptr<SubjectData> client(const QString& first, const QString& last, const QString& phone = {}) {
    auto s = std::make_shared<SubjectData>();
    s->FName = first;
    s->LName = last;
    s->Phone1 = phone;
    return s;
}

std::shared_ptr<TestData> test(int hour) {
    auto t = std::make_shared<TestData>();
    t->UPH = 6.4f;
    t->TDate = QDateTime(QDate(2024, 5, 1), QTime(hour, 0));
    return t;
}

// One row as text: check mark, style and tag, e.g. "[x] B Cy Do" or "[ ] U Ann Lee #0".
QString rowText(const QListWidgetItem* item) {
    QString style = item->font().bold()        ? QStringLiteral("B")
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

} // namespace

// The client import window: its rows, its buttons, the merge it starts and how it closes.
class TestImportWindows : public QObject {
    Q_OBJECT

    // Stored: Ann Lee (with a test), Bob Ray. Imported: a new client, Bob as stored, Ann with another
    // phone, Bob with one more test.
    std::shared_ptr<SubjectData> mAnn, mBob, mNew, mAnnChanged, mBobMoreTests;

    void setUpClients() {
        mAnn = client("Ann", "Lee", "555-0100");
        mAnn->Tests = {test(9)};
        mBob = client("Bob", "Ray");
        Module1::Subjects = {mAnn, mBob};
        mNew = client("Cy", "Do");
        mAnnChanged = client("Ann", "Lee", "555-0199");
        mAnnChanged->Tests = {test(10)};
        mBobMoreTests = client("Bob", "Ray");
        mBobMoreTests->Tests = {test(11)};
        Module1::tmpSubjectList = {mNew, client("Bob", "Ray"), mAnnChanged, mBobMoreTests};
    }

private Q_SLOTS:
    void init() {
        Module1::ResetState();
        Module1::SortSubjectsByLastName = true;
    }

    void rowsAndSelectionButtons() {
        setUpClients();
        ImportSubjects* window = ImportSubjects::Instance();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
        QCOMPARE(window->ImpSubjectList, (std::vector{mNew, mAnnChanged, mBobMoreTests}));

        window->SelAll()->click();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[x] U Lee, Ann #0", "[x] P Ray, Bob #1"}));
        window->SelNone()->click();
        QCOMPARE(rows(window), (QStringList{"[ ] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
        window->SelDefault()->click();
        QCOMPARE(rows(window), (QStringList{"[x] B Do, Cy", "[ ] U Lee, Ann #0", "[ ] P Ray, Bob #1"}));
        delete window;
    }

    // Every checked row in row order: the new client appended, the underlined one replaced on Yes with
    // its former test kept, the plain one left as it was on No. The window closes afterwards.
    void mergeCheckedRows() {
        setUpClients();
        testenv::MessageBoxRecorder boxes;
        boxes.answer(platform::AnswerYes);
        boxes.answer(platform::AnswerNo);
        const auto formerTest = mAnn->Tests[0];
        const auto importedTest = mAnnChanged->Tests[0];
        ImportSubjects* window = ImportSubjects::Instance();
        window->SelAll()->click();
        window->Begin()->click();

        QCOMPARE(window->result(), int(QDialog::Accepted));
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
        delete window;
    }

    // Nothing left to list: the notice comes by itself once the window shows, and the window closes.
    void emptyQueueNotice() {
        Module1::Subjects = {client("Ann", "Lee")};
        Module1::tmpSubjectList = {client("Ann", "Lee")};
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

    // Return and Escape press nothing; Cancel closes with no change.
    void keysPressNothing() {
        setUpClients();
        const auto before = Module1::Subjects;
        testenv::MessageBoxRecorder boxes;
        bool stillOpen = false;
        QTimer::singleShot(50, [&] {
            auto* window = qobject_cast<ImportSubjects*>(QApplication::activeModalWidget());
            QVERIFY(window);
            window->Begin()->setFocus();
            QTest::keyClick(window, Qt::Key_Return);
            QTest::keyClick(window, Qt::Key_Escape);
            QTest::keyClick(window->Subject_List(), Qt::Key_Escape);
            stillOpen = window->isVisible();
            window->Cancel()->click();
        });
        ImportSubjects::ShowModal();
        QVERIFY(stillOpen);
        QVERIFY(boxes.calls().isEmpty());
        QCOMPARE(Module1::Subjects, before);
    }
};

VELANTRY_TEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
