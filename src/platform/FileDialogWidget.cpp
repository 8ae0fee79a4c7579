#include "platform/FileDialogWidget.h"

#include "platform/Clock.h"
#include "platform/DialogParent.h"
#include "platform/FilePath.h"
#include "platform/MessageBox.h"
#include "platform/OneLine.h"
#include "platform/OneLineNameBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The system's reason why no entry of the file system has the path `path` (an errno), or 0 when one has.
// A symbolic link is that entry itself, whatever it points to.
int entryError(const QString& path) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 ? 0 : errno;
}

// True unless the system says that no entry has the path `path`: an entry of that name exists, or a folder
// on its way may not be searched and hides it. A path holding U+0000 names no entry: the system would
// read it only up to that character.
bool mayNameAnEntry(const QString& path) {
    if (HoldsNul(path))
        return false;
    const int error = entryError(path);
    return error != ENOENT && error != ENOTDIR;
}

// The folder of `path`, an absolute path: all before its last "/" ("/" for an entry of the root).
QString folderOf(const QString& path) {
    return path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 1));
}

// What a save dialog says instead of saving into `folder` (absolute): nothing when it is a folder (or a
// link to one); otherwise it names the first part of the path that is no folder, with Qt's "Directory not
// found" words where no entry has that name, and the system's reason for any other (a plain file, a
// folder on the way that the user may not search). A part holding U+0000 names no entry: the system would
// read it only up to that character.
QString NoFolderMessage(const QString& folder) {
    QString prefix;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        prefix += QLatin1Char('/') + part;
        int error = ENOENT;
        struct stat entry {};
        if (!HoldsNul(part)) {
            if (::stat(QFile::encodeName(prefix).constData(), &entry) == 0)
                error = S_ISDIR(entry.st_mode) ? 0 : ENOTDIR;
            else
                error = errno;
        }
        if (error == ENOENT)
            return QFileDialog::tr(
                       "%1\nDirectory not found.\nPlease verify the correct directory name was given.")
                .arg(part);
        if (error != 0)
            return part + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
    return QString();
}

// True when `name`, in the bytes the system gets, is longer than `folder` allows. A folder that does not
// exist or sets no limit refuses nothing here. Qt counts characters where the limit is in bytes ("é"
// takes two).
bool TooLong(const QString& folder, const QString& name) {
    const long limit = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit >= 0 && QFile::encodeName(name).size() > limit;
}

// Shows `text`, which names a file, as a warning over the file dialog `dialog`; `showing`, when given, is
// told just before the warning shows.
void Warn(QWidget* dialog, const QString& text, const std::function<void()>& showing = {}) {
    QMessageBox warning(QMessageBox::Warning, dialog->windowTitle(), text, QMessageBox::Ok, dialog);
    warning.setTextFormat(Qt::PlainText); // a file's name is never markup
    if (showing)
        showing();
    warning.exec();
}

QString TooLongMessage() {
    return QStringLiteral("The name is too long for this folder. Choose a shorter name.");
}

// The icon and the type that the dialog's list shows for each entry, told from the entry's name and from
// what the system says of it (a folder, a link), never from its contents. Qt's own provider asks
// QMimeDatabase, which reads the beginning of any file whose name does not tell its type: a listed file that
// blocks when read (/proc/kmsg for root, a file on a hung network disk) froze the program, and every file
// without an ending was opened just to be listed. It is the dialog's child, made after the dialog's model:
// children go in the order they came, so it outlives the model, whose thread uses it until the model ends.
class IconsByName : public QObject, public QFileIconProvider {
public:
    explicit IconsByName(QObject* dialog) : QObject(dialog) {}

    // The root as a drive, a link to a folder or to a file with the style's link icon and a folder as a
    // folder, as Qt's own provider draws them; a file by the type its name tells. Every other entry (a link
    // whose target is missing, a device, a named pipe, a socket), which Qt's provider draws with no icon or
    // by a type it asks the system for, is drawn as a file of the type its name tells.
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return QFileIconProvider::icon(Drive);
        if (info.isSymLink() && (info.isDir() || info.isFile()))
            return QApplication::style()->standardIcon(info.isDir() ? QStyle::SP_DirLinkIcon
                                                                    : QStyle::SP_FileLinkIcon);
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        // The theme's icon for the type its name tells, where there is one.
        if (const QMimeType type = typeByName(info); !type.isDefault()) {
            for (const QString& name : {type.iconName(), type.genericIconName()}) {
                if (QIcon::hasThemeIcon(name))
                    return QIcon::fromTheme(name);
            }
        }
        return QFileIconProvider::icon(File);
    }

    QString type(const QFileInfo& info) const override {
        if (info.isRoot())
            return QCoreApplication::translate("QAbstractFileIconProvider", "Drive");
        if (info.isDir())
            return QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
        if (info.isFile()) {
            const QMimeType type = typeByName(info);
            return type.comment().isEmpty() ? type.name() : type.comment();
        }
        if (info.isSymLink()) // a link whose target is missing
            return QCoreApplication::translate("QAbstractFileIconProvider", "Shortcut",
                                               "All other platforms");
        return QCoreApplication::translate("QAbstractFileIconProvider", "Unknown");
    }

