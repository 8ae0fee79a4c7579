/*
 * Builds the "Update BMI" dialog and hands its unit and BMI work to a BMIEntryWidgets built over
 * the dialog's own controls. The dialog itself only lays out those controls, lines up the metric
 * placards when it opens and passes the result back. The constructor builds the controls and then
 * runs Event_Open. Save puts the BMI into Module1::tmpVar and accepts; Cancel and reject put the
 * empty text there and reject. The accessor methods find each control again by the object name
 * buildControls gave it, rather than keeping member pointers.
 */
#include "forms/testentry/NewBMI.h"

#include "app/Services.h"
#include "controls/NumericEditField.h"
#include "forms/client/BMIEntryWidgets.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
using Toolkit::Font;

// Yields 0 when no current-subject service is set or the service gives no subject. Both theGender
// and the BMI entry's category use this code.
qint64 currentGender() {
    const auto subject = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    return subject ? subject->Gender : 0;
}

// A plain styled-panel frame that holds one unit row or the result. Its position is given in
// window coordinates, like every Put below.
QFrame* placard(Toolkit::Placement& place, QWidget* container, const char* name, int left, int top, int width,
                int height) {
    auto* frame = new QFrame;
    place.Put(frame, container, name, left, top, width, height);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// Every unit box is 22 pixels high, centred and in Trebuchet MS 12. maxLength caps what can be
// typed: 1 for feet, 2 for inches, 4 for pounds, 8 for meters and 9 for kilograms.
NumericEditFieldB* unitBox(Toolkit::Placement& place, QWidget* container, const char* name, int left, int top,
                           int width, int maxLength) {
    auto* box = new NumericEditFieldB;
    place.Put(box, container, name, left, top, width, 22);
    box->setFont(Font(QStringLiteral("Trebuchet MS"), 12));
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

// Toolkit::SharedInstance returns the open dialog or makes one through the factory. The factory is
// the only way to build one, because the constructor is private.
NewBMI* NewBMI::Instance() {
    return Toolkit::SharedInstance<NewBMI>([](QWidget* parent) { return new NewBMI(parent); });
}

// The same factory serves the modal showing, so a dialog opened here is the one Instance() returns
// while it is open.
void NewBMI::ShowModal() {
    Toolkit::ShowSharedModal<NewBMI>([](QWidget* parent) { return new NewBMI(parent); });
}

NewBMI::NewBMI(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Update BMI"));
    // Only the title hint is requested, so the title bar gets no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The size is fixed, and the layout's positions assume these 208 by 260 pixels.
    setFixedSize(208, 260);
    // Neither Return nor Escape presses a button or closes the dialog; its close box cancels.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    // Event_Open has to follow buildControls, because it moves the metric placards relative to the
    // US ones by name.
    buildControls();
    Event_Open();
}

NewBMI::~NewBMI() = default;

void NewBMI::buildControls() {
    // Positions here are window coordinates even inside containers. For example, feet at 37,70
    // sits 5 pixels inside its placard at 32,65.
    auto& place = *new Toolkit::Placement(this);
    auto* group = new QGroupBox(QStringLiteral("Height, Weight, BMI"));
    place.Put(group, this, "GroupBox1", 20, 20, 168, 192);
    group->setFont(Font(QStringLiteral("Arial"), 9, true));

    const QFont helvetica10 = Font(QStringLiteral("Helvetica"), 10);
    auto* imperial = new QRadioButton(QStringLiteral("US (Imperial)"));
    place.Put(imperial, group, "optImperial", 32, 40, 85, 17);
    imperial->setFont(helvetica10);
    // US units are the starting choice, which matches the metric placards being hidden further
    // down.
    imperial->setChecked(true);
    auto* metric = new QRadioButton(QStringLiteral("Metric"));
    place.Put(metric, group, "optMetric", 120, 40, 53, 17);
    metric->setFont(helvetica10);

    const QFont trebuchet11 = Font(QStringLiteral("Trebuchet MS"), 11);
    const QFont trebuchet12 = Font(QStringLiteral("Trebuchet MS"), 12);
    // The US height row holds two boxes, one for feet and one for inches, each followed by its
    // label. lblFt and lblIn are passed on to the BMI entry together with the boxes.
    QFrame* heightUS = placard(place, group, "FrameH_U", 32, 65, 143, 32);
    auto* feet = unitBox(place, heightUS, "txtHeightFeet", 37, 70, 21, 1);
    auto* inches = unitBox(place, heightUS, "txtHeightInches", 89, 70, 41, 2);
    QLabel* ft = Toolkit::Label(place.Make<QLabel>(heightUS, "lblFt", 60, 74, 30, 17), QStringLiteral("feet"),
                                trebuchet11);
    QLabel* in = Toolkit::Label(place.Make<QLabel>(heightUS, "lblIn", 133, 73, 36, 17),
                                QStringLiteral("inches"), trebuchet11);
    QFrame* weightUS = placard(place, group, "FrameW_U", 32, 109, 143, 32);
    auto* pounds = unitBox(place, weightUS, "txtWeightLbs", 56, 114, 49, 4);
    Toolkit::Label(place.Make<QLabel>(weightUS, "StaticText1", 108, 116, 49, 19), QStringLiteral("pounds"),
                   trebuchet12);

    // The result placard holds the read-only BMI box and its two captions.
    QFrame* result = placard(place, group, "Placard3", 28, 155, 152, 49);
    auto* bmi = new QLineEdit;
    place.Put(bmi, result, "txtBMI", 88, 175, 85, 22);
    bmi->setFont(trebuchet12);
    bmi->setReadOnly(true);
    bmi->setAlignment(Qt::AlignCenter);
    // The derived-value colours set the computed BMI apart from the boxes the user types in.
    Toolkit::SetColours(bmi, QColor(0, 0, 160), QColor(193, 193, 255));
    bmi->setToolTip(
        QStringLiteral("For MOLA measurements (not based on NIH figures): UW = underweight, H = healthy, "
                       "OW = overweight, OB = obese.\nA BMI of 19 or less is underweight, greater than 19 "
                       "and less than or equal to 28 is healthy, greater than 28 is overweight, and "
                       "greater than 30 is obese."));
    Toolkit::Label(place.Make<QLabel>(result, "StaticText4", 32, 179, 49, 17), QStringLiteral("Result:"),
                   Font(QStringLiteral("Tahoma"), 9), Qt::AlignRight | Qt::AlignVCenter);
    Toolkit::Label(place.Make<QLabel>(result, "StaticText5", 30, 156, 148, 15),
                   QStringLiteral("Body Mass Index (BMI)"), Font(QStringLiteral("Arial"), 9, true),
                   Qt::AlignHCenter | Qt::AlignVCenter);

    // The metric placards belong to the window and wait beside it until the dialog opens.
    QFrame* heightMetric = placard(place, this, "FrameH_M", 222, 65, 143, 32);
    // The metric boxes take longer texts than the US boxes: 8 characters for meters and 9 for
    // kilograms.
    auto* meters = unitBox(place, heightMetric, "txtHeightMeters", 238, 70, 69, 8);
    Toolkit::Label(place.Make<QLabel>(heightMetric, "StaticText7", 311, 73, 43, 19), QStringLiteral("meters"),
                   trebuchet11);
    QFrame* weightMetric = placard(place, this, "FrameW_M", 222, 109, 143, 32);
    auto* kilograms = unitBox(place, weightMetric, "txtWeightKg", 236, 114, 61, 9);
    Toolkit::Label(place.Make<QLabel>(weightMetric, "StaticText6", 303, 117, 54, 17),
                   QStringLiteral("kilograms"), trebuchet11);
    // Both metric placards start hidden, which agrees with the US option starting checked.
    heightMetric->hide();
    weightMetric->hide();

    auto* save = Toolkit::Button(place.Make<QPushButton>(this, "Save", 20, 220, 80, 20),
                                 QStringLiteral("Save"), Font(QStringLiteral("Tahoma"), 11));
    auto* cancel = Toolkit::Button(place.Make<QPushButton>(this, "Cancel", 108, 220, 80, 20),
                                   QStringLiteral("Cancel"), Font(QStringLiteral("Tahoma"), 11));

    // Tab goes through the options, the US boxes, the result, the metric boxes and then the
    // buttons. Qt's focus chain passes over hidden boxes.
    const QList<QWidget*> order = {imperial, metric, feet,      inches, pounds,
                                   bmi,      meters, kilograms, save,   cancel};
    // Calling setTabOrder on each neighbouring pair links the whole list in order; with ten
    // widgets that makes nine calls.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Every control the shared entry needs is passed in this struct. The entry keeps working on
    // these widgets and does not look them up by name.
    BMIEntryWidgets::Controls controls;
    controls.optImperial = imperial;
    controls.optMetric = metric;
    controls.FrameH_U = heightUS;
    controls.FrameW_U = weightUS;
    controls.FrameH_M = heightMetric;
    controls.FrameW_M = weightMetric;
    controls.lblFt = ft;
    controls.lblIn = in;
    controls.txtHeightFeet = feet;
    controls.txtHeightInches = inches;
    controls.txtWeightLbs = pounds;
    controls.txtHeightMeters = meters;
    controls.txtWeightKg = kilograms;
    controls.txtBMI = bmi;
    // The category text follows the current client's gender, read afresh at each computation.
    mEntry = new BMIEntryWidgets(
        controls, [] { return currentGender(); }, this);

    // Both buttons end the dialog through done(), so the modal run started by ShowModal returns.
    connect(save, &QPushButton::clicked, this, [this] { Save_Action(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel_Action(); });
}

// The gender is read once here, when the dialog opens. The BMI entry instead asks currentGender()
// again at every computation.
void NewBMI::Event_Open() {
    theGender = currentGender();
    // Each metric placard now lies exactly over its US placard, still hidden.
    FrameH_M()->move(FrameH_U()->mapTo(this, QPoint(0, 0)).x(), FrameH_M()->y());
    FrameW_M()->move(FrameW_U()->mapTo(this, QPoint(0, 0)).x(), FrameW_M()->y());
}

// Both of these read the entry's state at the moment of the call. Save hands this BMI back to the
// caller.
float NewBMI::BMIVal() const {
    return mEntry->Entry().BMIVal;
}

QString NewBMI::LastTyped() const {
    return mEntry->Entry().LastTyped;
}

// The value is stored as a float in the variant. frmTestData reads it back with toFloat once the
// dialog has returned.
void NewBMI::Save_Action() {
    Module1::tmpVar = QVariant::fromValue(BMIVal());
    QDialog::done(QDialog::Accepted);
}

// The empty text is what callers test for. frmTestData empties tmpVar before it opens the dialog,
// and it keeps its own BMI when tmpVar is still empty afterwards.
void NewBMI::Cancel_Action() {
    Module1::tmpVar = QString();
    QDialog::done(QDialog::Rejected);
}

// Every reject goes through Cancel_Action, so tmpVar is emptied on this path as well.
void NewBMI::reject() {
    Cancel_Action();
}

// Each accessor looks its control up by the object name set in buildControls. Renaming a control
// there breaks the accessor that uses the old name.
QGroupBox* NewBMI::GroupBox1() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
QRadioButton* NewBMI::optImperial() const {
    return Toolkit::ChildNamed<QRadioButton>(this, "optImperial");
}
QRadioButton* NewBMI::optMetric() const {
    return Toolkit::ChildNamed<QRadioButton>(this, "optMetric");
}
QFrame* NewBMI::FrameH_U() const {
    return Toolkit::ChildNamed<QFrame>(this, "FrameH_U");
}
NumericEditFieldB* NewBMI::txtHeightFeet() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtHeightFeet");
}
NumericEditFieldB* NewBMI::txtHeightInches() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtHeightInches");
}
QLabel* NewBMI::lblFt() const {
    return Toolkit::ChildNamed<QLabel>(this, "lblFt");
}
QLabel* NewBMI::lblIn() const {
    return Toolkit::ChildNamed<QLabel>(this, "lblIn");
}
QFrame* NewBMI::FrameW_U() const {
    return Toolkit::ChildNamed<QFrame>(this, "FrameW_U");
}
NumericEditFieldB* NewBMI::txtWeightLbs() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtWeightLbs");
}
QLabel* NewBMI::StaticText1() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText1");
}
QFrame* NewBMI::Placard3() const {
    return Toolkit::ChildNamed<QFrame>(this, "Placard3");
}
QLineEdit* NewBMI::txtBMI() const {
    return Toolkit::ChildNamed<QLineEdit>(this, "txtBMI");
}
QLabel* NewBMI::StaticText4() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText4");
}
QLabel* NewBMI::StaticText5() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText5");
}
// The metric placards are children of the dialog and not of the group box. Their accessors find
// them all the same, because the lookup searches by name.
QFrame* NewBMI::FrameH_M() const {
    return Toolkit::ChildNamed<QFrame>(this, "FrameH_M");
}
NumericEditFieldB* NewBMI::txtHeightMeters() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtHeightMeters");
}
QLabel* NewBMI::StaticText7() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText7");
}
QFrame* NewBMI::FrameW_M() const {
    return Toolkit::ChildNamed<QFrame>(this, "FrameW_M");
}
NumericEditFieldB* NewBMI::txtWeightKg() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtWeightKg");
}
QLabel* NewBMI::StaticText6() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText6");
}
// The two buttons are named after their captions, and their accessors use those same names.
QPushButton* NewBMI::Save() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Save");
}
QPushButton* NewBMI::Cancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Cancel");
}
