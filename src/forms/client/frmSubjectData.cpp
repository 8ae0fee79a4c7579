/*
 * The client data dialog builds a fixed layout of group boxes and fields and, once Event_Open
 * runs, loads Module1::tmpSubject into them unless the record is blank. On Save it requires both
 * names and writes the fields back into tmpSubject, creating the record if there is none, then
 * accepts. The height, weight and BMI boxes belong to a BMIEntryWidgets, which reads the gender
 * pop-up's index; the form reads back BMIVal and the edit flags. The skin tone is a one-row list
 * stepped by arrows or the wheel, with the selection made to follow the row shown. Gender, marital
 * and skin codes that have no row are remembered, so Save writes them back unchanged unless the
 * user picks a row.
 */
#include "forms/client/frmSubjectData.h"

#include "app/HelpSystem.h"
#include "app/Services.h"
#include "controls/NumericEditField.h"
#include "controls/TextArea.h"
#include "controls/TextField.h"
#include "forms/client/BMIEntryWidgets.h"
#include "forms/client/ClientRecordText.h"
#include "forms/client/SkinPictures.h"
#include "forms/client/UpDownArrows.h"
#include "platform/MessageBox.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Focus.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace {
// Every control is placed within this width, including the metric placards at x 595.
constexpr int kLaidOutWidth = 753;
// The width the form opens at. It cuts off everything from x 595 on, so only the left part of the
// layout is visible.
constexpr int kOpenWidth = 587;
constexpr int kHeight = 362;

const QString kBMITip =
    QStringLiteral("For MOLA measurements (not based on NIH figures): UW = underweight, H = healthy, OW = "
                   "overweight, OB = obese.\nA BMI of 19 or less is underweight, greater than 19 and less "
                   "than or equal to 28 is healthy, greater than 28 is overweight, and greater than 30 is "
                   "obese.");

// The one-row skin list draws no focus ring.
class NoFocusRingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first; clearing State_HasFocus afterwards keeps the delegate
    // from drawing a focus rectangle on the row.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// Gives a group box its caption and the caption font, and returns the box so the call can wrap
// p.Make.
QGroupBox* groupBox(QGroupBox* box, const char* caption) {
    box->setTitle(QString::fromUtf8(caption));
    box->setFont(Toolkit::Font(QStringLiteral("Arial"), 9, true));
    return box;
}

// A raised panel with a 1-pixel line.
QFrame* placard(QFrame* frame) {
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    return frame;
}

// Works for any field type with setFont, setMaxLength and setAlignment. A negative maxLength
// leaves the field's own limit in place, and centred is off unless asked for.
template <typename Field>
Field* field(Field* f, const QFont& font, int maxLength = -1, bool centred = false) {
    f->setFont(font);
    if (maxLength >= 0)
        f->setMaxLength(maxLength);
    if (centred)
        f->setAlignment(Qt::AlignCenter);
    return f;
}
} // namespace

namespace {
// Shared by Instance and ShowModal, so any form they hand out has already been sized, centred and
// loaded by Event_Open.
frmSubjectData* makeForm(QWidget* parent) {
    auto* form = new frmSubjectData(parent);
    form->Event_Open();
    return form;
}
} // namespace

frmSubjectData* frmSubjectData::Instance() {
    return Toolkit::SharedInstance<frmSubjectData>(makeForm);
}

void frmSubjectData::ShowModal() {
    Toolkit::ShowSharedModal<frmSubjectData>(makeForm);
}

frmSubjectData::frmSubjectData(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Client Data"));
    // Movable and modal; no close, maximise or full-screen button, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
    // The full laid-out width holds while the controls are built; Event_Open narrows it to
    // kOpenWidth.
    setFixedSize(kLaidOutWidth, kHeight);
    // Neither Return nor Escape presses a button or closes the form.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    BuildControls();
}

frmSubjectData::~frmSubjectData() = default;

