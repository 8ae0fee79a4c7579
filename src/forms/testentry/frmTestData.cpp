/*
 * Builds and runs the modal "Range and Zone Test Data" form, which edits Module1::tmpTest. The
 * constructor lays out ten group boxes of typed and derived boxes and connects each typed box's
 * textChanged to a handler. That handler rescans the box and recomputes the derived boxes through
 * TestReadings, and once the controls exist Event_Open loads the record. The conductivity reading
 * and result each recompute the other. FocusedControl, set when one of the two gains focus,
 * decides which direction runs, so a change never echoes back. Save_Exit is the only place that
 * writes the boxes back into tmpTest, and the controls are found by object name, with an index
 * property telling apart the ones that share a name.
 */
#include "forms/testentry/frmTestData.h"

#include "app/HelpSystem.h"
#include "app/Services.h"
#include "controls/DateField.h"
#include "controls/NumericEditField.h"
#include "controls/TextArea.h"
#include "controls/TextField.h"
#include "controls/Time.h"
#include "controls/TimeField.h"
#include "forms/testentry/TestReadings.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "records/NumberText.h"
#include "records/vbSupportLib.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Focus.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace {
// This property tells apart controls that share an object name. It marks the ten group boxes with
// 0 to 9, and the two optSaltDilute buttons with 0 for Dilute and 1 for Concentrate.
const char* const IndexProperty = "controlIndex";

// These are the text and background colours that every computed box shares, including the editable
// conductivity result.
const QColor DerivedText(0x00, 0x00, 0x80);
const QColor DerivedBase(0xBC, 0xB9, 0xFF);

void setDerivedLook(QLineEdit* box) {
    Toolkit::SetColours(box, DerivedText, DerivedBase);
}

// The control named `name` that carries `index` (the form has several of one name).
template <typename T> T* indexedChild(const QObject* form, const char* name, int index) {
    // Returns the first child with that name whose property matches. A child without the property
    // reads as 0 through toInt, so it would match index 0.
    const auto all = form->findChildren<T*>(QString::fromLatin1(name));
    for (T* child : all) {
        if (child->property(IndexProperty).toInt() == index)
            return child;
    }
    return nullptr;
}
} // namespace

frmTestData* frmTestData::Instance() {
    return Toolkit::SharedInstance<frmTestData>([](QWidget* parent) { return new frmTestData(parent); });
}

void frmTestData::ShowModal() {
    Toolkit::ShowSharedModal<frmTestData>([](QWidget* parent) { return new frmTestData(parent); });
}

frmTestData::frmTestData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Range and Zone Test Data"));
    // Unlike the BMI dialog, this form asks for a minimize button as well as the title.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    setFixedSize(522, 397);
    // Event_Open runs only after buildControls, because it fills the boxes it finds by name.
    buildControls();
    Event_Open();
}

frmTestData::~frmTestData() = default;

// ---- building -------------------------------------------------------------------------------------

