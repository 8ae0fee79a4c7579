#pragma once

#include <QDialog>

class QA_HealthHist;
class QPushButton;
class QTabWidget;

// "Questionnaires": the modal window in which the health-and-lifestyle questionnaire of the client in
// Module1::tmpSubject is filled in, loaded from a questionnaire file and kept with the client. It works on
// the record's answer set in place: "Save and Exit" copies the page's answers into it, "Load Data from
// File..." reads a file whole and stores its answers in it at once. The width is fixed; the height can
// change, and the page scrolls. There is no close box; closing through the window manager acts as
// "Cancel", and Return and Escape press no button.
class frmQnA : public QDialog {
    Q_OBJECT

public:
    static constexpr int DesignedWidth = 555;
    static constexpr int DesignedHeight = 1238;
    static constexpr int OpeningHeight = 511;
    static constexpr int OpeningTop = 100;

    // The open window, or a new one built on Module1::tmpSubject when none is open.
    static frmQnA* Instance();
    // Shows the shared instance modally and ends it when it closes, so every opening reads the answers
    // anew and starts at the opening size.
    static void ShowModal();

    explicit frmQnA(QWidget* parent = nullptr);

    QTabWidget* TabPanel1() const;
    QA_HealthHist* QA_HealthHist1() const;
    QPushButton* cmdLoad() const;
    QPushButton* cmdSave() const;
    QPushButton* cmdCancel() const;
    QPushButton* cmdHelp() const;

    void QA_HealthHist1_Open();
    void cmdLoad_Action();
    void cmdSave_Action();
    void cmdCancel_Action();
    void cmdHelp_Action();
    void Event_Open();
    // Scrolls the page by ten scroll-bar units per wheel step (positive: down); the turn is not consumed.
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildControls();
    // Places the page on the tab's area for the window's current height.
    void PlacePage();

    int mWheelAngle = 0; // wheel turn not yet a whole step
};
