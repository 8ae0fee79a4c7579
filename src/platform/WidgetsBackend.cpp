#include "platform/WidgetsBackend.h"

#include "platform/Desktop.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/OneLine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <algorithm>
#include <cerrno>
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

// The file dialog. A save dialog reads the name box itself when it accepts, resolved against the folder it
// shows, and takes what it holds for one name, quotes and all. Qt's widget dialog tests a typed relative
// name for being a folder against the program's working folder instead, and adds the default suffix to
// whatever it takes for no folder: "Letters" (a folder in the folder shown) became "Letters.moa" beside it,
// and "Letters/" became the hidden "Letters/.moa". It also reads a box holding '"' as a list of quoted
// names and keeps only the quoted parts: `Chart for Smith, John "J.R." (1998-07-28).html` became "J.R.",
// and `a"b"c` became "b.htm". Here a typed folder opens in the dialog, a name ending in "/" is never a
// file name, and any other name gets its ending and is accepted here, so that the question about
// replacing an existing file is asked for the file that will be written, under the whole name.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // A save dialog's ending: `suffix` (without the dot) is added to a name without one, or with kept
    // endings, to a name that ends in none of them (ignoring case, e.g. ".moa").
    void RequireEnding(const QString& suffix, const QStringList& keptEndings) {
        setDefaultSuffix(suffix);
        mKept = keptEndings;
        // Only the widget-based dialog passes its acceptance through accept().
        setOption(QFileDialog::DontUseNativeDialog);
        // Whenever the name box changes, Qt selects in the folder's list the files its reading of the box
        // names; for a name with '"' those are the files of the quoted parts, which nobody chose (and a
        // folder selected there would open in place of the name being saved). The list keeps no such
        // selection: what is selected in it then is what the user picked.
        if (QLineEdit* box = nameBox()) {
            connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (text.contains(QLatin1Char('"')))
                    if (QItemSelectionModel* selection = listSelection())
                        selection->clearSelection();
            });
            // The name box holds one line, as the program's own boxes do: a line break that the user's edit
            // brought in (a paste, a drop) becomes a space, and no file name gets one.
            connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
                if (!HasLineBreak(text))
                    return;
                const int caret = static_cast<int>(OneLine(text.left(box->cursorPosition())).size());
                box->setText(OneLine(text));
                box->setCursorPosition(caret);
            });
        }
    }

    void accept() override {
        QLineEdit* box = nameBox();
        const QString typed = box ? box->text() : QString();
        // An empty box (Qt opens a folder chosen in the list, or does nothing) and ".." (Qt goes up a folder
        // and keeps ".." ready for the next Return) stay Qt's.
        if (acceptMode() != AcceptSave || typed.isEmpty() || typed == QLatin1String("..")) {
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
        // A name that ends in "/" and is no folder names nothing: the dialog stays open with the name.
        if (typed.endsWith(QLatin1Char('/')))
            return;
        // A folder picked in the list while the box kept its name: Qt opens it. (With nothing selected in
        // the list, Qt answers its own reading of the box, which for a name with '"' is not the name.)
        const QItemSelectionModel* selection = listSelection();
        const bool picked = !typed.contains(QLatin1Char('"')) || (selection && selection->hasSelection());
        const QStringList chosen = picked ? selectedFiles() : QStringList();
        if (chosen.size() == 1 && QFileInfo(chosen.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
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

    // The selection of the folder's list (the detailed view shares it).
    QItemSelectionModel* listSelection() const {
        const auto* list = findChild<QListView*>(QStringLiteral("listView"));
        return list ? list->selectionModel() : nullptr;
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

    // The typed name as Qt reads it, but relative to the folder the dialog shows (QDir::filePath keeps an
    // absolute path as it is). A name beginning with "~" names an entry of the folder shown when there is
    // one; otherwise "~" and "~/..." lie in the home folder and "~user" and "~user/..." in that user's
    // home folder, and a "~name" of no user stays a name in the folder shown, as in Qt's own dialog.
    QString resolved(const QString& typed) const {
        const QString inFolder = directory().filePath(typed);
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
    dialog.setNameFilter(call.filter);
    if (!call.startFolder.isEmpty())
        dialog.setDirectory(call.startFolder);
    if (call.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog appends the suffix itself, so that replacing an existing file is confirmed for
        // the name that will really be written.
        dialog.RequireEnding(call.defaultSuffix, call.keptEndings);
        if (!call.suggestedName.isEmpty())
            dialog.selectFile(call.suggestedName);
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