private:
    static QMimeType typeByName(const QFileInfo& info) {
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

// The entry at `path` could not be renamed, for the system's reason `error` (an errno; 0 when none is known).
QString NotRenamed(const QString& path, int error) {
    const QString old = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (error == 0)
        return QStringLiteral("%1 could not be renamed.").arg(old);
    return QStringLiteral("%1 could not be renamed.\n%2.")
        .arg(old, QString::fromLocal8Bit(std::strerror(error)));
}

// The system's reason why the entry at `path` cannot be renamed (an errno): the entry is gone, or the user
// may not change its folder (a disk gone read-only); 0 when none is known.
int RenameError(const QString& path) {
    int error = HoldsNul(path) ? ENOENT : entryError(path);
    if (error == 0 && ::access(QFile::encodeName(folderOf(path)).constData(), W_OK | X_OK) != 0)
        error = errno;
    return error;
}

// Why the dialog's model refused to rename the entry at `path` to `name` in the same folder: Qt 6's file
// model only answers false. The reasons are looked for in the order the model meets them: a name that is
// no single name, an existing entry of that name, a name longer than the folder allows, and the system's
// reason (RenameError). Empty for an empty name: the entry keeps its name, and nothing typed is lost.
QString RenameRefusal(const QString& path, const QString& name) {
    if (name.isEmpty())
        return QString();
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A name cannot contain \"/\". Choose another name.");
    const QString folder = folderOf(path);
    if (entryError(PathIn(folder, name)) == 0) // the name is one line: it holds no U+0000
        return QStringLiteral("%1 already exists.\nChoose another name.").arg(name);
    if (TooLong(folder, name))
        return TooLongMessage();
    return NotRenamed(path, RenameError(path));
}

// The file dialog `dialog`'s two views of the folder: the list and the detailed view, which share the list's
// model and selection.
QList<QAbstractItemView*> FolderViews(const QWidget* dialog) {
    QList<QAbstractItemView*> views;
    for (const char* name : {"listView", "treeView"}) {
        if (auto* view = dialog->findChild<QAbstractItemView*>(QString::fromLatin1(name)))
            views << view;
    }
    return views;
}

// QAbstractItemView::state(), which is protected, read through a class that names it. A view is in its
// CollapsingState while it handles its model's removal of rows (rowsAboutToBeRemoved): there it moves its
// current entry off the rows removed, which commits and closes an editor open on that entry.
class ViewStates : public QAbstractItemView {
public:
    ViewStates() = delete;

    // True while one of the file dialog's views (the list, the detailed view) handles such a removal.
    static bool RemovingRows(const QWidget* dialog) {
        const QList<QAbstractItemView*> views = FolderViews(dialog);
        return std::any_of(views.cbegin(), views.cend(), [](const QAbstractItemView* view) {
            return (view->*(&ViewStates::state))() == CollapsingState;
        });
    }
};

// The Return that ends an edit in the dialog's list (Rename, New Folder) ends only that edit. In the list,
// Return opens the current entry, and a file there answers the dialog with the name its box holds (a save
// then writes it, or asks about replacing it); Qt's list holds back only while it is editing and its editor
// has the focus. So a Return that the user pressed before the edit could be seen to end goes nowhere but
// into the editor, whatever the order in which the key and the program's own work arrive:
// - the press that reaches the open editor (which then commits the name, queued) stops there: the list, the
//   name box, the buttons and a message shown over the dialog never get it, also when the commit, or a
//   change of the folder that leaves the list's editing state, is handled while the key is on its way;
// - once an editor has closed by itself (its window lost activation, the view hid it), a Return is held
//   back too: the user may have pressed it while the editor still showed, and it reaches the list only now.
//   An edit that the user ends themselves is seen to end: with a key in the editor (Return, Escape, Tab), a
//   click, or a key that moves the list off the entry (an arrow, Page Up or Down). So is the editor that Qt
//   opens by itself on the next entry after Tab, until a key of the user's reaches it: they never opened it.
//   An editor whose entry the folder's model dropped is opened again on the entry, where the Return goes on
//   reaching it, or its edit is lost (below).
// The hold ends with the user's next act: that key's release, a click, or another key pressed; then a
// Return pressed anew acts once. The repeats of a held Return go nowhere while the dialog lasts: those that
// the window system marks, and an unmarked release and press at one time, which X11 sends for each repeat
// and Qt marks only when the press has already arrived as it reads the release. Presses, releases and clicks
// count where they reach a widget, in the order the widgets get them.
//
// An edit is lost when its entry is gone (another program removed it) or can no longer be edited: the user
// is told in a message over the dialog (OneLineEditors), and the keys they type on for the edit go nowhere
// until they have answered it. Before it shows, no key reaches the dialog or a shortcut of it, nor the text
// of an input method (a compose key's, one for another script): in the list, letters would pick a file,
// Delete would ask to delete it and Return would answer the dialog with it. Once it shows, no key reaches
// the message either (a space would press its button, and the keys after it would reach the list), but a
// Return, Enter or Escape pressed after a pause in the user's typing (TypingPause): one pressed on at once
// ends what they were typing. A click answers it as Qt has it.
//
// The times of the keys: a key comes in at its window (the dialog's, or the message's), from the window
// system with the time the user pressed or released it, so a busy machine that hands the keys over late
// changes nothing. While an assistive tool (a screen reader) listens, Qt's bridge to it takes each key that
// comes in from the window system, and posts a copy of it, without its time, once the tool has seen it; the
// copy goes where the key would have gone. The watch sees the keys before the bridge does: it puts itself
// first among the application's watches when an editor opens. A copy is the key the watch saw come in, and
// keeps its time (AwaitedKey). A copy whose key the watch did not see (a tool that began to listen while the
// edit was open put its bridge first) is timed by when it came in, on the program's own clock, and a pause
// next to it is measured between the times the keys came in (KeyNote). So is every key without a time that
// comes in at a window.
//
// The filter watches the whole application, as the keys go to whatever has the focus (the dialog or its
// message). It sees a key at its window, and again at each widget it then goes to, where it goes on to a
// parent, and where OneLineEditors delivers it into an editor itself: each key counts once. A key that a
// program gives a widget directly, without a window, is none of the user's: it is not noted and answers no
// message. The filter is the dialog's child and ends with it.
class ReturnAfterListEdit : public QObject {
public:
    // The guard of `dialog`, made with the first editor of its list.
    static ReturnAfterListEdit* Of(QWidget* dialog) {
        if (QObject* guard = dialog->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly))
            return static_cast<ReturnAfterListEdit*>(guard);
        auto* guard = new ReturnAfterListEdit(dialog);
        QCoreApplication::instance()->installEventFilter(guard);
        return guard;
    }

    // `editor` has opened in the dialog's list: by the user's wish (Rename, New Folder), or by Qt, on the
    // next entry, as the user's Tab ended the edit before it. The same editor opened again, on its entry
    // brought back, goes on with its edit. The watch goes first among the application's watches again, so
    // that it sees the keys of the edit as they come from the window system (an assistive tool that began
    // to listen since has put its bridge first).
    void Opened(QWidget* editor) {
        if (editor != mEditor) {
            mEditor = editor;
            mEndedByReturn = false;
            mUsersEdit = !mKeyInEditor;
        }
        QCoreApplication::instance()->installEventFilter(this);
    }

    // An edit of the list is lost: until the message that tells the user is answered (Told()), the keys
    // they type on go nowhere.
    void Lost() { ++mLostEdits; }
    // That message is about to show: a Return, Enter or Escape pressed after a pause answers it.
    void Telling() { ++mMessagesShown; }
    // The message is answered: once no lost edit is left untold, the keys go where Qt sends them, and no
    // Return is held back.
    void Told() {
        --mMessagesShown;
        if (--mLostEdits == 0)
            mHeldBack = false;
    }

    // Runs `handle`, the handling of a key the user pressed in the editor, and on in the list where the
    // editor leaves it: an editor that it closes (Escape, Tab, an arrow key that moves the list) is seen to
    // close, and one that it opens (Tab) is Qt's.
    template <typename Handle> bool KeyInEditor(Handle handle) {
        const bool outer = mKeyInEditor;
        mKeyInEditor = true;
        const bool handled = handle();
        mKeyInEditor = outer;
        return handled;
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return filter(receiver, event, KeyNote{});
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const KeyNote note = noteKey(receiver, *key);
        const bool stopped = filter(receiver, event, note);
        // A key from the window system that goes on from its window reaches an assistive tool's bridge
        // when one listens: its copy will come.
        if (!stopped && receiver->isWindowType() && key->timestamp() != 0 &&
            event->type() != QEvent::ShortcutOverride)
            awaitCopy(*key, note);
        return stopped;
    }

