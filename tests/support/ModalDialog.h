#pragma once

// For window tests only (needs Qt Widgets).

#include "platform/FileDialogWidget.h"
#include "platform/FileQuestions.h"
#include "platform/Paths.h"
#include "support/WidgetWaits.h"
#include "support/WindowKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace testenv {

// Calls `open`, which shows a dialog modally and returns when it has closed, and runs `steps` on the
// dialog once it is on screen and active. A dialog the steps leave open (a failed check, or steps that
// only look) is cancelled with reject(), so the test goes on. Should no dialog of kind Dialog become
// the modal window within `deadlineMs`, any modal window on screen then is closed instead. Returns
// whether the steps ran: false also when the dialog went away before it was active (a warning names it).
//
//     QVERIFY(testenv::DriveModal<frmSelChart>([&] { main->cmdChartTest()->click(); },
//                                              [&](frmSelChart* w) { w->Begin()->click(); }));
template <typename Dialog = QDialog>
bool DriveModal(const std::function<void()>& open, const std::function<void(Dialog*)>& steps,
                int deadlineMs = 20000) {
    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            poll.stop();
            QPointer<Dialog> alive(dialog);
            // The offscreen platform does not move the activation to a new window by itself. A dialog that
            // goes away before it is active (it closed itself) fails the caller's check, with a warning; one
            // that does not become active says so.
            if (ActivateWindow(dialog)) {
                steps(dialog);
                ran = true;
            } else if (alive) {
                qWarning("the dialog %s did not become active: its steps did not run",
                         dialog->metaObject()->className());
            }
            if (Dialog* still = alive.data(); still && still->isVisible())
                still->reject();
        } else if (clock.elapsed() > deadlineMs) {
            poll.stop();
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            else if (modal)
                modal->close();
        }
    });
    poll.start();
    open();
    poll.stop();
    return ran;
}

// While it lives, the file dialogs are the real ones (platform::ShowFileDialog) in place of the test's
// hook, and, when `documents` is given, the Documents folder, where save dialogs begin, is that folder.
class RealFileDialogs {
public:
    explicit RealFileDialogs(const QString& documents = QString())
        : previous(platform::SetFileDialogHandler(platform::ShowFileDialog)),
          movedDocuments(!documents.isEmpty()) {
        if (movedDocuments)
            platform::Paths::SetOverride(platform::Paths::Location::Documents, documents);
    }
    ~RealFileDialogs() {
        platform::SetFileDialogHandler(previous);
        if (movedDocuments)
            platform::Paths::SetOverride(platform::Paths::Location::Documents, QString());
    }
    RealFileDialogs(const RealFileDialogs&) = delete;
    RealFileDialogs& operator=(const RealFileDialogs&) = delete;

private:
    platform::FileDialogHandler previous;
    bool movedDocuments;
};

// In a file dialog that is open: Return on the name its box holds (the suggested one, or one typed there);
// a question about replacing a file is answered Yes when `replace` is set, and No otherwise. Returns the
// name the box held and the question's text (empty when none was asked).
inline QStringList ReturnOnTheName(QFileDialog* dialog, bool replace) {
    QStringList seen{QString(), QString()};
    QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return {QStringLiteral("(no name box)"), QString()};
    // The completer would offer a name of its own and take the Return itself.
    name->setCompleter(nullptr);
    name->setFocus();
    seen[0] = name->text();
    DriveModal<QMessageBox>([name] { QTest::keyClick(name, Qt::Key_Return); },
                            [&](QMessageBox* asked) {
                                seen[1] = asked->text();
                                asked->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
                            });
    return seen;
}

// Calls `open`, which shows the real file dialog (platform::ShowFileDialog), types `typed` into its name
// box and presses Return as a user would; a question about replacing a file is answered Yes when
// `replace` is set, and No otherwise. Returns the question's text, or nothing when none was asked. A
// dialog still open afterwards is cancelled. `afterAccepting` runs on the dialog once it has accepted, before
// it returns its answer.
inline QString TypeIntoFileDialog(const std::function<void()>& open, const QString& typed, bool replace,
                                  const std::function<void(QFileDialog*)>& afterAccepting = {}) {
    QString question;
    DriveModal<QFileDialog>(open, [&](QFileDialog* dialog) {
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The completer would offer "old.txt.moa" for "old.txt" and take the Return itself.
        name->setCompleter(nullptr);
        name->setFocus();
        name->setText(typed);
        if (afterAccepting)
            QObject::connect(dialog, &QDialog::accepted, dialog,
                             [dialog, afterAccepting] { afterAccepting(dialog); });
        question = ReturnOnTheName(dialog, replace)[1];
    });
    return question;
}

// The view of the folder's entries that a file dialog shows (the detailed one, or the list).
inline QAbstractItemView* FolderView(QFileDialog* dialog) {
    for (const char* name : {"treeView", "listView"}) {
        auto* view = dialog->findChild<QAbstractItemView*>(QString::fromLatin1(name));
        if (view && view->isVisible())
            return view;
    }
    return nullptr;
}

// The entry of the file at `path` in a file dialog's view of the folder, once the view shows it; invalid
// when it does not.
inline QModelIndex ShownEntry(QAbstractItemView* view, const QString& path) {
    const auto* model = qobject_cast<const QFileSystemModel*>(view->model());
    if (!model)
        return {};
    QModelIndex entry;
    const bool shown = QTest::qWaitFor([&] {
        entry = model->index(path);
        return entry.isValid() && view->visualRect(entry).isValid();
    });
    return shown ? entry : QModelIndex();
}

// In a file dialog that is open: picks the file at `path`, in the folder the dialog shows, as a user does.
// "list": a click on it in the folder's view. "completion": the first letter of its name typed into the
// emptied name box, then Down in Qt's completion list until the box holds its name, the keys handed over
// as the window system does (PressKey); the list still shows, and Return there accepts the name. True when
// the name box then holds the file's name.
inline bool PickFile(QFileDialog* dialog, const QString& way, const QString& path) {
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QAbstractItemView* view = FolderView(dialog);
    const QModelIndex entry = view ? ShownEntry(view, path) : QModelIndex();
    if (!box || !entry.isValid())
        return false;
    const QString name = entry.data().toString();
    if (way == QLatin1String("list")) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    } else {
        box->setFocus();
        box->clear();
        TypeKeys(dialog, name.left(1));
        QWidget* list = box->completer()->popup();
        if (!WaitOn(list, [list] { return list->isVisible(); }))
            return false;
        for (int i = 0; i < 10 && box->text() != name; ++i)
            PressKey(dialog, Qt::Key_Down);
    }
    return box->text() == name;
}

} // namespace testenv