void frmSubjectData::BuildControls() {
    // The rectangles passed to p.Make are in window coordinates even for children of a group box.
    // For example, txtFName at 9,21 falls inside Frame2 at 4,4,125,45.
    auto& p = *new Toolkit::Placement(this);
    const QFont arial12 = Toolkit::Font(QStringLiteral("Arial"), 12);
    const QFont arial11 = Toolkit::Font(QStringLiteral("Arial"), 11);
    const QFont helv10 = Toolkit::Font(QStringLiteral("Helvetica"), 10);
    const QFont trebuchet11 = Toolkit::Font(QStringLiteral("Trebuchet MS"), 11);
    const QFont trebuchet12 = Toolkit::Font(QStringLiteral("Trebuchet MS"), 12);

    Frame2 = groupBox(p.Make<QGroupBox>(this, "Frame2", 4, 4, 125, 45), "* First Name");
    txtFName = field(p.Make<TextField>(Frame2, "txtFName", 9, 21, 114, 21), arial12);
    Frame9 = groupBox(p.Make<QGroupBox>(this, "Frame9", 132, 4, 125, 45), "* Last Name");
    txtLName = field(p.Make<TextField>(Frame9, "txtLName", 137, 21, 114, 21), arial12);
    Frame4 = groupBox(p.Make<QGroupBox>(this, "Frame4", 261, 4, 99, 45), "Gender");
    cmbGender = p.Make<QComboBox>(Frame4, "cmbGender", 268, 20, 85, 21);
    cmbGender->setFont(arial12);
    // The row index is the stored gender code: 0 for the dashes, 1 for Male, 2 for Female.
    // Run_Reset and Save depend on this.
    cmbGender->addItems({QStringLiteral("-------"), QStringLiteral("Male"), QStringLiteral("Female")});
    cmbGender->setCurrentIndex(0);
    Frame3 = groupBox(p.Make<QGroupBox>(this, "Frame3", 364, 4, 43, 45), "Age");
    txtAge = field(p.Make<NumericEditField>(Frame3, "txtAge", 369, 21, 33, 21), arial12, 3, true);

    Frame11 = groupBox(p.Make<QGroupBox>(this, "Frame11", 4, 51, 112, 45), "Marital Status");
    cmbMarital = p.Make<QComboBox>(Frame11, "cmbMarital", 11, 67, 97, 21);
    cmbMarital->setFont(arial12);
    cmbMarital->addItems({QStringLiteral("-------"), QStringLiteral("Single"), QStringLiteral("Married"),
                          QStringLiteral("Divorced"), QStringLiteral("Widowed")});
    cmbMarital->setCurrentIndex(0);
    Frame7 = groupBox(p.Make<QGroupBox>(this, "Frame7", 120, 51, 95, 45), "Skin Tone");
    // A list widget used as a one-row chooser. With scrolling per item and no scroll bars, the
    // vertical scroll bar's value is the index of the row on show.
    cmbSkin = p.Make<QListWidget>(Frame7, "cmbSkin", 126, 68, 70, 21);
    cmbSkin->setFont(arial12);
    cmbSkin->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmbSkin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmbSkin->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    cmbSkin->setSelectionMode(QAbstractItemView::SingleSelection);
    cmbSkin->setItemDelegate(new NoFocusRingDelegate(cmbSkin));
    cmbSkin->setUniformItemSizes(true);
    // One row exactly fills the 21-pixel height inside the frame. With a 1-pixel frame, rows are
    // 19 high and icons 15 by 15.
    const int rowHeight = 21 - 2 * cmbSkin->frameWidth();
    cmbSkin->setIconSize(QSize(rowHeight - 4, rowHeight - 4));
    // Rows 0 to 3 are stored as SkinTone 1 to 4, because Save adds 1 to the row.
    for (const char* tone : {"light", "tan", "brown", "black"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(tone), cmbSkin);
        item->setSizeHint(QSize(0, rowHeight));
    }
    // The list itself receives focus events, but wheel events reach its viewport, so both are
    // watched.
    cmbSkin->installEventFilter(this);
    cmbSkin->viewport()->installEventFilter(this);
    UpDownSkin = p.Make<UpDownArrows>(Frame7, "UpDownSkin", 195, 67, 13, 21);
    Frame14 = groupBox(p.Make<QGroupBox>(this, "Frame14", 218, 51, 189, 45), "Occupation");
    txtOccupation = field(p.Make<TextField>(Frame14, "txtOccupation", 224, 69, 178, 21), arial11);

    Frame6 = groupBox(p.Make<QGroupBox>(this, "Frame6", 4, 98, 189, 43), "Religion");
    txtReligion = field(p.Make<TextField>(Frame6, "txtReligion", 10, 115, 177, 21), arial11);
    Frame13 = groupBox(p.Make<QGroupBox>(this, "Frame13", 197, 98, 210, 43), "E-mail address");
    txtEmail = field(p.Make<TextField>(Frame13, "txtEmail", 203, 115, 199, 21), arial11);

    Frame10 = groupBox(p.Make<QGroupBox>(this, "Frame10", 4, 141, 223, 86), "Home Address");
    txtAddress = field(p.Make<TextField>(Frame10, "txtAddress", 15, 159, 201, 20), arial11);
    txtCity = field(p.Make<TextField>(Frame10, "txtCity", 14, 199, 89, 20), arial11);
    txtState = field(p.Make<TextField>(Frame10, "txtState", 106, 199, 39, 20), arial11, 3, true);
    txtZipcode = field(p.Make<TextField>(Frame10, "txtZipcode", 148, 199, 67, 20), arial11, 10);
    const QFont helvLabel = Toolkit::Font(QStringLiteral("Helvetica"), 10);
    Label8 = Toolkit::Label(p.Make<QLabel>(Frame10, "Label8", 154, 182, 45, 17), QStringLiteral("Zipcode:"),
                            helvLabel, Qt::AlignLeft | Qt::AlignVCenter, true);
    Label5 = Toolkit::Label(p.Make<QLabel>(Frame10, "Label5", 106, 182, 33, 17), QStringLiteral("State:"),
                            helvLabel, Qt::AlignLeft | Qt::AlignVCenter, true);
    Label3 = Toolkit::Label(p.Make<QLabel>(Frame10, "Label3", 22, 182, 37, 17), QStringLiteral("City:"),
                            helvLabel, Qt::AlignLeft | Qt::AlignVCenter, true);

    Frame12 = groupBox(p.Make<QGroupBox>(this, "Frame12", 231, 141, 176, 86), "Phone Numbers");
    txtPhone1 = field(p.Make<TextField>(Frame12, "txtPhone1", 267, 158, 132, 20), arial11, 25);
    txtPhone2 = field(p.Make<TextField>(Frame12, "txtPhone2", 267, 178, 132, 20), arial11, 25);
    txtPhone3 = field(p.Make<TextField>(Frame12, "txtPhone3", 267, 198, 132, 20), arial11, 25);
    Label12 = Toolkit::Label(p.Make<QLabel>(Frame12, "Label12", 235, 201, 29, 17), QStringLiteral("Fax:"),
                             helvLabel, Qt::AlignRight | Qt::AlignVCenter, true);
    Label11 = Toolkit::Label(p.Make<QLabel>(Frame12, "Label11", 235, 181, 29, 17), QStringLiteral("Cell:"),
                             helvLabel, Qt::AlignRight | Qt::AlignVCenter, true);
    Label9 = Toolkit::Label(p.Make<QLabel>(Frame12, "Label9", 235, 161, 29, 17), QStringLiteral("Main:"),
                            helvLabel, Qt::AlignRight | Qt::AlignVCenter, true);

    Frame8 = groupBox(p.Make<QGroupBox>(this, "Frame8", 4, 227, 403, 130), "Notes");
    // Tab moves on to the next control instead of going into the notes.
    txtNotes = p.Make<TextArea>(Frame8, "txtNotes", 10, 244, 392, 107);
    txtNotes->setFont(Toolkit::Font(QStringLiteral("Helvetica"), 11));
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtNotes->setTabChangesFocus(true);
    {
        // The selection is hidden while the area is not focused.
        QPalette palette = txtNotes->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
        txtNotes->setPalette(palette);
    }

    Frame1 = groupBox(p.Make<QGroupBox>(this, "Frame1", 413, 4, 168, 172), "Height, Weight, BMI");
    optImperial = p.Make<QRadioButton>(Frame1, "optImperial", 425, 24, 85, 17);
    optImperial->setText(QStringLiteral("US (Imperial)"));
    optImperial->setFont(helv10);
    // The US system is checked at build; Event_Open then applies it through Run_optImperial.
    optImperial->setChecked(true);
    optMetric = p.Make<QRadioButton>(Frame1, "optMetric", 513, 24, 53, 17);
    optMetric->setText(QStringLiteral("Metric"));
    optMetric->setFont(helv10);
    FrameH_U = placard(p.Make<QFrame>(Frame1, "FrameH_U", 425, 46, 143, 32));
    lblFt = Toolkit::Label(p.Make<QLabel>(FrameH_U, "lblFt", 453, 55, 29, 17), QStringLiteral("feet"),
                           trebuchet11, Qt::AlignLeft | Qt::AlignVCenter, true);
    // The box lengths cap the input at 1 digit for feet, 2 for inches and 4 for pounds; the metric
    // boxes below allow 10 and 8 characters.
    txtHeightFeet =
        field(p.Make<NumericEditFieldB>(FrameH_U, "txtHeightFeet", 430, 51, 21, 22), trebuchet12, 1, true);
    txtHeightInches =
        field(p.Make<NumericEditFieldB>(FrameH_U, "txtHeightInches", 482, 51, 41, 22), trebuchet12, 2, true);
    lblIn = Toolkit::Label(p.Make<QLabel>(FrameH_U, "lblIn", 526, 54, 36, 17), QStringLiteral("inches"),
                           trebuchet11, Qt::AlignLeft | Qt::AlignVCenter, true);
    FrameW_U = placard(p.Make<QFrame>(Frame1, "FrameW_U", 425, 81, 143, 32));
    txtWeightLbs =
        field(p.Make<NumericEditFieldB>(FrameW_U, "txtWeightLbs", 449, 86, 49, 22), trebuchet12, 4, true);
    Label1 = Toolkit::Label(p.Make<QLabel>(FrameW_U, "Label1", 501, 88, 49, 19), QStringLiteral("pounds"),
                            trebuchet12, Qt::AlignLeft | Qt::AlignVCenter, true);
    Placard1 = placard(p.Make<QFrame>(Frame1, "Placard1", 421, 119, 152, 49));
    Label10 =
        Toolkit::Label(p.Make<QLabel>(Placard1, "Label10", 425, 143, 49, 17), QStringLiteral("Result:"),
                       Toolkit::Font(QStringLiteral("Tahoma"), 9), Qt::AlignRight | Qt::AlignVCenter, true);
    txtBMI = field(p.Make<QLineEdit>(Placard1, "txtBMI", 481, 139, 85, 22), trebuchet12, -1, true);
    txtBMI->setReadOnly(true);
    {
        QPalette palette = txtBMI->palette();
        palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0xA0));
        palette.setColor(QPalette::Base, QColor(0xC1, 0xC1, 0xFF));
        txtBMI->setPalette(palette);
    }
    txtBMI->setToolTip(kBMITip);
    StaticText1 = Toolkit::Label(
        p.Make<QLabel>(Placard1, "StaticText1", 423, 120, 148, 15), QStringLiteral("Body Mass Index (BMI)"),
        Toolkit::Font(QStringLiteral("Arial"), 9, true), Qt::AlignHCenter | Qt::AlignVCenter, true);
    StaticText1->setWordWrap(false);

    // The metric placards are children of the window, not of Frame1, and start hidden beyond the
    // open width. Event_Open moves them under the US placards, and BMIEntryWidgets shows them when
    // Metric is chosen.
    FrameH_M = placard(p.Make<QFrame>(this, "FrameH_M", 595, 46, 143, 32));
    FrameH_M->hide();
    txtHeightMeters =
        field(p.Make<NumericEditFieldB>(FrameH_M, "txtHeightMeters", 611, 51, 69, 22), trebuchet12, 10, true);
    Label6 = Toolkit::Label(p.Make<QLabel>(FrameH_M, "Label6", 684, 54, 43, 19), QStringLiteral("meters"),
                            trebuchet11, Qt::AlignLeft | Qt::AlignVCenter, true);
    FrameW_M = placard(p.Make<QFrame>(this, "FrameW_M", 595, 81, 143, 32));
    FrameW_M->hide();
    txtWeightKg =
        field(p.Make<NumericEditFieldB>(FrameW_M, "txtWeightKg", 609, 86, 61, 22), trebuchet12, 8, true);
    Label2 = Toolkit::Label(p.Make<QLabel>(FrameW_M, "Label2", 676, 89, 54, 17), QStringLiteral("kilograms"),
                            trebuchet11, Qt::AlignLeft | Qt::AlignVCenter, true);

    Frame15 = groupBox(p.Make<QGroupBox>(this, "Frame15", 413, 177, 168, 35), "");
    chkReleaseForm = p.Make<QCheckBox>(Frame15, "chkReleaseForm", 422, 189, 149, 17);
    chkReleaseForm->setText(QStringLiteral("Client release form on file?"));
    chkReleaseForm->setFont(helv10);

    const QFont tahoma11 = Toolkit::Font(QStringLiteral("Tahoma"), 11);
    cmdQuestionnaires = Toolkit::Button(p.Make<QPushButton>(this, "cmdQuestionnaires", 413, 215, 168, 22),
                                        QStringLiteral("Questionnaires"), tahoma11);
    cmdOK = Toolkit::Button(p.Make<QPushButton>(this, "cmdOK", 413, 271, 168, 27), QStringLiteral("&Save"),
                            arial12);
    cmdReset = Toolkit::Button(p.Make<QPushButton>(this, "cmdReset", 413, 304, 168, 22),
                               QStringLiteral("Reset"), Toolkit::Font(QStringLiteral("Arial"), 9));
    cmdReset->setToolTip(
        QStringLiteral("Resets all data to what it was when this window opened. If this is a new "
                       "client, all data will be blanked."));
    cmdCancel = Toolkit::Button(p.Make<QPushButton>(this, "cmdCancel", 413, 333, 168, 24),
                                QStringLiteral("&Cancel"), arial12);
    Label13 = Toolkit::Label(
        p.Make<QLabel>(this, "Label13", 411, 248, 139, 18), QStringLiteral("* = Required fields"),
        Toolkit::Font(QStringLiteral("Verdana"), 11, true), Qt::AlignHCenter | Qt::AlignVCenter, true);
    {
        QPalette palette = Label13->palette();
        palette.setColor(QPalette::WindowText, QColor(0xD5, 0x00, 0x00));
        Label13->setPalette(palette);
    }
    cmdHelp = Toolkit::Button(p.Make<QPushButton>(this, "cmdHelp", 555, 243, 26, 20), QStringLiteral("?"),
                              tahoma11);
    cmdHelp->setToolTip(QStringLiteral("Help"));

    // Keyboard order through the entry controls; the arrows beside the skin list never take the focus.
    const QList<QWidget*> tabOrder = {
        txtFName,      txtLName,       cmbGender,         txtAge,       cmbMarital, cmbSkin,
        txtOccupation, txtReligion,    txtEmail,          txtAddress,   txtCity,    txtState,
        txtZipcode,    txtPhone1,      txtPhone2,         txtPhone3,    txtNotes,   optImperial,
        optMetric,     txtHeightFeet,  txtHeightInches,   txtWeightLbs, txtBMI,     txtHeightMeters,
        txtWeightKg,   chkReleaseForm, cmdQuestionnaires, cmdOK,        cmdReset,   cmdCancel,
        cmdHelp};
    // Chains each control to the one before it: first txtFName to txtLName, then txtLName to
    // cmbGender, and so on to cmdHelp.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Hands every unit control to BMIEntryWidgets, which from then on handles their edits, focus
    // and the switch between systems.
    BMIEntryWidgets::Controls unitControls;
    unitControls.optImperial = optImperial;
    unitControls.optMetric = optMetric;
    unitControls.FrameH_U = FrameH_U;
    unitControls.FrameW_U = FrameW_U;
    unitControls.FrameH_M = FrameH_M;
    unitControls.FrameW_M = FrameW_M;
    unitControls.lblFt = lblFt;
    unitControls.lblIn = lblIn;
    unitControls.txtHeightFeet = txtHeightFeet;
    unitControls.txtHeightInches = txtHeightInches;
    unitControls.txtWeightLbs = txtWeightLbs;
    unitControls.txtHeightMeters = txtHeightMeters;
    unitControls.txtWeightKg = txtWeightKg;
    unitControls.txtBMI = txtBMI;
    // The lambda reads the pop-up at each call, so it gives -1 while an unmatched gender code
    // leaves the pop-up with no row.
    mBMI = new BMIEntryWidgets(
        unitControls, [this] { return static_cast<qint64>(cmbGender->currentIndex()); }, this);

    // The BMI text depends on the gender code, so choosing another gender recomputes it.
    connect(cmbGender, &QComboBox::currentIndexChanged, this, [this] { cmbGender_Change(); });
    connect(UpDownSkin, &UpDownArrows::Up, this, &frmSubjectData::UpDownSkin_Up);
    connect(UpDownSkin, &UpDownArrows::Down, this, &frmSubjectData::UpDownSkin_Down);
    connect(cmdQuestionnaires, &QPushButton::clicked, this, &frmSubjectData::cmdQuestionnaires_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmSubjectData::cmdOK_Action);
    connect(cmdReset, &QPushButton::clicked, this, &frmSubjectData::cmdReset_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSubjectData::cmdCancel_Action);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSubjectData::cmdHelp_Action);

    // These run exactly once, after the pop-ups have been placed.
    cmbGender_Open();
    cmbMarital_Open();
}

