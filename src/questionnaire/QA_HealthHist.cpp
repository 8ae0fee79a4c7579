/*
 * Implements the health history page: labels, ten answer fields, a print button, a separate scroll
 * bar and a 100 ms timer, all placed by Toolkit::Placement in page coordinates. The scroll bar
 * moves the content of the BackFrame canvas by the difference from LastScroll, and each resize
 * recomputes the scroll range from FormHeight, which is taken at construction. Entering or
 * changing a field records its unscrolled position in FocusTop and FocusBottom and sets
 * FocusChanged; the timer then scrolls that field toward the viewport's middle. GetValues and
 * SetValues move answers between the fields and a QnA_Data, and Print_Action writes and opens the
 * blank questionnaire.
 */
#include "questionnaire/QA_HealthHist.h"

#include "app/Velantry.h"
#include "controls/TextArea.h"
#include "platform/Desktop.h"
#include "platform/MessageBox.h"
#include "questionnaire/BlankQuestionnaire.h"
#include "records/Errors.h"
#include "records/vbSupportLib.h"
#include "toolkit/Builders.h"
#include "toolkit/Focus.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <exception>

namespace {

// Text is UTF-16 because some labels hold characters outside ASCII, such as the em dash of
// StaticText7.
struct LabelSpec {
    const char* name;
    int left, top, width, height; // page coordinates
    const char16_t* text;
};

// The introduction, the two headings and the questions, in creation order, each question directly
// above its answer field.
const LabelSpec kLabels[] = {
    {"StaticText1", 5, 5, 506, 116,
     u"Nothing can replace live personal interaction when it comes to correctly interpreting and applying "
     u"MOLA Principles for constructing the most accurate and personally tailored set of lifestyle "
     u"recommendations. In order to make sure that your Personal MOLA Recommendations are complete as "
     u"possible, in all respects, it is vital that we are made aware of all your health and lifestyle "
     u"history. Under each subject, please list all information that applies beginning, by date, with "
     u"earliest and ending with the most recent."},
    {"StaticText2", 6, 123, 211, 21, u"Medical History Information:"},
    {"StaticText3", 13, 144, 498, 25,
     u"1.  Hospitalizations (please list approximate date and reason for hospitalization)"},
    {"StaticText4", 13, 231, 498, 26,
     u"2.  Accidents (please list approximate date and injury that resulted)"},
    {"StaticText5", 13, 320, 498, 25, u"3.  Surgeries (please list approximate date and reason for surgery)"},
    {"StaticText6", 13, 408, 498, 25,
     u"4.  Medications (please list all doctor prescribed medications, by date, why taken)"},
    {"StaticText7", 13, 496, 498, 38,
     u"5.  Doctor Diagnosed Illnesses and/or Diseases \u2014 both emotional and physical (please list "
     u"approximate date of diagnosis with the specialty of the doctor who diagnosed you)"},
    {"StaticText8", 13, 597, 498, 37,
     u"6. Allergies (please list by date diagnosed, tests used to determine, type, i.e. medication, chemical "
     u"or food, specialty of individual who diagnosed the condition.)"},
    {"StaticText9", 6, 706, 321, 22, u"Lifestyle History and Information:"},
    {"StaticText10", 13, 731, 498, 35,
     u"1.  Diets (please list by date the various dietary regimens you have tried or followed in the past, "
     u"whether for weight loss, nutritional, philosophical or religious reasons)"},
    {"StaticText11", 13, 828, 498, 26,
     u"2.  Exercise programs (please list all the types of exercise programs you have followed)"},
    {"StaticText12", 13, 916, 498, 53,
     u"3.  Food supplements (please list all Mineral, Vitamin, Herbal and Digestive supplements that you are "
     u"currently taking and how much of each per day. Please indicate whether these were professionally "
     u"prescribed or self prescribed?)"},
    {"StaticText13", 13, 1031, 498, 36,
     u"4.  Please describe, in a few words, the guiding philosophy you live by, effecting your view of "
     u"wellness, dis-ease and health (healing)."},
};

// The labels whose text wraps within them; the others hold one line.
const QStringList kMultiLine = {QStringLiteral("StaticText1"),  QStringLiteral("StaticText7"),
                                QStringLiteral("StaticText8"),  QStringLiteral("StaticText10"),
                                QStringLiteral("StaticText12"), QStringLiteral("StaticText13")};

// The answer fields' layout tops in page coordinates; all are 505 x 61 at left 6.
constexpr int kFieldTops[QA_HealthHist::Answers] = {169, 257, 345, 433, 534, 633, 766, 853, 968, 1066};
// Every answer field has the same size; only its top differs, taken from kFieldTops.
constexpr int kFieldLeft = 6, kFieldWidth = 505, kFieldHeight = 61;

// The focus tracking moves a field 192 further down while the page is scrolled so far that the first
// answer field's top is at 99 or above.
constexpr int kScrolledFirstFieldTop = 99;
// Together with kScrolledFirstFieldTop, this adjusts FocusTop in UpdateFocus.
constexpr int kScrolledExtra = 192;

// The interface font ("System") at the sizes of the layout, and at the platform's standard size.
QFont systemFont(int pixels, bool bold = false) {
    return Toolkit::Font(QStringLiteral("System"), pixels, bold);
}
QFont standardFont() {
    // QFontInfo gives the resolved pixel size of the application font even when that font was set
    // in points.
    return systemFont(QFontInfo(QApplication::font()).pixelSize());
}

// A scroll bar that leaves the wheel to the window, which scrolls the page by its own step.
class PageScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    // An ignored wheel event is passed on by Qt to the parent widgets instead of moving this bar.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

// The page is resized to its designed size before the controls are placed and before
// ScrollWindow_Open, so FormHeight records 1161, the full page height.
QA_HealthHist::QA_HealthHist(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QA_HealthHist"));
    // The page itself never takes keyboard focus; only its controls do.
    setFocusPolicy(Qt::NoFocus);
    resize(DesignedWidth, DesignedHeight);
    BuildControls();
    ScrollWindow_Open();
}

QA_HealthHist::~QA_HealthHist() {
    // Pairs with the IE_Print::Backup in Print_Action, but runs at every destruction, whether or
    // not Print was pressed.
    IE_Print::Restore();
}

void QA_HealthHist::BuildControls() {
    // Positions are page coordinates, also for the controls on the canvas.
    auto* place = new Toolkit::Placement(this, QSize(DesignedWidth, DesignedHeight));
    // Anchored on all sides, the canvas stretches with the page; its height is what Event_Resized
    // compares with FormHeight.
    auto* canvas = place->Make<QWidget>(this, "BackFrame", 1, 1, 516, 1159, Toolkit::AnchorAll);
    canvas->setFocusPolicy(Qt::NoFocus);

    // The label that is neither the introduction nor a heading is the nth question; it gets
    // EditFieldn at kFieldTops[n-1]. 13 labels minus 3 give the 10 answer fields.
    int field = 0;
    for (const LabelSpec& spec : kLabels) {
        const QString name = QString::fromLatin1(spec.name);
        // Headings are drawn bold at 14 px; all other labels use 12 px.
        const bool heading = name == QStringLiteral("StaticText2") || name == QStringLiteral("StaticText9");
        Toolkit::Label(place->Make<QLabel>(canvas, spec.name, spec.left, spec.top, spec.width, spec.height),
                       QString::fromUtf16(spec.text), heading ? systemFont(14, true) : systemFont(12),
                       Qt::AlignLeft | Qt::AlignTop, kMultiLine.contains(name));
        // Questions head their answer field: the field follows its question.
        if (!heading && name != QStringLiteral("StaticText1")) {
            ++field;
            auto* edit = new TextArea;
            place->Put(edit, canvas, qPrintable(QStringLiteral("EditField%1").arg(field)), kFieldLeft,
                       kFieldTops[field - 1], kFieldWidth, kFieldHeight);
            edit->setFont(standardFont());
            edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab moves focus to the next control instead of inserting a tab character.
            edit->setTabChangesFocus(true);
            // The filter lets eventFilter see this field's focus entry.
            edit->installEventFilter(this);
            // `field` is captured by value, so each field's connection reports its own number and
            // not the final count.
            connect(edit, &QPlainTextEdit::textChanged, this, [this, field] { EditField_TextChange(field); });
        }
    }

    auto* print = Toolkit::Button(place->Make<QPushButton>(canvas, "Print", 361, 1132, 150, 22),
                                  QStringLiteral("Print Blank Questionnaire"),
                                  Toolkit::Font(QStringLiteral("Tahoma"), 11));
    connect(print, &QPushButton::clicked, this, &QA_HealthHist::Print_Action);

    // The scroll bar's parent is the page, not the canvas, so scrolling the canvas content does
    // not move it.
    auto* scroll = new PageScrollBar(Qt::Vertical);
    place->Put(scroll, this, "ScrollWindow", 519, 2, 16, 1157,
               Toolkit::AnchorLeft | Toolkit::AnchorTop | Toolkit::AnchorBottom);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The maximum 100 only holds until the first resize; Event_Resized then sets it to the part of
    // the page that does not fit.
    scroll->setRange(0, 100);
    scroll->setSingleStep(50);
    scroll->setPageStep(250);
    scroll->setTracking(true);
    connect(scroll, &QScrollBar::valueChanged, this, &QA_HealthHist::ScrollWindow_ValueChanged);

    // Parented to the page, the timer is deleted with it; the object name lets Timer1() find it.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, &QA_HealthHist::Timer1_Action);
    timer->start();
}

QWidget* QA_HealthHist::BackFrame() const {
    // The canvas, scroll bar and timer are direct children of the page; labels, fields and the
    // button live on the canvas and need the recursive search.
    return findChild<QWidget*>(QStringLiteral("BackFrame"), Qt::FindDirectChildrenOnly);
}
QLabel* QA_HealthHist::StaticText(int number) const {
    // A number with no such label gives nullptr.
    return findChild<QLabel*>(QStringLiteral("StaticText%1").arg(number));
}
QPlainTextEdit* QA_HealthHist::EditField(int number) const {
    return findChild<QPlainTextEdit*>(QStringLiteral("EditField%1").arg(number));
}
QPushButton* QA_HealthHist::Print() const {
    return findChild<QPushButton*>(QStringLiteral("Print"));
}
QScrollBar* QA_HealthHist::ScrollWindow() const {
    return findChild<QScrollBar*>(QStringLiteral("ScrollWindow"), Qt::FindDirectChildrenOnly);
}
QTimer* QA_HealthHist::Timer1() const {
    return findChild<QTimer*>(QStringLiteral("Timer1"), Qt::FindDirectChildrenOnly);
}

bool QA_HealthHist::eventFilter(QObject* watched, QEvent* event) {
    // Each of the ten fields is compared with the watched object; anything else is ignored.
    if (Toolkit::EntersBox(event)) {
        for (int i = 1; i <= Answers; ++i) {
            if (watched == EditField(i))
                EditField_GotFocus(i);
        }
    }
    // The event is always passed on, so entering a field is observed and never consumed.
    return QWidget::eventFilter(watched, event);
}

void QA_HealthHist::EditField_GotFocus(int number) {
    UpdateFocus(EditField(number));
}

void QA_HealthHist::EditField_TextChange(int number) {
    UpdateFocus(EditField(number));
}

int QA_HealthHist::CurrentTop(const QWidget* control) const {
    // QWidget::scroll on the canvas moves its children, so the control's y already includes the
    // current scroll.
    return control->y() + BackFrame()->y();
}

void QA_HealthHist::UpdateFocus(QWidget* field) {
    // Adding back the scroll value gives the unscrolled position. For a field now at 300 with
    // scroll 200, FocusTop is 500; if EditField1 is now at 99 or above, it becomes 692, and a
    // 61-high field gives FocusBottom 753.
    FocusTop = CurrentTop(field) + ScrollWindow()->value();
    if (CurrentTop(EditField(1)) <= kScrolledFirstFieldTop)
        FocusTop += kScrolledExtra;
    FocusBottom = FocusTop + field->height();
    FocusChanged = true;
}

void QA_HealthHist::Timer1_Action() {
    if (FocusChanged) {
        // A FocusTop of 0 means the page scrolls back to the top.
        if (FocusTop != 0) {
            // The field's middle comes to the viewport's middle, as far as the range allows.
            const double viewport = BackFrame()->height();
            const double field = static_cast<double>(FocusBottom - FocusTop);
            // The target is FocusTop less half the viewport and half the field. For a 600-high
            // canvas, a 61-high field and FocusTop 692: 300 - 30.5 + 692 - 600 = 361.5, truncated
            // to 361. The scroll bar clamps any value outside its range.
            const double target = viewport * 0.5 - field * 0.5 + static_cast<double>(FocusTop) - viewport;
            ScrollWindow()->setValue(static_cast<int>(std::trunc(target)));
        } else {
            ScrollWindow()->setValue(0);
        }
    }
    // The flag is cleared on every tick, so one recorded position is acted on once; a later scroll
    // needs a new UpdateFocus.
    FocusChanged = false;
}

void QA_HealthHist::ScrollWindow_ValueChanged() {
    // The scroll bar keeps its value within its range itself.
    const int value = ScrollWindow()->value();
    // Moving the bar from 0 to 50 scrolls the canvas content by -50, upward. LastScroll then holds
    // 50, so the next move is relative to it.
    BackFrame()->scroll(0, static_cast<int>(LastScroll - value));
    LastScroll = value;
}

void QA_HealthHist::ScrollWindow_Open() {
    // Called from the constructor after the resize to the designed size, before any smaller window
    // height applies.
    FormHeight = height();
}

void QA_HealthHist::resizeEvent(QResizeEvent* event) {
    // The placement has already stretched the canvas and the scroll bar with the page.
    QWidget::resizeEvent(event);
    Event_Resized();
}

void QA_HealthHist::Event_Resized() {
    // The part of the page that does not fit; never below 0, so that a viewport taller than the page
    // leaves it unscrolled.
    const int overflow = static_cast<int>(std::max<qint64>(FormHeight - BackFrame()->height(), 0));
    // The value is lowered to the new end before the maximum shrinks; the valueChanged that this
    // emits scrolls the canvas content back through ScrollWindow_ValueChanged.
    if (overflow < ScrollWindow()->value())
        ScrollWindow()->setValue(overflow);
    ScrollWindow()->setMaximum(overflow);
    update();
}

QString QA_HealthHist::FieldText(const QPlainTextEdit* field) {
    return field->document()->toRawText();
}

std::shared_ptr<QnA_Data> QA_HealthHist::GetValues() const {
    // Field i + 1 fills answer index i.
    auto answers = std::make_shared<QnA_Data>();
    answers->Set_Num(Answers);
    for (int i = 0; i < Answers; ++i)
        answers->Value[static_cast<std::size_t>(i)] =
            mKept[static_cast<std::size_t>(i)].Stored(FieldText(EditField(i + 1)));
    return answers;
}

void QA_HealthHist::SetValues(const QnA_Data& answers) {
    for (int i = 0; i < Answers; ++i) {
        // at() throws std::out_of_range when the set holds fewer than ten answers.
        const auto& value = answers.Value.at(static_cast<std::size_t>(i));
        const QString text = value ? *value : QString();
        QPlainTextEdit* field = EditField(i + 1);
        const QString before = FieldText(field);
        {
            // Only a text that differs from the one shown counts as a change.
            const QSignalBlocker blocker(field);
            // With signals blocked, textChanged does not reach the lambda, so EditField_TextChange
            // runs at most once, below, and only on a real change.
            field->setPlainText(text);
        }
        const QString shown = FieldText(field);
        // Both the given text and the text the field shows are kept, since the field may turn line
        // breaks into its own.
        mKept[static_cast<std::size_t>(i)].Load(text, shown);
        if (shown != before)
            EditField_TextChange(i + 1);
    }
}

void QA_HealthHist::Print_Action() {
    // Backup comes before Prepare.
    IE_Print::Backup();
    IE_Print::Prepare(0.4f, 0.4f, 0.4f, 0.4f);
    // The page is kept in HTMLString before it is written.
    HTMLString = BlankQuestionnaire::Page();
    QString path;
    try {
        path = BlankQuestionnaire::Write(HTMLString);
    } catch (const velantry::RuntimeError& e) {
        // The page is not there to print: the browser is not opened.
        platform::MsgBox(BlankQuestionnaire::NotPrintedMessage(e.number(), e.message()), platform::IconStop,
                         QStringLiteral("Error"));
        return;
    } catch (...) {
        // Reported as any failure of a handler is; the browser is not opened.
        app::ReportUnhandledException(std::current_exception());
        return;
    }
    // Reached only when Write returned a path; the page itself then asks the browser to print.
    platform::OpenLocalFile(path);
}
