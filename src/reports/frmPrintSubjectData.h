#pragma once

#include "pages/ReportWindow.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

// "Print Client Data": the printable sheet of the client in Module1::tmpSubject (the client selected in
// the main window), previewed in the window, printed through the browser and saved as HTML. Its box
// "Only display test data" is remembered in Module1::printSubOnlyTests.
class frmPrintSubjectData : public ReportWindow {
    Q_OBJECT
public:
    // The open instance, or a new one (which builds the page at once).
    static frmPrintSubjectData* Instance();
    // Builds a new instance over the active window, shows it modally and ends it when it closes.
    static void ShowModal();
    // Closes the open instance, if there is one (the main window does so when it becomes active again).
    static void CloseOpen();
    ~frmPrintSubjectData() override;

    static const QString BodyTag;

    QGroupBox* Frame1() const;
    QPushButton* cmdPrint() const;
    QPushButton* cmdSaveHTML() const;
    QCheckBox* OnlyTestData() const;
    QPushButton* cmdClose() const;
    QPushButton* cmdHelp() const;

    void cmdPrint_Action();
    void cmdSaveHTML_Action();
    void OnlyTestData_Action();
    void cmdClose_Action();
    void cmdHelp_Action();
    void Event_Open();

    // Rebuilds HTMLString from the client and the box: the tests-only sheet while it is ticked.
    void ShowResults();
    // The name Save as HTML suggests: "Client Data for <full name> (<YYYY-MM-DD>).html".
    QString SuggestedName() const;

protected:
    void TempTimer_Action() override;

private:
    explicit frmPrintSubjectData(QWidget* parent);
    static frmPrintSubjectData* Make(QWidget* parent);
    void buildControls();
    // The preview shows the page as built, or the blank page when none could be built.
    void showPage();
};