namespace {
using Toolkit::Font;

// Draws a sunken horizontal rule that divides the typed part of a group from its derived part.
QFrame* separator(Toolkit::Placement& place, QWidget* container, const char* name, int left, int top,
                  int width, int height) {
    auto* f = new QFrame;
    place.Put(f, container, name, left, top, width, height);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Draws a one-pixel black rule from x1 to x2 inclusive. For example, 138 to 192 gives a width of
// 55.
QFrame* line(Toolkit::Placement& place, QWidget* container, const char* name, int x1, int y, int x2) {
    auto* f = new QFrame;
    place.Put(f, container, name, x1, y, x2 - x1 + 1, 1);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette palette = f->palette();
    palette.setColor(QPalette::Window, Qt::black);
    f->setPalette(palette);
    return f;
}

// The same builder makes both typed (NumericEditFieldB) and derived (NumericEditField) boxes. A
// maxLength of 0 sets no cap, which is what the blood pressure boxes pass.
template <typename Box>
Box* numericBox(Toolkit::Placement& place, QWidget* container, const char* name, int left, int top, int width,
                int height, int maxLength) {
    auto* box = new Box;
    place.Put(box, container, name, left, top, width, height);
    box->setFont(Font(QStringLiteral("Trebuchet MS"), 12));
    box->setAlignment(Qt::AlignCenter);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

} // namespace

void frmTestData::buildControls() {
    // Positions passed to the placement are window coordinates, even for controls inside the group
    // boxes.
    auto& place = *new Toolkit::Placement(this);
    const QFont groupFont = Font(QStringLiteral("Trebuchet MS"), 12);
    const QFont tahoma11 = Font(QStringLiteral("Tahoma"), 11);
    // Labels keep to the top of their box and wrap.
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

    // These are the window rectangles of the ten group boxes, in the same order as their titles
    // and as frame[] below.
    const QRect frames[10] = {{4, 4, 73, 152},      {81, 4, 117, 152},  {202, 4, 111, 152}, {317, 4, 79, 152},
                              {400, 4, 117, 152},   {4, 161, 113, 69},  {4, 232, 113, 112}, {4, 346, 113, 47},
                              {121, 161, 275, 232}, {400, 161, 117, 78}};
    const char* const frameTitles[10] = {"Carbs",           "pH",           "Conductivity",
                                         "Debris",          "Ureas",        "*BMI",
                                         "*Blood Pressure", "*Temperature", "*Comments/Recommendations",
                                         "Time/Date:"};
    // All ten group boxes are named Frame3 and numbered through IndexProperty, and Frame3(index)
    // finds them by that number. They are placed directly on the window with setGeometry.
    QGroupBox* frame[10];
    for (int i = 0; i < 10; ++i) {
        frame[i] = new QGroupBox(QString::fromLatin1(frameTitles[i]), this);
        frame[i]->setObjectName(QStringLiteral("Frame3"));
        frame[i]->setProperty(IndexProperty, i);
        frame[i]->setGeometry(frames[i]);
        frame[i]->setFont(groupFont);
    }

    // Carbs
    Toolkit::Label(place.Make<QLabel>(frame[0], "Label1", 6, 26, 69, 17), QStringLiteral("Unadjusted:"),
                   tahoma11, centre, true);
    Toolkit::Label(place.Make<QLabel>(frame[0], "Label9", 6, 100, 69, 17), QStringLiteral("Adjusted:"),
                   tahoma11, centre, true);
    // Typed boxes are NumericEditFieldB, whose handlers call ScanText. Derived boxes are
    // NumericEditField and only ever receive text from code.
    auto* carbs = numericBox<NumericEditFieldB>(place, frame[0], "txtCarbUnadj", 14, 43, 53, 22, 9);
    auto* carbAdj = numericBox<NumericEditField>(place, frame[0], "txtCarbAdj", 14, 116, 53, 22, 9);
    carbAdj->setToolTip(
        QStringLiteral("* For each C unit above 15 in the Conductivity Result, 0.1 is subtracted from "
                       "the unadjusted Carbohydrate number in order to get the adjusted number."));
    separator(place, frame[0], "Separator4", 12, 83, 57, 4);

    // pH
    auto* urine = numericBox<NumericEditFieldB>(place, frame[1], "txtPhUrine", 141, 25, 49, 22, 9);
    auto* saliva = numericBox<NumericEditFieldB>(place, frame[1], "txtPhSaliva", 141, 58, 49, 22, 9);
    auto* average = numericBox<NumericEditField>(place, frame[1], "txtPhAverage", 141, 120, 49, 22, 9);
    Toolkit::Label(place.Make<QLabel>(frame[1], "Label2", 84, 29, 54, 18), QStringLiteral("Urine pH:"),
                   tahoma11, right, true);
    Toolkit::Label(place.Make<QLabel>(frame[1], "Label3", 84, 62, 54, 17), QStringLiteral("Saliva pH:"),
                   tahoma11, right, true);
    Toolkit::Label(place.Make<QLabel>(frame[1], "Label5", 84, 124, 54, 18), QStringLiteral("Average:"),
                   tahoma11, right, true);
    separator(place, frame[1], "Separator3", 89, 97, 101, 4);
    line(place, frame[1], "Line4", 138, 52, 192);

    // Conductivity
    auto* saltTest = numericBox<NumericEditFieldB>(place, frame[2], "txtSaltTest", 249, 25, 56, 22, 9);
    // Concentrate carries index 1 and starts checked. Dilute, below it, carries index 0, and the
    // form tests optSaltDilute(0) whenever it needs to know about dilution.
    auto* concentrate = new QRadioButton(QStringLiteral("Concentrate"));
    place.Put(concentrate, frame[2], "optSaltDilute", 211, 48, 94, 17);
    concentrate->setProperty(IndexProperty, 1);
    concentrate->setFont(Font(QStringLiteral("Verdana"), 10));
    concentrate->setChecked(true);
    auto* dilute = new QRadioButton(QStringLiteral("Dilute"));
    place.Put(dilute, frame[2], "optSaltDilute", 211, 66, 92, 17);
    dilute->setProperty(IndexProperty, 0);
    dilute->setFont(Font(QStringLiteral("Verdana"), 10));
    // The two unit boxes only report which unit the reading fell in. They are disabled and set
    // only by GetSaltResult and the result handler, with microSiemens showing at first.
    auto* micro = new QCheckBox(QStringLiteral("microSiemens"));
    place.Put(micro, frame[2], "chkMicroSiemens", 211, 92, 94, 14);
    micro->setFont(Font(QStringLiteral("Tahoma"), 9));
    micro->setChecked(true);
    micro->setEnabled(false);
    auto* milli = new QCheckBox(QStringLiteral("milliSiemens"));
    place.Put(milli, frame[2], "chkMilliSiemens", 211, 109, 94, 14);
    milli->setFont(Font(QStringLiteral("Tahoma"), 9));
    milli->setEnabled(false);
    // The result is typed like the reading and is also computed from it. The two handlers keep the
    // pair in step in whichever direction the user works.
    auto* saltResult = numericBox<NumericEditFieldB>(place, frame[2], "txtSaltResult", 249, 128, 46, 22, 9);
    Toolkit::Label(place.Make<QLabel>(frame[2], "Label7", 209, 29, 37, 17), QStringLiteral("Test:"), tahoma11,
                   right, true);
    Toolkit::Label(place.Make<QLabel>(frame[2], "Label4", 208, 132, 38, 18), QStringLiteral("Result:"),
                   tahoma11, right, true);
    separator(place, frame[2], "Separator1", 210, 85, 95, 4);
    Toolkit::Label(place.Make<QLabel>(frame[2], "StaticText1", 298, 132, 9, 18), QStringLiteral("C"),
                   tahoma11, Qt::AlignLeft | Qt::AlignTop, true);

    // Debris
    auto* debris = new QListWidget;
    place.Put(debris, frame[3], "lstCellDebris", 325, 39, 63, 100);
    debris->setFont(Font(QStringLiteral("Verdana"), 12));
    debris->setSelectionMode(QAbstractItemView::SingleSelection);
    debris->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    debris->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    debris->setUniformItemSizes(true);
    // Six 15-pixel rows fill 90 of the list's 100 pixels. The strip left below them is what
    // keepDebrisSelection guards.
    for (const char* grade : {".04M", "<4M", "4M", "4M+", "4M++", "4M+++"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(grade), debris);
        item->setSizeHint(QSize(0, 15));
    }
    // The list starts with no grade chosen, and Event_Open then picks row 1.
    debris->clearSelection();
    debris->setCurrentRow(-1);

    // Ureas
    auto* nitrate = numericBox<NumericEditFieldB>(place, frame[4], "txtUreaNitrate", 460, 25, 49, 22, 9);
    auto* ammonia = numericBox<NumericEditFieldB>(place, frame[4], "txtUreaAmmonia", 460, 53, 49, 22, 9);
    // The total and effective boxes are derived and are 20 pixels high, while the two typed
    // readings above them are 22.
    auto* ureaTotal = numericBox<NumericEditField>(place, frame[4], "txtUreaTotal", 463, 101, 46, 20, 9);
    auto* ureaEffective =
        numericBox<NumericEditField>(place, frame[4], "txtUreaEffective", 463, 130, 46, 20, 9);
    Toolkit::Label(place.Make<QLabel>(frame[4], "Label10", 409, 103, 46, 18), QStringLiteral("Urea:"),
                   tahoma11, centre, true);
    Toolkit::Label(place.Make<QLabel>(frame[4], "Label8", 404, 57, 53, 18), QStringLiteral("Ammonia:"),
                   tahoma11, right, true);
    Toolkit::Label(place.Make<QLabel>(frame[4], "Label6", 404, 29, 53, 18), QStringLiteral("Nitrate:"),
                   tahoma11, right, true);
    separator(place, frame[4], "Separator2", 408, 84, 101, 6);
    line(place, frame[4], "Line1", 457, 49, 511);
    Toolkit::Label(place.Make<QLabel>(frame[4], "StaticText2", 409, 132, 48, 18),
                   QStringLiteral("Effective:"), tahoma11, centre, true);

    // BMI
    const QFont arial10 = Font(QStringLiteral("Arial"), 10);
    // "Set to current" copies the subject's BMI, and "..." opens the BMI update dialog. These two
    // buttons are the only way txtBMI changes.
    auto* bmiReset = Toolkit::Button(place.Make<QPushButton>(frame[5], "cmdBMIReset", 14, 182, 93, 20),
                                     QStringLiteral("Set to current"), arial10);
    auto* newBmi = Toolkit::Button(place.Make<QPushButton>(frame[5], "cmdNewBMI", 80, 204, 27, 20),
                                   QStringLiteral("..."), arial10);
    auto* bmi = new QLineEdit;
    place.Put(bmi, frame[5], "txtBMI", 13, 203, 65, 22);
    bmi->setFont(Font(QStringLiteral("Trebuchet MS"), 12));
    bmi->setAlignment(Qt::AlignCenter);
    // The BMI box is read-only; its text comes from ShowBMI through Module1::GetBMIText.
    bmi->setReadOnly(true);
    bmi->setToolTip(
        QStringLiteral("For MOLA measurements (not based on NIH figures): UW = underweight, H = healthy, "
                       "OW = overweight, OB = obese."));
    setDerivedLook(bmi);

    // Blood pressure
    auto* bps = numericBox<NumericEditField>(place, frame[6], "txtBPS", 59, 257, 49, 22, 0);
    auto* bpd = numericBox<NumericEditField>(place, frame[6], "txtBPD", 59, 286, 49, 22, 0);
    auto* bpm = numericBox<NumericEditField>(place, frame[6], "txtBPM", 59, 317, 49, 22, 0);
    Toolkit::Label(place.Make<QLabel>(frame[6], "Label13", 8, 321, 48, 17), QStringLiteral("B.P.M.:"),
                   tahoma11, right, true);
    Toolkit::Label(place.Make<QLabel>(frame[6], "Label12", 8, 261, 48, 18), QStringLiteral("Systolic:"),
                   tahoma11, right, true);
    Toolkit::Label(place.Make<QLabel>(frame[6], "Label11", 8, 290, 48, 17), QStringLiteral("Diastolic:"),
                   tahoma11, right, true);
    line(place, frame[6], "Line5", 56, 282, 110);

    // Temperature
    auto* temperature = new TextField;
    place.Put(temperature, frame[7], "txtTemperature", 14, 366, 94, 22);
    temperature->setFont(Font(QStringLiteral("Trebuchet MS"), 12));
    temperature->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Comments
    auto* comments = new TextArea;
    place.Put(comments, frame[8], "txtComments", 128, 182, 260, 205);
    comments->setFont(Font(QStringLiteral("Trebuchet MS"), 12));
    comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    comments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    comments->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab leaves the comments box instead of inserting a tab character, which keeps the keyboard
    // order below working.
    comments->setTabChangesFocus(true);

    // Date and time
    auto* dateBox = new DateField;
    place.Put(dateBox, frame[9], "DateBox", 412, 183, 94, 22);
    dateBox->setFont(Font(QStringLiteral("Tahoma"), 12));
    dateBox->setAlignment(Qt::AlignCenter);
    // Both the date and the time box are made editable, and Save_Exit reads them back through
    // dcGetDate.
    dateBox->Editable = true;
    dateBox->setReadOnly(false);
    auto* timeBox = new TimeField;
    place.Put(timeBox, frame[9], "TimeBox", 412, 210, 94, 22);
    timeBox->setFont(Font(QStringLiteral("Tahoma"), 12));
    timeBox->setAlignment(Qt::AlignCenter);
    timeBox->Editable = true;
    timeBox->setReadOnly(false);

    // Buttons
    const QFont verdana10 = Font(QStringLiteral("Verdana"), 10);
    auto* save = Toolkit::Button(place.Make<QPushButton>(this, "cmdSave", 404, 289, 110, 29),
                                 QStringLiteral("Save"), verdana10);
    auto* chart = Toolkit::Button(place.Make<QPushButton>(this, "cmdChart", 404, 324, 110, 29),
                                  QStringLiteral("Save and Chart"), verdana10);
    auto* cancel = Toolkit::Button(place.Make<QPushButton>(this, "cmdCancel", 404, 358, 110, 29),
                                   QStringLiteral("Cancel"), verdana10);
    auto* help = Toolkit::Button(place.Make<QPushButton>(this, "cmdHelp", 447, 261, 26, 20),
                                 QStringLiteral("?"), tahoma11);
    help->setToolTip(QStringLiteral("Help"));
    // With click focus only, Tab never lands on the help button.
    help->setFocusPolicy(Qt::ClickFocus);
    auto* note = Toolkit::Label(place.Make<QLabel>(this, "Label14", 404, 243, 113, 18),
                                QStringLiteral("*=optional data"), Font(QStringLiteral("Verdana"), 11, true),
                                centre, true);
    {
        // The note is shown in red.
        QPalette palette = note->palette();
        palette.setColor(QPalette::WindowText, QColor(0xC4, 0x00, 0x00));
        note->setPalette(palette);
    }

    // Derived boxes: read-only (except the result, which may be typed), never reached by Tab.
    for (QLineEdit* box : {static_cast<QLineEdit*>(carbAdj), static_cast<QLineEdit*>(average),
                           static_cast<QLineEdit*>(ureaTotal), static_cast<QLineEdit*>(ureaEffective)}) {
        box->setReadOnly(true);
        setDerivedLook(box);
        box->setFocusPolicy(Qt::ClickFocus);
    }
    // The result gets the derived colours but stays editable, because typing a result works the
    // reading back.
    setDerivedLook(saltResult);
    saltResult->setFocusPolicy(Qt::ClickFocus);
    bmi->setFocusPolicy(Qt::ClickFocus);

    // Keyboard order.
    const QList<QWidget*> order = {carbs,       urine,    saliva,   saltTest, concentrate, dilute, debris,
                                   nitrate,     ammonia,  bmiReset, newBmi,   bps,         bpd,    bpm,
                                   temperature, comments, dateBox,  timeBox,  save,        chart,  cancel};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Event connections.
    connect(carbs, &QLineEdit::textChanged, this, [this, carbs] { txtCarbUnadj_TextChange(carbs); });
    connect(urine, &QLineEdit::textChanged, this, [this, urine] { txtPhUrine_TextChange(urine); });
    connect(saliva, &QLineEdit::textChanged, this, [this, saliva] { txtPhSaliva_TextChange(saliva); });
    connect(saltTest, &QLineEdit::textChanged, this, [this, saltTest] { txtSaltTest_TextChange(saltTest); });
    // The reading and the result are filtered so that entering one of them sets FocusedControl.
    // txtBMI and txtTemperature are filtered so they drop their selection when focus leaves them.
    saltTest->installEventFilter(this);
    for (QRadioButton* option : {concentrate, dilute})
        connect(option, &QRadioButton::clicked, this, [this, option] { optSaltDilute_Action(option); });
    connect(saltResult, &QLineEdit::textChanged, this,
            [this, saltResult] { txtSaltResult_TextChange(saltResult); });
    saltResult->installEventFilter(this);
    connect(nitrate, &QLineEdit::textChanged, this, [this, nitrate] { txtUreaNitrate_TextChange(nitrate); });
    connect(ammonia, &QLineEdit::textChanged, this, [this, ammonia] { txtUreaAmmonia_TextChange(ammonia); });
    connect(bmiReset, &QPushButton::clicked, this, [this, bmiReset] { cmdBMIReset_Action(bmiReset); });
    // cmdBMIReset_Open runs once here and makes the button 4 pixels shorter, from 20 to 16.
    cmdBMIReset_Open(bmiReset);
    connect(newBmi, &QPushButton::clicked, this, [this, newBmi] { cmdNewBMI_Action(newBmi); });
    bmi->installEventFilter(this);
    temperature->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this, save] { cmdSave_Action(save); });
    connect(chart, &QPushButton::clicked, this, [this, chart] { cmdChart_Action(chart); });
    connect(cancel, &QPushButton::clicked, this, [this, cancel] { cmdCancel_Action(cancel); });
    connect(help, &QPushButton::clicked, this, [this, help] { cmdHelp_Action(help); });
    // Any selection change goes through keepDebrisSelection, which stops a grade from being lost.
    connect(debris, &QListWidget::itemSelectionChanged, this, [this] { keepDebrisSelection(); });
}

