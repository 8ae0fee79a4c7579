#include "platform/Clock.h"
#include "platform/FileDialogWidget.h"
#include "platform/FileQuestions.h"
#include "platform/WholeFile.h"
#include "platform/WidgetsBackend.h"
#include "support/EditActions.h"
#include "support/Files.h"
#include "support/ModalDialog.h"
#include "support/OtherUser.h"
#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"
#include "support/UsersWorkingFolder.h"
#include "support/WidgetWaits.h"
#include "support/WindowKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/inotify.h>
#include <unistd.h>

// The real save dialog, typed into as a user would: a name that must end in one of the kept endings gets
// the default suffix through the dialog, replacing an existing file of the final name is asked about,
// and the answer is the file the dialog accepted. The open dialog reads its name box the same way. Runs on
// X11 (the middle button's paste needs its mouse selection).
class TestSaveDialog : public QObject {
    Q_OBJECT

    // While it lives, notes each entry of the watched folders that anything opens: the system reports every
    // open of an entry of a folder to an inotify watch on the folder (IN_OPEN), with the entry's name.
    class OpenWatch {
    public:
        explicit OpenWatch(const QStringList& folders) : mInotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
            for (const QString& folder : folders) {
                if (::inotify_add_watch(mInotify, QFile::encodeName(folder).constData(), IN_OPEN) < 0)
                    qFatal("cannot watch %s", qPrintable(folder));
            }
        }
        ~OpenWatch() { ::close(mInotify); }
        OpenWatch(const OpenWatch&) = delete;
        OpenWatch& operator=(const OpenWatch&) = delete;

        // The files opened so far, by name (a listing of a folder opens the folder, not its files).
        QStringList OpenedFiles() {
            alignas(inotify_event) char buffer[4096];
            ssize_t got = 0;
            while ((got = ::read(mInotify, buffer, sizeof buffer)) > 0) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0 && !(event->mask & IN_ISDIR))
                        mOpened << QFile::decodeName(event->name);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            return mOpened;
        }

    private:
        int mInotify;
        QStringList mOpened;
    };

    // While it lives, notes the text of every message box that opens and closes it: OK, or No to a question.
    // `onShown`, when set, runs on the box first, from the box's own event loop.
    class AnsweredMessages {
    public:
        AnsweredMessages() {
            mWatch.setInterval(5);
            QObject::connect(&mWatch, &QTimer::timeout, [this] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || mNoted.contains(box))
                    return;
                mNoted << box;
                texts << box->text();
                QTimer::singleShot(0, box, [this, shown = QPointer<QMessageBox>(box)] {
                    if (onShown)
                        onShown(shown);
                    if (QMessageBox* still = shown; still && still->isVisible()) {
                        QAbstractButton* no = still->button(QMessageBox::No);
                        (no ? no : still->button(QMessageBox::Ok))->click();
                    }
                });
            });
            mWatch.start();
        }
        AnsweredMessages(const AnsweredMessages&) = delete;
        AnsweredMessages& operator=(const AnsweredMessages&) = delete;

        QStringList texts;
        std::function<void(QMessageBox*)> onShown;

    private:
        QTimer mWatch;
        QList<QPointer<QMessageBox>> mNoted;
    };

    // While it lives, notes each warning, critical and fatal message that the program or Qt writes (they
    // still go on to stderr): what a user running the program from a terminal would see there.
    class NotedWarnings {
    public:
        NotedWarnings() {
            const QMutexLocker lock(&sMutex);
            sNoted.clear();
            sPrevious = qInstallMessageHandler(&NotedWarnings::Note);
        }
        ~NotedWarnings() { qInstallMessageHandler(sPrevious); }
        NotedWarnings(const NotedWarnings&) = delete;
        NotedWarnings& operator=(const NotedWarnings&) = delete;
        QStringList Messages() const {
            const QMutexLocker lock(&sMutex);
            return sNoted;
        }

    private:
        static void Note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg) {
                const QMutexLocker lock(&sMutex);
                sNoted << message;
            }
            sPrevious(type, context, message);
        }
        static inline QMutex sMutex;
        static inline QStringList sNoted;
        static inline QtMessageHandler sPrevious = nullptr;
    };

    // While it lives, does with the keys what Qt's bridge to an assistive tool (a screen reader) does while
    // the tool listens: it takes every key press and release that comes from the window system at a window,
    // and posts a copy of it there, without its time, once the tool has seen it (HandOver); a key that the
    // tool keeps for itself (`keeps`, as a screen reader its own modifier key) goes no further. Its watch of
    // the application runs before those made earlier.
    class ToolBridge : public QObject {
    public:
        ToolBridge() { QCoreApplication::instance()->installEventFilter(this); }
        ~ToolBridge() override {
            for (const auto& taken : mCopies)
                delete taken.second;
        }
        ToolBridge(const ToolBridge&) = delete;
        ToolBridge& operator=(const ToolBridge&) = delete;

        // The tool has seen the keys taken so far: their copies go where the keys were going.
        void HandOver() {
            for (const auto& [to, copy] : std::exchange(mCopies, {})) {
                if (to && copy->key() != keeps) {
                    QCoreApplication::postEvent(to, copy);
                    QCoreApplication::sendPostedEvents(to, copy->type());
                } else {
                    delete copy;
                }
            }
        }

    protected:
        bool eventFilter(QObject* receiver, QEvent* event) override {
            if (!receiver->isWindowType() || !event->spontaneous() ||
                (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
                return false;
            const auto* key = static_cast<const QKeyEvent*>(event);
            mCopies.push_back(
                {receiver, new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                         key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                         key->isAutoRepeat(), key->count())});
            return true;
        }

    public:
        int keeps = 0;

    private:
        std::vector<std::pair<QPointer<QObject>, QKeyEvent*>> mCopies;
    };

    // While it lives, stamps each key event that comes from the window system with the time `now` (in
    // milliseconds), as the window system stamps a key with the time the user pressed it, and sets the
    // program's own clock (platform::Clock::Ticks) to the same time, as the key comes in at once: a row says
    // when the user types and when they pause, whatever time the machine takes to hand the keys over. It
    // watches the whole application, and Press() puts it first among the application's watches again: the
    // window system stamps a key before anything in the program sees it.
    class KeyTimes : public QObject {
    public:
        KeyTimes() { QCoreApplication::instance()->installEventFilter(this); }
        ~KeyTimes() override { platform::Clock::SetFixedTicks(std::nullopt); }
        KeyTimes(const KeyTimes&) = delete;
        KeyTimes& operator=(const KeyTimes&) = delete;

        // The user presses `key` `after` milliseconds after the key event before, and releases it: the window
        // system hands both to the window on top (the dialog, or the message over it). `tool`, when given, is
        // an assistive tool's bridge, which has the keys before the program's own watches when `toolFirst` is
        // set, and hands over its copies at once.
        void Press(Qt::Key key, quint64 after, const QString& text = QString(), ToolBridge* tool = nullptr,
                   bool toolFirst = false) {
            Key(QEvent::KeyPress, key, after, text, tool, toolFirst);
            Key(QEvent::KeyRelease, key, 0, text, tool, toolFirst);
        }
        // The user presses or releases (`type`) `key` `after` milliseconds after the key event before.
        void Key(QEvent::Type type, Qt::Key key, quint64 after, const QString& text = QString(),
                 ToolBridge* tool = nullptr, bool toolFirst = false) {
            now += after;
            if (tool && toolFirst)
                QCoreApplication::instance()->installEventFilter(tool);
            QCoreApplication::instance()->installEventFilter(this);
            if (QWidget* top = QApplication::activeModalWidget()) { // none once the dialog has answered
                qt_handleKeyEvent(top->windowHandle(), type, key, {}, text);
                if (tool)
                    tool->HandOver();
            }
        }
        // Later than any time Qt has given a key since the test began.
        quint64 now = 1'000'000'000;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->spontaneous() &&
                (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                 event->type() == QEvent::ShortcutOverride)) {
                static_cast<QKeyEvent*>(event)->setTimestamp(now);
                platform::Clock::SetFixedTicks(static_cast<qint64>(now));
            }
            return false;
        }
    };

    // The dialog's name box, ready to be typed into: no completer's popup in the way, the focus in it.
    static QLineEdit* NameBox(QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) {
            name->setCompleter(nullptr);
            name->setFocus();
        }
        return name;
    }
    // The program's two kinds of save dialog, opened in `folder`: a page's (".htm" or ".html") and a data
    // file's (".moa").
    static QString AskToSavePage(const QString& folder, const QString& suggested) {
        return platform::GetSaveFileName(QStringLiteral("HTML Document (*.htm *.html)"), folder, suggested,
                                         QStringLiteral("htm"),
                                         {QStringLiteral(".htm"), QStringLiteral(".html")});
    }
    static QString AskToSaveData(const QString& folder) {
        return platform::GetSaveFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"), folder,
                                         QStringLiteral("suggested.moa"), QStringLiteral("moa"),
                                         {QStringLiteral(".moa")});
    }
    // Puts `text` in the name box and presses Return; a message box that opens then is handed to
    // `answer`, which closes it.
    static void Enter(QLineEdit* name, const QString& text, const std::function<void(QMessageBox*)>& answer) {
        name->setText(text);
        testenv::DriveModal<QMessageBox>([name] { QTest::keyClick(name, Qt::Key_Return); }, answer);
    }

    // The program's save dialog for a data file ("save") or its open dialog for one ("open"), opened in
    // `folder`: the file it answered.
    static QString AskForDataFile(const QString& dialog, const QString& folder) {
        return dialog == QLatin1String("save")
                   ? AskToSaveData(folder)
                   : platform::GetOpenFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"), folder);
    }
    // `name` in the folder, joined by hand: Qt's file classes take a name beginning with ":" for a resource.
    static QString In(const QTemporaryDir& folder, const QString& name) {
        return folder.path() + QLatin1Char('/') + name;
    }
    // Writes the files `names` into `folder`, each holding its own name.
    static bool WriteOwnNames(const QTemporaryDir& folder, const QStringList& names) {
        return std::all_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return testenv::WriteFile(In(folder, name), name.toUtf8());
        });
    }
    // Opens a data file's save dialog on a folder that holds `file` (nothing when empty), empties its name
    // box (and its history) and types `typed` into it as a user does, its completion list kept: when `list`
    // is set, until the list shows under the box, and otherwise until it is clear that it does not.
    // `replace` first gives the box a completer of its own ("completer", offering "report.moa") or its
    // completer a list of its own ("list"). Hands the box to `steps` and returns the file answered, in the
    // folder.
    static QString TypeBesideCompletionList(const QString& file, const QString& typed, bool list,
                                            const std::function<void(QFileDialog*, QLineEdit*)>& steps,
                                            const QString& replace = QString()) {
        QTemporaryDir folder;
        if (!file.isEmpty())
            testenv::WriteFile(folder.filePath(file), "a file");
        QString result = QStringLiteral("(not answered)");
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskToSaveData(folder.path()); },
            [&](QFileDialog* dialog) {
                auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(box && box->completer());
                // Qt's list offers the folder's files once the dialog has read them.
                if (!file.isEmpty())
                    QVERIFY(
                        testenv::ShownEntry(testenv::FolderView(dialog), folder.filePath(file)).isValid());
                if (replace == QLatin1String("completer"))
                    box->setCompleter(new QCompleter(QStringList{QStringLiteral("report.moa")}, box));
                else if (replace == QLatin1String("list"))
                    box->completer()->setPopup(new QListView);
                box->setFocus();
                box->setText(QString());
                testenv::TypeKeys(dialog, typed);
                QWidget* const shownList = box->completer()->popup();
                const QPointer<QWidget> popup = shownList;
                if (list) {
                    QVERIFY(testenv::WaitOn(shownList, [shownList] { return shownList->isVisible(); }));
                } else {
                    QVERIFY(!QTest::qWaitFor(
                        [&] {
                            const QWidget* still = popup;
                            return still && still->isVisible();
                        },
                        300));
                    QVERIFY2(popup, "the completion list went away");
                }
                QCOMPARE(box->text(), typed);
                steps(dialog, box);
            });
        return result.startsWith(folder.path() + "/") ? result.mid(folder.path().size() + 1) : result;
    }

    // In a file dialog that is open: the editor of its list for `editor`, "rename..." (the entry at `path`,
    // renamed from its context menu, as a user renames a file) or "new folder" (its button), once it has the
    // focus; null when none opened. The editor closes when its edit ends: the guard tells when it has gone.
    static QPointer<QLineEdit> OpenListEditor(QFileDialog* dialog, const QString& editor,
                                              const QString& path) {
        QAbstractItemView* view = testenv::FolderView(dialog);
        const QModelIndex entry = testenv::ShownEntry(view, path);
        if (!entry.isValid())
            return nullptr;
        if (editor.startsWith(QLatin1String("rename"))) {
            // The dialog runs the menu in a loop of its own: the entry is chosen from inside it.
            const QPoint at = view->visualRect(entry).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            bool chosen = false;
            QTimer::singleShot(0, dialog, [&chosen] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QAction* rename = menu ? testenv::MenuEntry(menu, QStringLiteral("Rename")) : nullptr;
                chosen = rename && rename->isEnabled();
                if (chosen)
                    rename->trigger();
                if (menu)
                    menu->close();
            });
            QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &request);
            if (!chosen)
                return nullptr;
        } else {
            dialog->findChild<QAbstractButton*>(QStringLiteral("newFolderButton"))->click();
        }
        QLineEdit* box = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return box && box->parentWidget() == view->viewport();
        });
        return opened ? box : nullptr;
    }

    // Waits until the dialog's view `view` shows `names` and nothing else, in this order: the folder's
    // listing has come in and been sorted, which the model does some time after it shows the first entries.
    static bool ShowsInOrder(const QAbstractItemView* view, const QStringList& names) {
        return QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            QStringList shown;
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                shown << view->model()->index(row, 0, root).data().toString();
            return shown == names;
        });
    }

    // True once `widget`, a list editor or a message, has closed: hidden, or deleted.
    template <typename Widget> static bool Closed(const QPointer<Widget>& widget) {
        const Widget* still = widget;
        return !still || !still->isVisible();
    }