QString frmSubjectData::LastTyped() const {
    return mBMI->Entry().LastTyped;
}

float frmSubjectData::BMIVal() const {
    return mBMI->Entry().BMIVal;
}

// The order matters. US units are applied before Run_Reset, so LoadUS fills the US boxes while
// they are showing. GetBMI comes last, so the BMI box reflects the loaded boxes and the gender.
void frmSubjectData::Event_Open() {
    // Narrows the form so the metric area on the right is cut off.
    setFixedSize(kOpenWidth, kHeight);
    // Centres the form in the primary screen's available area; with no primary screen it stays
    // where it is. For an available width of 1920: (1920 − 587) × 0.5 = 666.5, placed at x 666.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(static_cast<int>((available.width() - width()) * 0.5),
             static_cast<int>((available.height() - height()) * 0.5));
    }
    // Puts each metric placard at the x of its US twin in window coordinates, keeping its own y,
    // so the two systems share one spot.
    FrameH_M->move(FrameH_U->mapTo(this, QPoint(0, 0)).x(), FrameH_M->y());
    FrameW_M->move(FrameW_U->mapTo(this, QPoint(0, 0)).x(), FrameW_M->y());

    // A swatch that fails to load leaves its row with a name but no icon.
    const std::optional<QImage> pictures[] = {Skin2(), Skin4(), Skin8(), Skin10()};
    for (int row = 0; row < 4; ++row) {
        if (!pictures[row])
            continue;
        // The swatch keeps its own colour also on the selected row.
        const QPixmap swatch = QPixmap::fromImage(*pictures[row]);
        QIcon icon;
        icon.addPixmap(swatch, QIcon::Normal);
        icon.addPixmap(swatch, QIcon::Selected);
        cmbSkin->item(row)->setIcon(icon);
    }
    // A blank record opens with "light" selected; Run_Reset replaces this choice for a loaded
    // record.
    SelectSkinRow(0);

    mBMI->Entry().BMIVal = 0;
    Run_optImperial();
    // A blank record loads nothing, so its boxes keep their built state.
    if (Module1::tmpSubject && !ClientRecordText::IsBlank(*Module1::tmpSubject))
        Run_Reset();
    GetBMI();
    // The whole first name is selected, so typing replaces it.
    txtFName->setSelection(0, static_cast<int>(txtFName->text().size()));
    txtFName->setFocus(Qt::OtherFocusReason);
}