bool frmTestData::eventFilter(QObject* watched, QEvent* event) {
    // A popup opening over a box (its context menu) neither leaves nor enters it.
    if (!Toolkit::MovesFocus(event))
        return QDialog::eventFilter(watched, event);
    // Only two boxes react to being entered and two to being left. Every event still goes on to
    // QDialog::eventFilter, so none is swallowed.
    if (Toolkit::EntersBox(event)) {
        if (watched == txtSaltTest())
            txtSaltTest_GotFocus(txtSaltTest());
        else if (watched == txtSaltResult())
            txtSaltResult_GotFocus(txtSaltResult());
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtBMI())
            txtBMI_LostFocus(txtBMI());
        else if (watched == txtTemperature())
            txtTemperature_LostFocus(txtTemperature());
    }
    return QDialog::eventFilter(watched, event);
}

// ---- accessors ------------------------------------------------------------------------------------

QGroupBox* frmTestData::Frame3(int index) const {
    // Index 0 to 9 selects a group box in the order of frameTitles; an index with no box gives
    // nullptr.
    return indexedChild<QGroupBox>(this, "Frame3", index);
}
// Each accessor looks its control up by the object name set in buildControls at the moment it is
// called.
QLabel* frmTestData::Label1() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label1");
}
QLabel* frmTestData::Label9() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label9");
}
NumericEditFieldB* frmTestData::txtCarbUnadj() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtCarbUnadj");
}
NumericEditField* frmTestData::txtCarbAdj() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtCarbAdj");
}
QFrame* frmTestData::Separator4() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator4");
}
NumericEditFieldB* frmTestData::txtPhUrine() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtPhUrine");
}
NumericEditFieldB* frmTestData::txtPhSaliva() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtPhSaliva");
}
NumericEditField* frmTestData::txtPhAverage() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtPhAverage");
}
QLabel* frmTestData::Label2() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label2");
}
QLabel* frmTestData::Label3() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label3");
}
QLabel* frmTestData::Label5() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label5");
}
QFrame* frmTestData::Separator3() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator3");
}
QFrame* frmTestData::Line4() const {
    return Toolkit::ChildNamed<QFrame>(this, "Line4");
}
NumericEditFieldB* frmTestData::txtSaltTest() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtSaltTest");
}
// optSaltDilute(0) is Dilute and optSaltDilute(1) is Concentrate.
QRadioButton* frmTestData::optSaltDilute(int index) const {
    return indexedChild<QRadioButton>(this, "optSaltDilute", index);
}
QCheckBox* frmTestData::chkMicroSiemens() const {
    return Toolkit::ChildNamed<QCheckBox>(this, "chkMicroSiemens");
}
QCheckBox* frmTestData::chkMilliSiemens() const {
    return Toolkit::ChildNamed<QCheckBox>(this, "chkMilliSiemens");
}
NumericEditFieldB* frmTestData::txtSaltResult() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtSaltResult");
}
QLabel* frmTestData::Label7() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label7");
}
QLabel* frmTestData::Label4() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label4");
}
QFrame* frmTestData::Separator1() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator1");
}
QLabel* frmTestData::StaticText1() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText1");
}
QListWidget* frmTestData::lstCellDebris() const {
    return Toolkit::ChildNamed<QListWidget>(this, "lstCellDebris");
}
NumericEditFieldB* frmTestData::txtUreaNitrate() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtUreaNitrate");
}
NumericEditFieldB* frmTestData::txtUreaAmmonia() const {
    return Toolkit::ChildNamed<NumericEditFieldB>(this, "txtUreaAmmonia");
}
NumericEditField* frmTestData::txtUreaTotal() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtUreaTotal");
}
NumericEditField* frmTestData::txtUreaEffective() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtUreaEffective");
}
QLabel* frmTestData::Label10() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label10");
}
QLabel* frmTestData::Label8() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label8");
}
QLabel* frmTestData::Label6() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label6");
}
QFrame* frmTestData::Separator2() const {
    return Toolkit::ChildNamed<QFrame>(this, "Separator2");
}
QFrame* frmTestData::Line1() const {
    return Toolkit::ChildNamed<QFrame>(this, "Line1");
}
QLabel* frmTestData::StaticText2() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText2");
}
QPushButton* frmTestData::cmdBMIReset() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdBMIReset");
}
QPushButton* frmTestData::cmdNewBMI() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdNewBMI");
}
QLineEdit* frmTestData::txtBMI() const {
    return Toolkit::ChildNamed<QLineEdit>(this, "txtBMI");
}
NumericEditField* frmTestData::txtBPS() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtBPS");
}
NumericEditField* frmTestData::txtBPD() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtBPD");
}
NumericEditField* frmTestData::txtBPM() const {
    return Toolkit::ChildNamed<NumericEditField>(this, "txtBPM");
}
QLabel* frmTestData::Label13() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label13");
}
QLabel* frmTestData::Label12() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label12");
}
QLabel* frmTestData::Label11() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label11");
}
QFrame* frmTestData::Line5() const {
    return Toolkit::ChildNamed<QFrame>(this, "Line5");
}
QLineEdit* frmTestData::txtTemperature() const {
    return Toolkit::ChildNamed<QLineEdit>(this, "txtTemperature");
}
QPlainTextEdit* frmTestData::txtComments() const {
    return Toolkit::ChildNamed<QPlainTextEdit>(this, "txtComments");
}
DateField* frmTestData::DateBox() const {
    return Toolkit::ChildNamed<DateField>(this, "DateBox");
}
TimeField* frmTestData::TimeBox() const {
    return Toolkit::ChildNamed<TimeField>(this, "TimeBox");
}
QPushButton* frmTestData::cmdSave() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdSave");
}
QPushButton* frmTestData::cmdChart() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdChart");
}
QPushButton* frmTestData::cmdCancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdCancel");
}
QPushButton* frmTestData::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}
QLabel* frmTestData::Label14() const {
    return Toolkit::ChildNamed<QLabel>(this, "Label14");
}

