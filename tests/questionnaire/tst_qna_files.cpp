#include "questionnaire/QnA_Files.h"
#include "records/Module1.h"
#include "storage/SpecialFiles.h"
#include "support/Files.h"
#include "support/Hooks.h"
#include "support/OtherUser.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <memory>

// The questionnaire file reader over bytes worked out by hand (shift 5: each value reversed, every code
// raised by 5, then the terminator C2 96, or the byte 96 in first-generation files).
namespace {

const QByteArray T("\xC2\x96");
const char O = '\x96';

// Version 2, one block for slot 0, ten answers:
//   "Hi" (stored "nM"), "" , U+1F600 (stored U+1F605, four bytes), "a" + U+0591 (stored U+0596 'f':
//   D6 96 holds the byte 96 inside a character), "é" (stored U+00EE), then "a" to "e" (stored "f" to "j").
QByteArray currentFile() {
    return "7" + T + "6" + T + "5" + T + "nM" + T + T + "\xF0\x9F\x98\x85" + T +
           "\xD6\x96"
           "f" +
           T + "\xC3\xAE" + T + "f" + T + "g" + T + "h" + T + "i" + T + "j" + T;
}
QStringList currentAnswers() {
    const char32_t smile = 0x1F600;
    return {QStringLiteral("Hi"),      QString(),           QString::fromUcs4(&smile, 1),
            QStringLiteral("a\u0591"), QStringLiteral("é"), QStringLiteral("a"),
            QStringLiteral("b"),       QStringLiteral("c"), QStringLiteral("d"),
            QStringLiteral("e")};
}

// Version 1, one block for slot 0, ten answers of single bytes: 85 (code 80, the euro sign), 80 (code
// 7B, "{"), 9B (code 96, the en dash: the terminator's own code, read back once the bytes are split),
// "Hi" (stored "nM"), an empty answer, then "a" to "e".
QByteArray firstGenerationFile() {
    QByteArray bytes;
    for (const QByteArray& value :
         {QByteArray("6"), QByteArray("6"), QByteArray("5"), QByteArray("\x85"), QByteArray("\x80"),
          QByteArray("\x9B"), QByteArray("nM"), QByteArray(), QByteArray("f"), QByteArray("g"),
          QByteArray("h"), QByteArray("i"), QByteArray("j")})
        bytes += value + O;
    return bytes;
}
QStringList firstGenerationAnswers() {
    return {QStringLiteral("€"), QStringLiteral("{"), QStringLiteral("–"), QStringLiteral("Hi"),
            QString(),           QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
            QStringLiteral("d"), QStringLiteral("e")};
}

QStringList answersOf(const QnA_Data& set) {
    QStringList texts;
    for (const auto& value : set.Value)
        texts << (value ? *value : QStringLiteral("<null>"));
    return texts;
}

// A questionnaire file of that name in the test's folder, holding `bytes`: its path.
QString questionnaireFile(const QString& name, const QByteArray& bytes) {
    const QString path = testenv::HomeFolder() + QStringLiteral("/files/") + name;
    if (!testenv::WriteFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The load's message for a file it did not read: `why`, then the system's reason if any.
QString notRead(const QString& why) {
    const qsizetype further = why.indexOf(QStringLiteral("\n\n"));
    return QStringLiteral("File error attempting to load the questionnaire file! ") + why.left(further) +
           QStringLiteral(" Load abandoned.") + (further < 0 ? QString() : why.mid(further));
}

const QString kLoadError =
    QStringLiteral(" file! The file may have been corrupted. The program will attempt to "
                   "continue, but may have problems.");

} // namespace

class TestQnAFiles : public QObject {
    Q_OBJECT

    std::shared_ptr<QnA_Data> mAnswers; // the client's answer set before the load
    std::unique_ptr<fixtures::SpecialFiles> mFiles;
    std::unique_ptr<fixtures::LargeFiles> mLarge;

    // A client whose answers were entered before: every test checks that a failed load keeps them.
    void newClient() {
        Module1::ResetState();
        Module1::tmpSubject = std::make_shared<SubjectData>();
        mAnswers = Module1::tmpSubject->QnA_List[0];
        for (int i = 0; i < 10; ++i)
            mAnswers->Value[static_cast<std::size_t>(i)] = QStringLiteral("kept %1").arg(i);
        mAnswers->IsSet = true;
    }
    static QStringList kept() {
        QStringList texts;
        for (int i = 0; i < 10; ++i)
            texts << QStringLiteral("kept %1").arg(i);
        return texts;
    }

    // Chooses the file in the open dialog, reads it and applies the read as the questionnaire window
    // does; returns the messages shown. The read by itself shows nothing and stores nothing.
    QStringList load(const QString& path) {
        testenv::FileDialogScript dialog;
        testenv::MessageBoxRecorder boxes;
        dialog.answer(path);
        const QStringList before = answersOf(*mAnswers);
        const bool wasSet = mAnswers->IsSet;
        const QnA_Files::Content read = QnA_Files::QA_OpenDAT(*Module1::tmpSubject);
        if (!boxes.calls().isEmpty() || answersOf(*mAnswers) != before || mAnswers->IsSet != wasSet)
            return {QStringLiteral("the read showed or stored something")};
        QnA_Files::Apply(read, *Module1::tmpSubject);
        for (const auto& call : boxes.calls()) {
            if (call.style != 16 || call.title != QStringLiteral("Error!"))
                return {QStringLiteral("unexpected box style or title")};
        }
        return boxes.texts();
    }

private Q_SLOTS:
    void init() { newClient(); }

    void readsBothGenerations_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("current") << "answers.mqa" << currentFile() << currentAnswers();
        QTest::newRow("current, upper-case extension") << "ANSWERS.MQA" << currentFile() << currentAnswers();
        QTest::newRow("current, any other extension") << "answers.txt" << currentFile() << currentAnswers();
        QTest::newRow("first generation") << "old.moq" << firstGenerationFile() << firstGenerationAnswers();
        QTest::newRow("first generation, upper case")
            << "OLD.MOQ" << firstGenerationFile() << firstGenerationAnswers();
        // Anything after the last block is never read.
        QTest::newRow("text after the last block")
            << "tail.mqa" << currentFile() + "junk without terminator" << currentAnswers();
        QTest::newRow("byte-order mark") << "bom.mqa"
                                         << "\xEF\xBB\xBF" + currentFile() << currentAnswers();
    }
    void readsBothGenerations() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, answers);
        mAnswers->IsSet = false;
        QCOMPARE(load(questionnaireFile(name, bytes)), QStringList());
        QCOMPARE(Module1::tmpSubject->QnA_List[0], mAnswers); // the same object, filled in place
        QCOMPARE(answersOf(*mAnswers), answers);
        QVERIFY(mAnswers->IsSet);
        QCOMPARE(mAnswers->NumVals(), 10);
        QVERIFY(!Module1::tmpSubject->QnA_List[1]);
        QCOMPARE(QnA_Files::QnAFile, name);
    }

    // The version is read as a number and must be the generation's own exactly. Any other version shows
    // the message naming the file and the number and saying that the load was abandoned; the program goes
    // on.
    void versions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("version"); // stored form
        QTest::addColumn<QString>("refused");    // the number in the message, empty when accepted
        QTest::newRow("current 2.0") << "a.mqa" << QByteArray("537" + T) << QString();
        QTest::newRow("current 1") << "a.mqa" << QByteArray("6" + T) << "1";
        QTest::newRow("current 2.5") << "a.mqa" << QByteArray(":37" + T) << "2.5";
        QTest::newRow("current 3") << "a.mqa" << QByteArray("8" + T) << "3";
        QTest::newRow("current, no number") << "a.mqa" << QByteArray("}" + T) << "0";
        QTest::newRow("first generation 1.0") << "b.moq" << QByteArray("536") + O << QString();
        QTest::newRow("first generation 2") << "b.moq" << QByteArray("7") + O << "2";
    }
    void versions() {
        QFETCH(QString, name);
        QFETCH(QByteArray, version);
        QFETCH(QString, refused);
        const bool old = name.endsWith(QStringLiteral(".moq"));
        const QByteArray rest = old ? firstGenerationFile().mid(2) : currentFile().mid(3);
        const QStringList messages = load(questionnaireFile(name, version + rest));
        if (refused.isEmpty()) {
            QCOMPARE(messages, QStringList());
            QCOMPARE(answersOf(*mAnswers), old ? firstGenerationAnswers() : currentAnswers());
        } else {
            QCOMPARE(messages, QStringList{name + " file version of " + refused +
                                           " does not match any known versions! Load abandoned."});
            QCOMPARE(answersOf(*mAnswers), kept());
            QVERIFY(mAnswers->IsSet);
        }
    }

    // A file that cannot be read whole leaves every stored answer as it was and names itself in the
    // load-error message.
    void damagedFilesChangeNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = currentFile();
        const QByteArray block = whole.mid(6); // index and ten answers
        QTest::newRow("empty file") << "empty.mqa" << QByteArray();
        QTest::newRow("empty first-generation file") << "empty.moq" << QByteArray();
        QTest::newRow("no terminator") << "none.mqa" << QByteArray("7");
        QTest::newRow("ends inside the block") << "short.mqa" << whole.left(whole.size() - 3);
        QTest::newRow("ends after the version") << "v.mqa" << QByteArray("7" + T);
        QTest::newRow("first generation ends inside the block")
            << "short.moq" << firstGenerationFile().left(firstGenerationFile().size() - 1);
        QTest::newRow("block index 1") << "one.mqa" << QByteArray("7" + T + "6" + T + "6" + T) + block.mid(3);
        QTest::newRow("block index 2") << "two.mqa" << QByteArray("7" + T + "6" + T + "7" + T) + block.mid(3);
        QTest::newRow("block index -1")
            << "neg.mqa" << QByteArray("7" + T + "6" + T + "62" + T) + block.mid(3);
        // The first block is whole; the second names no answer set: nothing of the first is kept either.
        QTest::newRow("second block bad")
            << "second.mqa" << QByteArray("7" + T + "7" + T) + block + "6" + T + block.mid(3);
        QTest::newRow("count beyond the file") << "count.mqa" << QByteArray("7" + T + "6666666" + T) + block;
        QTest::newRow("count that is no number") << "nan.mqa" << QByteArray("7" + T + "f" + T) + block;
        QTest::newRow("block index that is no number")
            << "idx.mqa" << QByteArray("7" + T + "6" + T + "f" + T) + block.mid(3);
    }
    void damagedFilesChangeNothing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QString path = questionnaireFile(name, bytes);
        QCOMPARE(load(path), QStringList{"File error attempting to load " + name + kLoadError});
        QCOMPARE(Module1::tmpSubject->QnA_List[0], mAnswers);
        QCOMPARE(answersOf(*mAnswers), kept());
        QVERIFY(mAnswers->IsSet);
    }

    // A name that is no plain file is refused at once in the program's words, one that cannot be opened
    // with the system's reason; neither is called damaged, and every stored answer stays. The plain file
    // "plain.moa" is a whole questionnaire file: a name holding U+0000 must not load it. (A folder never
    // gets this far: the open dialog takes it for a cancelled one.)
    void namesThatAreNotRead_data() {
        if (!mFiles) {
            QVERIFY(QDir().mkpath(testenv::HomeFolder() + QStringLiteral("/special")));
            mFiles = std::make_unique<fixtures::SpecialFiles>(
                testenv::HomeFolder() + QStringLiteral("/special"), currentFile());
        }
        fixtures::AddNotReadRows(*mFiles, false);
    }
    void namesThatAreNotRead() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        fixtures::PipeWatch watch(mFiles->pipe);
        QCOMPARE(load(path), QStringList{notRead(why)});
        QVERIFY2(!watch.opened(), "the named pipe was opened");
        QCOMPARE(Module1::tmpSubject->QnA_List[0], mAnswers);
        QCOMPARE(answersOf(*mAnswers), kept());
        QVERIFY(mAnswers->IsSet);
    }

    // A file far larger than any questionnaire file is refused by its size, whatever it begins with, and
    // one that does not begin as a questionnaire file does after its first bytes: neither is read whole, so
    // the memory stays small, and every stored answer stays. One of another version is answered as a small
    // one would be.
    void largeFiles_data() {
        const QString folder = testenv::HomeFolder() + QStringLiteral("/large");
        if (!mLarge) {
            QVERIFY(QDir().mkpath(folder));
            mLarge = std::make_unique<fixtures::LargeFiles>(folder, currentFile().left(12));
            fixtures::LargeFiles::make(folder + QStringLiteral("/version-3.mqa"), "8" + T,
                                       fixtures::LargeFiles::Large);
            fixtures::LargeFiles::make(folder + QStringLiteral("/version-2.moq"), QByteArray("7") + O,
                                       fixtures::LargeFiles::Large);
        }
        fixtures::AddLargeRows(*mLarge, QStringLiteral("a questionnaire file"));
        QTest::newRow("900 MiB of version 3")
            << folder + QStringLiteral("/version-3.mqa")
            << QStringLiteral(
                   "version-3.mqa file version of 3 does not match any known versions! Load abandoned.");
        QTest::newRow("900 MiB of version 2, first generation")
            << folder + QStringLiteral("/version-2.moq")
            << QStringLiteral(
                   "version-2.moq file version of 2 does not match any known versions! Load abandoned.");
    }
    void largeFiles() {
        QFETCH(QString, path);
        QFETCH(QString, why);
        const fixtures::MemoryGrowth memory;
        const QStringList seen = load(path);
        QCOMPARE_LT(memory.peak(), qint64(16) << 20);
        QCOMPARE(seen, QStringList{why.contains(QStringLiteral(" version")) ? why : notRead(why)});
        QCOMPARE(answersOf(*mAnswers), kept());
    }

    // A whole questionnaire file that does not fit in the memory the system grants, or whose answers do not,
    // says so, and every stored answer stays. Made to happen in a child whose memory is limited.
    void fileLargerThanTheMemory_data() {
        QTest::addColumn<QByteArray>("beginning");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<QString>("why");
        QTest::newRow("900 MiB file") << currentFile() << fixtures::LargeFiles::Large << QByteArray()
                                      << "'%file' is too large to be read into the memory available.";
        // Version 2, one block for slot 0, whose first answer takes 160 MiB of the file: the file fits, the
        // answer's text (twice that) does not.
        QTest::newRow("answers larger than the memory")
            << QByteArray("7" + T + "6" + T + "5" + T) << (qint64(160) << 20) << T
            << QStringLiteral("There is not enough memory to read it.");
    }
    void fileLargerThanTheMemory() {
        QFETCH(QByteArray, beginning);
        QFETCH(qint64, size);
        QFETCH(QByteArray, ending);
        QFETCH(QString, why);
        VELANTRY_SKIP_WITH_ADDRESS_SANITIZER();
        const QString path = testenv::HomeFolder() + QStringLiteral("/large/whole.mqa");
        QVERIFY(QDir().mkpath(testenv::HomeFolder() + QStringLiteral("/large")));
        fixtures::LargeFiles::make(path, beginning, size, ending);
        const std::optional<QStringList> seen = testenv::RunInChild([&] {
            if (!fixtures::LimitMemoryTo(qint64(256) << 20))
                return QStringList{QStringLiteral("no limit")};
            return load(path) << answersOf(*mAnswers);
        });
        QVERIFY(seen);
        QCOMPARE(*seen, QStringList{notRead(why.replace(QStringLiteral("%file"), path))} + kept());
    }

    // A file its user may not read: the system's reason, not damage. Root reads it all the same, so as
    // root the load runs as another user.
    void fileTheUserMayNotRead() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/locked.mqa");
        QVERIFY(testenv::WriteFile(path, currentFile()));
        QVERIFY(QFile::setPermissions(path, {}));
        const auto seen = testenv::RunAsUser(dir.path(), [&] {
            QStringList out = load(path);
            out << answersOf(*mAnswers);
            return out;
        });
        QVERIFY(seen);
        QCOMPARE(*seen, QStringList{notRead("'" + path + "' could not be opened." +
                                            fixtures::SystemReason(EACCES))} +
                            kept());
    }

    void blockCountsWithoutBlocks_data() {
        QTest::addColumn<QByteArray>("count");
        QTest::newRow("0") << QByteArray("5" + T);
        QTest::newRow("-3") << QByteArray("82" + T);
    }
    void blockCountsWithoutBlocks() {
        QFETCH(QByteArray, count);
        mAnswers->IsSet = false;
        QCOMPARE(load(questionnaireFile("none.mqa", "7" + T + count + currentFile().mid(6))), QStringList());
        QCOMPARE(answersOf(*mAnswers), kept());
        QVERIFY(!mAnswers->IsSet);
    }

    // Two blocks for the answer set: the later one's answers stand.
    void laterBlockWins() {
        const QByteArray block = currentFile().mid(6);
        QByteArray other = "5" + T;
        for (int i = 0; i < 10; ++i)
            other += "}" + T; // "x"
        QCOMPARE(load(questionnaireFile("twice.mqa", "7" + T + "7" + T + block + other)), QStringList());
        QCOMPARE(answersOf(*mAnswers), QStringList(10, QStringLiteral("x")));
    }

    void cancelledDialog() {
        testenv::FileDialogScript dialog;
        testenv::MessageBoxRecorder boxes;
        QnA_Files::QnAFile = QStringLiteral("before.mqa");
        dialog.answer(QString());
        QnA_Files::Apply(QnA_Files::QA_OpenDAT(*Module1::tmpSubject), *Module1::tmpSubject);
        QCOMPARE(boxes.calls().size(), 0);
        QCOMPARE(answersOf(*mAnswers), kept());
        QCOMPARE(QnA_Files::QnAFile, QStringLiteral("before.mqa"));
        // The dialog offers both kinds of questionnaire file.
        QCOMPARE(dialog.calls().size(), 1);
        QVERIFY(!dialog.calls()[0].save);
        QVERIFY(dialog.calls()[0].filter.startsWith(QStringLiteral("MOLA QnA (")));
        QVERIFY(dialog.calls()[0].filter.contains(QStringLiteral("*.mqa")));
        QVERIFY(dialog.calls()[0].filter.contains(QStringLiteral("*.moq")));
    }
};

VELANTRY_TEST_MAIN(TestQnAFiles)
#include "tst_qna_files.moc"
