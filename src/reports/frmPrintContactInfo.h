#pragma once

#include "pages/ReportWindow.h"
#include "reports/ContactListPage.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Print Contact Info": the contact list of all clients, previewed in the window, printed through the
// browser and saved as HTML. The window orders its own copy of the client list (Module1::tmpSubjectList,
// the stored records themselves) and never the data set; its choices start afresh at every opening.
class frmPrintContactInfo : public ReportWindow {
    Q_OBJECT
public:
    // The open instance, or a new one (which fills its list and builds the page at once).
    static frmPrintContactInfo* Instance();
    // Builds a new instance over the active window, shows it modally and ends it when it closes.
    static void ShowModal();
    // Closes the open instance, if there is one (the main window does so when it becomes active again).
    static void CloseOpen();
    ~frmPrintContactInfo() override;

    QGroupBox* Frame1() const;
    QPushButton* cmdPrint() const;
    QPushButton* cmdSaveHTML() const;
    QRadioButton* SortByName() const;
    QRadioButton* SortByDate() const;
    QCheckBox* ShowAddress() const;
    QCheckBox* ShowEmail() const;
    QCheckBox* HideEmptyClients() const;
    QCheckBox* ShowPhone() const;
    QCheckBox* ShowTestDate() const;
    QPushButton* cmdClose() const;
    QPushButton* cmdHelp() const;

    void cmdPrint_Action();
    void cmdSaveHTML_Action();
    void SortByName_Action();
    void SortByDate_Action();
    // The five check boxes share one handler: each rebuilds the page.
    void Option_Action();
    void cmdClose_Action();
    void cmdHelp_Action();
    void Event_Open();

    // Reorders Module1::tmpSubjectList: by name, or by last test date, newest first.
    void SortClients(bool byName);
    // Rebuilds HTMLString from the list in its present order and the five boxes.
    void ShowResults();
    // The boxes' present states.
    ContactListPage::Columns Columns() const;
    // The name Save as HTML suggests: "MOLA Client Contact Info (<YYYY-MM-DD>).html".
    static QString SuggestedName();

protected:
    void TempTimer_Action() override;

private:
    explicit frmPrintContactInfo(QWidget* parent);
    static frmPrintContactInfo* Make(QWidget* parent);
    void buildControls();
    void showPage();
};