// ---- live derived readings ------------------------------------------------------------------------

void frmTestData::txtCarbUnadj_TextChange(NumericEditFieldB* box) {
    // Each typed box's handler calls ScanText on the box before anything derived is worked out
    // from its text.
    box->ScanText();
    GetAdjCarb();
}

void frmTestData::txtPhUrine_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    GetAveragePH();
}

void frmTestData::txtPhSaliva_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    GetAveragePH();
}

void frmTestData::txtUreaNitrate_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    ShowUrea();
}

void frmTestData::txtUreaAmmonia_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    ShowUrea();
}

void frmTestData::txtSaltTest_GotFocus(NumericEditFieldB*) {
    // FocusedControl names the salt box the user last entered; the two text handlers test it
    // before doing any work.
    FocusedControl = QStringLiteral("txtSaltTest");
}

void frmTestData::txtSaltResult_GotFocus(NumericEditFieldB*) {
    FocusedControl = QStringLiteral("txtSaltResult");
}

void frmTestData::optSaltDilute_Action(QRadioButton* button) {
    // FocusedControl is set before GetSaltResult runs. The result's setText then fires a handler
    // that returns at once, so the reading is not worked back again.
    FocusedControl = QStringLiteral("txtSaltTest");
    // An empty reading leaves the result as it is. Otherwise the result is recomputed from the
    // reading under the newly chosen dilution.
    if (!txtSaltTest()->text().isEmpty())
        GetSaltResult(button->property(IndexProperty).toInt());
}

