#pragma once

#include "forms/client/BMIEntry.h"

#include <QObject>
#include <QPointer>
#include <functional>

class NumericEditFieldB;
class QLineEdit;
class QRadioButton;
class QWidget;

// Binds a window's height, weight and BMI controls to one BMIEntry, for the client data form and the
// BMI update dialog alike. The window builds and lays out its controls (each with its objectName) and
// hands them over; from then on:
//  - a change of a unit box's text (typed, pasted or set by code) runs Entry().TextChange, nested inside
//    the change, and the box's focus runs Entry().GotFocus; a change the user makes also runs
//    Entry().UserEdited, before TextChange;
//  - choosing "Metric" shows the metric placards and enables the metric boxes and hides and disables
//    the US ones (optMetric_Action); choosing "US (Imperial)" does the reverse (Run_optImperial);
//    switching converts nothing;
//  - a radio button that takes the focus while it is the selected one passes the focus on to the first
//    box of its system (txtHeightFeet or txtHeightMeters).
// Nothing runs at construction: the window decides whether to call Run_optImperial and GetBMI when it
// opens (the client form does both; the BMI dialog neither, so its BMI box starts empty).
// `gender` supplies the gender code passed to the BMI text: the client form's gender pop-up, or the
// current client's gender in the BMI dialog. The window reads the result from Entry().BMIVal and may
// fill the boxes from a record with Entry().LoadUS.
class BMIEntryWidgets : public QObject, private BMIEntry::View {
    Q_OBJECT

public:
    struct Controls {
        QRadioButton* optImperial = nullptr;
        QRadioButton* optMetric = nullptr;
        QWidget* FrameH_U = nullptr; // placard of txtHeightFeet, txtHeightInches, lblFt, lblIn
        QWidget* FrameW_U = nullptr; // placard of txtWeightLbs
        QWidget* FrameH_M = nullptr; // placard of txtHeightMeters
        QWidget* FrameW_M = nullptr; // placard of txtWeightKg
        QWidget* lblFt = nullptr;
        QWidget* lblIn = nullptr;
        NumericEditFieldB* txtHeightFeet = nullptr;
        NumericEditFieldB* txtHeightInches = nullptr;
        NumericEditFieldB* txtWeightLbs = nullptr;
        NumericEditFieldB* txtHeightMeters = nullptr;
        NumericEditFieldB* txtWeightKg = nullptr;
        QLineEdit* txtBMI = nullptr; // read-only; written only by GetBMI
    };

    BMIEntryWidgets(const Controls& controls, std::function<qint64()> gender, QObject* parent);

    BMIEntry& Entry() { return mEntry; }
    const BMIEntry& Entry() const { return mEntry; }

    // Applies the US system when optImperial is selected; does nothing otherwise.
    void Run_optImperial();
    // Applies the metric system when optMetric is selected; does nothing otherwise.
    void optMetric_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumericEditFieldB* BoxWidget(BMIEntry::Box box) const;
    void ApplySystem(bool metric);

    // BMIEntry::View
    QString Text(BMIEntry::Box box) const override;
    void SetText(BMIEntry::Box box, const QString& text) override;
    int CaretPosition(BMIEntry::Box box) const override;
    void SetCaretPosition(BMIEntry::Box box, int position) override;
    void SelectAll(BMIEntry::Box box) override;
    void ScanText(BMIEntry::Box box) override;
    void SetBMIText(const QString& text) override;
    qint64 Gender() const override;

    Controls mControls;
    std::function<qint64()> mGender;
    BMIEntry mEntry{*this};
};