private Q_SLOTS:
    void initTestCase() { platform::InstallWidgetsBackend(); }

    void endings_data() {
        QTest::addColumn<QString>("suffix"); // "moa": exchange files; "htm": saved pages
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("written"); // empty: the dialog did not accept
        QTest::addColumn<QString>("asked");   // the file the replace question named, if any
        QTest::newRow("new name gets the ending") << "moa"
                                                  << "fresh" << true << "fresh.moa"
                                                  << "";
        QTest::newRow("other extension gets it too") << "moa"
                                                     << "new.txt" << true << "new.txt.moa"
                                                     << "";
        QTest::newRow("existing final name asked, replaced") << "moa"
                                                             << "old.txt" << true << "old.txt.moa"
                                                             << "old.txt.moa";
        QTest::newRow("existing final name asked, kept") << "moa"
                                                         << "old.txt" << false << ""
                                                         << "old.txt.moa";
        QTest::newRow("ending in another case is kept") << "moa"
                                                        << "CASE.MOA" << true << "CASE.MOA"
                                                        << "CASE.MOA";
        // A page: a text file of the typed name is not what is written, and is not asked about.
        QTest::newRow("page over a text file's name") << "htm"
                                                      << "notes.txt" << true << "notes.txt.htm"
                                                      << "";
        QTest::newRow("page, existing final name asked") << "htm"
                                                         << "old.txt" << true << "old.txt.htm"
                                                         << "old.txt.htm";
        QTest::newRow("page, new name") << "htm"
                                        << "fresh" << true << "fresh.htm"
                                        << "";
        QTest::newRow("page, .html kept") << "htm"
                                          << "Page.HTML" << true << "Page.HTML"
                                          << "Page.HTML";
        // A name ending in a dot gets the ending once.
        QTest::newRow("name ending in a dot") << "moa"
                                              << "fresh." << true << "fresh.moa"
                                              << "";
        QTest::newRow("existing name ending in a dot asked") << "moa"
                                                             << "old.txt." << false << ""
                                                             << "old.txt.moa";
        QTest::newRow("page, name ending in a dot") << "htm"
                                                    << "fresh." << true << "fresh.htm"
                                                    << "";
    }
    void endings() {
        QFETCH(QString, suffix);
        QFETCH(QString, typed);
        QFETCH(bool, replace);
        QFETCH(QString, written);
        QFETCH(QString, asked);
        QTemporaryDir folder;
        for (const char* existing :
             {"old.txt.moa", "CASE.MOA", "old.txt", "old.txt.htm", "notes.txt", "Page.HTML"}) {
            QFile file(folder.filePath(QString::fromLatin1(existing)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const bool page = suffix == QStringLiteral("htm");
        QString result;
        const QString question = testenv::TypeIntoFileDialog(
            [&] {
                result = platform::GetSaveFileName(
                    page ? QStringLiteral("HTML Document (*.htm *.html)")
                         : QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                    folder.path(), page ? QStringLiteral("suggested.htm") : QStringLiteral("suggested.moa"),
                    suffix,
                    page ? QStringList{QStringLiteral(".htm"), QStringLiteral(".html")}
                         : QStringList{QStringLiteral(".moa")});
            },
            typed, replace);
        QCOMPARE(result, written.isEmpty() ? QString() : folder.filePath(written));
        if (asked.isEmpty())
            QCOMPARE(question, QString());
        else
            QVERIFY2(question.startsWith(asked + QStringLiteral(" already exists")), qPrintable(question));
    }

    // A name with double quotes is one file's name, quotes and all, written in the folder shown with the
    // dialog's ending; Qt's own dialog read it as a list of quoted names and kept the quoted part
    // (`Smith, John "J.R."` became "J.R.", `a"b"c` became "b.htm"), asked about that file or none, and
    // answered it. The files and folder named by the quoted parts lie beside it, and no question names
    // them. Each name is saved as a new file (nothing asked), then over a file of that name: No keeps the
    // dialog open, Yes accepts it.
    void oneNameWithQuotes_data() {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("typed"); // empty: the suggested name is kept
        QTest::addColumn<QString>("written");
        const QString chart = QStringLiteral("Chart for Smith, John \"J.R.\" (1998-07-28).html");
        const QString nickname = QStringLiteral("Chart for Smith, Robert \"Bob\" (1998-07-28).html");
        const QString printout = QStringLiteral("Client Data for John \"J.R.\" Smith (2024-03-05).html");
        const QString tests = QStringLiteral("John \"J.R.\" Smith - Tests (2024-03-05).moa");
        const QString bobsTests = QStringLiteral("Smith, Robert \"Bob\" - Tests (2024-03-05).moa");
        QTest::newRow("chart page suggested") << "htm" << chart << "" << chart;
        QTest::newRow("chart page with a nickname suggested") << "htm" << nickname << "" << nickname;
        QTest::newRow("client printout suggested") << "htm" << printout << "" << printout;
        QTest::newRow("tests export suggested") << "moa" << tests << "" << tests;
        QTest::newRow("tests export with a nickname suggested") << "moa" << bobsTests << "" << bobsTests;
        QTest::newRow("quotes inside a page's name") << "htm" << chart << "a\"b\"c"
                                                     << "a\"b\"c.htm";
        QTest::newRow("quoted page's name") << "htm" << chart << "\"x\""
                                            << "\"x\".htm";
        QTest::newRow("quoted export's name") << "moa" << tests << "\"x\""
                                              << "\"x\".moa";
        QTest::newRow("only quotes") << "htm" << chart << "\"\""
                                     << "\"\".htm";
        QTest::newRow("quoted with a kept ending") << "htm" << chart << "\"x\".HTML"
                                                   << "\"x\".HTML";
        QTest::newRow("quoted, ending in a dot") << "moa" << tests << "\"x\"."
                                                 << "\"x\".moa";
    }
    void oneNameWithQuotes() {
        QFETCH(QString, suffix);
        QFETCH(QString, suggested);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        for (const char* name : {"J.R.", "J.R..htm", "J.R..moa", "Bob.htm", "Bob.moa", "b", "b.htm", "x",
                                 "x.htm", "x.moa", ".htm", ".moa"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Bob")));
        const bool page = suffix == QStringLiteral("htm");
        const auto save = [&](bool replace) {
            QString result = QStringLiteral("(not answered)");
            QString question;
            QString box;
            testenv::DriveModal<QFileDialog>(
                [&] {
                    result = platform::GetSaveFileName(
                        page ? QStringLiteral("HTML Document (*.htm *.html)")
                             : QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                        folder.path(), suggested, suffix,
                        page ? QStringList{QStringLiteral(".htm"), QStringLiteral(".html")}
                             : QStringList{QStringLiteral(".moa")});
                },
                [&](QFileDialog* dialog) {
                    QLineEdit* name = NameBox(dialog);
                    QVERIFY(name);
                    box = name->text();
                    Enter(name, typed.isEmpty() ? box : typed, [&](QMessageBox* asked) {
                        question = asked->text();
                        asked->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                    });
                });
            return QStringList{box, result, question};
        };
        const QString file = folder.filePath(written);
        const QString asked =
            QFileInfo(file).fileName() + QStringLiteral(" already exists.\nDo you want to replace it?");
        QCOMPARE(save(true), (QStringList{suggested, file, QString()}));
        QFile existing(file);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QCOMPARE(save(false), (QStringList{suggested, QString(), asked}));
        QCOMPARE(save(true), (QStringList{suggested, file, asked}));
    }

    // The answer is the file the dialog accepted, after its question about replacing it: emptying the
    // dialog's name box afterwards, before it returns, changes nothing (a second look at the dialog would
    // find only its folder, and a caller would add ".moa" to that).
    void answerIsTheAcceptedFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("new file") << "fresh"
                                  << "fresh.moa";
        QTest::newRow("replaced file") << "old.moa"
                                       << "old.moa";
    }
    void answerIsTheAcceptedFile() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        QFile old(folder.filePath(QStringLiteral("old.moa")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QString result = QStringLiteral("(not answered)");
        testenv::TypeIntoFileDialog(
            [&] { result = AskToSaveData(folder.path()); }, typed, true,
            [](QFileDialog* dialog) {
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->clear();
            });
        QCOMPARE(result, folder.filePath(written));
    }

    // A name pasted or dropped into the name box with line breaks is one line: each break is a space in
    // the name shown and in the file written. Before, the file's name held the line breaks.
    void lineBreaksInTheNameAreSpaces_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+V") << "paste";
        QTest::newRow("drop") << "drop";
    }
    void lineBreaksInTheNameAreSpaces() {
        QFETCH(QString, way);
        QTemporaryDir folder;
        const QString entered =
            QStringLiteral("Smith\r\nJohn") + QChar(QChar::LineSeparator) + QStringLiteral("Jr");
        QString result;
        testenv::DriveModal<QFileDialog>([&] { result = AskToSavePage(folder.path(), QString()); },
                                         [&](QFileDialog* dialog) {
                                             QLineEdit* name = NameBox(dialog);
                                             QVERIFY(name);
                                             name->clear();
                                             if (way == QLatin1String("paste")) {
                                                 QGuiApplication::clipboard()->setText(entered);
                                                 QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                                             } else {
                                                 testenv::DropText(name, entered);
                                             }
                                             QCOMPARE(name->text(), QStringLiteral("Smith John Jr"));
                                             QTest::keyClick(name, Qt::Key_Return);
                                         });
        QCOMPARE(result, folder.filePath(QStringLiteral("Smith John Jr.htm")));
    }

    // A typed name of a folder opens it in the dialog, wherever the program's working folder is: Qt's own
    // dialog looked for the folder in the working folder and otherwise wrote "Letters.moa" beside it, or
    // "Letters/.moa" inside it. A name ending in "/" is never a file's. The dialog opens in "shown"; each
    // row runs with a working folder that holds a folder of every name typed, and with an empty one.
    // A save makes no folder: a name in a folder that is not there, or that ends in "/" and names none, is
    // refused with a message that names the missing part, and the dialog keeps the name. Before, such a
    // name ending in "/" was refused without a word, and a file in a missing folder was answered, which
    // the writer could not write. When the dialog stays open, "inside" is typed next: the file goes to the
    // folder the dialog shows.
    void typedFolder_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shows"); // the folder shown after Return; empty: the dialog accepted
        QTest::addColumn<QString>("box");   // the name box then
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("missing"); // the part of the path named as no folder; empty: none
        const QString shown = QStringLiteral("{root}/shown");
        QTest::newRow("folder") << "Letters" << shown + "/Letters"
                                << "" << shown + "/Letters/inside.moa"
                                << "";
        QTest::newRow("folder and /") << "Letters/" << shown + "/Letters"
                                      << "" << shown + "/Letters/inside.moa"
                                      << "";
        QTest::newRow("folder with a space") << "my letters" << shown + "/my letters"
                                             << "" << shown + "/my letters/inside.moa"
                                             << "";
        QTest::newRow("link to a folder") << "linked" << shown + "/linked"
                                          << "" << shown + "/linked/inside.moa"
                                          << "";
        QTest::newRow("absolute folder") << shown + "/Letters" << shown + "/Letters"
                                         << "" << shown + "/Letters/inside.moa"
                                         << "";
        QTest::newRow("absolute folder and /") << shown + "/my letters/" << shown + "/my letters"
                                               << "" << shown + "/my letters/inside.moa"
                                               << "";
        QTest::newRow("folder in the home folder") << "~/Letters at home"
                                                   << "{home}/Letters at home"
                                                   << ""
                                                   << "{home}/Letters at home/inside.moa"
                                                   << "";
        QTest::newRow("parent folder /") << "../"
                                         << "{root}"
                                         << ""
                                         << "{root}/inside.moa"
                                         << "";
        // Qt's own: ".." stays in the box, ready to go up again.
        QTest::newRow("parent folder") << ".."
                                       << "{root}"
                                       << ".."
                                       << "{root}/inside.moa"
                                       << "";
        QTest::newRow("missing folder /") << "newdir/" << shown << "newdir/" << shown + "/inside.moa"
                                          << "newdir";
        QTest::newRow("missing absolute folder /")
            << "{root}/newdir/" << shown << "{root}/newdir/" << shown + "/inside.moa"
            << "newdir";
        // A folder of the working folder only is no folder here: a file of that name is written.
        QTest::newRow("working folder's folder") << "newdir"
                                                 << ""
                                                 << "" << shown + "/newdir.moa"
                                                 << "";
        QTest::newRow("file in a folder") << "Letters/report"
                                          << ""
                                          << "" << shown + "/Letters/report.moa"
                                          << "";
        QTest::newRow("file name with a space") << "new file"
                                                << ""
                                                << "" << shown + "/new file.moa"
                                                << "";
        // "~" is the home folder and "~user" that user's home folder, as in Qt's own dialog; a "~name" of
        // no user is a name in the folder shown. ("root" is a user on every system; its home folder is
        // the one the system's user list gives, not the test's home folder.)
        QTest::newRow("home folder") << "~"
                                     << "{home}"
                                     << ""
                                     << "{home}/inside.moa"
                                     << "";
        QTest::newRow("home folder /") << "~/"
                                       << "{home}"
                                       << ""
                                       << "{home}/inside.moa"
                                       << "";
        QTest::newRow("user's home folder") << "~root"
                                            << "{root's home}"
                                            << ""
                                            << "{root's home}/inside.moa"
                                            << "";
        QTest::newRow("user's home folder /") << "~root/"
                                              << "{root's home}"
                                              << ""
                                              << "{root's home}/inside.moa"
                                              << "";
        QTest::newRow("file in a user's home folder") << "~root/report"
                                                      << ""
                                                      << ""
                                                      << "{root's home}/report.moa"
                                                      << "";
        QTest::newRow("no such user /") << "~nosuchuser/" << shown << "~nosuchuser/" << shown + "/inside.moa"
                                        << "~nosuchuser";
        QTest::newRow("no such user") << "~nosuchuser"
                                      << ""
                                      << "" << shown + "/~nosuchuser.moa"
                                      << "";
        QTest::newRow("no such user's file")
            << "~nosuchuser/report" << shown << "~nosuchuser/report" << shown + "/inside.moa"
            << "~nosuchuser";
        QTest::newRow("folder named with ~") << "~nosuchuser's letters" << shown + "/~nosuchuser's letters"
                                             << "" << shown + "/~nosuchuser's letters/inside.moa"
                                             << "";
        // A name with double quotes is one name, quotes and all: "Letters" in quotes is no folder of the
        // folder shown, the folder named with quotes is one, and a file in a folder keeps its quotes.
        QTest::newRow("quoted folder's name") << "\"Letters\""
                                              << ""
                                              << "" << shown + "/\"Letters\".moa"
                                              << "";
        QTest::newRow("quoted folder's name /")
            << "\"Letters\"/" << shown << "\"Letters\"/" << shown + "/inside.moa"
            << "\"Letters\"";
        QTest::newRow("folder named with quotes") << "my \"old\" letters" << shown + "/my \"old\" letters"
                                                  << "" << shown + "/my \"old\" letters/inside.moa"
                                                  << "";
        QTest::newRow("quoted name in a folder") << "Letters/\"x\""
                                                 << ""
                                                 << "" << shown + "/Letters/\"x\".moa"
                                                 << "";
    }
    void typedFolder() {
        QFETCH(QString, typed);
        QFETCH(QString, shows);
        QFETCH(QString, box);
        QFETCH(QString, answer);
        QFETCH(QString, missing);
        QTemporaryDir root;
        const QString home = QDir::homePath();
        const passwd* rootUser = getpwnam("root");
        const QString rootHome = rootUser ? QFile::decodeName(rootUser->pw_dir) : QString();
        if (shows.contains(QStringLiteral("{root's home}")) ||
            answer.contains(QStringLiteral("{root's home}"))) {
            if (rootHome.isEmpty() || rootHome == home || !QFileInfo(rootHome).isDir())
                QSKIP("The user root has no home folder of its own here.");
        }
        const auto expand = [&](QString text) {
            return text.replace(QStringLiteral("{root}"), root.path())
                .replace(QStringLiteral("{home}"), home)
                .replace(QStringLiteral("{root's home}"), rootHome);
        };
        const QDir dir(root.path());
        for (const char* folder : {"shown/Letters", "shown/my letters", "shown/~nosuchuser's letters",
                                   "shown/my \"old\" letters", "empty"})
            QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
        QVERIFY(QFile::link(QStringLiteral("Letters"), dir.filePath(QStringLiteral("shown/linked"))));
        for (const QString& name :
             {QStringLiteral("Letters"), QStringLiteral("my letters"), QStringLiteral("linked"),
              QStringLiteral("newdir"), QStringLiteral("new file"), QStringLiteral("~/Letters at home"),
              QStringLiteral("Letters/report"), QStringLiteral("~"), QStringLiteral("~root"),
              QStringLiteral("~nosuchuser"), QStringLiteral("~root/report"),
              QStringLiteral("~nosuchuser/report"), QStringLiteral("\"Letters\""),
              QStringLiteral("my \"old\" letters"), QStringLiteral("Letters/\"x\"")})
            QVERIFY(dir.mkpath(QStringLiteral("same names/") + name));
        QVERIFY(QDir(home).mkpath(QStringLiteral("Letters at home")));
        const QString formerWorking = QDir::currentPath();
        const auto restore = qScopeGuard([home, formerWorking] {
            QDir::setCurrent(formerWorking);
            QDir(home).rmdir(QStringLiteral("Letters at home"));
        });

        for (const QString& working : {QStringLiteral("empty"), QStringLiteral("same names")}) {
            QVERIFY(QDir::setCurrent(dir.filePath(working)));
            QString result = QStringLiteral("(not answered)");
            QString question;
            bool open = false;
            QString shownAfter;
            QString boxAfter;
            testenv::DriveModal<QFileDialog>(
                [&] { result = AskToSaveData(dir.filePath(QStringLiteral("shown"))); },
                [&](QFileDialog* dialog) {
                    QLineEdit* name = NameBox(dialog);
                    QVERIFY(name);
                    const auto enter = [&](const QString& text) {
                        Enter(name, text, [&](QMessageBox* asked) {
                            question = asked->text();
                            QAbstractButton* yes = asked->button(QMessageBox::Yes);
                            (yes ? yes : asked->button(QMessageBox::Ok))->click();
                        });
                    };
                    enter(expand(typed));
                    open = dialog->isVisible();
                    if (!open)
                        return;
                    shownAfter = dialog->directory().absolutePath();
                    boxAfter = name->text();
                    enter(QStringLiteral("inside"));
                });
            const QByteArray where = "working folder: " + working.toUtf8();
            QVERIFY2(open == !shows.isEmpty(), where.constData());
            if (open)
                QVERIFY2(shownAfter == expand(shows), qPrintable(shownAfter + " in " + where));
            QVERIFY2(result == expand(answer), qPrintable(result + " in " + where));
            const QString message =
                missing.isEmpty()
                    ? QString()
                    : missing + "\nDirectory not found.\nPlease verify the correct directory name was given.";
            QVERIFY2(question == message, qPrintable(question + " in " + where));
            if (open)
                QVERIFY2(boxAfter == expand(box), qPrintable(boxAfter + " in " + where));
        }
    }

    // A folder picked in the dialog's list while the name box keeps a name opens, as in Qt's own dialog,
    // also when the name holds double quotes; nothing is saved until a name is entered there.
    void folderPickedInTheListOpens_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("name") << "x";
        QTest::newRow("name with quotes") << "\"x\"";
    }
    void folderPickedInTheListOpens() {
        QFETCH(QString, typed);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Letters")));
        QString result = QStringLiteral("(not answered)");
        QString shownAfter;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskToSaveData(folder.path()); },
            [&](QFileDialog* dialog) {
                QLineEdit* name = NameBox(dialog);
                auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(name && list && buttons);
                name->setText(typed);
                const auto* model = qobject_cast<const QFileSystemModel*>(list->model());
                QVERIFY(model);
                const QModelIndex letters = model->index(folder.filePath(QStringLiteral("Letters")));
                QTRY_VERIFY(letters.isValid() && list->visualRect(letters).isValid());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(letters).center());
                QCOMPARE(name->text(), typed);
                buttons->button(QDialogButtonBox::Save)->click();
                QVERIFY(dialog->isVisible());
                shownAfter = dialog->directory().absolutePath();
                Enter(name, QStringLiteral("inside"), [](QMessageBox* asked) { asked->reject(); });
            });
        QCOMPARE(shownAfter, folder.filePath(QStringLiteral("Letters")));
        QCOMPARE(result, folder.filePath(QStringLiteral("Letters/inside.moa")));
    }

    // A Return or Enter in the folder's list while nothing in it is current does nothing, as in Qt's own
    // dialog, which leaves its list so after every change of folder: a folder opened by Return (held down
    // too: its repeats come once the folder is open) or by a double-click, the parent by Ctrl+Up or
    // Backspace, an empty folder. The name the box shows is answered by a Return in the box, or on a file in
    // the list. Before, such a Return answered the name the box showed, in the folder just entered: a file
    // of that name the user never picked was opened, or asked to be replaced, and in an empty folder a save
    // answered it at once.
    void returnInAListWithNothingCurrent_data() {
        QTest::addColumn<QString>("dialog"); // "save", "open"
        QTest::addColumn<QString>("way");    // how the list comes to have nothing current
        QTest::addColumn<QString>("shows");  // the folder the dialog then shows, in the test's folder
        const std::pair<const char*, const char*> ways[] = {{"Return on a folder", "ae/sub"},
                                                            {"Return held on a folder", "ae/sub"},
                                                            {"double-click on a folder", "ae/sub"},
                                                            {"double-click on an empty folder", "ae/empty"},
                                                            {"Ctrl+Up", ""},
                                                            {"Backspace", ""}};
        for (const char* dialog : {"save", "open"}) {
            for (const auto& [way, shows] : ways)
                QTest::addRow("%s, %s", dialog, way) << dialog << way << shows;
        }
    }
    void returnInAListWithNothingCurrent() {
        QFETCH(QString, dialog);
        QFETCH(QString, way);
        QFETCH(QString, shows);
        // Each folder holds an other.moa, but for the empty one.
        QTemporaryDir root;
        for (const char* file : {"other.moa", "ae/other.moa", "ae/sub/other.moa"})
            QVERIFY(testenv::WriteFile(In(root, QString::fromLatin1(file)), file));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("ae/empty")));
        const auto files = [&root] {
            QStringList found;
            QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next().mid(root.path().size() + 1);
            found.sort();
            return found;
        };
        const QStringList before = files();
        AnsweredMessages answers;
        QString result = QStringLiteral("(not answered)");
        QString showsAfter;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskForDataFile(dialog, In(root, QStringLiteral("ae"))); },
            [&](QFileDialog* shown) {
                QAbstractItemView* list = testenv::FolderView(shown);
                // The user picks ae's other.moa in the list: the box names it.
                QVERIFY(testenv::PickFile(shown, QStringLiteral("list"),
                                          In(root, QStringLiteral("ae/other.moa"))));
                if (way == QLatin1String("Ctrl+Up")) {
                    testenv::PressKey(shown, Qt::Key_Up, Qt::ControlModifier);
                } else if (way == QLatin1String("Backspace")) {
                    testenv::PressKey(shown, Qt::Key_Backspace);
                } else {
                    const QModelIndex folder = testenv::ShownEntry(list, In(root, shows));
                    QVERIFY(folder.isValid());
                    const QPoint at = list->visualRect(folder).center();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    if (way.startsWith(QLatin1String("double-click"))) {
                        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                    } else {
                        // Held down, the key is repeated: X11 sends each repeat as a release and a press,
                        // which Qt marks.
                        QWindow* window = shown->windowHandle();
                        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, {}, QStringLiteral("\r"));
                        for (int i = 0; way.contains(QLatin1String("held")) && i < 5; ++i) {
                            qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, {},
                                              QStringLiteral("\r"), true);
                            qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, {},
                                              QStringLiteral("\r"), true);
                        }
                        qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Return, {},
                                          QStringLiteral("\r"));
                    }
                }
                // The folder is shown, with nothing current in its list, which has the focus.
                const QString folder = shows.isEmpty() ? root.path() : In(root, shows);
                QVERIFY(QTest::qWaitFor([&] { return shown->directory().absolutePath() == folder; }));
                QVERIFY(list->hasFocus());
                QVERIFY(!list->currentIndex().isValid());
                testenv::PressKey(shown, Qt::Key_Return);
                testenv::PressKey(shown, Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
                QTest::qWait(50);
                if (shown->isVisible())
                    showsAfter = shown->directory().absolutePath();
            });
        QCOMPARE(answers.texts, QStringList());
        QCOMPARE(result, QString());
        QCOMPARE(showsAfter, shows.isEmpty() ? root.path() : In(root, shows));
        QCOMPARE(files(), before);
    }

    // A new file's name that is longer than the folder allows once it has its ending is refused with a
    // message over the dialog (Qt's own dialog just stayed open), and the name box keeps what was typed.
    // The limit counts the bytes of the name as the system gets it: "é" takes two. After the message a
    // shorter name is written in the folder shown.
    void tooLongName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        const QString e = QStringLiteral("é");
        QTest::newRow("ending takes it past the limit") << QString(252, u'a') << true;
        QTest::newRow("at the limit with its ending") << QString(251, u'a') << false;
        QTest::newRow("typed with its ending") << QString(252, u'a') + ".moa" << true;
        QTest::newRow("two-byte letters past the limit") << e.repeated(126) << true;
        QTest::newRow("two-byte letters at the limit") << e.repeated(125) + "a" << false;
        QTest::newRow("in a folder") << "Letters/" + QString(252, u'a') << true;
    }
    void tooLongName() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QTemporaryDir folder;
        if (pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX) != 255)
            QSKIP("The temporary folder's file system does not allow names of 255 bytes.");
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Letters")));
        QString result = QStringLiteral("(not answered)");
        QStringList messages;
        bool overDialog = false;
        bool open = false;
        QString boxAfter;
        QString shownAfter;
        testenv::DriveModal<QFileDialog>([&] { result = AskToSaveData(folder.path()); },
                                         [&](QFileDialog* dialog) {
                                             QLineEdit* name = NameBox(dialog);
                                             QVERIFY(name);
                                             const auto enter = [&](const QString& text) {
                                                 Enter(name, text, [&](QMessageBox* box) {
                                                     messages << box->text();
                                                     overDialog = box->parent() == dialog &&
                                                                  box->icon() == QMessageBox::Warning &&
                                                                  box->textFormat() == Qt::PlainText &&
                                                                  box->standardButtons() == QMessageBox::Ok;
                                                     box->button(QMessageBox::Ok)->click();
                                                 });
                                             };
                                             enter(typed);
                                             open = dialog->isVisible();
                                             if (!open)
                                                 return;
                                             boxAfter = name->text();
                                             shownAfter = dialog->directory().absolutePath();
                                             enter(QStringLiteral("short"));
                                         });
        if (refused) {
            QCOMPARE(messages, QStringList{QStringLiteral(
                                   "The name is too long for this folder. Choose a shorter name.")});
            QVERIFY(overDialog);
            QVERIFY(open);
            QCOMPARE(boxAfter, typed);
            QCOMPARE(shownAfter, folder.path());
            QCOMPARE(result, folder.filePath(QStringLiteral("short.moa")));
        } else {
            QCOMPARE(messages, QStringList());
            QVERIFY(!open);
            QCOMPARE(result, folder.filePath(typed + ".moa"));
        }
    }

    // A typed name beginning with ":" is a file in the folder shown like any other. Qt's classes took it for
    // a place in the program's built-in resources: the dialog asked nothing and answered the name as it was,
    // and the writer read it in the working folder, replacing the user's own file there and writing nothing
    // in the folder shown. The working folder holds a file of each name, which stays as it was; the file in
    // the folder shown is written, and when it exists the question names it first.
    void colonNameIsAFileInTheFolderShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exists"); // a file of the name is in the folder shown
        QTest::addColumn<QString>("written");
        QTest::newRow(":x, new") << ":x" << false << ":x.htm";
        QTest::newRow(":x, replaced") << ":x" << true << ":x.htm";
        QTest::newRow(":sub/x, new") << ":sub/x" << false << ":sub/x.htm";
        QTest::newRow(":sub/x, replaced") << ":sub/x" << true << ":sub/x.htm";
        QTest::newRow(":x.html, replaced") << ":x.html" << true << ":x.html";
    }
    void colonNameIsAFileInTheFolderShown() {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(QString, written);
        const testenv::UsersWorkingFolder home({":x.htm", ":x.html", ":sub/x.htm"});
        QTemporaryDir shown;
        const QString file = In(shown, written);
        QVERIFY(QDir().mkpath(In(shown, QStringLiteral(":sub"))));
        if (exists)
            QVERIFY(testenv::WriteFile(file, "an older page"));
        QString result = QStringLiteral("(not answered)");
        QString question;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskToSavePage(shown.path(), QStringLiteral("suggested.htm")); },
            [&](QFileDialog* dialog) {
                QLineEdit* name = NameBox(dialog);
                QVERIFY(name);
                Enter(name, typed, [&](QMessageBox* asked) {
                    question = asked->text();
                    asked->button(QMessageBox::Yes)->click();
                });
            });
        QCOMPARE(result, file);
        QCOMPARE(question, exists
                               ? QFileInfo(file).fileName() + QStringLiteral(" already exists.\nDo you want "
                                                                             "to replace it?")
                               : QString());
        QVERIFY(platform::WholeFile::Write(result, "the page", platform::WholeFile::Access::KeepExisting));
        QCOMPARE(testenv::ReadFile(file), QByteArray("the page"));
        QCOMPARE(home.Changes(), QStringList());
    }

    // A file picked in the dialog's list whose name begins with ":" is that file: a click on it and Save, or
    // a double click, asks about replacing it and answers it. Before, nothing was asked, the user's file of
    // that name in the working folder was replaced, and the picked file was left as it was.
    void pickedColonNameIsTheFilePicked_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("click and Save") << false;
        QTest::newRow("double click") << true;
    }
    void pickedColonNameIsTheFilePicked() {
        QFETCH(bool, doubleClick);
        const testenv::UsersWorkingFolder home({":own.htm"});
        QTemporaryDir shown;
        const QString own = In(shown, QStringLiteral(":own.htm"));
        QVERIFY(testenv::WriteFile(own, "the page picked"));
        QString result = QStringLiteral("(not answered)");
        QString question;
        QString box;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskToSavePage(shown.path(), QStringLiteral("suggested.htm")); },
            [&](QFileDialog* dialog) {
                QAbstractItemView* list = testenv::FolderView(dialog);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(list && buttons);
                const QModelIndex entry = testenv::ShownEntry(list, own);
                QVERIFY(entry.isValid());
                const QPoint at = list->visualRect(entry).center();
                testenv::DriveModal<QMessageBox>(
                    [&] {
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                        box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                        if (doubleClick)
                            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                        else
                            buttons->button(QDialogButtonBox::Save)->click();
                    },
                    [&](QMessageBox* asked) {
                        question = asked->text();
                        asked->button(QMessageBox::Yes)->click();
                    });
            });
        QCOMPARE(box, QStringLiteral(":own.htm"));
        QCOMPARE(question, QStringLiteral(":own.htm already exists.\nDo you want to replace it?"));
        QCOMPARE(result, own);
        QVERIFY(platform::WholeFile::Write(result, "the page", platform::WholeFile::Access::KeepExisting));
        QCOMPARE(testenv::ReadFile(own), QByteArray("the page"));
        QCOMPARE(home.Changes(), QStringList());
    }

    // An open dialog takes what its name box holds as one name in the folder shown, as a save dialog does:
    // ":x.moa" is that file (Qt's own dialog said "File not found"), and a name with double quotes is the
    // file of the whole name (Qt's read it as a list of quoted names and opened "J.R." beside it). A typed
    // folder opens in the dialog; a name of no file keeps the dialog open with Qt's plain-text warning; a
    // file picked or double-clicked in the list opens. When the dialog stays open, `then` is typed next.
    // The working folder holds the user's own files of the same names, which are not the ones opened. A file
    // named by a quoted part that the list has not read yet (made just before the click, as in a folder
    // still being read) stays out of the name box: before, the click selected it too, the box held
    // `"John "J.R." Smith - Tests (2026-12-13).moa" "J.R."`, and the double click said "File not found".
    void openDialogTakesOneName_data() {
        QTest::addColumn<QString>("way"); // typed (and Return), Open clicked, pasted, picked, double click;
                                          // ", J.R. new": "J.R." is made just before the click
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("message"); // the warning after the first name
        QTest::addColumn<QString>("shows");   // the folder shown after the first name, if still open
        QTest::addColumn<QString>("opened");
        const QString quoted = QStringLiteral("John \"J.R.\" Smith - Tests (2026-12-13).moa");
        const QString missing = QStringLiteral("nosuch.moa\nFile not found.\nPlease verify the correct file "
                                               "name was given.");
        QTest::newRow("typed :x.moa") << "typed"
                                      << ":x.moa"
                                      << ""
                                      << ""
                                      << ""
                                      << ":x.moa";
        QTest::newRow("typed name with quotes") << "typed" << quoted << ""
                                                << ""
                                                << "" << quoted;
        QTest::newRow("typed :x.moa, Open clicked") << "Open clicked"
                                                    << ":x.moa"
                                                    << ""
                                                    << ""
                                                    << ""
                                                    << ":x.moa";
        QTest::newRow("typed name with quotes, Open clicked") << "Open clicked" << quoted << ""
                                                              << ""
                                                              << "" << quoted;
        QTest::newRow("pasted name with quotes") << "pasted" << quoted << ""
                                                 << ""
                                                 << "" << quoted;
        QTest::newRow("picked :x.moa") << "picked"
                                       << ":x.moa"
                                       << ""
                                       << ""
                                       << ""
                                       << ":x.moa";
        QTest::newRow("double-clicked name with quotes") << "double click" << quoted << ""
                                                         << ""
                                                         << "" << quoted;
        QTest::newRow("double-clicked name with quotes, its quoted part's file not read yet")
            << "double click, J.R. new" << quoted << ""
            << ""
            << "" << quoted;
        QTest::newRow("typed folder :sub") << "typed"
                                           << ":sub"
                                           << "inside.moa"
                                           << ""
                                           << ":sub"
                                           << ":sub/inside.moa";
        QTest::newRow("typed :sub/inside.moa") << "typed"
                                               << ":sub/inside.moa"
                                               << ""
                                               << ""
                                               << ""
                                               << ":sub/inside.moa";
        QTest::newRow("no such file") << "typed"
                                      << "nosuch.moa"
                                      << ":x.moa" << missing << ""
                                      << ":x.moa";
    }
    void openDialogTakesOneName() {
        QFETCH(QString, way);
        QFETCH(QString, name);
        QFETCH(QString, then);
        QFETCH(QString, message);
        QFETCH(QString, shows);
        QFETCH(QString, opened);
        const QString quoted = QStringLiteral("John \"J.R.\" Smith - Tests (2026-12-13).moa");
        const testenv::UsersWorkingFolder home({":x.moa", quoted, "J.R.", ":sub/inside.moa"});
        QTemporaryDir shown;
        const bool newQuotedPart = way.endsWith(QLatin1String(", J.R. new"));
        for (const QString& file :
             {QStringLiteral(":x.moa"), quoted, QStringLiteral("J.R."), QStringLiteral(":sub/inside.moa")}) {
            if (!newQuotedPart || file != QLatin1String("J.R."))
                QVERIFY(testenv::WriteFile(In(shown, file), "shown: " + file.toUtf8()));
        }
        QString result = QStringLiteral("(not answered)");
        QStringList messages;
        bool plain = true;
        QString shownAfter;
        testenv::DriveModal<QFileDialog>(
            [&] {
                result =
                    platform::GetOpenFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"), shown.path());
            },
            [&](QFileDialog* dialog) {
                QLineEdit* box = NameBox(dialog);
                QAbstractItemView* list = testenv::FolderView(dialog);
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(box && list && buttons);
                const auto warned = [&](QMessageBox* warning) {
                    messages << warning->text();
                    plain = plain && warning->textFormat() == Qt::PlainText;
                    warning->button(QMessageBox::Ok)->click();
                };
                if (way == QLatin1String("typed")) {
                    Enter(box, name, warned);
                } else if (way == QLatin1String("Open clicked")) {
                    box->setText(name);
                    testenv::DriveModal<QMessageBox>(
                        [buttons] { buttons->button(QDialogButtonBox::Open)->click(); }, warned);
                } else if (way == QLatin1String("pasted")) {
                    box->clear();
                    QGuiApplication::clipboard()->setText(name);
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                    QCOMPARE(box->text(), name);
                    testenv::DriveModal<QMessageBox>([box] { QTest::keyClick(box, Qt::Key_Return); }, warned);
                } else {
                    const QModelIndex entry = testenv::ShownEntry(list, In(shown, name));
                    QVERIFY(entry.isValid());
                    const QPoint at = list->visualRect(entry).center();
                    // No event is handled in between: the list cannot have read the new file.
                    if (newQuotedPart)
                        QVERIFY(testenv::WriteFile(In(shown, QStringLiteral("J.R.")), "shown: J.R."));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    QCOMPARE(box->text(), name);
                    testenv::DriveModal<QMessageBox>(
                        [&] {
                            if (way == QLatin1String("picked"))
                                buttons->button(QDialogButtonBox::Open)->click();
                            else
                                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                        },
                        warned);
                }
                if (!dialog->isVisible())
                    return;
                shownAfter = dialog->directory().absolutePath();
                if (!then.isEmpty())
                    Enter(box, then, warned);
            });
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(plain);
        QCOMPARE(shownAfter, then.isEmpty() ? QString() : shows.isEmpty() ? shown.path() : In(shown, shows));
        QCOMPARE(result, In(shown, opened));
        QCOMPARE(testenv::ReadFile(result), "shown: " + opened.toUtf8());
        QCOMPARE(home.Changes(), QStringList());
    }

    // An open dialog that finds no entry of the name stays open and says why: Qt's "File not found" where
    // there is none, and otherwise the file's name and the system's reason (a plain file taken for a
    // folder, a link to itself on the way). A symbolic link is an entry of its own, whatever it points to
    // (Qt's list does not show one whose target is missing or in a loop, but its name can be typed): the
    // dialog answers it, and the reader says why it cannot read it. Before, each was "File not found".
    void openDialogSaysWhyThereIsNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: the dialog answered the name
        const auto reason = [](const char* name, int error) {
            return QLatin1String(name) + "\n" + QString::fromLocal8Bit(std::strerror(error)) + ".";
        };
        QTest::newRow("name in a missing folder")
            << "nosuch/x.moa"
            << "x.moa\nFile not found.\nPlease verify the correct file name was given.";
        QTest::newRow("name below a plain file") << "plain.moa/x.moa" << reason("x.moa", ENOTDIR);
        QTest::newRow("name ending in / after a plain file") << "plain.moa/" << reason("plain.moa", ENOTDIR);
        QTest::newRow("name below a link to itself") << "loop.moa/x.moa" << reason("x.moa", ELOOP);
        QTest::newRow("link to a missing file") << "dangling.moa"
                                                << "";
        QTest::newRow("link to itself") << "loop.moa"
                                        << "";
    }
    void openDialogSaysWhyThereIsNoFile() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(testenv::WriteFile(In(folder, QStringLiteral("plain.moa")), "a file"));
        QVERIFY(QFile::link(In(folder, QStringLiteral("missing.moa")),
                            In(folder, QStringLiteral("dangling.moa"))));
        QVERIFY(QFile::link(In(folder, QStringLiteral("loop.moa")), In(folder, QStringLiteral("loop.moa"))));
        QString result = QStringLiteral("(not answered)");
        QStringList messages;
        testenv::DriveModal<QFileDialog>(
            [&] {
                result = platform::GetOpenFileName(QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)"),
                                                   folder.path());
            },
            [&](QFileDialog* dialog) {
                QLineEdit* box = NameBox(dialog);
                QVERIFY(box);
                box->setText(name);
                testenv::DriveModal<QMessageBox>([box] { QTest::keyClick(box, Qt::Key_Return); },
                                                 [&](QMessageBox* warning) {
                                                     messages << warning->text();
                                                     warning->button(QMessageBox::Ok)->click();
                                                 });
                messages << (dialog->isVisible() ? "open" : "closed");
            });
        if (message.isEmpty()) {
            QCOMPARE(messages, QStringList{"closed"});
            QCOMPARE(result, In(folder, name));
        } else {
            QCOMPARE(messages, (QStringList{message, "open"}));
            QCOMPARE(result, QString());
        }
    }

    // A name in a folder the user may not search (mode 000) is not "File not found": the open dialog gives
    // the system's reason. The folder itself and a file beside it are entries. Permissions do not stop
    // root, so as root the names are judged as another user.
    void nameInAFolderTheUserMayNotSearch() {
        VELANTRY_SKIP_WITHOUT_OTHER_USER();
        QTemporaryDir folder;
        const QString locked = In(folder, QStringLiteral("locked"));
        QVERIFY(testenv::WriteFile(locked + QStringLiteral("/x.moa"), "a file"));
        QVERIFY(testenv::WriteFile(In(folder, QStringLiteral("beside.moa")), "a file"));
        QVERIFY(QFile::setPermissions(locked, {}));
        const auto seen = testenv::RunAsUser(folder.path(), [&] {
            QStringList messages;
            for (const QString& path :
                 {locked + QStringLiteral("/x.moa"), locked, In(folder, QStringLiteral("beside.moa"))})
                messages << platform::NoEntryMessage(path);
            return messages;
        });
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(seen);
        QCOMPARE(*seen,
                 (QStringList{"x.moa\n" + QString::fromLocal8Bit(std::strerror(EACCES)) + ".", "", ""}));
    }

    // Paste, Undo and Redo in the name box behave the same whether Qt's completion list shows under it or
    // not: a paste (or a key carrying text) is one line, a paste one step of Undo, Ctrl+Z never shows a line
    // break or a control character, Ctrl+Y and Ctrl+Shift+Z redo, and Return answers the one-line name.
    // Before, while the list showed, its completer handed the keys to the box past the box's rules: Qt
    // pasted the break, the rule replaced it as a step of its own, Ctrl+Z showed the break, Ctrl+Y did
    // nothing, and Return after Ctrl+Z answered a name with the break.
    void completionListKeepsTheRules_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("replace"); // the box's completer, or its list, replaced first
        const QString nul = QStringLiteral("two%1lines").arg(QChar(0));
        for (const bool list : {true, false}) {
            const char* shows = list ? "with the list" : "without the list";
            for (const char* way : {"Ctrl+V", "Shift+Insert"}) {
                QTest::addRow("%s, line break, %s", way, shows) << way << "two\nlines"
                                                                << "rep" << list << "reptwo lines"
                                                                << "";
                QTest::addRow("%s, U+0000, %s", way, shows) << way << nul << "rep" << list << "reptwo lines"
                                                            << "";
                QTest::addRow("%s, tab, %s", way, shows) << way << "two\tlines"
                                                         << "rep" << list << "reptwo lines"
                                                         << "";
            }
            // Qt inserted no text that begins with a control character, and the rule took none.
            QTest::addRow("key carrying text, %s", shows) << "key"
                                                          << "\x01two\nlines"
                                                          << "rep" << list << "rep two lines"
                                                          << "";
        }
        QTest::newRow("Ctrl+V after ~, with the list") << "Ctrl+V"
                                                       << "two\nlines"
                                                       << "~" << true << "~two lines"
                                                       << "";
        for (const char* replaced : {"completer", "list"})
            QTest::addRow("Ctrl+V, line break, with the list of a new %s", replaced)
                << "Ctrl+V"
                << "two\nlines"
                << "rep" << true << "reptwo lines" << replaced;
    }
    void completionListKeepsTheRules() {
        QFETCH(QString, way);
        QFETCH(QString, entered);
        QFETCH(QString, typed);
        QFETCH(bool, list);
        QFETCH(QString, shown);
        QFETCH(QString, replace);
        QStringList steps;
        const QString answer = TypeBesideCompletionList(
            list && typed == QLatin1String("rep") ? QStringLiteral("report.moa") : QString(), typed, list,
            [&](QFileDialog* dialog, QLineEdit* box) {
                QGuiApplication::clipboard()->setText(entered);
                if (way == QLatin1String("Ctrl+V"))
                    testenv::PressKey(dialog, Qt::Key_V, Qt::ControlModifier);
                else if (way == QLatin1String("Shift+Insert"))
                    testenv::PressKey(dialog, Qt::Key_Insert, Qt::ShiftModifier);
                else
                    testenv::PressKey(dialog, Qt::Key_unknown, {}, entered);
                steps << box->text();
                // Ctrl+Shift+Z brings back what was typed, which the list has completions for, and Ctrl+Y
                // is pressed while the list shows them (a key's text joins the typing, and comes back whole).
                const Qt::KeyboardModifiers control = Qt::ControlModifier;
                const std::pair<Qt::Key, Qt::KeyboardModifiers> undoRedo[] = {
                    {Qt::Key_Z, control},
                    {Qt::Key_Z, control},
                    {Qt::Key_Z, control | Qt::ShiftModifier},
                    {Qt::Key_Y, control}};
                for (const auto& [key, modifiers] : undoRedo) {
                    if (key == Qt::Key_Y)
                        QCOMPARE(box->completer()->popup()->isVisible(), list && way != QLatin1String("key"));
                    testenv::PressKey(dialog, key, modifiers);
                    steps << box->text();
                }
                testenv::PressKey(dialog, Qt::Key_Return);
            },
            replace);
        QCOMPARE(answer, shown + ".moa");
        // A key carrying text joins the typing before it, as Qt joins typing.
        if (way == QLatin1String("key"))
            QCOMPARE(steps, (QStringList{shown, "", "", shown, shown}));
        else
            QCOMPARE(steps, (QStringList{shown, typed, "", typed, shown}));
    }

    // The column "list" of a test run with Qt's completion list under the box and without it.
    static void withAndWithoutTheList() {
        QTest::addColumn<bool>("list");
        QTest::newRow("with the list") << true;
        QTest::newRow("without the list") << false;
    }

    // A key whose text is only a control character is no text for the box, with Qt's completion list under
    // it or without: Backspace deletes, Ctrl+A selects all, Tab moves the focus on, Escape closes the list
    // or the dialog.
    void controlKeysStillWork_data() { withAndWithoutTheList(); }
    void controlKeysStillWork() {
        QFETCH(bool, list);
        QStringList steps;
        const QString answer =
            TypeBesideCompletionList(list ? QStringLiteral("abc.moa") : QString(), QStringLiteral("abc"),
                                     list, [&](QFileDialog* dialog, QLineEdit* box) {
                                         testenv::PressKey(dialog, Qt::Key_Backspace);
                                         steps << box->text();
                                         testenv::PressKey(dialog, Qt::Key_A, Qt::ControlModifier);
                                         steps << box->selectedText();
                                         testenv::PressKey(dialog, Qt::Key_Tab);
                                         steps << (box->hasFocus() ? "focus kept" : "focus moved");
                                         box->setFocus();
                                         testenv::PressKey(dialog, Qt::Key_Escape);
                                         if (QApplication::activePopupWidget())
                                             testenv::PressKey(dialog, Qt::Key_Escape);
                                         steps << (dialog->isVisible() ? "open" : "closed");
                                     });
        QCOMPARE(steps, (QStringList{"ab", "ab", "focus moved", "closed"}));
        QCOMPARE(answer, QString());
    }

    // However the name box came to hold a line break or a control character (a program set it; a name
    // suggested), Return never makes it a look-alike that names another entry. A save makes the file its
    // last part names one line when no entry has that name with its ending, and the dialog goes on with the
    // name it then shows: the question about replacing a file names it. A file "a<tab>b" is no
    // "a<tab>b.moa": a save writes "a b.moa". The box's Undo history goes with the name it held: Ctrl+Z
    // cannot bring the break back. A save's folder part is taken as it stands, and so is an open dialog's
    // whole name: where no entry has it, the dialog says so and keeps the name. Before, Return made the whole
    // name one line: an open dialog opened "m n" for "m<tab>n", a save asked about "f g/other.moa" for
    // "f<tab>g/other" and opened the folder "a b" for "a<tab>b/".
    void nameIsOneLineWhenAccepted_data() {
        QTest::addColumn<QString>("kind");      // "save", "open"
        QTest::addColumn<QString>("suggested"); // for a save dialog
        QTest::addColumn<QString>("set");       // set in the box by a program; empty: left as shown
        QTest::addColumn<QString>("existing");  // a file in the folder shown (a save dialog keeps it: No)
        QTest::addColumn<QString>("before");    // the box before Return
        QTest::addColumn<QString>("after");     // the box after Return (with the ending given)
        QTest::addColumn<QString>("answer");    // the file answered; empty: none
        QTest::addColumn<QString>("message");   // "{replace}": the question naming `after`; "{not found}"
        const auto noFolder = [](const QString& part) {
            return part + "\nDirectory not found.\nPlease verify the correct directory name was given.";
        };
        const QString nul = QStringLiteral("x%1y.moa").arg(QChar(0));
        QTest::newRow("save, line break set") << "save"
                                              << "suggested.moa"
                                              << "a\nb"
                                              << ""
                                              << "a\nb"
                                              << "a b.moa"
                                              << "a b.moa"
                                              << "";
        QTest::newRow("save, tab set, file exists") << "save"
                                                    << "suggested.moa"
                                                    << "a\tb"
                                                    << "a b.moa"
                                                    << "a\tb"
                                                    << "a b.moa"
                                                    << ""
                                                    << "{replace}";
        QTest::newRow("save, suggested with breaks") << "save"
                                                     << "Smith\r\nJohn\x7f.moa"
                                                     << ""
                                                     << ""
                                                     << "Smith John .moa"
                                                     << "Smith John .moa"
                                                     << "Smith John .moa"
                                                     << "";
        QTest::newRow("save, tab set, a file of that name without the ending") << "save"
                                                                               << "suggested.moa"
                                                                               << "a\tb"
                                                                               << "a\tb"
                                                                               << "a\tb"
                                                                               << "a b.moa"
                                                                               << "a b.moa"
                                                                               << "";
        QTest::newRow("save, tab in a folder part, beside its look-alike") << "save"
                                                                           << "suggested.moa"
                                                                           << "f\tg/other"
                                                                           << "f g/other.moa"
                                                                           << "f\tg/other"
                                                                           << "f\tg/other"
                                                                           << "" << noFolder("f\tg");
        QTest::newRow("save, tabs in an existing folder's name and in a new file's") << "save"
                                                                                     << "suggested.moa"
                                                                                     << "f\tg/new\tfile"
                                                                                     << "f\tg/other.moa"
                                                                                     << "f\tg/new\tfile"
                                                                                     << "new file.moa"
                                                                                     << "f\tg/new file.moa"
                                                                                     << "";
        QTest::newRow("save, tab set, ending in /, beside its look-alike folder") << "save"
                                                                                  << "suggested.moa"
                                                                                  << "a\tb/"
                                                                                  << "a b/inside.moa"
                                                                                  << "a\tb/"
                                                                                  << "a\tb/"
                                                                                  << "" << noFolder("a\tb");
        QTest::newRow("save, tabs in a new folder and a new file") << "save"
                                                                   << "suggested.moa"
                                                                   << "x\ty/a\tb"
                                                                   << ""
                                                                   << "x\ty/a\tb"
                                                                   << "x\ty/a\tb"
                                                                   << "" << noFolder("x\ty");
        QTest::newRow("open, U+0000 set, beside its look-alike") << "open"
                                                                 << "" << nul << "x y.moa" << nul << nul << ""
                                                                 << "{not found}";
        QTest::newRow("open, tab set, no such file") << "open"
                                                     << ""
                                                     << "a\tb.moa"
                                                     << ""
                                                     << "a\tb.moa"
                                                     << "a\tb.moa"
                                                     << ""
                                                     << "{not found}";
        QTest::newRow("open, tab set, beside its look-alike without an ending") << "open"
                                                                                << ""
                                                                                << "m\tn"
                                                                                << "m n"
                                                                                << "m\tn"
                                                                                << "m\tn"
                                                                                << ""
                                                                                << "{not found}";
    }
    void nameIsOneLineWhenAccepted() {
        QFETCH(QString, kind);
        QFETCH(QString, suggested);
        QFETCH(QString, set);
        QFETCH(QString, existing);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QTemporaryDir folder;
        if (!existing.isEmpty())
            QVERIFY(testenv::WriteFile(In(folder, existing), "the user's file"));
        const QString filter = QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)");
        QString result = QStringLiteral("(not answered)");
        QStringList seen;
        QString shown;
        testenv::DriveModal<QFileDialog>(
            [&] {
                result = kind == QLatin1String("open")
                             ? platform::GetOpenFileName(filter, folder.path())
                             : platform::GetSaveFileName(filter, folder.path(), suggested,
                                                         QStringLiteral("moa"), {QStringLiteral(".moa")});
            },
            [&](QFileDialog* dialog) {
                QLineEdit* box = NameBox(dialog);
                QVERIFY(box);
                if (!set.isEmpty())
                    box->setText(set);
                // A step of Undo to take back (an "x" typed and deleted): the name set is one step behind.
                QTest::keyClick(box, Qt::Key_End);
                QTest::keyClick(box, Qt::Key_X);
                QTest::keyClick(box, Qt::Key_Backspace);
                QVERIFY(box->isUndoAvailable());
                seen << box->text();
                testenv::DriveModal<QMessageBox>([box] { QTest::keyClick(box, Qt::Key_Return); },
                                                 [&](QMessageBox* asked) {
                                                     shown = asked->text();
                                                     QTest::keyClick(asked, Qt::Key_Escape); // No, or OK
                                                 });
                seen << box->text() << (dialog->isVisible() ? dialog->directory().absolutePath() : "closed");
                if (after != before)
                    QVERIFY(!box->isUndoAvailable());
            });
        QCOMPARE(seen, (QStringList{before, after, answer.isEmpty() ? folder.path() : "closed"}));
        QCOMPARE(result, answer.isEmpty() ? QString() : In(folder, answer));
        if (message == QLatin1String("{replace}"))
            message = after + QStringLiteral(" already exists.\nDo you want to replace it?");
        else if (message == QLatin1String("{not found}"))
            message = platform::NoEntryMessage(In(folder, after));
        QCOMPARE(shown, message);
    }

    // A file picked in the folder's list, or chosen in Qt's completion list under the name box, is that
    // file, whatever its name holds: "a<tab>b.moa", beside "a b.moa". Return asks about replacing it by its
    // name; No keeps both files as they were and the dialog open with the name; Return and Yes answer it.
    // So it is with its ending deleted ("a<tab>b"): Return judges the name the dialog will write, with the
    // ending it adds. And a folder "a<tab>b" chosen in the completion list, beside a folder "a b", keeps its
    // characters when a file's name is typed after it: "a<tab>b/other.moa" is a new file in the folder
    // chosen, and nothing is asked about "a b/other.moa". A save makes no folder: with "h/other.moa" or
    // "h/new" typed on after that folder's name, the folder "a<tab>bh" is not there, and the dialog says so
    // and keeps the name, although "a bh" is. Before, Return made the whole name one line: the dialog asked
    // about "a b.moa", "a b/other.moa" or "a bh/other.moa", other files, and answered those, or answered
    // "a bh/new.moa" without a word.
    void pickedNameIsThatFile_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("then"); // typed after the pick; "-4" deletes the last 4 characters
        QTest::newRow("picked in the list") << "list"
                                            << "";
        QTest::newRow("chosen in the completion list") << "completion"
                                                       << "";
        QTest::newRow("picked in the list, ending deleted") << "list"
                                                            << "-4";
        QTest::newRow("chosen in the completion list, ending deleted") << "completion"
                                                                       << "-4";
        QTest::newRow("folder chosen in the completion list, a new file in it") << "completion"
                                                                                << "/other.moa";
        QTest::newRow("folder chosen in the completion list, its name typed on to an existing file's")
            << "completion"
            << "h/other.moa";
        QTest::newRow("folder chosen in the completion list, its name typed on to a new file's")
            << "completion"
            << "h/new";
    }
    void pickedNameIsThatFile() {
        QFETCH(QString, way);
        QFETCH(QString, then);
        QTemporaryDir folder;
        const qsizetype slash = then.indexOf(QLatin1Char('/'));
        const bool inFolder = slash >= 0;
        const QString picked = inFolder ? QStringLiteral("a\tb") : QStringLiteral("a\tb.moa");
        // The entry whose name is the one-line form of the name Return is pressed on (its folder's, when
        // the name goes on into one).
        const QString other = inFolder ? QStringLiteral("a b") + then.left(slash) : QStringLiteral("a b.moa");
        if (inFolder) {
            QVERIFY(QDir(folder.path()).mkdir(picked) && QDir(folder.path()).mkdir(other));
            QVERIFY(testenv::WriteFile(In(folder, other + QStringLiteral("/other.moa")), "other"));
        } else {
            QVERIFY(testenv::WriteFile(In(folder, picked), "picked"));
            QVERIFY(testenv::WriteFile(In(folder, other), "other"));
        }
        QString result = QStringLiteral("(not answered)");
        QStringList seen;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskToSaveData(folder.path()); },
            [&](QFileDialog* dialog) {
                QVERIFY(testenv::PickFile(dialog, way, In(folder, picked)));
                auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (then.startsWith(QLatin1Char('-'))) {
                    // A click in the list leaves the focus there: the user clicks into the box first.
                    box->setFocus();
                    testenv::PressKey(dialog, Qt::Key_End);
                    for (int i = 0; i < then.mid(1).toInt(); ++i)
                        testenv::PressKey(dialog, Qt::Key_Backspace);
                    QCOMPARE(box->text(), picked.chopped(4));
                } else if (!then.isEmpty()) {
                    testenv::TypeKeys(dialog, then);
                    QCOMPARE(box->text(), picked + then);
                }
                for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
                    testenv::DriveModal<QMessageBox>(
                        [dialog] { testenv::PressKey(dialog, Qt::Key_Return); },
                        [&](QMessageBox* asked) {
                            seen << asked->text();
                            QAbstractButton* button = asked->button(answer);
                            (button ? button : asked->button(QMessageBox::Ok))->click();
                        });
                    if (!dialog->isVisible())
                        break;
                    if (answer == QMessageBox::No)
                        seen << "open" << box->text();
                    if (answer == QMessageBox::No && !inFolder)
                        seen << testenv::ReadFile(In(folder, picked)) << testenv::ReadFile(In(folder, other));
                }
            });
        if (slash > 0) {
            const QString missing =
                picked + then.left(slash) +
                "\nDirectory not found.\nPlease verify the correct directory name was given.";
            QCOMPARE(seen, (QStringList{missing, "open", picked + then, missing}));
            QCOMPARE(result, QString());
            QCOMPARE(testenv::ReadFile(In(folder, other + QStringLiteral("/other.moa"))),
                     QByteArray("other"));
            QCOMPARE(QDir(In(folder, other)).entryList(QDir::Files), QStringList{"other.moa"});
            return;
        }
        if (inFolder) {
            QCOMPARE(seen, QStringList());
            QCOMPARE(result, In(folder, picked + then));
            return;
        }
        const QString question = picked + QStringLiteral(" already exists.\nDo you want to replace it?");
        QCOMPARE(seen, (QStringList{question, "open", picked, "picked", "other", question}));
        QCOMPARE(result, In(folder, picked));
    }

    // The question about replacing a file keeps it unless Yes is chosen: Return (its default button is
    // No) and Escape on it leave the file as it was and the dialog open.
    void replaceQuestionKeepsTheFile_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void replaceQuestionKeepsTheFile() {
        QFETCH(int, key);
        QTemporaryDir folder;
        const QString old = In(folder, QStringLiteral("old.moa"));
        QVERIFY(testenv::WriteFile(old, "the user's file"));
        QString result = QStringLiteral("(not answered)");
        QString question;
        bool open = false;
        testenv::DriveModal<QFileDialog>([&] { result = AskToSaveData(folder.path()); },
                                         [&](QFileDialog* dialog) {
                                             QLineEdit* name = NameBox(dialog);
                                             QVERIFY(name);
                                             Enter(name, QStringLiteral("old"), [&](QMessageBox* asked) {
                                                 question = asked->text();
                                                 QTest::keyClick(asked, Qt::Key(key));
                                             });
                                             open = dialog->isVisible();
                                         });
        QCOMPARE(question, QStringLiteral("old.moa already exists.\nDo you want to replace it?"));
        QVERIFY(open);
        QCOMPARE(result, QString());
        QCOMPARE(testenv::ReadFile(old), QByteArray("the user's file"));
    }

    // The rules of the name box hold in every file dialog, a save dialog without an ending and an open
    // dialog too: a pasted line break becomes a space, and a name with double quotes is one name, the folder
    // its quoted part names ("Letters") neither selected nor opened in its place.
    void nameBoxRulesInEveryDialog_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("save dialog with an ending") << "save moa";
        QTest::newRow("save dialog without an ending") << "save";
        QTest::newRow("open dialog") << "open";
    }
    void nameBoxRulesInEveryDialog() {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Letters")));
        const QString file = In(folder, QStringLiteral("my \"Letters\" copy.moa"));
        if (kind == QLatin1String("open"))
            QVERIFY(testenv::WriteFile(file, "the copy"));
        QString result = QStringLiteral("(not answered)");
        QString box;
        testenv::DriveModal<QFileDialog>(
            [&] {
                const QString filter = QStringLiteral("MOLA Data (UTF8) (*.moa *.MOA)");
                if (kind == QLatin1String("open"))
                    result = platform::GetOpenFileName(filter, folder.path());
                else if (kind == QLatin1String("save"))
                    result = platform::GetSaveFileName(filter, folder.path(), QString(), QString());
                else
                    result = platform::GetSaveFileName(filter, folder.path(), QString(),
                                                       QStringLiteral("moa"), {QStringLiteral(".moa")});
            },
            [&](QFileDialog* dialog) {
                QLineEdit* name = NameBox(dialog);
                QVERIFY(name);
                name->clear();
                QGuiApplication::clipboard()->setText(QStringLiteral("my \"Letters\"\ncopy.moa"));
                QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
                box = name->text();
                QTest::keyClick(name, Qt::Key_Return);
            });
        QCOMPARE(box, QStringLiteral("my \"Letters\" copy.moa"));
        QCOMPARE(result, file);
    }

    // The dialog lists a folder, in both views and in the completion list under its name box, without opening
    // any file it lists, nor any in the working folder, where it begins before it moves to the folder
    // shown: each entry's icon and type are told from its name. Qt's own dialog read the beginning of every
    // file whose name does not tell its type ("notes", "clients.moa") to name its type, on the window
    // thread too, so a listed file that blocks when read (/proc/kmsg for root) froze the program.
    void listedFilesAreNotOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << "open";
        QTest::newRow("save") << "save";
    }
    void listedFilesAreNotOpened() {
        QFETCH(QString, kind);
        const QStringList names{"notes", "clients.moa", "README", "x"};
        const testenv::UsersWorkingFolder home({"work", "working.moa"});
        QTemporaryDir folder;
        for (const QString& name : names)
            QVERIFY(testenv::WriteFile(In(folder, name), "#!/bin/sh\nplain text\n"));
        OpenWatch watch({folder.path(), home.Path()});
        testenv::DriveModal<QFileDialog>(
            [&] {
                if (kind == QLatin1String("open"))
                    platform::GetOpenFileName(QStringLiteral("All files (*)"), folder.path());
                else
                    platform::GetSaveFileName(QStringLiteral("All files (*)"), folder.path(), QString(),
                                              QStringLiteral("moa"));
            },
            [&](QFileDialog* dialog) {
                for (const QFileDialog::ViewMode mode : {QFileDialog::List, QFileDialog::Detail}) {
                    dialog->setViewMode(mode);
                    for (const QString& name : names)
                        QVERIFY(testenv::ShownEntry(testenv::FolderView(dialog), In(folder, name)).isValid());
                    QTest::qWait(100); // painted, the type column too
                }
                auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                box->setFocus();
                box->clear();
                testenv::TypeKeys(dialog, QStringLiteral("n"));
                QTRY_VERIFY(box->completer()->popup()->isVisible());
                dialog->reject();
            });
        QCOMPARE(watch.OpenedFiles(), QStringList());
    }

    // The editors of the dialog's list, New Folder's and Rename's, hold one line as the name box does: a line
    // break or a tab pasted (Ctrl+V, the context menu), or set by a program, is a space in the name given.
    // Before, Qt's editors took them into the name: a folder "f1<LF>f2<TAB>f3" was made.
    void listEditorsGiveOneLineNames_data() {
        QTest::addColumn<QString>("editor"); // "new folder", "rename"
        QTest::addColumn<QString>("way");    // "Ctrl+V", "menu", "set"
        for (const char* editor : {"new folder", "rename"}) {
            for (const char* way : {"Ctrl+V", "menu", "set"})
                QTest::addRow("%s, %s", editor, way) << editor << way;
        }
    }
    void listEditorsGiveOneLineNames() {
        QFETCH(QString, editor);
        QFETCH(QString, way);
        QTemporaryDir folder;
        const QString old = In(folder, QStringLiteral("old.moa"));
        QVERIFY(testenv::WriteFile(old, "the user's file"));
        const QString given = QStringLiteral("f1\nf2\tf3");
        testenv::DriveModal<QFileDialog>(
            [&] { platform::GetOpenFileName(QStringLiteral("All files (*)"), folder.path()); },
            [&](QFileDialog* dialog) {
                const QPointer<QLineEdit> box = OpenListEditor(dialog, editor, old);
                QVERIFY(box);
                box->selectAll();
                QGuiApplication::clipboard()->setText(given);
                if (way == QLatin1String("Ctrl+V"))
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                else if (way == QLatin1String("menu"))
                    QVERIFY(testenv::ChooseFromContextMenu(box, QStringLiteral("Paste")));
                else
                    box->setText(given);
                QVERIFY2(!Closed(box), "the list's editor closed before its name was given");
                QTest::keyClick(box, Qt::Key_Return);
                dialog->reject();
            });
        QStringList expected{QStringLiteral("f1 f2 f3")};
        if (editor == QLatin1String("new folder"))
            expected << QStringLiteral("old.moa");
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 expected);
    }

    // A rename in the dialog's list that the folder refuses says why, also for the reasons met seldom: a name
    // holding "/", which the editor lets through (the file is not moved into the folder "letters"); the
    // entry gone while the editor was open (another program removed it), named by its old name with the
    // system's reason; and a name longer than the folder allows, which is not handed to Qt's rename at all:
    // Qt wrote "stat() failed for ..." on stderr for it, beside the message that explains it. Nothing is
    // written on stderr, and the entries stay as they were.
    void listRenameSaysWhyItIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gone"); // victim.moa is removed just before Return
        QTest::addColumn<QString>("message");
        QTest::newRow("name with /") << "letters/renamed.moa" << false
                                     << "A name cannot contain \"/\". Choose another name.";
        QTest::newRow("entry gone while the editor was open")
            << "renamed.moa" << true
            << "victim.moa could not be renamed.\n" + QString::fromLocal8Bit(std::strerror(ENOENT)) + ".";
        QTest::newRow("name too long")
            << QString(300, u'x') << false << "The name is too long for this folder. Choose a shorter name.";
    }
    void listRenameSaysWhyItIsRefused() {
        QFETCH(QString, name);
        QFETCH(bool, gone);
        QFETCH(QString, message);
        QTemporaryDir folder;
        if (pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX) != 255)
            QSKIP("The temporary folder's file system does not allow names of 255 bytes.");
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        QVERIFY(testenv::WriteFile(victim, "the user's file"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("letters")));
        // The message shows once the editor has closed.
        AnsweredMessages answers;
        const QStringList& messages = answers.texts;
        QStringList written;
        testenv::DriveModal<QFileDialog>(
            [&] { platform::GetOpenFileName(QStringLiteral("All files (*)"), folder.path()); },
            [&](QFileDialog* dialog) {
                const QPointer<QLineEdit> box = OpenListEditor(dialog, QStringLiteral("rename"), victim);
                QVERIFY(box);
                box->selectAll();
                QTest::keyClicks(box, name);
                QCOMPARE(box->text(), name);
                const NotedWarnings warnings;
                // No event is handled in between: the list still shows the entry, and the editor is open.
                if (gone)
                    QVERIFY(QFile::remove(victim));
                QTest::keyClick(box, Qt::Key_Return);
                QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }));
                QTest::qWait(50);
                written = warnings.Messages();
                dialog->reject();
            });
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(written, QStringList());
        QStringList entries{"letters"};
        if (!gone)
            entries << "victim.moa";
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 entries);
        QCOMPARE(QDir(In(folder, QStringLiteral("letters"))).isEmpty(), true);
        if (!gone)
            QCOMPARE(testenv::ReadFile(victim), QByteArray("the user's file"));
    }

    // An editor of the dialog's list stays open until the user ends its edit, whatever the folder's listing
    // does meanwhile. The folder's model removes an entry that a listing of the folder lacks, and a listing
    // read before the entry came lacks it: New Folder clicked while the folder was still being read, a file
    // that another program had just made. The view then moved off the entry, which committed what was typed
    // so far (the folder became "lett"), and closed the editor: the letters typed on went to the list, which
    // moved to a matching entry, and the Return answered the dialog with it. Now the same editor goes on with
    // its text and caret, the name box and the list's current entry are as they were, and the rest of the
    // name and Return make the name the user typed. A change of the entry that the model reports meanwhile
    // (another program touched the file) leaves what was typed alone: the view set the entry's old name in
    // the editor again, and Return kept the old name.
    void listEditorOutlivesTheListing_data() {
        QTest::addColumn<QString>("dialog");  // "save", "open"
        QTest::addColumn<QString>("editor");  // "new folder", "rename" (victim.moa)
        QTest::addColumn<QString>("typed");   // before the listing comes
        QTest::addColumn<QString>("rest");    // typed after it, then Return
        QTest::addColumn<QString>("listing"); // "late": without the entry; "late twice"; "entry touched"
        QTest::newRow("save, new folder, nothing typed, late") << "save"
                                                               << "new folder"
                                                               << ""
                                                               << "letters"
                                                               << "late";
        QTest::newRow("save, new folder, part typed, late") << "save"
                                                            << "new folder"
                                                            << "lett"
                                                            << "ers"
                                                            << "late";
        QTest::newRow("open, new folder, part typed, late") << "open"
                                                            << "new folder"
                                                            << "lett"
                                                            << "ers"
                                                            << "late";
        QTest::newRow("open, new folder, part typed, late twice") << "open"
                                                                  << "new folder"
                                                                  << "lett"
                                                                  << "ers"
                                                                  << "late twice";
        QTest::newRow("save, rename, part typed, late") << "save"
                                                        << "rename"
                                                        << "ren"
                                                        << "amed.moa"
                                                        << "late";
        QTest::newRow("open, rename, part typed, late") << "open"
                                                        << "rename"
                                                        << "ren"
                                                        << "amed.moa"
                                                        << "late";
        QTest::newRow("save, rename, part typed, entry touched") << "save"
                                                                 << "rename"
                                                                 << "ren"
                                                                 << "amed.moa"
                                                                 << "entry touched";
    }
    void listEditorOutlivesTheListing() {
        QFETCH(QString, dialog);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, rest);
        QFETCH(QString, listing);
        QTemporaryDir folder;
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        QVERIFY(WriteOwnNames(folder, {"victim.moa", "other.moa", "zeta.moa"}));
        const bool newFolder = editor == QLatin1String("new folder");
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("does not belong to this view|editing failed")));
        AnsweredMessages answers;
        QString result = QStringLiteral("(not answered)");
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskForDataFile(dialog, folder.path()); },
            [&](QFileDialog* shown) {
                QAbstractItemView* list = testenv::FolderView(shown);
                auto* model = qobject_cast<QFileSystemModel*>(list->model());
                const auto* nameBox = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(model && nameBox);
                QPointer<QLineEdit> box = OpenListEditor(shown, editor, victim);
                QVERIFY(box);
                const QString entry = newFolder ? In(folder, QStringLiteral("New Folder")) : victim;
                const QString nameBefore = nameBox->text();
                testenv::TypeKeys(shown, typed);
                QVERIFY(box);
                const QString text = box->text();
                if (listing == QLatin1String("entry touched")) {
                    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
                    const QDateTime later = QFileInfo(entry).lastModified().addSecs(60);
                    QFile touched(entry);
                    QVERIFY(touched.open(QIODevice::ReadWrite) &&
                            touched.setFileTime(later, QFileDevice::FileModificationTime));
                    touched.close();
                    // The model reads the folder again when its watcher sees an entry come or go.
                    const QString come = In(folder, QStringLiteral("come.tmp"));
                    QVERIFY(testenv::WriteFile(come, "another program's file"));
                    QVERIFY(QTest::qWaitFor([&] {
                        return std::any_of(
                            changes.cbegin(), changes.cend(), [&](const QList<QVariant>& change) {
                                return change.at(0).toModelIndex().row() == model->index(entry).row();
                            });
                    }));
                    QVERIFY(QFile::remove(come));
                } else {
                    // A listing of the folder read before the entry came, handed to the model as its file
                    // watcher's thread hands it over.
                    const QString shownFolder = shown->directory().absolutePath();
                    QStringList read = QDir(shownFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                    read.removeOne(QFileInfo(entry).fileName());
                    for (int i = listing == QLatin1String("late twice") ? 2 : 1; i > 0; --i)
                        QVERIFY(QMetaObject::invokeMethod(model, "_q_directoryChanged", Qt::DirectConnection,
                                                          Q_ARG(QString, shownFolder),
                                                          Q_ARG(QStringList, read)));
                }
                // The event loop turns, as it does before the user's next key: an editor that the view gave
                // up would be deleted now.
                QTest::qWait(50);
                const QLineEdit* open = box;
                QVERIFY2(open && open->isVisible() && open->hasFocus(), "the editor closed");
                QCOMPARE(open->text(), text);
                QCOMPARE(nameBox->text(), nameBefore);
                QCOMPARE(list->currentIndex().data(QFileSystemModel::FilePathRole).toString(), entry);
                testenv::TypeKeys(shown, rest);
                testenv::PressKey(shown, Qt::Key_Return);
                QVERIFY(QTest::qWaitFor([&] { return Closed(box); }));
                QTest::qWait(50);
                QVERIFY(shown->isVisible());
            });
        QCOMPARE(answers.texts, QStringList());
        QCOMPARE(result, QString());
        QStringList entries{"other.moa", "zeta.moa"};
        entries << (newFolder ? QStringLiteral("victim.moa") : QString()) << typed + rest;
        entries.removeAll(QString());
        entries.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 entries);
        if (!newFolder)
            QCOMPARE(testenv::ReadFile(In(folder, typed + rest)), QByteArray("victim.moa"));
    }

    // The list's rename of the file that the name box names takes the box along, in save and open dialogs,
    // and a Return pressed anew then answers the file the user picked under its new name: a save asks about
    // replacing it, an open opens it. Before, the box kept the old name, now free: the save wrote a new file
    // of that name without a question, and the open said "File not found". A refused rename leaves the box
    // as it was, and so does the rename of a file that the box does not name.
    void listRenameTakesTheNameBoxAlong_data() {
        QTest::addColumn<QString>("dialog"); // "save", "open"
        QTest::addColumn<QString>("name");   // victim.moa is renamed to it
        QTest::addColumn<QString>("box");    // what the box names: "victim.moa" (picked), or another file
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("answered"); // the file the dialog answered; empty: none
        const auto replace = [](const char* file) {
            return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QLatin1String(file));
        };
        const QString exists = QStringLiteral("other.moa already exists.\nChoose another name.");
        QTest::newRow("save, renamed") << "save"
                                       << "renamed.moa"
                                       << "victim.moa" << QStringList{replace("renamed.moa")} << "";
        QTest::newRow("open, renamed") << "open"
                                       << "renamed.moa"
                                       << "victim.moa" << QStringList() << "renamed.moa";
        QTest::newRow("save, refused") << "save"
                                       << "other.moa"
                                       << "victim.moa" << QStringList{exists, replace("victim.moa")} << "";
        QTest::newRow("open, refused") << "open"
                                       << "other.moa"
                                       << "victim.moa" << QStringList{exists} << "victim.moa";
        QTest::newRow("save, the box names another file")
            << "save"
            << "renamed.moa"
            << "zeta.moa" << QStringList{replace("zeta.moa")} << "";
        QTest::newRow("open, the box names another file") << "open"
                                                          << "renamed.moa"
                                                          << "zeta.moa" << QStringList() << "zeta.moa";
    }
    void listRenameTakesTheNameBoxAlong() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(QStringList, messages);
        QFETCH(QString, answered);
        QTemporaryDir folder;
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        QVERIFY(WriteOwnNames(folder, {"victim.moa", "other.moa", "zeta.moa"}));
        AnsweredMessages answers;
        QString result = QStringLiteral("(not answered)");
        QString boxAfterRename;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskForDataFile(dialog, folder.path()); },
            [&](QFileDialog* shown) {
                // The user picks victim.moa in the list, may type another name into the box, and goes back to
                // the list, where F2 renames the current entry.
                auto* nameBox = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QAbstractItemView* list = testenv::FolderView(shown);
                QVERIFY(nameBox && testenv::PickFile(shown, QStringLiteral("list"), victim));
                if (box != nameBox->text()) {
                    NameBox(shown)->selectAll();
                    testenv::TypeKeys(shown, box);
                }
                list->setFocus();
                testenv::PressKey(shown, Qt::Key_F2);
                QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor && editor->parentWidget() == list->viewport());
                QCOMPARE(nameBox->text(), box);
                editor->selectAll();
                QTest::keyClicks(editor, name);
                const QPointer<QFileDialog> open(shown);
                const auto returnKey = [&](QEvent::Type type) {
                    qt_handleKeyEvent(QGuiApplication::focusWindow(), type, Qt::Key_Return, {},
                                      QStringLiteral("\r"));
                };
                returnKey(QEvent::KeyPress);
                returnKey(QEvent::KeyRelease);
                // The edit has ended, and a refusal has been shown and closed.
                const bool refused = name == QLatin1String("other.moa");
                QVERIFY(QTest::qWaitFor([&] {
                    return Closed(editor) && answers.texts.size() == (refused ? 1 : 0) &&
                           QApplication::activeModalWidget() == open;
                }));
                QVERIFY(testenv::ActivateWindow(open));
                boxAfterRename = nameBox->text();
                returnKey(QEvent::KeyPress);
                returnKey(QEvent::KeyRelease);
                QTest::qWait(50);
            });
        QCOMPARE(boxAfterRename,
                 name == QLatin1String("other.moa") || box != QLatin1String("victim.moa") ? box : name);
        QCOMPARE(answers.texts, messages);
        QCOMPARE(result, answered.isEmpty() ? QString() : In(folder, answered));
    }

    // The file being renamed in the list vanishes (another program removed it): the list drops it and closes
    // the editor. The user learns that the file is gone, by the same message whether or not a new name was
    // typed, and the keys they type on for the rename go nowhere: not to the list, the dialog or a shortcut
    // before the message shows, and not to the message either, a space included, while they keep typing. A
    // Return or Escape pressed after a pause in their typing answers it (as does its window's close box); the
    // pause is measured from their last key event, so a Return pressed at once after the release of a key
    // held through the pause (Shift) goes nowhere either. The box names what it named before the edit, and
    // no other file is current or selected in the list: a Return at once after the message reaches a list
    // with nothing current, and answers nothing. The same holds for an entry that is there but can no longer
    // be edited: listed late, on a disk gone read-only; and while an assistive tool (a screen reader)
    // listens, whose bridge takes each key and hands the program a copy without its time, whether the tool
    // listened before the edit began or began meanwhile. Before, the letters typed before the message showed
    // picked other.moa in the list, Delete asked whether to delete it, and the Return answered the dialog
    // with it; the space of "my file.moa" typed once the message showed closed it, "file.moa" went to the
    // list, and the Return answered the neighbour zeta.moa, which Qt had made current and named in the box
    // when the entry went (also when no key followed); an entry that could not be edited again ended its edit
    // without a word; then the Return after the message answered the name the box showed (a save wrote it, an
    // open said "File not found"), and with a screen reader listening no key answered the message.
    void listEditWhoseEntryVanished_data() {
        QTest::addColumn<QString>("dialog"); // "save", "open"
        QTest::addColumn<QString>("entry");  // "removed", "read-only" (the disk, before a late listing)
        QTest::addColumn<QString>("typed");  // into the editor before the entry goes
        QTest::addColumn<QString>("keys");   // typed on: "before the message" ("other", Delete and Return at
                                             // once), "message up first" ("my file.moa" and Return once it
                                             // shows), "as it shows" ("my" before, the rest on the message),
                                             // "pause before the space" (the same, the message shown in the
                                             // pause), "input method" ("other" as an input method commits it,
                                             // and Return, before the message), "Shift held through a pause"
                                             // (once it shows, and Return at once after its release), "none"
        QTest::addColumn<QString>(
            "answer");                     // to the message: "Return", "Escape" (after a pause), "close box"
        QTest::addColumn<QString>("tool"); // an assistive tool's bridge: "" (none), "listening first" (since
                                           // before the dialog), "listening since the edit" (has the keys
                                           // before the dialog's own watch), "keeping its key" (listening
                                           // first, it keeps Insert for itself, pressed after the name)
        for (const char* dialog : {"save", "open"}) {
            QTest::addRow("%s, nothing typed, keys before the message", dialog) << dialog << "removed"
                                                                                << ""
                                                                                << "before the message"
                                                                                << "Return"
                                                                                << "";
            QTest::addRow("%s, a name typed, keys before the message", dialog) << dialog << "removed"
                                                                               << "renamed.moa"
                                                                               << "before the message"
                                                                               << "Return"
                                                                               << "";
            for (const char* keys : {"message up first", "as it shows", "pause before the space",
                                     "input method", "Shift held through a pause", "none"})
                QTest::addRow("%s, keys %s", dialog, keys) << dialog << "removed"
                                                           << "" << keys << "Return"
                                                           << "";
            QTest::addRow("%s, my file.moa as it shows, Escape", dialog) << dialog << "removed"
                                                                         << ""
                                                                         << "as it shows"
                                                                         << "Escape"
                                                                         << "";
            QTest::addRow("%s, my file.moa as it shows, the message's close box", dialog)
                << dialog << "removed"
                << ""
                << "as it shows"
                << "close box"
                << "";
            QTest::addRow("%s, read-only, listed late, my file.moa as it shows", dialog)
                << dialog << "read-only"
                << "ren"
                << "as it shows"
                << "Return"
                << "";
            for (const char* tool : {"listening first", "listening since the edit"}) {
                for (const char* keys : {"as it shows", "pause before the space"})
                    QTest::addRow("%s, keys %s, a tool %s", dialog, keys, tool)
                        << dialog << "removed"
                        << "" << keys << "Return" << tool;
                QTest::addRow("%s, a name typed, keys as it shows, Escape, a tool %s", dialog, tool)
                    << dialog << "removed"
                    << "renamed.moa"
                    << "as it shows"
                    << "Escape" << tool;
            }
            QTest::addRow("%s, a name typed, keys as it shows, a tool keeping its own key", dialog)
                << dialog << "removed"
                << "renamed.moa"
                << "as it shows"
                << "Return"
                << "keeping its key";
        }
    }
    void listEditWhoseEntryVanished() {
        QFETCH(QString, dialog);
        QFETCH(QString, entry);
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QFETCH(QString, answer);
        QFETCH(QString, tool);
        const bool readOnly = entry == QLatin1String("read-only");
        QTemporaryDir folder;
        std::optional<testenv::SmallFileSystem> disk;
        if (readOnly) {
            disk.emplace(folder.path());
            if (!disk->mounted())
                QSKIP("A disk of the test's own cannot be mounted here (it needs root).");
        }
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        QVERIFY(WriteOwnNames(folder, {"victim.moa", "other.moa", "zeta.moa"}));
        // The user's keys, as the window system hands them to the window on top (the dialog, or the message
        // over it), each pressed `after` milliseconds after the key event before: 100 while typing, 2 s after
        // a pause. The tool's bridge, when one listens, hands over its copies at once.
        constexpr quint64 typing = 100;
        constexpr quint64 pause = 2000;
        std::optional<ToolBridge> bridge;
        if (tool == QLatin1String("listening first") || tool == QLatin1String("keeping its key"))
            bridge.emplace();
        if (tool == QLatin1String("keeping its key"))
            bridge->keeps = Qt::Key_Insert;
        std::optional<KeyTimes> times;
        const auto press = [&](Qt::Key key, quint64 after, const QString& text = QString()) {
            times->Press(key, after, text, bridge ? &*bridge : nullptr,
                         tool == QLatin1String("listening since the edit"));
        };
        const auto type = [&](const QString& text, quint64 after) {
            for (const QChar c : text) {
                press(testenv::KeyFor(c), after, c);
                after = typing;
            }
        };
        // The message takes the keys typed on once it shows, stays, and is answered after a pause; the
        // messages after it are closed by the helper.
        AnsweredMessages answers;
        bool stayed = false;
        bool answered = false;
        answers.onShown = [&](QMessageBox* message) {
            if (answers.texts.size() != 1 || !message)
                return;
            const QPointer<QMessageBox> box(message);
            QVERIFY(testenv::ActivateWindow(message));
            if (keys == QLatin1String("message up first")) {
                type(QStringLiteral("my file.moa"), pause);
            } else if (keys == QLatin1String("as it shows")) {
                type(QStringLiteral(" file.moa"), typing);
            } else if (keys == QLatin1String("pause before the space")) {
                type(QStringLiteral(" file.moa"), pause);
            } else if (keys == QLatin1String("Shift held through a pause")) {
                times->Key(QEvent::KeyPress, Qt::Key_Shift, typing);
                times->Key(QEvent::KeyRelease, Qt::Key_Shift, pause);
            }
            if (keys != QLatin1String("none") && keys != QLatin1String("before the message") &&
                keys != QLatin1String("input method"))
                press(Qt::Key_Return, typing);
            stayed = !Closed(box);
            if (answer == QLatin1String("close box"))
                message->close(); // as the window system asks it to
            else
                press(answer == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return, pause);
            answered = Closed(box);
        };
        QString result = QStringLiteral("(not answered)");
        QString boxAfter;
        QString currentAfter;
        QStringList selectedAfter;
        QString showsAfter;
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskForDataFile(dialog, folder.path()); },
            [&](QFileDialog* shown) {
                QAbstractItemView* list = testenv::FolderView(shown);
                auto* model = qobject_cast<QFileSystemModel*>(list->model());
                const auto* nameBox = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(model && nameBox);
                // The folder's listing has come in and been sorted: the entry has neighbours for Qt to move
                // to.
                QVERIFY(ShowsInOrder(list, {"other.moa", "victim.moa", "zeta.moa"}));
                // The click that opens the entry's menu picks it: the box names it.
                const QPointer<QLineEdit> editor = OpenListEditor(shown, QStringLiteral("rename"), victim);
                QVERIFY(editor);
                QCOMPARE(nameBox->text(), QStringLiteral("victim.moa"));
                if (tool == QLatin1String("listening since the edit"))
                    bridge.emplace();
                times.emplace();
                if (!typed.isEmpty()) {
                    editor->selectAll();
                    type(typed, pause);
                    QCOMPARE(editor->text(), typed);
                    if (bridge && bridge->keeps)
                        press(Qt::Key_Insert, typing);
                }
                // The entry goes (or can no longer be renamed), and a listing of the folder that lacks it is
                // handed to the model as its watcher's thread hands it over: the editor closes at once, and
                // the message shows once the event loop runs.
                if (readOnly)
                    QVERIFY(disk->MakeReadOnly());
                else
                    QVERIFY(QFile::remove(victim));
                const QString shownFolder = shown->directory().absolutePath();
                QStringList listing = QDir(shownFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
                listing.removeOne(QStringLiteral("victim.moa"));
                QVERIFY(QMetaObject::invokeMethod(model, "_q_directoryChanged", Qt::DirectConnection,
                                                  Q_ARG(QString, shownFolder), Q_ARG(QStringList, listing)));
                QVERIFY(Closed(editor));
                // In the list, Delete is the shortcut that deletes the current file, after a question.
                if (keys == QLatin1String("before the message")) {
                    type(QStringLiteral("other"), typing);
                    press(Qt::Key_Delete, typing);
                    press(Qt::Key_Return, typing);
                } else if (keys == QLatin1String("as it shows") ||
                           keys == QLatin1String("pause before the space")) {
                    type(QStringLiteral("my"), typing);
                } else if (keys == QLatin1String("input method")) {
                    // An input method (a compose key's, one for another script) hands its text to the widget
                    // with the focus as a commit, not as keys.
                    QInputMethodEvent commit;
                    commit.setCommitString(QStringLiteral("other"));
                    QApplication::sendEvent(QApplication::focusWidget(), &commit);
                    press(Qt::Key_Return, typing);
                }
                const QPointer<QFileDialog> open(shown);
                QVERIFY2(QTest::qWaitFor([&] {
                             return !answers.texts.isEmpty() && QApplication::activeModalWidget() == open;
                         }),
                         "the message did not show and close");
                // The dialog has the focus again, and the list with it.
                QVERIFY(testenv::ActivateWindow(open));
                QVERIFY(list->hasFocus());
                boxAfter = nameBox->text();
                currentAfter = list->currentIndex().data(QFileSystemModel::FilePathRole).toString();
                for (const QModelIndex& row : list->selectionModel()->selectedRows())
                    selectedAfter << row.data().toString();
                // A Return at once after the answer, into the list.
                press(Qt::Key_Return, typing);
                QTest::qWait(50);
                if (const QFileDialog* still = open; still && still->isVisible())
                    showsAfter = still->directory().absolutePath();
                times.reset();
            });
        QVERIFY2(stayed, "the keys typed on for the rename closed the message");
        QVERIFY2(answered, "the message was not answered");
        const QString why = QString::fromLocal8Bit(std::strerror(readOnly ? EROFS : ENOENT));
        QCOMPARE(answers.texts, QStringList{"victim.moa could not be renamed.\n" + why + "."});
        QCOMPARE(boxAfter, QStringLiteral("victim.moa"));
        QCOMPARE(currentAfter, QString());
        QCOMPARE(selectedAfter, readOnly ? QStringList{"victim.moa"} : QStringList());
        QCOMPARE(result, QString());
        QCOMPARE(showsAfter, folder.path());
        QStringList files{"other.moa", "zeta.moa"};
        if (readOnly)
            files.insert(1, QStringLiteral("victim.moa"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 files);
    }

    // An edit in the dialog's list (Rename, New Folder) ends there. A name the folder refuses is named in
    // one message over the dialog, with the reason: a name that exists ("other.moa"), one longer than the
    // folder allows; every file stays as it was, and the dialog stays open. And the Return that ends the
    // edit ends only the edit, however its key events arrive: pressed, held down (the window system repeats
    // it once the editor has closed, or while its message shows) or repeated while the editor closes; also
    // while an assistive tool listens that began to listen after an earlier edit in the dialog, and hands the
    // program copies of the keys without their times. The dialog is a save's, whose list answers a Return on
    // a file with the question about replacing it. Before, a refused name came back without a word, and the
    // repeats of a held Return reached the list, where the file renamed (or kept) asked to be replaced, and
    // Yes replaced it; a message would have been closed by the next repeat, unread; and with such a tool the
    // repeat that Qt left unmarked reached the list.
    void listEditEndsThere_data() {
        QTest::addColumn<QString>(
            "editor"); // "rename" (victim.moa), "rename on a read-only disk", "new folder"
        QTest::addColumn<QString>("name");    // typed into the editor
        QTest::addColumn<QString>("key");     // "pressed", "held", "held, its first repeat unmarked",
                                              // "repeated while the editor closes", "released under its
                                              // message"
        QTest::addColumn<QString>("message"); // "{exists}", "{too long}"; empty: none
        QTest::addColumn<bool>("tool");       // an assistive tool began to listen after an earlier edit
        const QString tooLong(300, u'x');
        for (const char* key : {"pressed", "held", "held, its first repeat unmarked",
                                "repeated while the editor closes", "released under its message"}) {
            QTest::addRow("rename to an existing name, Return %s", key)
                << "rename"
                << "other.moa" << key << "{exists}" << false;
            QTest::addRow("rename to a name too long, Return %s", key)
                << "rename" << tooLong << key << "{too long}" << false;
            QTest::addRow("rename to a new name, Return %s", key) << "rename"
                                                                  << "renamed.moa" << key << "" << false;
            QTest::addRow("new folder of an existing name, Return %s", key)
                << "new folder"
                << "other.moa" << key << "{exists}" << false;
        }
        QTest::newRow("new folder of a new name, Return held") << "new folder"
                                                               << "letters"
                                                               << "held"
                                                               << "" << false;
        for (const char* message : {"", "{exists}"})
            QTest::addRow("rename to %s, Return held, its first repeat unmarked, a tool listening",
                          *message ? "an existing name" : "a new name")
                << "rename" << (*message ? "other.moa" : "renamed.moa") << "held, its first repeat unmarked"
                << message << true;
        // The system's reason: the disk went read-only while the editor was open.
        QTest::newRow("rename on a read-only disk")
            << "rename on a read-only disk"
            << "renamed.moa"
            << "pressed"
            << "victim.moa could not be renamed.\n" + QString::fromLocal8Bit(std::strerror(EROFS)) + "."
            << false;
    }
    void listEditEndsThere() {
        QFETCH(QString, editor);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(bool, tool);
        QTemporaryDir folder;
        if (pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX) != 255)
            QSKIP("The temporary folder's file system does not allow names of 255 bytes.");
        std::optional<testenv::SmallFileSystem> disk;
        if (editor.endsWith(QLatin1String("read-only disk"))) {
            disk.emplace(folder.path());
            if (!disk->mounted())
                QSKIP("A disk of the test's own cannot be mounted here (it needs root).");
        }
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        QVERIFY(testenv::WriteFile(victim, "the user's file"));
        QVERIFY(testenv::WriteFile(In(folder, QStringLiteral("other.moa")), "other"));
        if (message == QLatin1String("{exists}"))
            message = name + QStringLiteral(" already exists.\nChoose another name.");
        else if (message == QLatin1String("{too long}"))
            message = QStringLiteral("The name is too long for this folder. Choose a shorter name.");

        AnsweredMessages answers;
        QStringList& messages = answers.texts;
        std::function<void(QMessageBox*)>& onShown = answers.onShown;
        // The tool's bridge, when one listens, hands over its copies at once.
        std::optional<ToolBridge> bridge;
        // A Return as the window system hands it over, to the window with the focus, the one on top (Qt may
        // not yet have moved its focus window to a message just shown): `repeat` marks the window system's
        // repeats of a key held down.
        const auto returnKey = [&bridge](QEvent::Type type, bool repeat) {
            if (QWidget* top = QApplication::activeModalWidget())
                qt_handleKeyEvent(top->windowHandle(), type, Qt::Key_Return, {}, QStringLiteral("\r"),
                                  repeat);
            if (bridge)
                bridge->HandOver();
        };
        // The repeats of a held Return. X11 sends each as a release and a press at one time; Qt may fail to
        // see them as a pair and leave them unmarked, as here the first.
        const auto repeats = [&] {
            if (key.endsWith(QLatin1String("unmarked"))) {
                KeyTimes times;
                for (const QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress})
                    times.Key(type, Qt::Key_Return, 0, QStringLiteral("\r"), bridge ? &*bridge : nullptr);
            }
            for (int i = 0; i < 5; ++i) {
                returnKey(QEvent::KeyRelease, true);
                returnKey(QEvent::KeyPress, true);
            }
        };
        bool stayedThroughRepeats = true;
        // The key's release reaches the dialog once its message shows (the window system hands it to the
        // window that had the focus), where Qt drops it; the user then presses Return on the message.
        bool closedByReturn = false;
        if (key == QLatin1String("released under its message"))
            onShown = [&](QMessageBox* box) {
                const auto returnIn = [](QWidget* window, QEvent::Type type) {
                    qt_handleKeyEvent(window->windowHandle(), type, Qt::Key_Return, {}, QStringLiteral("\r"));
                };
                if (testenv::ActivateWindow(box)) {
                    returnIn(box->parentWidget()->window(), QEvent::KeyRelease);
                    returnIn(box, QEvent::KeyPress);
                    returnIn(box, QEvent::KeyRelease);
                    closedByReturn = !box->isVisible();
                }
            };
        if (key.startsWith(QLatin1String("held")))
            onShown = [&](QMessageBox* box) {
                if (testenv::ActivateWindow(box)) {
                    repeats();
                    stayedThroughRepeats = box->isVisible();
                }
            };
        QString result = QStringLiteral("(not answered)");
        QStringList open;
        testenv::DriveModal<QFileDialog>([&] { result = AskToSaveData(folder.path()); },
                                         [&](QFileDialog* dialog) {
                                             if (tool) {
                                                 // An earlier edit, ended by Escape; then the tool begins
                                                 // to listen.
                                                 const QPointer<QLineEdit> earlier = OpenListEditor(
                                                     dialog, editor, In(folder, QStringLiteral("other.moa")));
                                                 QVERIFY(earlier);
                                                 QTest::keyClick(earlier, Qt::Key_Escape);
                                                 QVERIFY(QTest::qWaitFor([&] { return Closed(earlier); }));
                                                 bridge.emplace();
                                             }
                                             QPointer<QLineEdit> box = OpenListEditor(dialog, editor, victim);
                                             QVERIFY(box);
                                             if (disk)
                                                 QVERIFY(disk->MakeReadOnly());
                                             box->selectAll();
                                             QTest::keyClicks(box, name);
                                             QCOMPARE(box->text(), name);
                                             returnKey(QEvent::KeyPress, false);
                                             if (key == QLatin1String("repeated while the editor closes"))
                                                 repeats();
                                             // The editor closed, and its message shown and closed.
                                             const auto settled = [&] {
                                                 const QLineEdit* still = box.data();
                                                 return (!still || !still->isVisible()) &&
                                                        messages.size() == (message.isEmpty() ? 0 : 1) &&
                                                        QApplication::activeModalWidget() == dialog;
                                             };
                                             QVERIFY(QTest::qWaitFor(settled));
                                             if (key.startsWith(QLatin1String("held")) && message.isEmpty())
                                                 repeats();
                                             returnKey(QEvent::KeyRelease, false);
                                             QTest::qWait(50);
                                             open << (dialog->isVisible() ? "open" : "closed");
                                         });
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(stayedThroughRepeats);
        QCOMPARE(closedByReturn, key == QLatin1String("released under its message") && !message.isEmpty());
        QCOMPARE(open, QStringList{"open"});
        QCOMPARE(result, QString());
        QStringList entries{"other.moa", "victim.moa"};
        if (editor == QLatin1String("new folder"))
            entries << (message.isEmpty() ? name : QStringLiteral("New Folder"));
        else if (message.isEmpty())
            entries[1] = name;
        entries.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 entries);
        QCOMPARE(testenv::ReadFile(In(folder, QStringLiteral("other.moa"))), QByteArray("other"));
        QCOMPARE(testenv::ReadFile(
                     In(folder, entries.contains("victim.moa") ? QStringLiteral("victim.moa") : name)),
                 QByteArray("the user's file"));
    }

    // The Return that ends an edit in the dialog's list ends only the edit, whatever the order in which that
    // key and the program's own work arrive: the posted commit of the name run while the key is still on its
    // way (as when an assistive tool's bridge or an input method runs the event loop in between), the editor
    // closed by the window's loss of activation or by the folder's model before the key is handed to the
    // list (the bridge holds every key back), and a change of the folder that leaves the list's editing
    // state while the editor stays open. Each time, the key goes nowhere but into the editor; the message
    // of a refused name still shows, and every file is kept. A Return pressed anew once the edit has visibly
    // ended, after that key's release, a click or another key, acts once: in a save the list's file asks to
    // be replaced, in an open dialog it opens. Keys made by a program carry no time (0), and are never taken
    // for the repeats of a held key. Before, in each of the orders the list took the key and the dialog
    // answered the name its box still held (the old name, free after the rename: written anew without a
    // question), and after an edit ended by such keys no later Return acted at all.
    void returnThatEndsAListEditInAnyOrder_data() {
        QTest::addColumn<QString>("dialog"); // "save", "open"
        QTest::addColumn<QString>("editor"); // "rename" (victim.moa), "new folder"
        QTest::addColumn<QString>("name");   // typed into the editor
        QTest::addColumn<QString>("order");  // "pressed", "commit on the way", "activation lost", "key, then
                                             // activation lost", "entry removed", "other entry removed",
                                             // "Escape", "click elsewhere"
        QTest::addColumn<QString>("then");   // after the key: "", or what comes before a Return anew:
                                             // "release", "click", "another key", "at once" (nothing)
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("answered"); // the file the dialog answered; empty: none
        const QString exists = QStringLiteral("other.moa already exists.\nChoose another name.");
        const QString replace = QStringLiteral("victim.moa already exists.\nDo you want to replace it?");
        QTest::newRow("save, pressed, Return anew") << "save"
                                                    << "rename"
                                                    << "other.moa"
                                                    << "pressed"
                                                    << "release" << QStringList{exists, replace} << "";
        QTest::newRow("open, pressed, Return anew") << "open"
                                                    << "rename"
                                                    << "other.moa"
                                                    << "pressed"
                                                    << "release" << QStringList{exists} << "victim.moa";
        for (const char* order : {"commit on the way", "activation lost"}) {
            QTest::addRow("save, renamed.moa, %s", order)
                << "save"
                << "rename"
                << "renamed.moa" << order << "" << QStringList() << "";
            QTest::addRow("save, other.moa, %s", order)
                << "save"
                << "rename"
                << "other.moa" << order << "" << QStringList{exists} << "";
            QTest::addRow("save, new folder, %s", order) << "save"
                                                         << "new folder"
                                                         << "letters" << order << "" << QStringList() << "";
        }
        // The editor has the key, and its window loses activation before the queued commit runs.
        QTest::newRow("save, key, then activation lost") << "save"
                                                         << "rename"
                                                         << "renamed.moa"
                                                         << "key, then activation lost"
                                                         << "" << QStringList() << "";
        QTest::newRow("open, activation lost") << "open"
                                               << "rename"
                                               << "other.moa"
                                               << "activation lost"
                                               << "" << QStringList{exists} << "";
        // The list moves to the next entry, which commits the name: the rename of a file that is gone.
        QTest::newRow("save, entry removed")
            << "save"
            << "rename"
            << "renamed.moa"
            << "entry removed"
            << ""
            << QStringList{"victim.moa could not be renamed.\n" +
                           QString::fromLocal8Bit(std::strerror(ENOENT)) + "."}
            << "";
        QTest::newRow("save, other entry removed") << "save"
                                                   << "rename"
                                                   << "renamed.moa"
                                                   << "other entry removed"
                                                   << "" << QStringList() << "";
        for (const char* then : {"release", "click", "another key"})
            QTest::addRow("save, activation lost, %s, Return anew", then)
                << "save"
                << "rename"
                << "other.moa"
                << "activation lost" << then << QStringList{exists, replace} << "";
        // An edit ended by the user's own key or click is seen to end: the next Return acts.
        const QString replaceOther = QStringLiteral("other.moa already exists.\nDo you want to replace it?");
        const QString replaceZeta = QStringLiteral("zeta.moa already exists.\nDo you want to replace it?");
        // A key that moves the list off the entry ends the edit as the user's own: the list moves, and the
        // first Return acts there. Before, it was taken for an editor closed by itself and held back once.
        for (const char* key : {"Down", "Up", "Page Down"}) {
            const char* moved = QByteArray(key) == "Up" ? "other.moa" : "zeta.moa";
            QTest::addRow("save, %s, Return anew", key)
                << "save"
                << "rename"
                << "renamed.moa" << key << "at once"
                << QStringList{QByteArray(key) == "Up" ? replaceOther : replaceZeta} << "";
            QTest::addRow("open, %s, Return anew", key)
                << "open"
                << "rename"
                << "renamed.moa" << key << "at once" << QStringList() << moved;
        }
        // Tab ends the edit, and Qt opens an editor by itself on the next entry, zeta.moa: the user never
        // opened it, so its closing by itself holds nothing back, until a key of theirs reaches it.
        QTest::newRow("save, Tab, the next entry's editor loses activation")
            << "save"
            << "rename"
            << "renamed.moa"
            << "Tab, the next editor loses activation"
            << "" << QStringList{replaceZeta} << "";
        QTest::newRow("open, Tab, the next entry's editor loses activation")
            << "open"
            << "rename"
            << "renamed.moa"
            << "Tab, the next editor loses activation"
            << "" << QStringList() << "zeta.moa";
        QTest::newRow("save, Tab, a key in the next entry's editor, which loses activation")
            << "save"
            << "rename"
            << "renamed.moa"
            << "Tab, a key in the next editor, it loses activation"
            << "" << QStringList() << "";
        // Each edit is judged on its own: the end of an earlier one by Return marks nothing of the next.
        QTest::newRow("open, second edit, activation lost") << "open"
                                                            << "rename"
                                                            << "renamed.moa"
                                                            << "second edit, activation lost"
                                                            << "" << QStringList() << "";
        QTest::newRow("save, Escape, Return anew") << "save"
                                                   << "rename"
                                                   << "renamed.moa"
                                                   << "Escape"
                                                   << "at once" << QStringList{replace} << "";
        QTest::newRow("save, click elsewhere, Return anew") << "save"
                                                            << "rename"
                                                            << "renamed.moa"
                                                            << "click elsewhere"
                                                            << "at once" << QStringList{replaceOther} << "";
        QTest::newRow("open, activation lost, click, Return anew")
            << "open"
            << "rename"
            << "other.moa"
            << "activation lost"
            << "click" << QStringList{exists} << "victim.moa";
    }
    void returnThatEndsAListEditInAnyOrder() {
        QFETCH(QString, dialog);
        QFETCH(QString, editor);
        QFETCH(QString, name);
        QFETCH(QString, order);
        QFETCH(QString, then);
        QFETCH(QStringList, messages);
        QFETCH(QString, answered);
        QTemporaryDir folder;
        const QString victim = In(folder, QStringLiteral("victim.moa"));
        const QString gone = In(folder, QStringLiteral("gone.moa"));
        for (const QString& file :
             {victim, In(folder, QStringLiteral("other.moa")), gone, In(folder, QStringLiteral("zeta.moa"))})
            QVERIFY(testenv::WriteFile(file, QFileInfo(file).fileName().toUtf8()));
        QStringList files{QStringLiteral("gone.moa"), QStringLiteral("other.moa"),
                          QStringLiteral("victim.moa"), QStringLiteral("zeta.moa")};
        if (order == QLatin1String("entry removed"))
            files.removeOne(QStringLiteral("victim.moa"));
        else if (order == QLatin1String("other entry removed"))
            files.removeOne(QStringLiteral("gone.moa"));
        if (editor == QLatin1String("new folder"))
            files << name;
        else if (name == QLatin1String("renamed.moa") && order != QLatin1String("entry removed") &&
                 order != QLatin1String("Escape"))
            files.replace(files.indexOf(QStringLiteral("victim.moa")), name);
        files.sort();
        // Qt warns of a commit for an editor that its view no longer holds.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));

        AnsweredMessages answers;
        const QStringList& shown = answers.texts;
        // A wait of the steps below that gave up, named: the row then fails with it.
        QString gaveUp;
        // Return as the window system hands it over, to the widget with the focus in the window on top (the
        // dialog, or a message over it), where the user presses it. Qt's focus window follows the window
        // system's focus events, which may still be on their way.
        const auto returnKey = [&gaveUp](QEvent::Type type) {
            if (QWidget* top = QApplication::activeModalWidget())
                qt_handleKeyEvent(top->windowHandle(), type, Qt::Key_Return, {}, QStringLiteral("\r"));
            else if (gaveUp.isEmpty())
                gaveUp = QStringLiteral("no window to press Return in");
        };
        QString result = QStringLiteral("(not answered)");
        QString shows;     // the folder the dialog shows at the end, while open
        QWidget elsewhere; // a window of another program
        testenv::DriveModal<QFileDialog>(
            [&] { result = AskForDataFile(dialog, folder.path()); },
            [&](QFileDialog* shownDialog) {
                QAbstractItemView* list = testenv::FolderView(shownDialog);
                QVERIFY(ShowsInOrder(list, {"gone.moa", "other.moa", "victim.moa", "zeta.moa"}));
                QPointer<QLineEdit> box = OpenListEditor(shownDialog, editor, victim);
                QVERIFY(box);
                box->selectAll();
                QTest::keyClicks(box, name);
                const auto editorClosed = [&] {
                    const QLineEdit* still = box;
                    return !still || !still->isVisible();
                };
                // Until `count` messages are shown and closed, and the dialog is the window with the focus;
                // false when the dialog has answered and closed, or when a wait gave up (gaveUp names it).
                // The waits end as soon as that holds, and give a machine under heavy load time to get there.
                constexpr int patience = 20000;
                const QPointer<QFileDialog> open(shownDialog);
                const auto closed = [&] {
                    const QFileDialog* still = open;
                    return !still || !still->isVisible();
                };
                const auto settle = [&](qsizetype count) {
                    if (!QTest::qWaitFor(
                            [&] {
                                return closed() ||
                                       (shown.size() >= count && QApplication::activeModalWidget() == open);
                            },
                            patience)) {
                        gaveUp =
                            QStringLiteral("the wait for %1 message(s) shown and closed, the dialog on top, "
                                           "gave up with %2 shown")
                                .arg(count)
                                .arg(shown.size());
                        return false;
                    }
                    if (closed())
                        return false;
                    if (!testenv::ActivateWindow(open, patience)) {
                        const QWindow* focus = QGuiApplication::focusWindow();
                        const QWidget* active = QApplication::activeWindow();
                        gaveUp =
                            QStringLiteral("the wait for the dialog's activation gave up (focus window %1, "
                                           "active window %2)")
                                .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) + " " +
                                                 focus->title()
                                           : QStringLiteral("none"),
                                     active ? QString::fromLatin1(active->metaObject()->className())
                                            : QStringLiteral("none"));
                        return false;
                    }
                    return true;
                };
                if (order == QLatin1String("pressed")) {
                    QTest::keyPress(box, Qt::Key_Return);
                } else if (order == QLatin1String("commit on the way")) {
                    connect(box, &QLineEdit::returnPressed, [] { QCoreApplication::sendPostedEvents(); });
                    returnKey(QEvent::KeyPress);
                } else if (order == QLatin1String("activation lost")) {
                    elsewhere.show();
                    QApplication::setActiveWindow(&elsewhere);
                    QVERIFY(QTest::qWaitFor(editorClosed));
                    if (!settle(name == QLatin1String("other.moa") ? 1 : 0))
                        return;
                    returnKey(QEvent::KeyPress);
                } else if (order == QLatin1String("key, then activation lost")) {
                    QTest::keyPress(box, Qt::Key_Return);
                    elsewhere.show();
                    QApplication::setActiveWindow(&elsewhere);
                    if (!settle(0))
                        return;
                } else if (order.startsWith(QLatin1String("Tab"))) {
                    // Qt opens an editor by itself on the next entry, which then closes by itself.
                    testenv::PressKey(shownDialog, Qt::Key_Tab);
                    QVERIFY(QTest::qWaitFor(editorClosed));
                    const QPointer<QLineEdit> next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    QVERIFY(next && next->parentWidget() == list->viewport());
                    QCOMPARE(next->text(), QStringLiteral("zeta.moa"));
                    if (order.contains(QLatin1String("a key in")))
                        testenv::PressKey(shownDialog, Qt::Key_End);
                    elsewhere.show();
                    QApplication::setActiveWindow(&elsewhere);
                    QVERIFY(QTest::qWaitFor([&] { return Closed(next); }));
                    if (!settle(0))
                        return;
                    returnKey(QEvent::KeyPress);
                } else if (order == QLatin1String("second edit, activation lost")) {
                    // The first edit ends with Return, the second, of other.moa, by the loss of activation.
                    returnKey(QEvent::KeyPress);
                    returnKey(QEvent::KeyRelease);
                    QVERIFY(QTest::qWaitFor(editorClosed));
                    const QPointer<QLineEdit> second = OpenListEditor(
                        shownDialog, QStringLiteral("rename"), In(folder, QStringLiteral("other.moa")));
                    QVERIFY(second);
                    elsewhere.show();
                    QApplication::setActiveWindow(&elsewhere);
                    QVERIFY(QTest::qWaitFor([&] { return Closed(second); }));
                    if (!settle(0))
                        return;
                    returnKey(QEvent::KeyPress);
                } else if (order == QLatin1String("Down") || order == QLatin1String("Up") ||
                           order == QLatin1String("Page Down")) {
                    testenv::PressKey(shownDialog, order == QLatin1String("Down") ? Qt::Key_Down
                                                   : order == QLatin1String("Up") ? Qt::Key_Up
                                                                                  : Qt::Key_PageDown);
                } else if (order == QLatin1String("Escape")) {
                    QTest::keyClick(box, Qt::Key_Escape);
                } else if (order == QLatin1String("click elsewhere")) {
                    const QModelIndex other =
                        testenv::ShownEntry(list, In(folder, QStringLiteral("other.moa")));
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(other).center());
                } else if (order == QLatin1String("entry removed")) {
                    // The listing of the folder that lacks the entry is handed to the model as its watcher's
                    // thread hands it over: the editor closes now, and the Return comes before anything else.
                    QVERIFY(QFile::remove(victim));
                    const QString shownFolder = shownDialog->directory().absolutePath();
                    QVERIFY(QMetaObject::invokeMethod(
                        list->model(), "_q_directoryChanged", Qt::DirectConnection,
                        Q_ARG(QString, shownFolder),
                        Q_ARG(QStringList,
                              QDir(shownFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))));
                    QVERIFY(editorClosed());
                    returnKey(QEvent::KeyPress);
                } else {
                    QVERIFY(QFile::remove(gone));
                    const auto* model = qobject_cast<const QFileSystemModel*>(list->model());
                    QVERIFY(QTest::qWaitFor([&] { return !model->index(gone).isValid(); }));
                    QVERIFY(box && box->hasFocus());
                    returnKey(QEvent::KeyPress);
                }
                QVERIFY(QTest::qWaitFor(editorClosed));
                if (!settle(messages.size() - (then.isEmpty() ? 0 : 1)))
                    return;
                if (then == QLatin1String("click")) {
                    const QModelIndex entry = testenv::ShownEntry(list, victim);
                    QVERIFY(entry.isValid());
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
                } else if (then == QLatin1String("another key")) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
                } else if (then != QLatin1String("at once")) {
                    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
                }
                if (!then.isEmpty())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTest::qWait(50);
                if (!closed())
                    shows = shownDialog->directory().absolutePath();
            });
        QVERIFY2(gaveUp.isEmpty(), qPrintable(gaveUp));
        QCOMPARE(shown, messages);
        QCOMPARE(result, answered.isEmpty() ? QString() : In(folder, answered));
        QCOMPARE(shows, answered.isEmpty() ? folder.path() : QString());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 files);
        for (const QString& file : files) {
            if (file == name && editor == QLatin1String("new folder"))
                continue;
            QCOMPARE(testenv::ReadFile(In(folder, file)),
                     (file == QLatin1String("renamed.moa") ? QByteArray("victim.moa") : file.toUtf8()));
        }
    }

    // Whatever a dialog answers, the caller gets an absolute path of the file system: a relative answer lies
    // in the working folder, where the system reads it, one beginning with ":" too (Qt's classes would take
    // it for a place in the program's resources, which never exists). A folder ":" there is a folder.
    void answerIsAnAbsolutePath() {
        const testenv::UsersWorkingFolder home({":/x.moa"});
        QString answer;
        const auto previous =
            platform::SetFileDialogHandler([&](const platform::FileDialogCall&) { return answer; });
        const auto ask = [](bool save) {
            return save ? platform::GetSaveFileName(QString(), QString(), QString(), QStringLiteral("moa"))
                        : platform::GetOpenFileName(QString());
        };
        for (const bool save : {true, false}) {
            answer = QStringLiteral(":x.moa");
            QCOMPARE(ask(save), home.Path() + QStringLiteral("/:x.moa"));
            answer = QStringLiteral(":/x.moa");
            QCOMPARE(ask(save), home.Path() + QStringLiteral("/:/x.moa"));
            answer = QStringLiteral(":");
            QCOMPARE(ask(save), QString());
        }
        platform::SetFileDialogHandler(previous);
    }

    // A dialog that answers with a folder was not given a file: that is a cancelled dialog, for open and
    // save dialogs alike.
    void folderAnswerIsCancelled() {
        QTemporaryDir folder;
        const auto previous =
            platform::SetFileDialogHandler([&](const platform::FileDialogCall&) { return folder.path(); });
        QCOMPARE(platform::GetSaveFileName(QString(), QString(), QString(), QStringLiteral("moa"),
                                           {QStringLiteral(".moa")}),
                 QString());
        QCOMPARE(platform::GetOpenFileName(QString()), QString());
        platform::SetFileDialogHandler(
            [&](const platform::FileDialogCall&) { return folder.filePath("file"); });
        QCOMPARE(platform::GetSaveFileName(QString(), QString(), QString(), QString()),
                 folder.filePath("file"));
        platform::SetFileDialogHandler(previous);
    }
};

VELANTRY_TEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
