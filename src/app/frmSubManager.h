#pragma once

#include "controls/TestList.h"
#include "records/SubjectData.h"
#include "records/TestData.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;

// The main window: the client selector, the current client's tests, the client and test buttons and the
// menu bar. Row i of the client selector shows Module1::Subjects[i]; row r of the test list shows test r
// of the current client, with r in the first cell's Qt::UserRole data. Its selection is the program's
// current client and test (Services::CurrentSubject, Services::CurrentTestIndex).
class frmSubManager : public QMainWindow {
    Q_OBJECT
public:
    // The shared instance: the open main window, created (and opened: data file loaded, lists filled)
    // on first use. A fatal failure while opening (velantry::ExitProgram) passes to the caller and
    // leaves no window.
    static frmSubManager* Instance();
    // The open main window, or null.
    static frmSubManager* Existing();
    ~frmSubManager() override;

    // Controls.
    QGroupBox* FrameTests() const;
    TestList* lstTests() const;
    QPushButton* cmdNewTest() const;
    QPushButton* cmdViewTest() const;
    QPushButton* cmdChartTest() const;
    QPushButton* cmdDelTest() const;
    QLabel* Label1() const;
    QGroupBox* FrameClients() const;
    QComboBox* lstSubjects() const;
    QPushButton* cmdAddSubject() const;
    QPushButton* cmdPrintData() const;
    QPushButton* cmdEditSubject() const;
    QPushButton* cmdDelSubject() const;

    // Menu entries, looked up by name in the window's menu bar. mnuHelp(0) is "View Help...", mnuHelp(1)
    // the Help menu itself.
    QAction* mnuHelp(int index) const;
    QAction* mnuAbout() const;
    QAction* mnuVisitWeb() const;
    QAction* FileCreateEmailMailingList() const;
    QAction* FileShowClientContactInfo() const;
    QAction* FileQuit() const;
    QAction* FileImport() const;
    QAction* FileExportTests() const;
    QAction* FileExportSubjects() const;
    QAction* FileExportAllData() const;
    QAction* mnuSortLast() const;
    QAction* mnuSortFirst() const;

    // The current client (null when none) and the selected test row (-1 when none).
    std::shared_ptr<SubjectData> CurrentSubject() const;
    int SelectedTestRow() const;

    // Client selector.
    // `sorted`: the data-set operation that just ran has put the clients in order already.
    void SortSubjectList(qint64 sel, bool sorted = false);
    void Update_lstSubjects(qint64 sel);
    void lstSubjects_Change();

    // Test list.
    void SortTestList(qint64 sel);
    void Update_lstTests();
    qint64 FindTestIndex(int row) const;
    void lstTests_DoubleClick();
    void lstTests_Change();
    bool lstTests_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column) const;

    // Commands.
    void cmdAddSubject_Action();
    void cmdPrintData_Action();
    void cmdEditSubject_Action();
    void cmdDelSubject_Action();
    void cmdNewTest_Action();
    void cmdViewTest_Action();
    void cmdChartTest_Action();
    void cmdDelTest_Action();
    void Run_ChartTest();
    // A new record holding the fields of src (the date shared, as dates are values).
    static void SetTest(std::shared_ptr<TestData>& dst, const TestData& src);

    // Menu commands; each answers whether it handled the choice.
    bool _mnuSortFirst_Action();
    bool _mnuSortLast_Action();
    bool _FileExportAllData_Action();
    bool _FileExportSubjects_Action();
    bool _FileExportTests_Action();
    bool _FileImport_Action();
    bool _FileShowClientContactInfo_Action();
    bool _FileCreateEmailMailingList_Action();
    bool _mnuAbout_Action();
    bool _mnuHelp_Action(int index);
    bool _mnuVisitWeb_Action();

    void Event_Open();
    void Event_Close();
    void Event_Activate();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSubManager();
    void CreateControls();
    void AddMenuHandlers();
    void sortBy(bool lastName);
    void refreshAfterClientExchange();

    // The client for which the test list was last set up, and its row text at that time.
    std::weak_ptr<SubjectData> mLastSubject;
    QString LastSubject;
    bool mClosed = false;
};