void frmTestData::txtSaltTest_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    // Text set by the result handler also arrives here. While the result box is the focused one,
    // this returns, so the result is not computed back from it. Event_Open does not rely on this
    // path, because it calls GetSaltResult itself.
    if (FocusedControl != QLatin1String("txtSaltTest"))
        return;
    // Empty text or a lone point clears the result. That setText fires the result handler, which
    // stops at its own FocusedControl check.
    if (!TestReadings::HoldsNumber(box->text())) {
        txtSaltResult()->setText(QString());
        return;
    }
    // Index 0 stands for dilute in GetSaltResult.
    GetSaltResult(optSaltDilute(0)->isChecked() ? 0 : 1);
}

void frmTestData::txtSaltResult_TextChange(NumericEditFieldB* box) {
    box->ScanText();
    // This mirrors the reading handler. Text written here by GetSaltResult is ignored unless the
    // result box was the one entered.
    if (FocusedControl != QLatin1String("txtSaltResult"))
        return;
    if (!TestReadings::HoldsNumber(box->text())) {
        txtSaltTest()->setText(QString());
        return;
    }
    // SaltResult takes the typed value as it stands, and ShowUrea compares against it.
    SaltResult = static_cast<float>(TestReadings::ValueOf(box->text()));
    const TestReadings::WorkedBack back =
        TestReadings::ReadingFromResult(box->text(), optSaltDilute(0)->isChecked());
    // Setting the reading fires txtSaltTest_TextChange, which returns because FocusedControl names
    // the result box.
    txtSaltTest()->setText(back.readingText);
    chkMicroSiemens()->setChecked(!back.milliSiemens);
    chkMilliSiemens()->setChecked(back.milliSiemens);
    // The ureas and the adjusted carbs follow the new result, and GetAdjCarb reads the result
    // box's text.
    ShowUrea();
    GetAdjCarb();
}

