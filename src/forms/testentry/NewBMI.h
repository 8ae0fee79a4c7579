#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class BMIEntryWidgets;
class NumericEditFieldB;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Update BMI" dialog: works out a body-mass index from a height and a weight typed in US or
// metric units and hands it back in Module1::tmpVar, as a Single on "Save" and as the empty text on
// "Cancel". It changes no record; the test data form takes the value.
class NewBMI : public QDialog {
    Q_OBJECT
public:
    // The one instance: the open dialog, or a new one (closing it ends it).
    static NewBMI* Instance();
    // Shows the instance modally over the window in front; it ends when it closes.
    static void ShowModal();
    ~NewBMI() override;

    // The BMI last worked out from the metric boxes (0 when none could be), and the unit box the user
    // is typing in; both are kept by the shared height, weight and BMI entry.
    float BMIVal() const;
    QString LastTyped() const;
    qint64 theGender = 0; // the current client's gender code, read when the dialog opens

    QGroupBox* GroupBox1() const;
    QRadioButton* optImperial() const;
    QRadioButton* optMetric() const;
    QFrame* FrameH_U() const;
    NumericEditFieldB* txtHeightFeet() const;
    NumericEditFieldB* txtHeightInches() const;
    QLabel* lblFt() const;
    QLabel* lblIn() const;
    QFrame* FrameW_U() const;
    NumericEditFieldB* txtWeightLbs() const;
    QLabel* StaticText1() const;
    QFrame* Placard3() const;
    QLineEdit* txtBMI() const;
    QLabel* StaticText4() const;
    QLabel* StaticText5() const;
    QFrame* FrameH_M() const;
    NumericEditFieldB* txtHeightMeters() const;
    QLabel* StaticText7() const;
    QFrame* FrameW_M() const;
    NumericEditFieldB* txtWeightKg() const;
    QLabel* StaticText6() const;
    QPushButton* Save() const;
    QPushButton* Cancel() const;

    void Save_Action();
    void Cancel_Action();
    void Event_Open();

    // The window's close box does what "Cancel" does (Return and Escape do nothing).
    void reject() override;

private:
    explicit NewBMI(QWidget* parent);
    void buildControls();

    BMIEntryWidgets* mEntry = nullptr;
};