// Fills every control from tmpSubject and does nothing when there is no record. Both opening and
// the Reset button use it, so Reset returns to the stored record, not to the last typed values.
void frmSubjectData::Run_Reset() {
    if (!Module1::tmpSubject)
        return;
    const SubjectData& s = *Module1::tmpSubject;
    txtLName->setText(s.LName);
    txtFName->setText(s.FName);

    // Only codes 0 to 2 have a row. Any other code, for example 7 or −1, empties the pop-up (index
    // −1) and is kept in mUnmatchedGender for Save.
    const bool genderHasRow = s.Gender >= 0 && s.Gender < cmbGender->count();
    mUnmatchedGender = genderHasRow ? std::nullopt : std::optional<qint64>(s.Gender);
    cmbGender->setCurrentIndex(genderHasRow ? static_cast<int>(s.Gender) : -1);

    txtAge->setText(ClientRecordText::AgeText(s.Age));

    // Codes 0 to 4 are accepted. 0 gives row −1, which clears the selection for "no tone"; 1 to 4
    // give rows 0 to 3, so 3 selects row 2, "brown". Any other code clears the selection and is
    // kept in mUnmatchedSkinTone.
    const bool skinHasRow = s.SkinTone >= 0 && s.SkinTone <= cmbSkin->count();
    mUnmatchedSkinTone = skinHasRow ? std::nullopt : std::optional<qint64>(s.SkinTone);
    SelectSkinRow(skinHasRow ? static_cast<int>(s.SkinTone) - 1 : -1);

    txtReligion->setText(s.Religion);
    const bool maritalHasRow = s.Marital >= 0 && s.Marital < cmbMarital->count();
    mUnmatchedMarital = maritalHasRow ? std::nullopt : std::optional<qint64>(s.Marital);
    cmbMarital->setCurrentIndex(maritalHasRow ? static_cast<int>(s.Marital) : -1);

    txtOccupation->setText(s.Occupation);
    txtEmail->setText(s.Email);
    txtAddress->setText(s.Address1);
    txtCity->setText(s.AddressCity);
    txtState->setText(s.AddressState);
    txtZipcode->setText(s.AddressZip);
    txtPhone1->setText(s.Phone1);
    txtPhone2->setText(s.Phone2);
    txtPhone3->setText(s.Phone3);
    chkReleaseForm->setChecked(s.ReleaseForm);

    // Fills the US boxes and the BMI from the stored values.
    mBMI->Entry().LoadUS(s.HeightFeet, s.HeightInches, s.WeightPounds, s.BMIResult);

    txtNotes->setPlainText(s.Notes);
    // mNotes gets the stored notes and the text as the document holds it after setPlainText. Save
    // passes the document's current raw text to mNotes.Stored to get the value it stores.
    mNotes.Load(s.Notes, txtNotes->document()->toRawText());
}