private:
    static inline const QString Name = QStringLiteral("returnAfterListEdit");
    explicit ReturnAfterListEdit(QObject* dialog) : QObject(dialog) { setObjectName(Name); }

    // The least time between two of the user's keys that is a pause in their typing: longer than the time
    // between the keys of a name typed slowly, shorter than it takes to see a message and answer it.
    static constexpr qint64 TypingPause = 1000; // milliseconds

    // A key event of the user's: its kind and key, the time the window system gave it (0: none), when it
    // came in at its window on the program's own clock (Clock::Ticks), and whether the user pressed it after
    // a pause in their typing. The pause is measured from the user's key event before it, a release
    // included: between the window system's times when both have one, otherwise between the times they came
    // in. A key that is none of the user's has no kind.
    struct KeyNote {
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 at = 0;
        qint64 cameIn = 0;
        bool afterPause = false;
    };

    // A key from the window system that went on from its window, whose copy may come from an assistive
    // tool's bridge, told apart by what the copy keeps of it.
    struct AwaitedKey {
        KeyNote note;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode = 0;
        bool repeat = false;
    };

    // The key event on its way from its window to the widgets: the widgets see that same event, of the kind
    // and key of its note, with the time it came in with (`at`, 0 for a copy).
    struct Coming {
        const QKeyEvent* event = nullptr;
        quint64 at = 0;
        KeyNote note;
        bool reachedAWidget = false;
    };

    // The user's key event that `key`, on its way to `receiver`, is: at a window, a key that comes in (a copy
    // of one the watch saw is that key), at a widget, the key that came in at its window. A shortcut override
    // is no key event of its own.
    KeyNote noteKey(const QObject* receiver, const QKeyEvent& key) {
        if (key.type() == QEvent::ShortcutOverride)
            return {};
        if (receiver->isWindowType()) {
            KeyNote note;
            if (key.timestamp() != 0)
                note = noted(key, key.timestamp());
            else if (const std::optional<KeyNote> original = copied(key))
                note = *original;
            else
                note = noted(key, 0);
            mComing = {&key, key.timestamp(), note, false};
            return note;
        }
        if (&key != mComing.event || key.type() != mComing.note.type || key.key() != mComing.note.key ||
            key.timestamp() != mComing.at)
            return {};
        // A key from the window system that reaches a widget has gone past any bridge: no copy of it comes.
        if (!std::exchange(mComing.reachedAWidget, true) && key.timestamp() != 0) {
            const auto awaited = std::find_if(mAwaited.cbegin(), mAwaited.cend(), [&](const AwaitedKey& a) {
                return a.note.at == key.timestamp() && a.note.type == key.type() && a.note.key == key.key();
            });
            if (awaited != mAwaited.cend())
                mAwaited.erase(awaited);
        }
        return mComing.note;
    }

    // Notes `key`, which came in just now with the window system's time `at` (0: none), as the user's last
    // key event.
    KeyNote noted(const QKeyEvent& key, quint64 at) {
        KeyNote note{key.type(), key.key(), at, Clock::Ticks(), true};
        if (mLastKey.type != QEvent::None) {
            if (at != 0 && mLastKey.at != 0)
                note.afterPause = at >= mLastKey.at && at - mLastKey.at >= quint64{TypingPause};
            else
                note.afterPause = note.cameIn - mLastKey.cameIn >= TypingPause;
        }
        mLastKey = note;
        return note;
    }

    // `key`, from the window system, has gone on from its window: an assistive tool's bridge may take it and
    // post a copy. When too many wait, the oldest goes: a key whose copy never comes (a tool kept it for
    // itself, or no tool listens and the key went nowhere) waits no longer than that.
    void awaitCopy(const QKeyEvent& key, const KeyNote& note) {
        if (mAwaited.size() == AwaitedAtMost)
            mAwaited.erase(mAwaited.begin());
        mAwaited.push_back({note, key.modifiers(), key.nativeScanCode(), key.isAutoRepeat()});
    }

    // The key whose copy `key` (without a time) is: the oldest awaited key of its kind and key. The bridge
    // posts its copies in the order it took the keys, so the keys awaited before it have no copy to come.
    std::optional<KeyNote> copied(const QKeyEvent& key) {
        const auto original = std::find_if(mAwaited.begin(), mAwaited.end(), [&key](const AwaitedKey& a) {
            return a.note.type == key.type() && a.note.key == key.key() && a.modifiers == key.modifiers() &&
                   a.scanCode == key.nativeScanCode() && a.repeat == key.isAutoRepeat();
        });
        if (original == mAwaited.end())
            return std::nullopt;
        const KeyNote note = original->note;
        mAwaited.erase(mAwaited.begin(), original + 1);
        return note;
    }

    // Whether `event`, on its way to `receiver`, goes nowhere; `note` is the key event of the user's that
    // a key event is (see noteKey).
    bool filter(QObject* receiver, QEvent* event, const KeyNote& note) {
        const bool widget = receiver->isWidgetType();
        switch (event->type()) {
        case QEvent::Hide:
            if (receiver == mEditor && !mEndedByReturn && !mKeyInEditor && mUsersEdit)
                holdBackIn(static_cast<QWidget*>(receiver)->window());
            return false;
        case QEvent::MouseButtonPress:
            if (widget)
                mHeldBack = false;
            return false;
        case QEvent::InputMethod: // text typed through an input method goes nowhere either
            return mLostEdits > 0 && dropped(event);
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (mLostEdits > 0 && !answersTheMessage(receiver, *key, note))
            return dropped(event); // a shortcut override taken by the receiver stops the shortcut
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        if (receiver == mEditor && event->type() == QEvent::KeyPress)
            mUsersEdit = true;
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            if (widget && event->type() == QEvent::KeyPress)
                mHeldBack = false;
            return false;
        }
        if (key->isAutoRepeat())
            return dropped(event);
        if (event->type() == QEvent::KeyRelease) {
            if (note.at != 0)
                mReleasedAt = note.at;
            if (widget)
                mHeldBack = false;
            return false;
        }
        if (note.at != 0 && note.at == mReleasedAt)
            return dropped(event); // the key is still down
        if (!widget)
            return false;
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        if (const QWidget* editor = mEditor; editor && receiver == editor && editor->isVisible()) {
            mEndedByReturn = true;
            holdBackIn(window);
            return false;
        }
        // A window shown since (the message that says why a name was refused) gets the keys the user presses
        // once it has taken the focus: a press there is the user's answer to it. The release of the key that
        // ended the edit may never arrive: Qt drops it when it reaches the dialog under its message.
        if (mHeldBack && window != mHeldIn)
            mHeldBack = false;
        return mHeldBack && dropped(event);
    }

    // True when `key`, on its way to `receiver`, answers a message that tells of a lost edit: a Return, Enter
    // or Escape pressed, not repeated, in a window over the dialog (the message) while one shows, after a
    // pause in the user's typing (`note`, the user's key event that it is).
    bool answersTheMessage(const QObject* receiver, const QKeyEvent& key, const KeyNote& note) const {
        const int code = key.key();
        if (mMessagesShown == 0 || key.type() != QEvent::KeyPress || key.isAutoRepeat() || !note.afterPause ||
            (code != Qt::Key_Return && code != Qt::Key_Enter && code != Qt::Key_Escape))
            return false;
        const auto* dialog = static_cast<const QWidget*>(parent());
        return receiver->isWidgetType() ? static_cast<const QWidget*>(receiver)->window() != dialog
                                        : receiver != static_cast<const QObject*>(dialog->windowHandle());
    }

    void holdBackIn(QWidget* window) {
        mHeldBack = true;
        mHeldIn = window;
    }

    // The key goes nowhere: accepted, it goes on to no widget around its receiver either.
    static bool dropped(QEvent* event) {
        event->accept();
        return true;
    }

    // The keys awaited at most: a copy comes as soon as the assistive tool has seen its key.
    static constexpr std::size_t AwaitedAtMost = 64;

    QPointer<QWidget> mEditor;        // the list's last editor
    bool mEndedByReturn = false;      // a Return has reached it: the edit ends by that key
    bool mUsersEdit = false;          // the user opened it, or a key of theirs has reached it
    bool mKeyInEditor = false;        // the editor is handling a key the user pressed
    bool mHeldBack = false;           // a Return now goes nowhere in mHeldIn
    QPointer<QWidget> mHeldIn;        // the window of the editor whose end the user may not have seen yet
    int mLostEdits = 0;               // lost edits whose message is not answered yet
    int mMessagesShown = 0;           // of their messages, those shown
    KeyNote mLastKey;                 // the user's last key event
    Coming mComing;                   // the key event that came in last
    std::vector<AwaitedKey> mAwaited; // keys whose copies may come, oldest first
    quint64 mReleasedAt = 0;          // the time of the last release of Return or Enter that Qt did not mark
};

