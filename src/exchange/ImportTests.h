#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TestList;

// The "Import Tests" window: lists the tests of a tests-only import file (Module1::tmpTestList), every
// one checked, and adds the checked ones to the stored client chosen in its pop-up list (the main
// window's current client at first). It changes the data set in memory only; the main window saves
// afterwards.
class ImportTests : public QDialog {
    Q_OBJECT
public:
    // The one open instance, or a new one. Creating it fills the pop-up list and the test list.
    static ImportTests* Instance();
    // Builds the instance over the active window, shows it modally and ends it when it closes.
    static void ShowModal();
    ~ImportTests() override;

    QGroupBox* GroupBox1() const;
    TestList* Test_List() const;
    QGroupBox* GroupBox2() const;
    QComboBox* Sub_List() const;
    QLabel* StaticText1() const;
    QPushButton* SelAll() const;
    QPushButton* SelNone() const;
    QPushButton* cmdHelp() const;
    QPushButton* Begin() const;
    QPushButton* Cancel() const;

    void Sub_List_Open();
    void Test_List_Open();
    void SelAll_Action();
    void SelNone_Action();
    void Begin_Action();
    void Cancel_Action();
    void cmdHelp_Action();

    // The window's close box does what "Cancel" does; Escape does nothing.
    void reject() override;

protected:
private:
    explicit ImportTests(QWidget* parent);
    void buildControls();
};
