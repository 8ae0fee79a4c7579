#include "platform/WidgetsBackend.h"

#include "platform/Desktop.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <utility>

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

// The file dialog. A save dialog given kept endings gives a chosen name that ends in none of them the
// suffix itself before it accepts, so that the question about replacing an existing file is asked for
// the name that will be written.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void RequireEnding(const QString& suffix, const QStringList& keptEndings) {
        mSuffix = suffix;
        mKept = keptEndings;
        // Only the widget-based dialog passes its acceptance through accept().
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!mSuffix.isEmpty() && chosen.size() == 1 && !QFileInfo(chosen.first()).isDir() &&
            !endsInKept(chosen.first())) {
            // The file name box takes a new text only without the focus.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            selectFile(chosen.first() + QLatin1Char('.') + mSuffix);
        }
        QFileDialog::accept();
    }

private:
    bool endsInKept(const QString& path) const {
        const QString name = QFileInfo(path).fileName();
        return std::any_of(mKept.cbegin(), mKept.cend(), [&name](const QString& ending) {
            return name.endsWith(ending, Qt::CaseInsensitive);
        });
    }

    QString mSuffix;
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
        dialog.setDefaultSuffix(call.defaultSuffix);
        if (!call.keptEndings.isEmpty() && !call.defaultSuffix.isEmpty())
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
