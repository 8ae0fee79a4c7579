#include "platform/WidgetsBackend.h"

#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

namespace {

int showMessageBox(const MessageBoxCall& call) {
    QMessageBox box(Toolkit::DialogParent());
    box.setTextFormat(Qt::PlainText); // never let a client's text be read as markup
    box.setText(call.text);
    box.setWindowTitle(call.title);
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

QString showFileDialog(const FileDialogCall& call) {
    QFileDialog dialog(Toolkit::DialogParent());
    dialog.setNameFilter(call.filter);
    if (!call.startFolder.isEmpty())
        dialog.setDirectory(call.startFolder);
    if (call.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog appends the suffix itself, so that replacing an existing file is confirmed for
        // the name that will really be written.
        dialog.setDefaultSuffix(call.defaultSuffix);
        if (!call.suggestedName.isEmpty())
            dialog.selectFile(call.suggestedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void InstallWidgetsBackend() {
    SetMessageBoxHandler(showMessageBox);
    SetFileDialogHandler(showFileDialog);
    SetBeepHandler([] { QApplication::beep(); });
}

} // namespace platform
