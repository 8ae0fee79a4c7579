#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The "Export Clients" window: every stored client by full name with a check box; the checked ones are
// written to an exchange file and, when "Delete exported clients from database" is checked, removed
// from the data set once the file has been written whole. It changes the data set in memory only; the
// main window re-sorts and saves after it has closed.
class ExportSubjects : public QDialog {
    Q_OBJECT
public:
    // The one instance: the open window, or a new one built over the dialog parent.
    static ExportSubjects* Instance();
    // Builds the instance, shows it modally and ends it when it closes.
    static void ShowModal();
    ~ExportSubjects() override;

    QGroupBox* GroupBox1() const;
    QListWidget* Subject_List() const;
    QPushButton* SelAll() const;
    QPushButton* SelNone() const;
    QLabel* StaticText4() const;
    QCheckBox* ckDeleteToo() const;
    QPushButton* Begin() const;
    QPushButton* Cancel() const;
    QPushButton* cmdHelp() const;

    void Subject_List_Open();
    void SelAll_Action();
    void SelNone_Action();
    void Begin_Action();
    void Cancel_Action();
    void cmdHelp_Action();

protected:
    // Neither Return nor Escape presses a button of this window.

private:
    explicit ExportSubjects(QWidget* parent);
    void buildControls();
};
