#include "platform/WidgetsBackend.h"

#include "platform/Desktop.h"
#include "platform/DialogParent.h"
#include "platform/EditSteps.h"
#include "platform/FileDialogs.h"
#include "platform/FilePath.h"
#include "platform/MessageBox.h"
#include "platform/OneLine.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

int showMessageBox(const MessageBoxCall& call) {
    QMessageBox box(DialogParent());
    box.setTextFormat(Qt::PlainText); // never let a client's text be read as markup
    box.setText(call.text);
    // The window system is never handed an empty title: Qt would put the application's name in its place.
    // A box without a title gets a blank one, which shows as no title.
    box.setWindowTitle(call.title.isEmpty() ? QStringLiteral(" ") : call.title);
    switch (call.style & 0x70) {
    case IconStop:
        box.setIcon(QMessageBox::Critical);
        break;
    case IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case IconExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (StyleHasYesNo(call.style)) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((call.style & DefaultSecond) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? AnswerYes : AnswerNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return AnswerOK;
}

// The name box of a file dialog holds one line, as the program's own boxes do: text that comes in with
// line breaks or control characters (a paste by keys, by the context menu or by the middle button, a drop,
// a key carrying text, an input method's commit) goes in with each of them as a space, a paste or a drop as
// a step of its own in the box's Undo history. Qt's own paste would keep the breaks, and rewriting the box
// afterwards with setText would clear its history.
//
// While Qt's completion list shows under the box, the keys go to the list, and its QCompleter hands them to
// the box by calling its event() directly, past the filter installed on the box: Qt would paste the breaks
// itself, and Ctrl+Y would do nothing. The same rules therefore also watch the list, installed after the
// completer's own filter so that they see its keys first; the list is made when the rules are installed,
// and a completer or list that replaces it is watched from the box's next key or focus on (the list only
// shows after the box has taken a key or the focus).
class OneLineNameBox : public QObject {
public:
    explicit OneLineNameBox(QLineEdit* box) : QObject(box), mBox(box) {
        box->installEventFilter(this);
        // A paste while an input method composes text must leave the composition alone.
        WatchComposition(box);
        watchCompletionList();
        // Any other way that brings a line break in (a program's insertion, a completion): the breaks are
        // replaced in place through the box's own edits, a step of its history of their own.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (!mStepping)
                MakeOneLine();
        });
    }

private:
    // Replaces the box's line breaks and control characters with spaces in place, through the box's own
    // edits (its history keeps them), the caret where it was in the text.
    void MakeOneLine() {
        if (mReplacing || !NeedsOneLine(mBox->text()))
            return;
        mReplacing = true;
        const QString text = mBox->text();
        const int caret = static_cast<int>(OneLine(text.left(mBox->cursorPosition())).size());
        // From the end, so that the breaks still to be replaced keep their places.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (!IsNotOfOneLine(text[i]))
                continue;
            const qsizetype from = i + 1 - BreakEndingAt(text, i); // CR LF is one break
            mBox->setSelection(static_cast<int>(from), static_cast<int>(i - from + 1));
            mBox->insert(QStringLiteral(" "));
            i = from;
        }
        mBox->setCursorPosition(caret);
        mReplacing = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key that the completion list's completer would hand to the box is taken as the box takes it.
        // The completer sends the box everything else (an input method's text, the request before a
        // shortcut) through the box's filter.
        if (watched != mBox)
            return watched == mList && event->type() == QEvent::KeyPress && mBox->completer() &&
                   mBox->completer()->popup() == watched && mBox->completer()->widget() == mBox &&
                   takeKey(static_cast<QKeyEvent*>(event));
        switch (event->type()) {
        case QEvent::FocusIn:
            watchCompletionList();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            watchCompletionList();
            return takeKey(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            // An input method's text with a line break or a control character is committed as one line.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (!NeedsOneLine(input->commitString()))
                return false;
            QInputMethodEvent line(input->preeditString(), input->attributes());
            line.setCommitString(OneLine(input->commitString()), input->replacementStart(),
                                 input->replacementLength());
            QCoreApplication::sendEvent(mBox, &line);
            return true;
        }
        case QEvent::ContextMenu:
            showContextMenu(static_cast<QContextMenuEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the mouse selection where the button was pressed (the press has put
            // the caret there).
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::MiddleButton || mBox->isReadOnly() ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            mBox->deselect();
            paste(QClipboard::Selection);
            return true;
        }
        case QEvent::Drop:
            // A drop that passes through here again is the box's to handle.
            if (mDropping)
                return false;
            drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    // Watches the list of the box's completer, made now when it has none yet, unless it is watched.
    void watchCompletionList() {
        QCompleter* completer = mBox->completer();
        QObject* list = completer ? completer->popup() : nullptr;
        if (list == mList)
            return;
        mList = list;
        if (list)
            list->installEventFilter(this); // after the completer's own: it runs first
    }

    // The box's keys: a key that carries text with a line break or a control character, and the paste,
    // Undo and Redo keys (and the request before them). True when the key was taken here.
    bool takeKey(QKeyEvent* key) {
        // A key that carries text with a line break or a control character (as a tool that types for the
        // user may send it) is typed as one line. A key whose text is only control characters (Return,
        // Tab, Backspace, Escape, Ctrl+A) is no text the box inserts: those keys are left to it.
        const QString typed = key->text();
        const bool someText =
            std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return !IsNotOfOneLine(c); });
        if (key->type() == QEvent::KeyPress && !mBox->isReadOnly() && someText && NeedsOneLine(typed) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            mBox->insert(OneLine(typed));
            return true;
        }
        const bool paste = key->matches(QKeySequence::Paste);
        const bool undo = !paste && isUndo(key);
        const bool redo = !paste && !undo && isRedo(key);
        if (mBox->isReadOnly() || (!paste && !undo && !redo))
            return false;
        if (key->type() == QEvent::ShortcutOverride) {
            // The keys are the box's: no shortcut of the dialog takes them.
            key->accept();
            return true;
        }
        if (paste)
            this->paste(QClipboard::Clipboard);
        else
            step(undo ? &QLineEdit::undo : &QLineEdit::redo);
        return true;
    }

    static Qt::KeyboardModifiers modifiersOf(const QKeyEvent* key) {
        return key->modifiers() &
               (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    }
    static bool isUndo(const QKeyEvent* key) {
        return (key->key() == Qt::Key_Z && modifiersOf(key) == Qt::ControlModifier) ||
               key->matches(QKeySequence::Undo);
    }
    // Ctrl+Y and Ctrl+Shift+Z both redo, as in the program's own boxes, whatever the desktop binds (Qt on X11
    // binds only Ctrl+Shift+Z).
    static bool isRedo(const QKeyEvent* key) {
        return (key->key() == Qt::Key_Y && modifiersOf(key) == Qt::ControlModifier) ||
               (key->key() == Qt::Key_Z && modifiersOf(key) == (Qt::ControlModifier | Qt::ShiftModifier)) ||
               key->matches(QKeySequence::Redo);
    }

    // A step back or forth in the box's history, which the rule of one line leaves as it was: a break
    // that a step shows again stays until the next edit.
    void step(void (QLineEdit::*undoOrRedo)()) {
        mStepping = true;
        (mBox->*undoOrRedo)();
        mStepping = false;
    }

    void paste(QClipboard::Mode mode) {
        const QString text = QGuiApplication::clipboard()->text(mode);
        // As Qt's own paste: nothing on the clipboard still removes a selection.
        if (text.isEmpty() && !mBox->hasSelectedText())
            return;
        InsertAsOwnStep(mBox, OneLine(text));
    }

    // The box's own menu, its Paste entry pasting as the keys do.
    void showContextMenu(const QContextMenuEvent* event) {
        QMenu* menu = mBox->createStandardContextMenu();
        if (!menu)
            return;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The entries are known by the box's slot they are wired to: Qt 6.4 gives them no names, and wires
        // them by the slot's name (later versions by the function).
        const auto rewire = [this](QAction* entry, const char* slot, void (QLineEdit::*function)(),
                                   const std::function<void()>& action) {
            if (QObject::disconnect(entry, SIGNAL(triggered()), mBox, slot) ||
                QObject::disconnect(entry, &QAction::triggered, mBox, function))
                connect(entry, &QAction::triggered, this, action);
        };
        for (QAction* entry : menu->actions()) {
            rewire(entry, SLOT(paste()), &QLineEdit::paste, [this] { paste(QClipboard::Clipboard); });
            rewire(entry, SLOT(undo()), &QLineEdit::undo, [this] { step(&QLineEdit::undo); });
            rewire(entry, SLOT(redo()), &QLineEdit::redo, [this] { step(&QLineEdit::redo); });
        }
        menu->popup(event->globalPos());
    }

    // Qt's own drop, of the text as one line, and a step of its own.
    void drop(QDropEvent* event) {
        const QMimeData* data = event->mimeData();
        const QString text = data ? data->text() : QString();
        SeparateEditStep(mBox);
        if (!NeedsOneLine(text)) {
            mDropping = true;
            QCoreApplication::sendEvent(mBox, event);
            mDropping = false;
        } else {
            QMimeData line;
            line.setText(OneLine(text));
            QDropEvent copy(event->position(), event->possibleActions(), &line, event->buttons(),
                            event->modifiers(), event->type());
            copy.setDropAction(event->dropAction());
            copy.setAccepted(false);
            mDropping = true;
            QCoreApplication::sendEvent(mBox, &copy);
            mDropping = false;
            event->setDropAction(copy.dropAction());
            event->setAccepted(copy.isAccepted());
        }
        SeparateEditStep(mBox);
    }

    QLineEdit* mBox;
    // The completion list watched. Known as a QObject only: a list being destroyed (one replaced, with its
    // completer) still sends events, and is no QAbstractItemView by then.
    QPointer<QObject> mList;
    bool mReplacing = false;
    bool mStepping = false;
    bool mDropping = false;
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
// name; an open dialog opens the file of that name or says that there is none.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The rules of the name box, for every dialog: it holds one name (quotes and all) and one line. Only
    // the widget dialog passes its acceptance through accept(), so that is the one shown.
    void TakeTheNameBoxAsOneName() {
        setOption(QFileDialog::DontUseNativeDialog);
        QLineEdit* box = nameBox();
        if (!box)
            return;
        // Whenever the name box changes, Qt selects in the folder's list the files its reading of the box
        // names; for a name with '"' those are the files of the quoted parts, which nobody chose (and a
        // folder selected there would open in place of the name being saved). The list keeps no such
        // selection: what is selected in it then is what the user picked.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text.contains(QLatin1Char('"')))
                if (QItemSelectionModel* selection = listSelection())
                    selection->clearSelection();
            // Qt greys Open for a name its own reading finds no file for (":x.moa", a name with '"');
            // the name is judged here when it is accepted.
            if (acceptMode() == AcceptOpen && !text.isEmpty())
                if (QPushButton* open = acceptButton())
                    open->setEnabled(true);
        });
        new OneLineNameBox(box);
    }

    // A save dialog's ending: `suffix` (without the dot) is added to a name without one, or with kept
    // endings, to a name that ends in none of them (ignoring case, e.g. ".moa").
    void RequireEnding(const QString& suffix, const QStringList& keptEndings) {
        setDefaultSuffix(suffix);
        mKept = keptEndings;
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
        if (QLineEdit* box = nameBox())
            box->setText(path.mid(slash + 1));
    }

    void accept() override {
        QLineEdit* box = nameBox();
        // No name with a line break or a control character is answered, however the box came to hold it
        // (a file picked in the list, a completion: Qt sets those with setText, past every rule of the
        // box): the box is made one line first, and the dialog goes on with the name it then shows. Its
        // text is set anew, which clears its Undo history: no Ctrl+Z can bring the break back.
        if (box && NeedsOneLine(box->text()))
            box->setText(OneLine(box->text()));
        const QString typed = box ? box->text() : QString();
        // An empty box (Qt opens a folder chosen in the list, or does nothing) and ".." (Qt goes up a folder
        // and keeps ".." ready for the next Return) stay Qt's.
        if (typed.isEmpty() || typed == QLatin1String("..")) {
            QFileDialog::accept();
            return;
        }
        const QString path = resolved(typed);
        if (QFileInfo(path).isDir()) {
            // The folder opens, and its name leaves the box: a second Return must not take it for a
            // file's name inside it.
            setDirectory(path);
            box->clear();
            return;
        }
        // A folder picked in the list while the box kept its name: Qt opens it.
        if (pickedFolder()) {
            QFileDialog::accept();
            return;
        }
        if (acceptMode() == AcceptOpen) {
            acceptToOpen(path, typed);
            return;
        }
        // A name that ends in "/" and is no folder names nothing: the dialog stays open with the name.
        if (typed.endsWith(QLatin1Char('/')))
            return;
        const QString file = withEnding(path);
        // Qt refuses a name longer than its folder allows without a word, and counts its characters where
        // the limit is in bytes ("é" takes two): here the bytes are counted, the user is told, and the box
        // keeps the name as it was typed.
        if (tooLong(file)) {
            MsgBox(QStringLiteral("The name is too long for this folder. Choose a shorter name."),
                   StyleOK | IconExclamation, windowTitle());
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
    QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    QPushButton* acceptButton() const {
        const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return buttons ? buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open
                                                                    : QDialogButtonBox::Save)
                       : nullptr;
    }

    // The selection of the folder's list (the detailed view shares it).
    QItemSelectionModel* listSelection() const {
        const auto* list = findChild<QListView*>(QStringLiteral("listView"));
        return list ? list->selectionModel() : nullptr;
    }

    // True when the one entry selected in the folder's list is a folder.
    bool pickedFolder() const {
        const QItemSelectionModel* selection = listSelection();
        if (!selection)
            return false;
        const QModelIndexList rows = selection->selectedRows();
        if (rows.size() != 1)
            return false;
        const QString path = rows.first().data(QFileSystemModel::FilePathRole).toString();
        return path.startsWith(QLatin1Char('/')) && QFileInfo(path).isDir();
    }

    // The end of Qt's own acceptance of a file to open, done for `path`, the file the box names: Qt's
    // accept() would read the box again. No such file keeps the dialog open with Qt's words.
    void acceptToOpen(const QString& path, const QString& typed) {
        const QFileInfo info(path);
        if (typed.endsWith(QLatin1Char('/')) || !info.exists()) {
            QMessageBox missing(QMessageBox::Warning, windowTitle(),
                                tr("%1\nFile not found.\nPlease verify the correct file name was given.")
                                    .arg(info.fileName()),
                                QMessageBox::Ok, this);
            missing.setTextFormat(Qt::PlainText); // a file's name is never markup
            missing.exec();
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
        if (info.exists() && !testOption(DontConfirmOverwrite)) {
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

    // The typed name as a path of the file system, relative to the folder the dialog shows. A name
    // beginning with "~" names an entry of the folder shown when there is one; otherwise "~" and "~/..." lie
    // in the home folder and "~user" and "~user/..." in that user's home folder, and a "~name" of no user
    // stays a name in the folder shown, as in Qt's own dialog.
    QString resolved(const QString& typed) const {
        const QString inFolder = PathIn(directory().absolutePath(), typed);
        if (!typed.startsWith(QLatin1Char('~')) || QFileInfo::exists(inFolder))
            return inFolder;
        const qsizetype slash = typed.indexOf(QLatin1Char('/'));
        const QString user = typed.mid(1, slash < 0 ? -1 : slash - 1);
        const QString home = user.isEmpty() ? QDir::homePath() : homeOf(user);
        if (home.isEmpty())
            return inFolder;
        return slash < 0 ? home : home + typed.mid(slash);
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

    // True when the file's name, in the bytes the system gets, is longer than its folder allows. A folder
    // that does not exist or sets no limit refuses nothing here.
    static bool tooLong(const QString& file) {
        const QFileInfo info(file);
        const long limit = pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
        return limit >= 0 && QFile::encodeName(info.fileName()).size() > limit;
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
        const bool kept = mKept.isEmpty()
                              ? name.contains(QLatin1Char('.'))
                              : std::any_of(mKept.cbegin(), mKept.cend(), [&name](const QString& e) {
                                    return name.endsWith(e, Qt::CaseInsensitive);
                                });
        return kept ? path : path + QLatin1Char('.') + suffix;
    }

    QStringList mKept;
};

} // namespace

QString ShowFileDialog(const FileDialogCall& call) {
    FileDialog dialog(DialogParent());
    dialog.TakeTheNameBoxAsOneName();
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

void InstallWidgetsBackend() {
    SetMessageBoxHandler(showMessageBox);
    SetFileDialogHandler(ShowFileDialog);
    SetBeepHandler([] { QApplication::beep(); });
}

} // namespace platform
