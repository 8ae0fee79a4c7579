#pragma once

#include "pages/ReportWindow.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class SubjectData;
class TestData;

// "Anionic / Cationic Range and Zone Effects Chart": the chart of the tests in Module1::tmpTestList
// (the last one foremost) for the main window's current client. 500 ms after it opens it draws the
// picture, fills the chart page and shows it; the four option boxes rebuild the page ("Do Not Show
// Lines" also redraws the picture) and are remembered in Module1's print options when the window
// closes. "Print Chart" and "Save as HTML" act once the first page has been built.
class frmChart : public ReportWindow {
    Q_OBJECT
public:
    // Shows the window modally for the current client's charted tests. With no current client, or with
    // fewer than one or more than seven tests in Module1::tmpTestList, nothing opens.
    static void ShowModal();
    // The open window, or null; the main window closes it through this.
    static frmChart* Existing();
    static void CloseExisting();

    frmChart(std::shared_ptr<SubjectData> subject, std::vector<std::shared_ptr<TestData>> tests,
             QWidget* parent = nullptr);

    std::optional<QDateTime> DateVal; // the foremost test's date
    QString SubjectName;              // the client's name as the chart's header shows it
    QImage DrawOverlay;               // the chart picture
    std::array<QColor, 7> ColorList{};

    QGroupBox* Frame1() const;
    QPushButton* cmdPrint() const;
    QPushButton* cmdSaveHTML() const;
    QCheckBox* ShowExtraInfo() const;
    QCheckBox* ShowRecommend() const;
    QCheckBox* ShowAllTests() const;
    QCheckBox* ShowNoLines() const;
    QPushButton* cmdClose() const;
    QPushButton* cmdHelp() const;

    void cmdPrint_Action();
    // Save as HTML: the page where the user chooses, then the chart picture beside it under a name that
    // replaces no file of the user's (ChartFiles::SavedPictureName). A page that cannot be written is
    // reported and nothing is written; a picture that cannot be written is reported, the page stays.
    void cmdSaveHTML_Action();
    void ShowExtraInfo_Action();
    void ShowRecommend_Action();
    void ShowAllTests_Action();
    void ShowNoLines_Action();
    void cmdClose_Action();
    void cmdHelp_Action();

    // The chart picture of the charted tests.
    void ShowResults();
    // The chart page from the templates into HTMLString, with the picture written beside the temporary
    // page. False (and nothing built) when a template is missing.
    bool PrepHTML();

protected:
    void TempTimer_Action() override;

private:
    void CreateControls();
    void rebuildPage();

    std::shared_ptr<SubjectData> mSubject;
    std::vector<std::shared_ptr<TestData>> mTests;
};
