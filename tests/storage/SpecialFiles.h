#pragma once

// Names a user can type in an open dialog that are no plain file the program can read, made in a folder
// of the test: a named pipe that no program writes, a folder, a socket, a name below a plain file, a
// missing file, a name holding U+0000. Devices are the system's own (/dev/null). A file its user may not
// read needs a user other than root (testenv::RunAsUser): each test makes its own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fixtures {

class SpecialFiles {
public:
    // Makes them in `folder`, which exists; `plainBytes` is the content of the plain file "plain.moa".
    SpecialFiles(const QString& folder, const QByteArray& plainBytes) : mFolder(folder) {
        plain = folder + QStringLiteral("/plain.moa");
        pipe = folder + QStringLiteral("/pipe.moa");
        subfolder = folder + QStringLiteral("/folder.moa");
        socket = folder + QStringLiteral("/socket.moa");
        belowAFile = plain + QStringLiteral("/inside.moa");
        missing = folder + QStringLiteral("/missing.moa");
        // The system would read this name up to the U+0000, which is the plain file.
        withNul = plain + QChar(u'\0') + QStringLiteral("x.moa");

        writeFile(plain, plainBytes);
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
            qFatal("cannot make the named pipe");
        if (!QDir().mkdir(subfolder))
            qFatal("cannot make the folder");

        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketName = QFile::encodeName(socket);
        mSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mSocket >= 0 && socketName.size() < qsizetype(sizeof address.sun_path)) {
            std::memcpy(address.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
            if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                socket.clear();
        } else {
            socket.clear(); // the folder's path is too long for a socket's name
        }
    }
    ~SpecialFiles() {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    QString plain, pipe, subfolder, socket, belowAFile, missing, withNul;

private:
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

    QString mFolder;
    int mSocket = -1;
};

// While it lives, watches a named pipe for a reader: whenever one has it open (or waits in its open for
// a writer), opens its writing side and closes it again, so that the reader sees the pipe's end and
// goes on. A test that reads the pipe through code that should refuse it thus never hangs, and learns
// whether the pipe was opened at all.
class PipeWatch {
public:
    explicit PipeWatch(const QString& pipe) : mName(QFile::encodeName(pipe)) {
        mThread = std::thread([this] {
            while (!mDone) {
                // Succeeds only while a reader has the pipe open.
                const int fd = ::open(mName.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    mOpened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeWatch() {
        mDone = true;
        mThread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // True when something opened the pipe for reading while the watch lived.
    bool opened() const { return mOpened; }

private:
    QByteArray mName;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mOpened{false};
    std::thread mThread;
};

// The system's reason for a failure, as a message adds it.
inline QString SystemReason(int number) {
    return QStringLiteral("\n\nFurther info: ") + QString::fromLocal8Bit(std::strerror(number));
}

// The rows of a data table with the columns "path" and "why": each name of `f` that is no plain file the
// program can read (the folder only `withFolder`: an open dialog takes a folder for a cancelled one), and
// why it is not read, as the user is told. A name holding U+0000, which the system would read as `f.plain`,
// is among them.
inline void AddNotReadRows(const SpecialFiles& f, bool withFolder) {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why");
    const auto refused = [](const QString& path, const char* what) {
        return "'" + path + "' is " + QLatin1String(what) + ", not a file that the program can read.";
    };
    QTest::newRow("named pipe without a writer") << f.pipe << refused(f.pipe, "a named pipe");
    if (withFolder)
        QTest::newRow("folder") << f.subfolder << refused(f.subfolder, "a folder");
    QTest::newRow("character device") << QStringLiteral("/dev/null") << refused("/dev/null", "a device");
    if (!f.socket.isEmpty())
        QTest::newRow("socket") << f.socket << refused(f.socket, "a socket");
    QTest::newRow("missing file") << f.missing
                                  << "'" + f.missing + "' could not be opened." + SystemReason(ENOENT);
    QTest::newRow("name below a plain file")
        << f.belowAFile << "'" + f.belowAFile + "' could not be opened." + SystemReason(ENOTDIR);
    QTest::newRow("name holding U+0000") << f.withNul
                                         << QStringLiteral("The file name holds a null character (U+0000), "
                                                           "which no file name can hold. No file was read.");
}

} // namespace fixtures