// Both names must be non-empty after trimming. If one is missing, the message's result goes to
// Module1::TMB and the form stays open with nothing written.
void frmSubjectData::cmdOK_Action() {
    const QString lastName = txtLName->text().trimmed();
    const QString firstName = txtFName->text().trimmed();
    if (lastName.isEmpty() || firstName.isEmpty()) {
        Module1::TMB = platform::MsgBox(QStringLiteral("You must enter a first and last name."),
                                        platform::IconExclamation, QStringLiteral("Error"));
        return;
    }
    if (!Module1::tmpSubject)
        Module1::tmpSubject = std::make_shared<SubjectData>();
    SubjectData& s = *Module1::tmpSubject;
    s.LName = lastName;
    s.FName = firstName;
    // A picked row wins. With no row, the remembered unmatched code is written back, or 0 if there
    // is none.
    s.Gender = cmbGender->currentIndex() >= 0 ? cmbGender->currentIndex() : mUnmatchedGender.value_or(0);
    s.Age = ClientRecordText::BoxValue(txtAge->text());
    const int skinRow = SkinSelectedRow();
    // Row 2 is stored as 3. With no selection, the unmatched code is kept, or 0 when there is
    // none.
    s.SkinTone = skinRow >= 0 ? skinRow + 1 : mUnmatchedSkinTone.value_or(0);
    // Only the names and religion are trimmed; the other texts are stored as typed.
    s.Religion = txtReligion->text().trimmed();
    // The boxes show the stored height and weight through rounded conversions, and the BMI they give is
    // computed from those: stored back untouched, a client entered in metric would change at every save.
    // So they are stored only when the user changed the height or the weight.
    if (mBMI->Entry().HeightEdited || mBMI->Entry().WeightEdited) {
        s.HeightFeet = ClientRecordText::BoxValue(txtHeightFeet->text());
        s.HeightInches = ClientRecordText::BoxValue(txtHeightInches->text());
        s.WeightPounds = ClientRecordText::BoxValue(txtWeightLbs->text());
        s.BMIResult = mBMI->Entry().BMIVal;
    }
    s.Notes = mNotes.Stored(txtNotes->document()->toRawText());
    s.Marital = cmbMarital->currentIndex() >= 0 ? cmbMarital->currentIndex() : mUnmatchedMarital.value_or(0);
    s.Occupation = txtOccupation->text();
    s.Email = txtEmail->text();
    s.Address1 = txtAddress->text();
    s.AddressCity = txtCity->text();
    s.AddressState = txtState->text();
    s.AddressZip = txtZipcode->text();
    s.Phone1 = txtPhone1->text();
    s.Phone2 = txtPhone2->text();
    s.Phone3 = txtPhone3->text();
    s.ReleaseForm = chkReleaseForm->isChecked();
    // Closes the dialog with the Accepted result once every field has been written.
    accept();
}