// Example: urine 6.5 and saliva 7 show "6.83". When either box holds no number, the average box is
// emptied while AveragePH keeps its last value.
void frmTestData::GetAveragePH() {
    const auto average = TestReadings::AveragePH(txtPhUrine()->text(), txtPhSaliva()->text());
    if (!average) {
        txtPhAverage()->setText(QString());
        return;
    }
    AveragePH = *average;
    txtPhAverage()->setText(TestReadings::Shown(static_cast<double>(AveragePH), 2));
}

// Index 0 uses the dilute scale. Example with concentrate: a reading of 140 gives 0.2 in
// microsiemens, and a reading of 14 gives 20 in millisiemens.
void frmTestData::GetSaltResult(int index) {
    const TestReadings::SaltResult r =
        TestReadings::ResultFromReading(TestReadings::ValueOf(txtSaltTest()->text()), index == 0);
    SaltResult = r.result;
    chkMicroSiemens()->setChecked(!r.milliSiemens);
    chkMilliSiemens()->setChecked(r.milliSiemens);
    // The result box is set before ShowUrea and GetAdjCarb run, because both read its text.
    txtSaltResult()->setText(TestReadings::Shown(static_cast<double>(SaltResult), 1));
    ShowUrea();
    GetAdjCarb();
}

void frmTestData::GetAdjCarb() {
    // Reads the result box's text, so callers set that box first.
    txtCarbAdj()->setText(TestReadings::AdjustedCarbs(txtCarbUnadj()->text(), txtSaltResult()->text()));
}

