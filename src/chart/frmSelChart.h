#pragma once

#include <QDialog>
#include <QRect>
#include <memory>

class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class SubjectData;
class TestList;

// "Select Tests to Chart": the current client's tests with a check box each, the main window's selected
// test checked. The user checks up to seven tests and drags rows into the order the chart layers them
// (the bottom one foremost). "Chart Selected Tests" hands the checked tests over in
// Module1::tmpTestList, top row first: the stored records themselves. "Cancel", Escape and the close box
// hand over none (an empty list).
class frmSelChart : public QDialog {
    Q_OBJECT
public:
    // Shows the window modally for the main window's current client; with no current client nothing
    // opens and no test is handed over.
    static void ShowModal();
    // The open window, or null.
    static frmSelChart* Existing();

    explicit frmSelChart(std::shared_ptr<SubjectData> subject, qint64 selectedTest,
                         QWidget* parent = nullptr);

    bool MovingSelection = false;

    QGroupBox* GroupBox1() const;
    TestList* Test_List() const;
    QPushButton* SelAll() const;
    QPushButton* SelNone() const;
    QLabel* StaticText1() const;
    QPushButton* Begin() const;
    QPushButton* Cancel() const;
    QLabel* StaticText3() const;
    QPushButton* cmdHelp() const;

    void Test_List_Open();
    bool Test_List_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
    void SelAll_Action();
    void SelNone_Action();
    void Begin_Action();
    void Cancel_Action();
    void cmdHelp_Action();

    // Escape and the close box end here: the same as "Cancel".
    void reject() override;

protected:
private:
    void CreateControls();

    std::shared_ptr<SubjectData> mSubject;
    qint64 mSelectedTest;
};
