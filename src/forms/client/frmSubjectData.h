#pragma once

#include "records/KeptText.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class BMIEntryWidgets;
class NumericEditField;
class NumericEditFieldB;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TextField;
class UpDownArrows;

// "Client Data": the modal form in which a client is entered or edited. It edits the record in
// Module1::tmpSubject in place and only on Save; it touches neither the data set nor the data file.
// Every control carries its name as objectName.
class frmSubjectData : public QDialog {
    Q_OBJECT

public:
    // The shared instance: the open form, or a new one, built and opened on Module1::tmpSubject, when
    // none is open. Save and Cancel close the form and end the instance, so each showing starts afresh.
    static frmSubjectData* Instance();
    // Shows the instance modally over the window in front (what the main window's client buttons do).
    static void ShowModal();

    // Builds the window and its controls as laid out; Instance() then runs Event_Open.
    explicit frmSubjectData(QWidget* parent = nullptr);
    ~frmSubjectData() override;

    void Event_Open();
    void Event_Close() {}
    // Copies Module1::tmpSubject into the controls (opening and the Reset button).
    void Run_Reset();

    // The unit box the user is working in ("inches", "lbs", "meters", "kg") and the BMI the form shows.
    QString LastTyped() const;
    float BMIVal() const;

    void cmdOK_Action();
    void cmdReset_Action();
    void cmdCancel_Action();
    void cmdHelp_Action();
    void cmdQuestionnaires_Action();
    void cmbGender_Change();
    void cmbGender_Open();
    void cmbMarital_Open();
    void UpDownSkin_Up();
    void UpDownSkin_Down();
    void cmbSkin_LostFocus();
    bool cmbSkin_MouseWheel();
    void GetBMI();
    void Run_optImperial();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The skin list's selected row (-1 for none) and the row it shows.
    int SkinSelectedRow() const;
    int SkinShownRow() const;
    void SelectSkinRow(int row);
    void KeepSkinSelection();

    BMIEntryWidgets* mBMI = nullptr;
    // Codes of the loaded record that have no row in their chooser: stored back unchanged unless the
    // user picks a row.
    std::optional<qint64> mUnmatchedGender;
    std::optional<qint64> mUnmatchedMarital;
    std::optional<qint64> mUnmatchedSkinTone;
    // The notes as loaded: unedited notes are stored exactly as they were.
    KeptText mNotes;
    bool mForwardingWheel = false;

    QGroupBox* Frame2 = nullptr;
    TextField* txtFName = nullptr;
    QGroupBox* Frame9 = nullptr;
    TextField* txtLName = nullptr;
    QGroupBox* Frame4 = nullptr;
    QComboBox* cmbGender = nullptr;
    QGroupBox* Frame3 = nullptr;
    NumericEditField* txtAge = nullptr;
    QGroupBox* Frame11 = nullptr;
    QComboBox* cmbMarital = nullptr;
    QGroupBox* Frame7 = nullptr;
    QListWidget* cmbSkin = nullptr;
    UpDownArrows* UpDownSkin = nullptr;
    QGroupBox* Frame14 = nullptr;
    TextField* txtOccupation = nullptr;
    QGroupBox* Frame6 = nullptr;
    TextField* txtReligion = nullptr;
    QGroupBox* Frame13 = nullptr;
    TextField* txtEmail = nullptr;
    QGroupBox* Frame10 = nullptr;
    TextField* txtAddress = nullptr;
    TextField* txtCity = nullptr;
    TextField* txtState = nullptr;
    TextField* txtZipcode = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QGroupBox* Frame12 = nullptr;
    TextField* txtPhone1 = nullptr;
    TextField* txtPhone2 = nullptr;
    TextField* txtPhone3 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optImperial = nullptr;
    QRadioButton* optMetric = nullptr;
    QFrame* FrameH_U = nullptr;
    QLabel* lblFt = nullptr;
    NumericEditFieldB* txtHeightFeet = nullptr;
    NumericEditFieldB* txtHeightInches = nullptr;
    QLabel* lblIn = nullptr;
    QFrame* FrameW_U = nullptr;
    NumericEditFieldB* txtWeightLbs = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Placard1 = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtBMI = nullptr;
    QLabel* StaticText1 = nullptr;
    QFrame* FrameH_M = nullptr;
    NumericEditFieldB* txtHeightMeters = nullptr;
    QLabel* Label6 = nullptr;
    QFrame* FrameW_M = nullptr;
    NumericEditFieldB* txtWeightKg = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame15 = nullptr;
    QCheckBox* chkReleaseForm = nullptr;
    QPushButton* cmdQuestionnaires = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label13 = nullptr;
    QPushButton* cmdHelp = nullptr;
};