void frmTestData::ShowUrea() {
    const TestReadings::Ureas u = TestReadings::UreaTexts(txtUreaNitrate()->text(), txtUreaAmmonia()->text(),
                                                          txtSaltResult()->text(), SaltResult);
    // The tooltip is always set, so an empty one clears an earlier urea note.
    txtUreaEffective()->setToolTip(u.tooltip);
    txtUreaTotal()->setText(u.total);
    txtUreaEffective()->setText(u.effective);
}

// ---- loading, checking, storing -------------------------------------------------------------------

qint64 frmTestData::currentGender() const {
    // Gives 0 when there is no current-subject service or no subject.
    const auto subject = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    return subject ? subject->Gender : 0;
}

void frmTestData::ShowBMI() {
    // The BMI text depends on the gender read at this moment as well as on BMIVal.
    txtBMI()->setText(Module1::GetBMIText(BMIVal, currentGender()));
}

void frmTestData::keepDebrisSelection() {
    QListWidget* list = lstCellDebris();
    // mDebrisRow remembers the last grade chosen, and a new selection replaces it.
    const auto rows = list->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        mDebrisRow = rows.first().row();
        return;
    }
    // A click below the rows (or a Ctrl+click) would leave no grade chosen; the grade stays as it was.
    if (mDebrisRow >= 0) {
        // Signals are blocked while the old row is selected again, so this slot does not run a
        // second time. When mDebrisRow is −1, an emptied selection stays empty.
        const QSignalBlocker block(list);
        list->setCurrentRow(mDebrisRow);
    }
}

void frmTestData::Event_Open() {
    // A form opened without a test gets a new one, so Save_Exit always has a record to write into.
    if (!Module1::tmpTest)
        Module1::tmpTest = std::make_shared<TestData>();
    const TestData& test = *Module1::tmpTest;

    // Row 1 ("<4M", code −1) is the grade a new test starts with. The selection change also sets
    // mDebrisRow through keepDebrisSelection.
    lstCellDebris()->setCurrentRow(1);
    TimeBox()->setDisplayAMPM(true);
    dcReset();
    // The BMI is set before the new-test return, so a new test shows its stored BMI as well.
    BMIVal = test.BMIValue;
    ShowBMI();

    // A new test: the boxes stay empty and the date and time show now.
    if (test.IsUntouchedNew())
        return;

    // Each typed box is filled in turn, and its textChanged handler recomputes the derived boxes
    // that depend on it.
    txtCarbUnadj()->setText(NumberText::Plain(test.Sugars));
    txtPhUrine()->setText(NumberText::Plain(test.UPH));
    txtPhSaliva()->setText(NumberText::Plain(test.SPH));
    txtSaltTest()->setText(NumberText::Plain(test.SaltsIn));
    // The reading is already set when the result is computed here directly, whatever
    // FocusedControl holds. If SaltsDilute is false, Concentrate stays checked as it was built.
    if (test.SaltsDilute) {
        optSaltDilute(0)->setChecked(true);
        GetSaltResult(0);
    } else {
        GetSaltResult(1);
    }
    txtUreaNitrate()->setText(NumberText::Plain(test.UreasN));
    txtUreaAmmonia()->setText(NumberText::Plain(test.UreasA));
    const int row = TestReadings::DebrisRow(test.Debris);
    if (row >= 0) {
        lstCellDebris()->setCurrentRow(row);
    } else {
        // A code that no row stands for is shown with no grade and stored back as it is.
        mDebrisRow = -1;
        // mDebrisRow is cleared before this. Otherwise the selection change would make
        // keepDebrisSelection put row 1 back.
        lstCellDebris()->clearSelection();
        lstCellDebris()->setCurrentRow(-1);
    }
    txtComments()->setPlainText(test.Comments);
    // Load keeps the loaded comments together with the editor's raw text of them, and commentsText
    // later compares against this.
    mComments.Load(test.Comments, txtComments()->document()->toRawText());
    dcSetDate(test.TDate);
    // A value of 0 or less leaves its box empty, and Save_Exit stores an empty box as 0, so such a
    // value is saved back as 0.
    if (test.BPS > 0.0f)
        txtBPS()->setText(NumberText::Plain(test.BPS));
    if (test.BPD > 0.0f)
        txtBPD()->setText(NumberText::Plain(test.BPD));
    if (test.BPM > 0.0f)
        txtBPM()->setText(NumberText::Plain(test.BPM));
    if (!test.Temperature.isEmpty())
        txtTemperature()->setText(test.Temperature);
}

QString frmTestData::commentsText() const {
    // Stored is given the editor's current raw text and decides the text that is saved from it and
    // the text that was loaded.
    return mComments.Stored(txtComments()->document()->toRawText());
}

bool frmTestData::CheckCompleteness() {
    // Any one of these six boxes being empty stops the save with a single message.
    const QList<QLineEdit*> required = {txtCarbUnadj(), txtPhUrine(),     txtPhSaliva(),
                                        txtSaltTest(),  txtUreaNitrate(), txtUreaAmmonia()};
    for (QLineEdit* box : required) {
        if (box->text().isEmpty()) {
            platform::MsgBox(
                QStringLiteral("You must completely fill out the 'Sugars', 'pH', 'Salts', and 'Ureas' "
                               "sections."),
                platform::IconExclamation, QStringLiteral("Error"));
            return false;
        }
    }
    const QString urine = txtPhUrine()->text();
    const QString saliva = txtPhSaliva()->text();
    // A lone point passes the empty-text test but fails here, as does a pH of 0. In both cases the
    // second message is shown.
    if (TestReadings::HoldsNumber(urine) && TestReadings::HoldsNumber(saliva) &&
        TestReadings::ValueOf(urine) != 0.0 && TestReadings::ValueOf(saliva) != 0.0)
        return true;
    platform::MsgBox(QStringLiteral("Urine pH and Saliva pH must be greater than zero."),
                     platform::IconExclamation, QStringLiteral("Error"));
    return false;
}

