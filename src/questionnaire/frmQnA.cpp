#include "questionnaire/frmQnA.h"

#include "app/HelpSystem.h"
#include "questionnaire/QA_HealthHist.h"
#include "questionnaire/QnA_Files.h"
#include "records/Module1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>

QPointer<frmQnA> frmQnA::sInstance;

namespace {

// Distances of the anchored controls to the window's bottom edge in the designed layout.
constexpr int kTabPanelBottomMargin = frmQnA::DesignedHeight - (5 + 1198);
constexpr int kPageBottomMargin = frmQnA::DesignedHeight - (37 + QA_HealthHist::DesignedHeight);
constexpr int kButtonTopFromBottom = frmQnA::DesignedHeight - 1207;
constexpr int kHelpTopFromBottom = frmQnA::DesignedHeight - 1209;
constexpr QPoint kPagePosition(8, 37);

QFont tahoma(int pixels) {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixels);
    return font;
}

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

frmQnA* frmQnA::Instance() {
    if (!sInstance) {
        sInstance = new frmQnA(dialogParent());
        sInstance->setAttribute(Qt::WA_DeleteOnClose);
        sInstance->QA_HealthHist1_Open();
        sInstance->Event_Open();
    }
    return sInstance;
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
    BuildControls();
    Anchor();
}

void frmQnA::BuildControls() {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("TabPanel1"));
    tabs->setFont(tahoma(11));
    tabs->setGeometry(5, 5, 545, 1198);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("HealthTab"));
    tabs->addTab(tab, QStringLiteral("Health and Lifestyle History"));
    tabs->setCurrentIndex(0);

    auto* page = new QA_HealthHist(tab);
    page->setObjectName(QStringLiteral("QA_HealthHist1"));

    auto button = [this](const char* name, const QString& caption, int left, int top, int width, int height) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(tahoma(11));
        b->setGeometry(left, top, width, height);
        // Neither the default nor the cancel button: Return and Escape press none.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    auto* load = button("cmdLoad", QStringLiteral("Load Data from File..."), 5, 1207, 143, 25);
    auto* save = button("cmdSave", QStringLiteral("Save and Exit"), 300, 1207, 125, 25);
    auto* cancel = button("cmdCancel", QStringLiteral("Cancel"), 437, 1207, 94, 25);
    auto* help = button("cmdHelp", QStringLiteral("?"), 260, 1209, 26, 20);
    help->setToolTip(QStringLiteral("Help"));
    connect(load, &QPushButton::clicked, this, &frmQnA::cmdLoad_Action);
    connect(save, &QPushButton::clicked, this, &frmQnA::cmdSave_Action);
    connect(cancel, &QPushButton::clicked, this, &frmQnA::cmdCancel_Action);
    connect(help, &QPushButton::clicked, this, &frmQnA::cmdHelp_Action);

    setTabOrder(tabs, load);
    setTabOrder(load, save);
    setTabOrder(save, cancel);
    setTabOrder(cancel, help);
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

void frmQnA::Anchor() {
    const int h = height();
    TabPanel1()->resize(TabPanel1()->width(), h - 5 - kTabPanelBottomMargin);
    // The page is placed by window coordinates on the tab's own area.
    QWidget* tab = TabPanel1()->widget(0);
    const QPoint origin = tab->mapTo(this, QPoint(0, 0));
    QA_HealthHist1()->setGeometry(
        QRect(kPagePosition - origin,
              QSize(QA_HealthHist::DesignedWidth, h - kPagePosition.y() - kPageBottomMargin)));
    for (QPushButton* b : {cmdLoad(), cmdSave(), cmdCancel()})
        b->move(b->x(), h - kButtonTopFromBottom);
    cmdHelp()->move(cmdHelp()->x(), h - kHelpTopFromBottom);
}

void frmQnA::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Anchor();
}

void frmQnA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The tab panel lays out its tab area only now; place the page on it again.
    Anchor();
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
    QnA_Files::QA_OpenDAT();
    // Whatever the reader did, the page shows what the record holds now.
    QA_HealthHist1()->SetValues(*Module1::tmpSubject->QnA_List[0]);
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

void frmQnA::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the window, and Return presses no button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