void frmSubjectData::cmdReset_Action() {
    Run_Reset();
}

void frmSubjectData::cmdCancel_Action() {
    // Closes without writing to tmpSubject.
    reject();
}

void frmSubjectData::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_subdata.htm"));
}

// Asks for the ShowQuestionnaire service through Services::Call.
void frmSubjectData::cmdQuestionnaires_Action() {
    Services::Call(Services::ShowQuestionnaire);
}

// The BMI text uses the gender code, so it is recomputed on every change.
void frmSubjectData::cmbGender_Change() {
    GetBMI();
}

// Moves the pop-up 2 pixels down from where it was placed. Each call moves it again, so it runs
// only once, from BuildControls.
void frmSubjectData::cmbGender_Open() {
    cmbGender->move(cmbGender->x(), cmbGender->y() + 2);
}

void frmSubjectData::cmbMarital_Open() {
    cmbMarital->move(cmbMarital->x(), cmbMarital->y() + 2);
}

// Returns −1 when no row is selected, as after Run_Reset cleared it.
int frmSubjectData::SkinSelectedRow() const {
    const QList<QListWidgetItem*> selected = cmbSkin->selectedItems();
    return selected.isEmpty() ? -1 : cmbSkin->row(selected.first());
}

// Because the list scrolls per item, the scroll bar's value is the row index showing in the
// one-row viewport.
int frmSubjectData::SkinShownRow() const {
    return cmbSkin->verticalScrollBar()->value();
}