void frmTestData::Save_Exit() {
    // A save that is refused leaves both tmpTest and the form unchanged.
    if (!CheckCompleteness())
        return;
    // Event_Open has created tmpTest if there was none, so it exists here.
    TestData& test = *Module1::tmpTest;
    const auto value = [](const QLineEdit* box) {
        return static_cast<float>(TestReadings::ValueOf(box->text()));
    };
    test.Sugars = value(txtCarbUnadj());
    test.UPH = value(txtPhUrine());
    test.SPH = value(txtPhSaliva());
    test.SaltsIn = value(txtSaltTest());
    // SaltsDilute is true unless Concentrate, index 1, is checked.
    test.SaltsDilute = !optSaltDilute(1)->isChecked();
    const auto rows = lstCellDebris()->selectionModel()->selectedRows();
    // With no row selected, which happens for a loaded code that has no row, Debris keeps its
    // loaded value.
    if (!rows.isEmpty())
        test.Debris = TestReadings::DebrisCode(rows.first().row());
    test.UreasN = value(txtUreaNitrate());
    test.UreasA = value(txtUreaAmmonia());
    test.TDate = dcGetDate();
    test.BMIValue = BMIVal;
    test.Comments = commentsText();
    // The temperature is stored as typed; an emptied box stores no temperature.
    test.Temperature = txtTemperature()->text();
    // An empty blood pressure box stores 0, the same value Event_Open treats as no reading.
    test.BPS = txtBPS()->text().isEmpty() ? 0.0f : value(txtBPS());
    test.BPD = txtBPD()->text().isEmpty() ? 0.0f : value(txtBPD());
    test.BPM = txtBPM()->text().isEmpty() ? 0.0f : value(txtBPM());
    done(QDialog::Accepted);
}

// ---- date and time --------------------------------------------------------------------------------

void frmTestData::dcReset() {}

void frmTestData::dcSetDate(const std::optional<QDateTime>& d) {
    // A test without a date shows the current date and time.
    const QDateTime shown = d && d->isValid() ? *d : vbSupportLib::Now();
    DateBox()->setDate(shown);
    auto time = std::make_shared<::Time>(false);
    time->setHours(shown.time().hour());
    time->setMinutes(shown.time().minute());
    time->setSeconds(0);
    TimeBox()->setTime(time);
}

// Rebuilds the date and time from the two boxes, always with 0 seconds.
QDateTime frmTestData::dcGetDate() {
    const QDate date = DateBox()->Date().date();
    const std::shared_ptr<::Time> time = TimeBox()->Time();
    return QDateTime(date, QTime(static_cast<int>(time->Hours()), static_cast<int>(time->Minutes()), 0));
}

// ---- buttons --------------------------------------------------------------------------------------

void frmTestData::cmdSave_Action(QPushButton*) {
    Save_Exit();
}

void frmTestData::cmdChart_Action(QPushButton*) {
    // Completeness is checked before ChartNow is set, so a refused save leaves ChartNow as it was.
    // Save_Exit then checks a second time.
    if (!CheckCompleteness())
        return;
    Module1::ChartNow = true;
    Save_Exit();
}

void frmTestData::cmdCancel_Action(QPushButton*) {
    // Closes the form without writing anything into tmpTest.
    QDialog::done(QDialog::Rejected);
}

void frmTestData::reject() {
    // Escape and the close box reach this and end the form exactly as Cancel does.
    cmdCancel_Action(cmdCancel());
}

void frmTestData::cmdHelp_Action(QPushButton*) {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_testdata.htm"));
}

void frmTestData::cmdBMIReset_Action(QPushButton*) {
    // Without a current subject, the BMI stays as it is.
    const auto subject = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    if (!subject)
        return;
    BMIVal = subject->BMIResult;
    ShowBMI();
}

void frmTestData::cmdBMIReset_Open(QPushButton* button) {
    // Takes 4 pixels off the current height, so 20 becomes 16.
    button->resize(button->width(), button->height() - 4);
}

void frmTestData::cmdNewBMI_Action(QPushButton*) {
    // tmpVar is emptied first, so only a value written by the dialog's Save is taken; NewBMI's
    // Cancel writes the empty text too. For example, saving 23.4 sets BMIVal to 23.4.
    Module1::tmpVar = QString();
    Services::Call(Services::ShowBMIDialog);
    if (Module1::tmpVar.toString().isEmpty())
        return;
    BMIVal = Module1::tmpVar.toFloat();
    ShowBMI();
}

void frmTestData::txtBMI_LostFocus(QLineEdit* box) {
    // Leaving the box drops its selection, so no text stays highlighted in it.
    box->deselect();
}

void frmTestData::txtTemperature_LostFocus(QLineEdit* box) {
    // Does the same for the temperature box: its selection is dropped when focus leaves it.
    box->deselect();
}
