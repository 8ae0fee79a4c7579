/*
 * Base window for template pages. The constructor makes the "txtPrint" preview, sets up printing
 * through IE_Print and starts the one-shot TempTimer. The derived window later fills HTMLString
 * and calls MakeHTML, PrintPage or SavePage. Template failures, write failures and save failures
 * all reach the user through reportError. done() runs the closing steps once: it stops the timer,
 * stores the remembered option boxes, restores printing around Event_Close and clears the showing
 * flag.
 */
#include "pages/ReportWindow.h"

#include "app/HelpSystem.h"
#include "pages/ReportFiles.h"
#include "platform/Desktop.h"
#include "platform/FileQuestions.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/FileTypes.h"
#include "records/vbSupportLib.h"
#include "storage/FileSystem.h"
#include "toolkit/Dialogs.h"

#include <QAbstractButton>
#include <QTextBrowser>
#include <QTimer>

namespace {
const QString kError = QStringLiteral("Error");

void reportError(const QString& text) {
    // Every error this window shows is a beep followed by a message box with the stop icon and the
    // title "Error".
    platform::Beep();
    platform::MsgBox(text, platform::IconStop, kError);
}
} // namespace

ReportWindow::ReportWindow(Values values, QWidget* parent) : QDialog(parent), mValues(std::move(values)) {
    // No button answers Escape.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});
    auto* preview = new QTextBrowser(this);
    preview->setObjectName(QStringLiteral("txtPrint"));
    // Links in a page are not followed inside the preview.
    preview->setOpenLinks(false);
    // Backup is called before Prepare changes anything; done() later calls Restore once before and
    // once after Event_Close.
    IE_Print::Backup();
    IE_Print::Prepare(0.4f, 0.4f, 0.4f, 0.4f);

    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("TempTimer"));
    // The timer only fires from the event loop, so TempTimer_Action, which is pure virtual here,
    // runs only after the derived window's constructor has finished.
    timer->setSingleShot(true);
    timer->setInterval(mValues.timerPeriod);
    connect(timer, &QTimer::timeout, this, [this] { TempTimer_Action(); });
    timer->start();
}

ReportWindow::~ReportWindow() = default;

QTextBrowser* ReportWindow::txtPrint() const {
    // Looked up by name on each call rather than stored.
    return findChild<QTextBrowser*>(QStringLiteral("txtPrint"));
}

QTimer* ReportWindow::TempTimer() const {
    return findChild<QTimer*>(QStringLiteral("TempTimer"));
}

QString ReportWindow::TemporaryPagePath() const {
    return ReportFiles::TemporaryPath(mValues.temporaryPage);
}

std::optional<QString> ReportWindow::TemplateText(const QString& fileName) {
    std::optional<QString> text = ReportFiles::Template(fileName);
    // The cache keeps returning std::nullopt for a missing template, so mReportedTemplates limits
    // the message to the first request in each window.
    if (!text && !mReportedTemplates.contains(fileName)) {
        mReportedTemplates.append(fileName);
        reportError(ReportFiles::MissingTemplateMessage(fileName));
    }
    return text;
}

void ReportWindow::SetShowing() {
    if (mValues.showingFlag)
        *mValues.showingFlag = true;
}

void ReportWindow::ShowBlankPage() {
    // With no blank page file known, the preview is simply emptied.
    if (FileSystem::BlankHtmFile.isEmpty())
        txtPrint()->clear();
    else
        loadPreview(QUrl::fromLocalFile(FileSystem::BlankHtmFile));
}

void ReportWindow::loadPreview(const QUrl& url) {
    QTextBrowser* preview = txtPrint();
    // setSource with the URL already shown keeps the old document; reload() reads the file again.
    if (preview->source() == url)
        preview->reload();
    else
        preview->setSource(url);
    preview->viewport()->update();
}

bool ReportWindow::MakeHTML() {
    const QString path = TemporaryPagePath();
    // With no temporary folder, a failed Result is made here with number 0 and NoTemporaryFolder
    // as its reason, so the message path below is the same as for a failed write.
    const platform::WholeFile::Result written =
        path.isEmpty() ? platform::WholeFile::Result{false, ReportFiles::NoTemporaryFolder, 0}
                       : ReportFiles::WritePage(path, HTMLString);
    if (!written) {
        reportError(mValues.temporaryPageMessage +
                    ReportFiles::FailureDetail(written.number, written.message));
        return false;
    }
    // The file is written even when PreviewString is set, because Print and the temporary page use
    // HTMLString.
    if (PreviewString.isEmpty())
        loadPreview(QUrl::fromLocalFile(path));
    else
        txtPrint()->setHtml(PreviewString);
    return true;
}

void ReportWindow::PrintPage() {
    if (!mPageBuilt)
        return;
    // ArmPrint changes HTMLString itself, so later MakeHTML calls keep writing the print call;
    // only SavePage's copy undoes it.
    ReportFiles::ArmPrint(HTMLString);
    // A page that could not be written is never printed: the file there may be an older page.
    if (MakeHTML())
        platform::OpenLocalFile(TemporaryPagePath());
}

QString ReportWindow::SavePage(const QString& suggestedName, const SaveHook& hook) {
    if (!mPageBuilt)
        return QString();
    // The dialog gives a name that ends in neither ".htm" nor ".html" (such as "notes.txt") the ".htm"
    // ending itself before it accepts, so that its one question about replacing a file names the file
    // that is written.
    const QString chosen = platform::GetSaveFileName(
        FileTypes::DialogFilter(QStringLiteral("HTML Document")), platform::Paths::StartFolder(),
        ReportFiles::SuggestedFileName(suggestedName), QStringLiteral("htm"),
        {QStringLiteral(".htm"), QStringLiteral(".html")});
    if (chosen.isEmpty())
        return QString();
    const QString path = ReportFiles::PageFilePath(chosen);
    // A copy is made, so HTMLString keeps any print call, and a hook cannot change the page that
    // is shown or printed.
    QString page = ReportFiles::SavedPage(HTMLString, mValues.bodyTag);
    if (hook)
        hook(path, page);
    const platform::WholeFile::Result written = ReportFiles::WritePage(path, page);
    if (!written) {
        reportError(mValues.saveFailedMessage + ReportFiles::FailureDetail(written.number, written.message));
        return QString();
    }
    return path;
}

void ReportWindow::ShowHelp() {
    HelpSystem::LaunchHelpFile(mValues.helpPage);
}

void ReportWindow::RememberOption(QAbstractButton* box, bool* option) {
    box->setChecked(*option);
    mOptions.emplace_back(box, option);
}

void ReportWindow::done(int result) {
    // mClosed makes the closing steps run only once when done is reached more than once. Stopping
    // the timer keeps TempTimer_Action from firing on a closing window.
    if (!mClosed) {
        mClosed = true;
        TempTimer()->stop();
        for (const auto& [box, option] : mOptions)
            *option = box->isChecked();
        IE_Print::Restore(); // the preview's closing
        Event_Close();
        IE_Print::Restore();
        if (mValues.showingFlag)
            *mValues.showingFlag = false;
    }
    // Reached on every call, including repeated ones, so the dialog's own result handling always
    // runs.
    QDialog::done(result);
}