// A negative row only clears the selection; the row on show stays as it was.
void frmSubjectData::SelectSkinRow(int row) {
    if (row < 0) {
        cmbSkin->clearSelection();
        return;
    }
    cmbSkin->setCurrentRow(row);
    // A row selected by code is also the row shown, so that the choosers keep it.
    cmbSkin->verticalScrollBar()->setValue(row);
}

// Makes the selection follow the row on show. If no row is selected and row 0 is showing, row 0
// becomes selected; so a list with nothing selected gets the shown row selected as soon as this
// runs.
void frmSubjectData::KeepSkinSelection() {
    const int shown = SkinShownRow();
    if (SkinSelectedRow() != shown)
        cmbSkin->setCurrentRow(shown);
}

// Steps to the previous row and stops at row 0; the selection then follows the row on show.
void frmSubjectData::UpDownSkin_Up() {
    if (SkinShownRow() >= 1)
        cmbSkin->verticalScrollBar()->setValue(SkinShownRow() - 1);
    KeepSkinSelection();
}

// Steps to the next row and stops at the last one, row 3 with four tones.
void frmSubjectData::UpDownSkin_Down() {
    if (SkinShownRow() < cmbSkin->count() - 1)
        cmbSkin->verticalScrollBar()->setValue(SkinShownRow() + 1);
    KeepSkinSelection();
}

