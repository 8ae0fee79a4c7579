#include "questionnaire/frmQnA.h"

#include "app/HelpSystem.h"
#include "questionnaire/QA_HealthHist.h"
#include "questionnaire/QnA_Files.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

namespace {

// The page lies on the tab's area; its place is given in window coordinates, and it keeps its distance
// to the window's bottom edge.
constexpr QPoint kPagePosition(8, 37);
constexpr int kPageBottomMargin = frmQnA::DesignedHeight - (37 + QA_HealthHist::DesignedHeight);

frmQnA* make(QWidget* parent) {
    return new frmQnA(parent);
}

} // namespace

frmQnA* frmQnA::Instance() {
    return Toolkit::SharedInstance<frmQnA>(make);
}

void frmQnA::ShowModal() {
    Toolkit::ShowSharedModal<frmQnA>(make);
}

frmQnA::frmQnA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmQnA"));
    setWindowTitle(QStringLiteral("Questionnaires"));
    // A title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setMinimumSize(DesignedWidth, 350);
    setMaximumSize(DesignedWidth, 32000);
    resize(DesignedWidth, DesignedHeight);
    // Neither button is the default or the cancel button: Return and Escape press none.
    Toolkit::IgnoreKeys(this, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape});
    BuildControls();
    // The page takes its full height and is filled while the window still has its designed size; only
    // then does the window take its opening height, and the page its scroll range.
    QA_HealthHist1_Open();
    Event_Open();
}

void frmQnA::BuildControls() {
    auto* place = new Toolkit::Placement(this, QSize(DesignedWidth, DesignedHeight));
    const QFont tahoma = Toolkit::Font(QStringLiteral("Tahoma"), 11);
    auto* tabs = place->Make<QTabWidget>(this, "TabPanel1", 5, 5, 545, 1198,
                                         Toolkit::AnchorTop | Toolkit::AnchorBottom);
    tabs->setFont(tahoma);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("HealthTab"));
    tabs->addTab(tab, QStringLiteral("Health and Lifestyle History"));
    tabs->setCurrentIndex(0);

    auto* page = new QA_HealthHist(tab);
    page->setObjectName(QStringLiteral("QA_HealthHist1"));

    auto* load =
        Toolkit::Button(place->Make<QPushButton>(this, "cmdLoad", 5, 1207, 143, 25, Toolkit::AnchorBottom),
                        QStringLiteral("Load Data from File..."), tahoma);
    auto* save =
        Toolkit::Button(place->Make<QPushButton>(this, "cmdSave", 300, 1207, 125, 25, Toolkit::AnchorBottom),
                        QStringLiteral("Save and Exit"), tahoma);
    auto* cancel =
        Toolkit::Button(place->Make<QPushButton>(this, "cmdCancel", 437, 1207, 94, 25, Toolkit::AnchorBottom),
                        QStringLiteral("Cancel"), tahoma);
    auto* help = Toolkit::Button(place->Make<QPushButton>(this, "cmdHelp", 260, 1209, 26, 20,
                                                          Toolkit::AnchorRight | Toolkit::AnchorBottom),
                                 QStringLiteral("?"), tahoma);
    help->setToolTip(QStringLiteral("Help"));
    connect(load, &QPushButton::clicked, this, &frmQnA::cmdLoad_Action);
    connect(save, &QPushButton::clicked, this, &frmQnA::cmdSave_Action);
    connect(cancel, &QPushButton::clicked, this, &frmQnA::cmdCancel_Action);
    connect(help, &QPushButton::clicked, this, &frmQnA::cmdHelp_Action);

    setTabOrder(tabs, load);
    setTabOrder(load, save);
    setTabOrder(save, cancel);
    setTabOrder(cancel, help);
    PlacePage();
}

