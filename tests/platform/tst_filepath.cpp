#include "platform/FilePath.h"
#include "support/TestEnvironment.h"

#include <QDir>

// Paths built from the names a user gives: joined with "/" to the folder shown, absolute before any Qt
// class or the system reads them.
class TestFilePath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paths_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // "." stands for the working folder
        QTest::newRow("name in a folder") << "/home/ann/Documents"
                                          << "x.moa"
                                          << "/home/ann/Documents/x.moa";
        QTest::newRow("folder ending in /") << "/"
                                            << "x.moa"
                                            << "/x.moa";
        QTest::newRow("absolute name") << "/home/ann"
                                       << "/tmp/x.moa"
                                       << "/tmp/x.moa";
        QTest::newRow("resource-like name") << "/home/ann"
                                            << ":x.moa"
                                            << "/home/ann/:x.moa";
        QTest::newRow("tilde is a name") << "/home/ann"
                                         << "~x"
                                         << "/home/ann/~x";
        QTest::newRow("relative folder") << "sub"
                                         << "x.moa"
                                         << "./sub/x.moa";
        QTest::newRow("no folder") << ""
                                   << ":x.moa"
                                   << "./:x.moa";
    }
    void paths() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        if (path.startsWith(QLatin1String("./")))
            path = QDir::currentPath() + path.mid(1);
        QCOMPARE(platform::PathIn(folder, name), path);
    }

    // An empty path names no file: made absolute, it stays empty instead of becoming the working folder,
    // which a reader or writer would then take for the file meant.
    void absolutePath() {
        QCOMPARE(platform::AbsolutePath(QString()), QString());
        QCOMPARE(platform::AbsolutePath(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
        QCOMPARE(platform::AbsolutePath(QStringLiteral(":b")), QDir::currentPath() + QStringLiteral("/:b"));
    }

    void holdsNul() {
        QVERIFY(platform::HoldsNul(QStringLiteral("/a/Ann") + QChar(u'\0') + QStringLiteral("x")));
        QVERIFY(!platform::HoldsNul(QStringLiteral("/a/Ann\u0001x")));
        QVERIFY(!platform::HoldsNul(QString()));
    }
};

VELANTRY_TEST_MAIN(TestFilePath)
#include "tst_filepath.moc"
