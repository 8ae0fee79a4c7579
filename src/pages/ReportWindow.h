#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QTextBrowser;
class QTimer;

// The window side of a page built from an HTML template: the base of the chart window and of the
// client and contact-list printout windows. A window derived from it
//   - builds its page into HTMLString (templates through TemplateText, which reports a missing one),
//     and calls SetPageBuilt() once a page exists: Print and Save as HTML do nothing before;
//   - writes and previews the page with MakeHTML(), prints it with PrintPage(), saves it with
//     SavePage();
//   - implements TempTimer_Action(), run once, Values::timerPeriod ms after the window was made;
//   - hands its remembered option boxes to RememberOption(), which sets each box now and stores its
//     state back when the window closes, on every path (Close button, close box, Return on a default
//     Close button, the main window closing it).
// Escape does nothing: these windows have no cancel button.
//
// The preview is the child QTextBrowser named "txtPrint"; the derived window places it and its own
// controls.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // What differs from one window to the next.
    struct Values {
        QString temporaryPage;        // file name in the private temporary folder, e.g. "QZSubject.htm"
        QString temporaryPageMessage; // shown when the temporary page could not be written
        QString bodyTag;              // the templates' body tag; a saved page has "<body>" in its place
        QString saveFailedMessage;    // shown when the page chosen in Save as HTML could not be written
        int timerPeriod = 0;          // milliseconds from the window's creation to TempTimer_Action
        QString helpPage;             // the page "?" opens, e.g. "w_subprint.htm"
        bool* showingFlag = nullptr;  // the Module1 flag that is true while the window shows
    };

    // Called by SavePage after the page's copy has been made and before it is written: `pagePath` is the
    // file the page goes to (an older page there is still as it was), `page` the copy, which the hook may
    // change (the chart chooses its picture's name beside the page and points the page's image at it).
    using SaveHook = std::function<void(const QString& pagePath, QString& page)>;

    explicit ReportWindow(Values values, QWidget* parent = nullptr);
    ~ReportWindow() override;

    QString HTMLString; // the page as last built (and armed by Print)
    // When not empty, the preview shows this text in place of the page: a page too long for the preview to
    // lay out without keeping the window waiting is previewed as a shortened copy. The temporary page,
    // Print and Save as HTML always use HTMLString.
    QString PreviewString;
    bool FinishedLoading = false; // true once TempTimer_Action has shown the first page

    QTextBrowser* txtPrint() const;
    QTimer* TempTimer() const;
    const Values& values() const { return mValues; }
    // The temporary page's full path (empty when the private temporary folder cannot be had).
    QString TemporaryPagePath() const;

    // The template's text; a template that cannot be read gives std::nullopt, so that nothing is built
    // from it, and is reported (beep, stop icon, "Error") the first time this window asks for it.
    std::optional<QString> TemplateText(const QString& fileName);
    // Marks that HTMLString holds a page: from now on Print and Save as HTML act. A window whose rebuild
    // found no template marks it false again, so that the earlier page is not printed or saved.
    void SetPageBuilt(bool built = true) { mPageBuilt = built; }
    bool PageBuilt() const { return mPageBuilt; }

    // Sets the showing flag.
    void SetShowing();
    // The preview shows the program's blank page.
    void ShowBlankPage();
    // Writes HTMLString whole to the temporary page and shows that page in the preview, read afresh
    // from the file. When the page cannot be written: a beep and the window's temporary-page message,
    // followed by the reason unless the disk is full (ReportFiles::FailureDetail); the preview keeps what
    // it showed. Returns whether the page was written.
    bool MakeHTML();
    // Print: arms the page's print call, rewrites and reloads the temporary page and, only when it was
    // written, opens it in the system's browser, which prints it.
    void PrintPage();
    // Save as HTML: the save dialog (HTML filter, Paths::StartFolder, the suggested name with "/" as "-",
    // the dialog appending ".htm" to a name that ends in neither ".htm" nor ".html" before it asks about
    // replacing the file), then the page with its print call undone and a plain body tag. A page that
    // cannot be written: the window's save-failure message, followed by the reason unless the disk is
    // full. Returns the path written, or empty.
    QString SavePage(const QString& suggestedName, const SaveHook& hook = {});
    // "?": the window's help page.
    void ShowHelp();
    // The box takes *option now and gives its state back to *option when the window closes.
    void RememberOption(QAbstractButton* box, bool* option);

    void done(int result) override;

protected:
    // The window's single-shot timer fired.
    virtual void TempTimer_Action() = 0;
    // Runs once as the window closes, after the remembered options are stored and before the showing
    // flag is cleared.
    virtual void Event_Close() {}

private:
    void loadPreview(const QUrl& url);

    Values mValues;
    bool mPageBuilt = false;
    bool mClosed = false;
    std::vector<std::pair<QAbstractButton*, bool*>> mOptions;
    QStringList mReportedTemplates;
};
