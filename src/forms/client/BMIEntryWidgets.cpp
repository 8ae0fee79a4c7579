#include "forms/client/BMIEntryWidgets.h"

#include "controls/NumericEditField.h"
#include "toolkit/Focus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <array>

using Box = BMIEntry::Box;

namespace {
constexpr std::array<Box, 5> kBoxes = {Box::HeightFeet, Box::HeightInches, Box::WeightLbs, Box::HeightMeters,
                                       Box::WeightKg};

void selectWholeText(QLineEdit* box) {
    // Caret at 0 with the whole text selected, so that the next key replaces it.
    const int length = static_cast<int>(box->text().size());
    box->setSelection(length, -length);
}
} // namespace

BMIEntryWidgets::BMIEntryWidgets(const Controls& controls, std::function<qint64()> gender, QObject* parent)
    : QObject(parent), mControls(controls), mGender(std::move(gender)) {
    for (const Box box : kBoxes) {
        NumericEditFieldB* field = BoxWidget(box);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this, box] { mEntry.TextChange(box); });
        // textEdited comes from the user's changes only, never from the conversions' setText.
        connect(field, &QLineEdit::textEdited, this, [this, box] { mEntry.UserEdited(box); });
    }
    mControls.optImperial->installEventFilter(this);
    mControls.optMetric->installEventFilter(this);
    connect(mControls.optImperial, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Run_optImperial();
    });
    connect(mControls.optMetric, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optMetric_Action();
    });
}

NumericEditFieldB* BMIEntryWidgets::BoxWidget(Box box) const {
    switch (box) {
    case Box::HeightFeet:
        return mControls.txtHeightFeet;
    case Box::HeightInches:
        return mControls.txtHeightInches;
    case Box::WeightLbs:
        return mControls.txtWeightLbs;
    case Box::HeightMeters:
        return mControls.txtHeightMeters;
    case Box::WeightKg:
        return mControls.txtWeightKg;
    }
    return nullptr;
}

void BMIEntryWidgets::Run_optImperial() {
    if (mControls.optImperial->isChecked())
        ApplySystem(false);
}

void BMIEntryWidgets::optMetric_Action() {
    if (mControls.optMetric->isChecked())
        ApplySystem(true);
}

void BMIEntryWidgets::ApplySystem(bool metric) {
    mControls.FrameH_U->setVisible(!metric);
    mControls.FrameW_U->setVisible(!metric);
    mControls.FrameH_M->setVisible(metric);
    mControls.FrameW_M->setVisible(metric);
    mControls.lblFt->setVisible(!metric);
    mControls.lblIn->setVisible(!metric);
    mControls.txtHeightMeters->setEnabled(metric);
    mControls.txtWeightKg->setEnabled(metric);
    mControls.txtHeightFeet->setEnabled(!metric);
    mControls.txtHeightInches->setEnabled(!metric);
    mControls.txtWeightLbs->setEnabled(!metric);
}

bool BMIEntryWidgets::eventFilter(QObject* watched, QEvent* event) {
    // A popup closing over a box (its context menu) gives the focus back: that is no entering. A drop
    // taken while the window is not active is.
    if (!Toolkit::EntersBox(event))
        return QObject::eventFilter(watched, event);
    // The selected radio button passes the focus on; the focus event it no longer needs is dropped.
    if (watched == mControls.optImperial && mControls.optImperial->isChecked()) {
        mControls.txtHeightFeet->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (watched == mControls.optMetric && mControls.optMetric->isChecked()) {
        mControls.txtHeightMeters->setFocus(Qt::OtherFocusReason);
        return true;
    }
    {
        for (const Box box : kBoxes) {
            if (watched == BoxWidget(box))
                mEntry.GotFocus(box);
        }
    }
    return QObject::eventFilter(watched, event);
}

QString BMIEntryWidgets::Text(Box box) const {
    return BoxWidget(box)->text();
}

void BMIEntryWidgets::SetText(Box box, const QString& text) {
    // QLineEdit emits textChanged, and so runs TextChange nested, only when the text differs.
    BoxWidget(box)->setText(text);
}

int BMIEntryWidgets::CaretPosition(Box box) const {
    return BoxWidget(box)->cursorPosition();
}

void BMIEntryWidgets::SetCaretPosition(Box box, int position) {
    BoxWidget(box)->setCursorPosition(position);
}

void BMIEntryWidgets::SelectAll(Box box) {
    QLineEdit* field = BoxWidget(box);
    selectWholeText(field);
    // A click that gave the focus goes on to place the caret where it landed; select again once it is
    // done, unless the user has moved on.
    QPointer<QLineEdit> guard(field);
    QTimer::singleShot(0, field, [guard] {
        if (guard && guard->hasFocus() && !guard->text().isEmpty() &&
            BMIEntry::ReadNumber(guard->text()) == 0.0)
            selectWholeText(guard);
    });
}

void BMIEntryWidgets::ScanText(Box box) {
    BoxWidget(box)->ScanText();
}

void BMIEntryWidgets::SetBMIText(const QString& text) {
    mControls.txtBMI->setText(text);
}

qint64 BMIEntryWidgets::Gender() const {
    return mGender ? mGender() : 0;
}