QTabWidget* frmQnA::TabPanel1() const {
    return findChild<QTabWidget*>(QStringLiteral("TabPanel1"));
}
QA_HealthHist* frmQnA::QA_HealthHist1() const {
    return findChild<QA_HealthHist*>(QStringLiteral("QA_HealthHist1"));
}
QPushButton* frmQnA::cmdLoad() const {
    return findChild<QPushButton*>(QStringLiteral("cmdLoad"));
}
QPushButton* frmQnA::cmdSave() const {
    return findChild<QPushButton*>(QStringLiteral("cmdSave"));
}
QPushButton* frmQnA::cmdCancel() const {
    return findChild<QPushButton*>(QStringLiteral("cmdCancel"));
}
QPushButton* frmQnA::cmdHelp() const {
    return findChild<QPushButton*>(QStringLiteral("cmdHelp"));
}

void frmQnA::PlacePage() {
    // The tab panel lays out its tab area itself; the page goes where the window's layout puts it.
    const QPoint origin = TabPanel1()->widget(0)->mapTo(this, QPoint(0, 0));
    QA_HealthHist1()->setGeometry(
        QRect(kPagePosition - origin,
              QSize(QA_HealthHist::DesignedWidth, height() - kPagePosition.y() - kPageBottomMargin)));
}

void frmQnA::resizeEvent(QResizeEvent* event) {
    // The placement has already moved the tab panel and the buttons.
    QDialog::resizeEvent(event);
    PlacePage();
}

void frmQnA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PlacePage();
}

void frmQnA::QA_HealthHist1_Open() {
    QA_HealthHist* page = QA_HealthHist1();
    page->SetValues(*Module1::tmpSubject->QnA_List[0]);
    // Back to the top at the timer's next tick.
    page->FocusTop = 0;
    page->FocusBottom = 0;
    page->FocusChanged = true;
}

void frmQnA::cmdLoad_Action() {
    SubjectData& client = *Module1::tmpSubject;
    // The file is read whole first; only then do its answers reach the record, or its failure the user.
    QnA_Files::Apply(QnA_Files::QA_OpenDAT(client), client);
    // Whatever the load did, the page shows what the record holds now.
    QA_HealthHist1()->SetValues(*client.QnA_List[0]);
}

void frmQnA::cmdSave_Action() {
    QnA_Data& answers = *Module1::tmpSubject->QnA_List[0];
    answers.CopyFrom(*QA_HealthHist1()->GetValues());
    accept();
}

void frmQnA::cmdCancel_Action() {
    reject();
}

void frmQnA::cmdHelp_Action() {
    HelpSystem::LaunchHelpFile(QStringLiteral("w_questionnaire.htm"));
}

void frmQnA::Event_Open() {
    // The platform's placement across, 100 from the top of the screen, at the opening height.
    int left = x();
    if (QWidget* over = parentWidget()) {
        const QRect frame = over->window()->frameGeometry();
        left = frame.x() + (frame.width() - DesignedWidth) / 2;
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        left = screen->availableGeometry().x() + (screen->availableGeometry().width() - DesignedWidth) / 2;
    }
    resize(DesignedWidth, OpeningHeight);
    move(left, OpeningTop);
}

bool frmQnA::Event_MouseWheel(int /*x*/, int /*y*/, int /*deltaX*/, int deltaY) {
    if (TabPanel1()->currentIndex() == 0) {
        QScrollBar* scroll = QA_HealthHist1()->ScrollWindow();
        scroll->setValue(scroll->value() + 10 * deltaY);
    }
    return false;
}

void frmQnA::wheelEvent(QWheelEvent* event) {
    // One step is 120 eighths of a degree; turning the wheel toward the user (down) moves the page on.
    mWheelAngle += event->angleDelta().y();
    const int steps = mWheelAngle / 120;
    mWheelAngle -= steps * 120;
    const QPoint at = event->position().toPoint();
    Event_MouseWheel(at.x(), at.y(), event->angleDelta().x() / 120, -steps);
    event->accept();
}

void frmQnA::closeEvent(QCloseEvent* event) {
    // Closed through the window manager: as "Cancel".
    if (isVisible())
        cmdCancel_Action();
    event->accept();
}
