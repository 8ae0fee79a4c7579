#pragma once

#include "records/KeptText.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class NumericEditField;
class NumericEditFieldB;
class DateField;
class TimeField;

// The test data form: one test of the current client, entered, viewed or changed. It is handed the
// record in Module1::tmpTest, fills its boxes from it when it is made, shows the derived readings as
// the user types, and on "Save" or "Save and Chart" checks the readings and writes every field back
// into that record. It writes nothing else; the main window decides what to keep.
class frmTestData : public QDialog {
    Q_OBJECT
public:
    // The one instance: the open form, or a new one built and loaded from Module1::tmpTest (closing
    // it ends it).
    static frmTestData* Instance();
    // Shows the instance modally over the window in front; it ends when it closes.
    static void ShowModal();
    ~frmTestData() override;

    float AveragePH = 0;    // last average pH worked out
    float SaltResult = 0;   // conductivity result in C units, from the reading or as typed
    QString FocusedControl; // the conductivity box that drives the other one

    // Controls, looked up by name on every call.
    QGroupBox* Frame3(int index) const;
    QLabel* Label1() const;
    QLabel* Label9() const;
    NumericEditFieldB* txtCarbUnadj() const;
    NumericEditField* txtCarbAdj() const;
    QFrame* Separator4() const;
    NumericEditFieldB* txtPhUrine() const;
    NumericEditFieldB* txtPhSaliva() const;
    NumericEditField* txtPhAverage() const;
    QLabel* Label2() const;
    QLabel* Label3() const;
    QLabel* Label5() const;
    QFrame* Separator3() const;
    QFrame* Line4() const;
    NumericEditFieldB* txtSaltTest() const;
    QRadioButton* optSaltDilute(int index) const;
    QCheckBox* chkMicroSiemens() const;
    QCheckBox* chkMilliSiemens() const;
    NumericEditFieldB* txtSaltResult() const;
    QLabel* Label7() const;
    QLabel* Label4() const;
    QFrame* Separator1() const;
    QLabel* StaticText1() const;
    QListWidget* lstCellDebris() const;
    NumericEditFieldB* txtUreaNitrate() const;
    NumericEditFieldB* txtUreaAmmonia() const;
    NumericEditField* txtUreaTotal() const;
    NumericEditField* txtUreaEffective() const;
    QLabel* Label10() const;
    QLabel* Label8() const;
    QLabel* Label6() const;
    QFrame* Separator2() const;
    QFrame* Line1() const;
    QLabel* StaticText2() const;
    QPushButton* cmdBMIReset() const;
    QPushButton* cmdNewBMI() const;
    QLineEdit* txtBMI() const;
    NumericEditField* txtBPS() const;
    NumericEditField* txtBPD() const;
    NumericEditField* txtBPM() const;
    QLabel* Label13() const;
    QLabel* Label12() const;
    QLabel* Label11() const;
    QFrame* Line5() const;
    QLineEdit* txtTemperature() const;
    QPlainTextEdit* txtComments() const;
    DateField* DateBox() const;
    TimeField* TimeBox() const;
    QPushButton* cmdSave() const;
    QPushButton* cmdChart() const;
    QPushButton* cmdCancel() const;
    QPushButton* cmdHelp() const;
    QLabel* Label14() const;

    // Handlers.
    void txtCarbUnadj_TextChange(NumericEditFieldB* box);
    void txtPhUrine_TextChange(NumericEditFieldB* box);
    void txtPhSaliva_TextChange(NumericEditFieldB* box);
    void txtSaltTest_TextChange(NumericEditFieldB* box);
    void txtSaltTest_GotFocus(NumericEditFieldB* box);
    void optSaltDilute_Action(QRadioButton* button);
    void txtSaltResult_TextChange(NumericEditFieldB* box);
    void txtSaltResult_GotFocus(NumericEditFieldB* box);
    void txtUreaNitrate_TextChange(NumericEditFieldB* box);
    void txtUreaAmmonia_TextChange(NumericEditFieldB* box);
    void cmdBMIReset_Action(QPushButton* button);
    void cmdBMIReset_Open(QPushButton* button);
    void cmdNewBMI_Action(QPushButton* button);
    void txtBMI_LostFocus(QLineEdit* box);
    void txtTemperature_LostFocus(QLineEdit* box);
    void cmdSave_Action(QPushButton* button);
    void cmdChart_Action(QPushButton* button);
    void cmdCancel_Action(QPushButton* button);
    void cmdHelp_Action(QPushButton* button);
    void Event_Open();

    void GetAveragePH();
    void GetSaltResult(int index);
    bool CheckCompleteness();
    QDateTime dcGetDate();
    void dcReset();
    void dcSetDate(const std::optional<QDateTime>& d);
    void GetAdjCarb();

    // The BMI the form shows and will store.
    float bmiValue() const { return BMIVal; }

    // Escape and the window's close box do what "Cancel" does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmTestData(QWidget* parent);
    void buildControls();
    void ShowBMI();
    void Save_Exit();
    void ShowUrea();
    qint64 currentGender() const;
    void keepDebrisSelection();
    QString commentsText() const;

    float BMIVal = 0;
    int mDebrisRow = -1; // the row the debris list last had selected, restored if a click clears it
    // The comments as loaded: unchanged comments are stored back exactly as they came.
    KeptText mComments;
};