void frmSubjectData::cmbSkin_LostFocus() {
    KeepSkinSelection();
}

// Runs after the wheel has already scrolled the list, so the new row on show becomes selected.
bool frmSubjectData::cmbSkin_MouseWheel() {
    KeepSkinSelection();
    return false;
}

void frmSubjectData::GetBMI() {
    mBMI->Entry().GetBMI();
}

void frmSubjectData::Run_optImperial() {
    mBMI->Run_optImperial();
}

bool frmSubjectData::eventFilter(QObject* watched, QEvent* event) {
    // A focus-out is handled only when Toolkit::MovesFocus accepts the event.
    if (watched == cmbSkin && event->type() == QEvent::FocusOut && Toolkit::MovesFocus(event)) {
        cmbSkin_LostFocus();
    } else if (watched == cmbSkin->viewport() && event->type() == QEvent::Wheel && !mForwardingWheel) {
        // The list scrolls by the wheel first; then the row it shows becomes the selected one.
        mForwardingWheel = true;
        // The resent event passes through this filter again; mForwardingWheel lets it through to
        // the list's own scrolling. Returning true then stops the original event, so the list
        // scrolls once, not twice.
        QCoreApplication::sendEvent(cmbSkin->viewport(), event);
        mForwardingWheel = false;
        cmbSkin_MouseWheel();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmSubjectData::closeEvent(QCloseEvent* event) {
    // Closing the window by other means than its buttons is a Cancel: nothing is written.
    Event_Close();
    QDialog::closeEvent(event);
}
