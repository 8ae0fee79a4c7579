#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TestList;

// The "Export Tests" window: the tests of the main window's current client, all checked; the checked
// ones are written to a tests-only exchange file and, when "Delete exported tests" is checked, removed
// from the client once the file has been written whole. It changes the data set in memory only; the
// main window re-sorts and saves after it has closed.
class ExportTests : public QDialog {
    Q_OBJECT
public:
    // The one instance: the open window, or a new one built over the dialog parent.
    static ExportTests* Instance();
    // Builds the instance, shows it modally and ends it when it closes.
    static void ShowModal();
    ~ExportTests() override;

    QGroupBox* GroupBox1() const;
    TestList* Test_List() const;
    QPushButton* SelAll() const;
    QPushButton* SelNone() const;
    QCheckBox* ckDeleteToo() const;
    QLabel* StaticText1() const;
    QPushButton* Begin() const;
    QPushButton* Cancel() const;
    QPushButton* cmdHelp() const;

    void Test_List_Open();
    void SelAll_Action();
    void SelNone_Action();
    void Begin_Action();
    void Cancel_Action();
    void cmdHelp_Action();

protected:
    // Neither Return nor Escape presses a button of this window; its close box does what "Cancel" does.

private:
    explicit ExportTests(QWidget* parent);
    void buildControls();
};