// The editors of the dialog's list (New Folder, Rename) are line edits of Qt's own: they get the rules of
// one line of the name box (platform::InstallOneLineRules), and a new name that still holds a line break or
// a control character (a step of Undo brought one back, a program set it) is made one line when it is
// taken. The name an entry already has is kept as it is. A new name the file model refuses is named in a
// message over the dialog, with the reason, once the editor has closed; the Return that ends an edit ends
// only that edit (ReturnAfterListEdit). An editor stays open until the user ends its edit, whatever the
// folder's listing does meanwhile:
// - the model removes an entry that its listing does not hold, and a listing begun before the entry came
//   (New Folder made it while the folder was still being read, or another program had just changed the
//   folder) does not hold it; the view then moves off the entry, which commits what was typed so far, and
//   closes the editor. Such a commit is not taken, the entry is shown again at once, and the same editor
//   opens on it again, with its text, its selection and its Undo steps, in the same event, so that no key
//   of the user's goes elsewhere in between; the name box and the list's current entry are as they were;
// - when the entry is really gone (another program removed it), or cannot be edited again (the disk has gone
//   read-only), the edit is lost: the user is told, whether or not a new name was typed, and the keys they
//   type on for the edit go nowhere until they have answered (ReturnAfterListEdit). The view moved the list
//   to a neighbour of the entry, which set the box to the neighbour's name: the list keeps no current or
//   selected entry instead (a Return in the list then does nothing), and the box holds what it held, so
//   that no Return answers a file the user never picked;
// - a change of the entry that the model reports (its time, its size) leaves the editor's text alone: the
//   view would set the entry's name in it again.
class OneLineEditors : public QStyledItemDelegate {
public:
    // The delegate of `view`, a view of the dialog whose name box is `box`.
    OneLineEditors(QAbstractItemView* view, QLineEdit* box)
        : QStyledItemDelegate(view), mView(view), mBox(box), mBoxText(box->text()) {
        // What the box held before the view moved off a removed entry, which sets the box to the name of
        // the entry it moves to.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!ViewStates::RemovingRows(mView->window()))
                mBoxText = text;
        });
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &OneLineEditors::resumeInterrupted);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = mReopening;
        if (!editor) {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* box = qobject_cast<QLineEdit*>(editor))
                InstallOneLineRules(box);
            mNew = editor;
        }
        ReturnAfterListEdit::Of(parent->window())->Opened(editor);
        return editor;
    }

    // A new editor takes the entry's name; one that is open keeps what the user made of it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (editor != mNew)
            return;
        mNew.clear();
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = qobject_cast<QLineEdit*>(editor);
        if (!box) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (ViewStates::RemovingRows(mView->window())) {
            interrupt(box, index);
            return;
        }
        const QString old = index.data(Qt::EditRole).toString();
        const QString name =
            box->text() != old && NeedsOneLine(box->text()) ? OneLine(box->text()) : box->text();
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        // A name longer than the folder allows never reaches the model: Qt's rename would write "stat()
        // failed" on stderr for it, beside the message that explains it.
        if (name == old || (!TooLong(folderOf(path), name) && model->setData(index, name, Qt::EditRole)))
            return;
        warnLater(RenameRefusal(path, name));
    }

    // The editor of an entry that the model dropped is kept, to be opened again on the entry.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor != mInterrupted.editor)
            QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    // Return and Enter commit the name and close the editor once the editor has had the key, as Qt's own
    // delegate does, but only an editor that is still open then: one that has meanwhile closed (its window
    // lost activation, the model dropped its entry) was already committed or dropped by the view, which
    // warns of an editor it no longer holds.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(object);
        if (event->type() != QEvent::KeyPress || !box)
            return QStyledItemDelegate::eventFilter(object, event);
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return ReturnAfterListEdit::Of(box->window())->KeyInEditor([&] {
                if (mDelivering) // on its way below
                    return false;
                if (QStyledItemDelegate::eventFilter(object, event)) // Tab, Escape
                    return true;
                // The key is delivered here, to the editor and, when the editor leaves it, on to the list, so
                // that an edit that the list ends with it is ended by the user's key: an arrow key, Page Up
                // or Page Down moves the list off the entry, which closes the editor. notify() delivers it as
                // it came (sendEvent would mark it as sent by the program, and shortcuts would be tried
                // again). So the filters that watch the whole application see such a key twice: on its way
                // here, and again in this delivery (ReturnAfterListEdit and MendLineEditSelections' watch
                // count nothing twice).
                const QScopedValueRollback delivering(mDelivering, true);
                QCoreApplication::instance()->notify(object, event);
                event->accept(); // it has gone as far as it goes
                return true;
            });
        QMetaObject::invokeMethod(
            this,
            [this, open = QPointer<QWidget>(box)] {
                QWidget* editor = open;
                if (!editor || editor->isHidden())
                    return;
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    // An edit whose entry the model dropped: its editor, and where its caret and selection were.
    struct InterruptedEdit {
        QPointer<QLineEdit> editor;
        QString path;
        int cursor = 0;
        int selectionStart = -1;
        int selected = 0; // characters selected
    };

    // The model is removing the entry of `editor`, at `index`, and the view has moved off it, whose commit
    // is not taken: once the rows are removed, the edit goes on or is lost (resumeInterrupted).
    void interrupt(QLineEdit* editor, const QModelIndex& index) const {
        mInterrupted = {editor, index.data(QFileSystemModel::FilePathRole).toString(),
                        editor->cursorPosition(), editor->selectionStart(),
                        static_cast<int>(editor->selectedText().size())};
    }

    // After the model removed rows: the edit it interrupted goes on where it can (reopen), and is otherwise
    // lost. Then the list keeps no current or selected entry (the view made a neighbour of the entry both),
    // the name box holds what it held, and the user is told why the entry could not be renamed.
    void resumeInterrupted() {
        if (!mInterrupted.editor)
            return;
        const InterruptedEdit edit = std::exchange(mInterrupted, InterruptedEdit{});
        if (reopen(edit))
            return;
        // Through each view, not its selection model: a view that gets the focus with no current entry makes
        // its first one current, unless the program has set its current entry (none is one).
        for (QAbstractItemView* view : FolderViews(mView->window()))
            view->setCurrentIndex(QModelIndex());
        mView->selectionModel()->clearSelection();
        if (mBox->text() != mBoxText)
            mBox->setText(mBoxText);
        edit.editor->deleteLater();
        ReturnAfterListEdit* guard = ReturnAfterListEdit::Of(mView->window());
        guard->Lost();
        warnLater(NotRenamed(edit.path, RenameError(edit.path)), guard);
    }

    // Opens the editor of `edit` again on its entry, brought back (the model shows a name it has not listed,
    // whatever its filter, once it is asked for it and it exists), with its text, caret, selection and Undo
    // steps. The entry is selected and current again, and the name box holds again what it held. False when
    // the entry is gone, or cannot be edited again.
    bool reopen(const InterruptedEdit& edit) {
        if (HoldsNul(edit.path) || entryError(edit.path) != 0)
            return false;
        auto* model = qobject_cast<QFileSystemModel*>(mView->model());
        const QModelIndex entry = model ? model->index(edit.path) : QModelIndex();
        if (!entry.isValid() || entry.parent() != mView->rootIndex() || !(entry.flags() & Qt::ItemIsEditable))
            return false;
        // The entry first: selecting a file sets the box to its name, and the box then selects what it names.
        mView->setCurrentIndex(entry);
        if (mBox->text() != mBoxText)
            mBox->setText(mBoxText);
        QLineEdit* editor = edit.editor;
        mReopening = editor;
        mView->edit(entry);
        mReopening.clear();
        if (!editor->isVisible())
            return false;
        if (edit.selected == 0)
            editor->setCursorPosition(edit.cursor);
        else if (edit.cursor == edit.selectionStart) // selected leftwards
            editor->setSelection(edit.selectionStart + edit.selected, -edit.selected);
        else
            editor->setSelection(edit.selectionStart, edit.selected);
        return true;
    }

    // Shows `why` over the dialog once the editor has closed. `lost`, when given, is the guard of the dialog
    // whose edit was lost: it is told when the message shows and when it has been answered.
    void warnLater(const QString& why, ReturnAfterListEdit* lost = nullptr) const {
        if (why.isEmpty())
            return;
        QMetaObject::invokeMethod(
            mView,
            [dialog = QPointer<QWidget>(mView->window()), why, guard = QPointer<ReturnAfterListEdit>(lost)] {
                if (!dialog) // the guard, its child, has gone with it
                    return;
                Warn(dialog, why, [&guard] {
                    if (ReturnAfterListEdit* keys = guard)
                        keys->Telling();
                });
                if (ReturnAfterListEdit* keys = guard)
                    keys->Told();
            },
            Qt::QueuedConnection);
    }

    QAbstractItemView* mView;
    QLineEdit* mBox;
    QString mBoxText;
    mutable InterruptedEdit mInterrupted;
    mutable QPointer<QWidget> mReopening; // the interrupted editor, being opened again
    mutable QPointer<QWidget> mNew;       // the editor just made, which has not taken the entry's name yet
    bool mDelivering = false;             // a key of the user's is being delivered to an editor
};

// The file dialog. It reads the name box itself when it accepts, resolved against the folder it shows, and
// takes what it holds for one name, quotes and all. Qt's widget dialog tests a typed relative name for being
// a folder against the program's working folder instead, and adds the default suffix to whatever it takes
// for no folder: "Letters" (a folder in the folder shown) became "Letters.moa" beside it, and "Letters/"
// became the hidden "Letters/.moa". It also reads a box holding '"' as a list of quoted names and keeps only
// the quoted parts: `Chart for Smith, John "J.R." (1998-07-28).html` became "J.R.", and `a"b"c` became
// "b.htm". And it reads a name beginning with ":" as a path into the program's built-in resources, which
// never exists: an open dialog found no such file, and a save dialog asked nothing and answered a name that
// the writer then read relative to the working folder. Here every name is joined to the folder shown with
// "/" (platform::PathIn) before Qt or the system sees it. A typed folder opens in the dialog, a name ending
// in "/" is never a file name, a save dialog's name gets its ending and is accepted here, so that the
// question about replacing an existing file is asked for the file that will be written, under the whole
// name; an open dialog opens the file of that name or says why there is none.
class FileDialog : public QFileDialog {
public:
    // The widget dialog, the one that passes its acceptance through accept(), with the rules of its name
    // box: it holds one name (quotes and all), and what the user brings in is one line.
    explicit FileDialog(QWidget* parent) : QFileDialog(parent) {
        setOption(QFileDialog::DontUseNativeDialog); // makes the widgets, which live as long as the dialog
        mBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        mList = findChild<QListView*>(QStringLiteral("listView"));
        mButtons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // Whenever the name box changes, Qt selects in the folder's list the files its reading of the box
        // names (its slot _q_autoCompleteFileName); for a name with '"' those are the files of the quoted
        // parts, which nobody chose (and a folder selected there would open in place of the name being
        // saved). A file the list has not read yet (the folder is still being read, or the file has just
        // come) is added to the list for that, whatever the name filter, and selected too; and a selection
        // of several files at once sets the box to their quoted names, before any later handler of the
        // change could undo it: a click on `John "J.R." Smith.moa` put `"John "J.R." Smith.moa" "J.R."` in
        // the box, and Open said "File not found". So Qt's reading runs only for a name without '"', and
        // the list keeps no selection while the box holds one with '"': what is selected in it then is what
        // the user picked. Qt's update of its button follows, in Qt's own order.
        const bool selectsTyped =
            disconnect(mBox, SIGNAL(textChanged(QString)), this, SLOT(_q_autoCompleteFileName(QString)));
        const bool updatesButton =
            disconnect(mBox, SIGNAL(textChanged(QString)), this, SLOT(_q_updateOkButton()));
        connect(mBox, &QLineEdit::textChanged, this,
                [this, selectsTyped, updatesButton](const QString& text) {
                    if (text.contains(QLatin1Char('"')))
                        mList->selectionModel()->clearSelection();
                    else if (selectsTyped)
                        QMetaObject::invokeMethod(this, "_q_autoCompleteFileName", Qt::DirectConnection,
                                                  Q_ARG(QString, text));
                    if (updatesButton)
                        QMetaObject::invokeMethod(this, "_q_updateOkButton", Qt::DirectConnection);
                    // Qt greys Open for a name its own reading finds no file for (":x.moa", a name with '"');
                    // the name is judged here when it is accepted.
                    if (acceptMode() == AcceptOpen && !text.isEmpty())
                        mButtons->button(QDialogButtonBox::Open)->setEnabled(true);
                });
        InstallOneLineRules(mBox);
        setIconProvider(new IconsByName(this));
        // One for each view: a delegate tells every view it serves of each edit's end, and a view warns
        // of an edit that is not its own.
        for (QAbstractItemView* view : FolderViews(this))
            view->setItemDelegate(new OneLineEditors(view, mBox));
        // The list's rename of the entry that the name box names takes the box along: it names the file the
        // user picked, under its new name, and a Return then answers that file (Qt's own dialog does so only
        // where it chooses a folder).
        if (auto* model = qobject_cast<QFileSystemModel*>(mList->model()))
            connect(model, &QFileSystemModel::fileRenamed, this,
                    [this, model](const QString& folder, const QString& oldName, const QString& newName) {
                        if (folder == model->rootPath() && mBox->text() == oldName)
                            mBox->setText(newName);
                    });
    }

    // A save dialog's ending: `suffix` (without the dot) is added to a name without one, or with kept
    // endings, to a name that ends in none of them (ignoring case, e.g. ".moa").
    void RequireEnding(const QString& suffix, const QStringList& keptEndings) {
        setDefaultSuffix(suffix);
        mKeptEndings = keptEndings;
    }

    // Shows `suggested` in the name box, as one line (platform::OneLine), in the folder shown (or, for a
    // name holding "/", in its own folder), whole: Qt's selectFile would take a name beginning with ":" for
    // a place in the program's resources and show "Computer" with the rest of the name.
    void ShowName(const QString& suggested) {
        const QString name = OneLine(suggested);
        const QString path = PathIn(directory().absolutePath(), name);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (name.contains(QLatin1Char('/')))
            setDirectory(path.left(std::max<qsizetype>(slash, 1)));
        mBox->setText(path.mid(slash + 1));
    }

    void accept() override {
        // The rules of the box let no line break or control character that the user brings in stay: one that
        // the box holds was set by Qt, from the folder's list or a completion, by a program or an assistive
        // tool, or shown again by a step of Undo. Such a name is made one line only where it is about to
        // name a new file: the last part of a save's name, judged with the ending it gets, when it names no
        // entry and its folder is there (oneLineWhereNew). Everything else is taken as it stands, so Return
        // never turns a name into a look-alike that names another entry: an open dialog makes nothing and
        // opens the entry the name shows or says why there is none, and a save makes no folder, so each of
        // its folder parts must name a folder as it stands. A name that changes is set anew in the box,
        // which clears its Undo history: no Ctrl+Z can bring the break back. The dialog goes on with the
        // name the box then shows.
        QString name = mBox->text();
        // An empty box (Qt opens a folder chosen in the list, or does nothing) and ".." (Qt goes up a folder
        // and keeps ".." ready for the next Return) stay Qt's.
        if (name.isEmpty() || name == QLatin1String("..")) {
            QFileDialog::accept();
            return;
        }
        if (acceptMode() == AcceptSave) {
            if (const QString judged = oneLineWhereNew(name); judged != name) {
                mBox->setText(judged);
                name = mBox->text();
            }
        }
        const QString path = resolved(name);
        if (QFileInfo(path).isDir()) {
            // The folder opens, and its name leaves the box: a second Return must not take it for a
            // file's name inside it.
            setDirectory(path);
            mBox->clear();
            return;
        }
        // A folder picked in the list while the box kept its name: Qt opens it.
        if (pickedFolder()) {
            QFileDialog::accept();
            return;
        }
        if (acceptMode() == AcceptOpen) {
            acceptToOpen(path);
            return;
        }
        // A save writes into a folder that is there: one that is missing, or is no folder, is named and
        // the dialog stays open with the name. A name that ends in "/" names a folder, and is no folder.
        if (const QString why = NoFolderMessage(name.endsWith(QLatin1Char('/')) ? path : folderOf(path));
            !why.isEmpty()) {
            Warn(this, why);
            return;
        }
        const QString file = withEnding(path);
        // Qt refuses a name longer than its folder allows without a word, and counts its characters where
        // the limit is in bytes ("é" takes two): here the bytes are counted, the user is told, and the box
        // keeps the name as it was typed.
        if (TooLong(folderOf(file), QFileInfo(file).fileName())) {
            MsgBox(TooLongMessage(), StyleOK | IconExclamation, windowTitle());
            return;
        }
        // The dialog shows the file's folder and name, as Qt's own selection does; the file name box takes
        // a new text only without the focus.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        selectFile(file);
        acceptFile(file);
    }

private:
    // `name`, a save dialog's box text, with its last part (the file the save makes) made one line when it
    // holds a line break or a control character and names no entry as it will be answered, with its
    // ending, in a folder that is there. Its folder parts are kept as they stand: a save makes no folder.
    QString oneLineWhereNew(const QString& name) const {
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const QString last = name.mid(slash + 1);
        if (!NeedsOneLine(last) || mayBeAnsweredEntry(name) ||
            !NoFolderMessage(folderOf(resolved(name))).isEmpty())
            return name;
        return name.left(slash + 1) + OneLine(last);
    }

    // True when `name`, a save dialog's whole box text, may name an existing entry as the dialog takes it:
    // a folder, which it opens, or the file it answers, with the ending it gets.
    bool mayBeAnsweredEntry(const QString& name) const {
        const QString path = resolved(name);
        return QFileInfo(path).isDir() || mayNameAnEntry(withEnding(path));
    }

    // True when the one entry selected in the folder's list is a folder.
    bool pickedFolder() const {
        const QModelIndexList rows = mList->selectionModel()->selectedRows();
        if (rows.size() != 1)
            return false;
        const QString path = rows.first().data(QFileSystemModel::FilePathRole).toString();
        return path.startsWith(QLatin1Char('/')) && QFileInfo(path).isDir();
    }

    // The end of Qt's own acceptance of a file to open, done for `path`, the file the box names: Qt's
    // accept() would read the box again. A name of no entry keeps the dialog open and says why.
    void acceptToOpen(const QString& path) {
        if (const QString why = NoEntryMessage(path); !why.isEmpty()) {
            Warn(this, why);
            return;
        }
        Q_EMIT filesSelected(QStringList{path});
        Q_EMIT fileSelected(path);
        QDialog::accept();
    }

    // The end of Qt's own acceptance of a file to save, done for `file` itself: Qt's accept() would read
    // the name box again, as a list of names when it holds '"'. A folder of that name opens; an existing
    // file is replaced only after Qt's question naming it is answered Yes (No, the default, keeps the
    // dialog open); the file is then announced and the dialog accepted.
    void acceptFile(const QString& file) {
        const QFileInfo info(file);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            return;
        }
        if (info.exists()) {
            QMessageBox question(QMessageBox::Warning, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, this);
            question.setTextFormat(Qt::PlainText); // a file's name is never markup
            question.setDefaultButton(QMessageBox::No);
            question.setEscapeButton(QMessageBox::No);
            if (question.exec() != QMessageBox::Yes)
                return;
        }
        Q_EMIT filesSelected(QStringList{file});
        Q_EMIT fileSelected(file);
        QDialog::accept();
    }

    // The name as a path of the file system, relative to the folder the dialog shows. A name beginning
    // with "~" names an entry of the folder shown when there is one; otherwise "~" and "~/..." lie in the
    // home folder and "~user" and "~user/..." in that user's home folder, and a "~name" of no user stays a
    // name in the folder shown, as in Qt's own dialog.
    QString resolved(const QString& name) const {
        const QString inFolder = PathIn(directory().absolutePath(), name);
        if (!name.startsWith(QLatin1Char('~')) || QFileInfo::exists(inFolder))
            return inFolder;
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        const QString user = name.mid(1, slash < 0 ? -1 : slash - 1);
        const QString home = user.isEmpty() ? QDir::homePath() : homeOf(user);
        if (home.isEmpty())
            return inFolder;
        return slash < 0 ? home : home + name.mid(slash);
    }

    // The home folder of the user of that name in the system's user list; empty for no such user.
    static QString homeOf(const QString& user) {
        const QByteArray name = QFile::encodeName(user);
        const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        int error = 0;
        while ((error = getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
            buffer.resize(buffer.size() * 2);
        if (error != 0 || !found || !found->pw_dir)
            return QString();
        return QFile::decodeName(found->pw_dir);
    }

    // The file that will be written: the default suffix is added to a name that ends in none of the kept
    // endings (without kept endings, to a name without a dot), once: "x." becomes "x.htm".
    QString withEnding(const QString& path) const {
        const QString suffix = defaultSuffix();
        if (suffix.isEmpty())
            return path;
        const QString name = QFileInfo(path).fileName();
        if (name.endsWith(QLatin1Char('.')))
            return path + suffix;
        const bool kept =
            mKeptEndings.isEmpty()
                ? name.contains(QLatin1Char('.'))
                : std::any_of(mKeptEndings.cbegin(), mKeptEndings.cend(),
                              [&name](const QString& e) { return name.endsWith(e, Qt::CaseInsensitive); });
        return kept ? path : path + QLatin1Char('.') + suffix;
    }

    QLineEdit* mBox;
    QListView* mList; // the folder's list; the detailed view shares its selection
    QDialogButtonBox* mButtons;
    QStringList mKeptEndings;
};

} // namespace

QString NoEntryMessage(const QString& path) {
    const int error = HoldsNul(path) ? ENOENT : entryError(path);
    if (error == 0)
        return QString();
    // The file's name first, as Qt's own message has it; a name ending in "/" by its last part.
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    if (error == ENOENT)
        return QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.")
            .arg(name);
    return name + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
}

QString ShowFileDialog(const FileDialogCall& call) {
    FileDialog dialog(DialogParent());
    dialog.setNameFilter(call.filter);
    if (!call.startFolder.isEmpty())
        dialog.setDirectory(AbsolutePath(call.startFolder));
    if (call.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog appends the suffix itself, so that replacing an existing file is confirmed for
        // the name that will really be written.
        dialog.RequireEnding(call.defaultSuffix, call.keptEndings);
        if (!call.suggestedName.isEmpty())
            dialog.ShowName(call.suggestedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The answer is the file the dialog accepted, as it announced it after its question about replacing
    // it; reading the dialog again after exec() would answer its current folder when its name box has
    // been emptied in between.
    QString accepted;
    QObject::connect(&dialog, &QFileDialog::fileSelected, &dialog,
                     [&accepted](const QString& file) { accepted = file; });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return accepted;
}

} // namespace platform
