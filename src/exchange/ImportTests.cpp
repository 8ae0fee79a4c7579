/*
 * Builds the modal "Import Tests" window over the tests in Module1::tmpTestList and adds the
 * checked ones to one stored client through ImportMerge::MergeTests. The constructor lays out the
 * controls, then fills the client pop-up from Module1::Subjects and the test list from
 * tmpTestList. Every control accessor finds its widget again by the object name given in
 * buildControls, so a renamed control must be renamed in both places. Begin_Action reads the
 * checked rows' tags back as indices into tmpTestList, so the list has to be the same one the rows
 * were filled from.
 */
#include "exchange/ImportTests.h"

#include "app/HelpSystem.h"
#include "app/ListOrder.h"
#include "app/Services.h"
#include "controls/TestList.h"
#include "exchange/ImportMerge.h"
#include "records/Module1.h"
#include "toolkit/Builders.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Fonts.h"
#include "toolkit/Placement.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Toolkit::AnchorAll;
using Toolkit::AnchorBottom;
using Toolkit::AnchorLeft;
using Toolkit::AnchorRight;

// Tahoma at the given point size, bold on request; the group boxes, label and buttons all use it.
QFont tahoma(int size, bool bold = false) {
    return Toolkit::Font(QStringLiteral("Tahoma"), size, bold);
}

} // namespace

ImportTests* ImportTests::Instance() {
    return Toolkit::SharedInstance<ImportTests>([](QWidget* parent) { return new ImportTests(parent); });
}

void ImportTests::ShowModal() {
    Toolkit::ShowSharedModal<ImportTests>([](QWidget* parent) { return new ImportTests(parent); });
}

ImportTests::ImportTests(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Import Tests"));
    // No button of this window is the cancel button.
    Toolkit::IgnoreKeys(this, {Qt::Key_Escape});
    // The title bar keeps close and minimize but offers no maximize; the close box reaches reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setModal(true);
    resize(608, 289);
    setMinimumSize(583, 189);
    setMaximumSize(32000, 32000);
    buildControls();
    // Both lists are filled once, here, because Instance and ShowModal create the window with its
    // contents already in place.
    Sub_List_Open();
    Test_List_Open();
}

ImportTests::~ImportTests() = default;

void ImportTests::buildControls() {
    // Positions below are design coordinates of a 608 by 289 window; the anchor flags say which
    // window edges each control follows when the window is resized.
    auto* place = new Toolkit::Placement(this, QSize(608, 289));
    const int bottomRight = AnchorBottom | AnchorRight;
    const int bottomStretch = AnchorLeft | AnchorRight | AnchorBottom;

    auto* group1 = place->Make<QGroupBox>(this, "GroupBox1", 15, 15, 578, 204, AnchorAll);
    group1->setTitle(QStringLiteral("Tests"));
    group1->setFont(tahoma(11));
    auto* list = place->Make<TestList>(group1, "Test_List", 21, 33, 566, 180, AnchorAll);
    list->setFont(Toolkit::Font(QStringLiteral("Arial"), 12));

    auto* group2 = place->Make<QGroupBox>(this, "GroupBox2", 15, 226, 331, 48, bottomStretch);
    group2->setTitle(QStringLiteral("Add Tests To:"));
    group2->setFont(tahoma(11));
    // Designed at a top of 245, the pop-up list stands 5 points lower once the window is open.
    auto* clients = place->Make<QComboBox>(group2, "Sub_List", 21, 250, 319, 25, bottomStretch);
    clients->setFont(Toolkit::Font(QStringLiteral("Helvetica"), 12));

    auto* select = place->Make<QLabel>(this, "StaticText1", 362, 222, 63, 20, bottomRight);
    select->setText(QStringLiteral("Select:"));
    select->setFont(tahoma(12));
    select->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Toolkit::Button(place->Make<QPushButton>(this, "SelAll", 422, 223, 60, 20, AnchorBottom | AnchorRight),
                    QStringLiteral("All"), tahoma(11));
    Toolkit::Button(place->Make<QPushButton>(this, "SelNone", 488, 223, 60, 20, AnchorBottom | AnchorRight),
                    QStringLiteral("None"), tahoma(11));
    Toolkit::Button(place->Make<QPushButton>(this, "cmdHelp", 567, 223, 26, 20, AnchorBottom | AnchorRight),
                    QStringLiteral("?"), tahoma(11))
        ->setToolTip(QStringLiteral("Help"));
    Toolkit::Button(place->Make<QPushButton>(this, "Begin", 357, 251, 147, 25, AnchorBottom | AnchorRight),
                    QStringLiteral("Import Checked Tests"), tahoma(11, true));
    Toolkit::Button(place->Make<QPushButton>(this, "Cancel", 513, 251, 80, 25, AnchorBottom | AnchorRight),
                    QStringLiteral("Cancel"), tahoma(11, true));

    // Tab order runs from the client pop-up to the tests, then the buttons left to right, ending
    // at Help.
    setTabOrder(clients, list);
    setTabOrder(list, SelAll());
    setTabOrder(SelAll(), SelNone());
    setTabOrder(SelNone(), Begin());
    setTabOrder(Begin(), Cancel());
    setTabOrder(Cancel(), cmdHelp());

    connect(SelAll(), &QPushButton::clicked, this, &ImportTests::SelAll_Action);
    connect(SelNone(), &QPushButton::clicked, this, &ImportTests::SelNone_Action);
    connect(Begin(), &QPushButton::clicked, this, &ImportTests::Begin_Action);
    connect(Cancel(), &QPushButton::clicked, this, &ImportTests::Cancel_Action);
    connect(cmdHelp(), &QPushButton::clicked, this, &ImportTests::cmdHelp_Action);
}

// ---------------------------------------------------------------------------------------------------
// Controls

QGroupBox* ImportTests::GroupBox1() const {
    // Looks the widget up by the object name set in buildControls.
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox1");
}
TestList* ImportTests::Test_List() const {
    return Toolkit::ChildNamed<TestList>(this, "Test_List");
}
QGroupBox* ImportTests::GroupBox2() const {
    return Toolkit::ChildNamed<QGroupBox>(this, "GroupBox2");
}
QComboBox* ImportTests::Sub_List() const {
    return Toolkit::ChildNamed<QComboBox>(this, "Sub_List");
}
QLabel* ImportTests::StaticText1() const {
    return Toolkit::ChildNamed<QLabel>(this, "StaticText1");
}
QPushButton* ImportTests::SelAll() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelAll");
}
QPushButton* ImportTests::SelNone() const {
    return Toolkit::ChildNamed<QPushButton>(this, "SelNone");
}
QPushButton* ImportTests::cmdHelp() const {
    return Toolkit::ChildNamed<QPushButton>(this, "cmdHelp");
}
QPushButton* ImportTests::Begin() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Begin");
}
QPushButton* ImportTests::Cancel() const {
    return Toolkit::ChildNamed<QPushButton>(this, "Cancel");
}

// ---------------------------------------------------------------------------------------------------
// Handlers

void ImportTests::Sub_List_Open() {
    QComboBox* clients = Sub_List();
    // The blocker keeps clear, addItems and setCurrentIndex from emitting index-change signals
    // while the pop-up is refilled.
    const QSignalBlocker blocker(clients);
    clients->clear();
    QStringList names;
    names.reserve(static_cast<qsizetype>(Module1::Subjects.size()));
    for (const auto& subject : Module1::Subjects)
        names << subject->FullName();
    clients->addItems(names);
    // Services::CurrentSubject may be unset, in which case no client is current; the pop-up starts
    // at the current client's position in Subjects.
    const auto current = Services::CurrentSubject ? Services::CurrentSubject() : nullptr;
    clients->setCurrentIndex(static_cast<int>(ListOrder::IndexOf(Module1::Subjects, current)));
}

void ImportTests::Test_List_Open() {
    // Every test is listed checked, so the default action imports all of them.
    Test_List()->Fill(Module1::tmpTestList, true);
}

void ImportTests::SelAll_Action() {
    Test_List()->SetAllChecked(true);
}

void ImportTests::SelNone_Action() {
    Test_List()->SetAllChecked(false);
}

void ImportTests::Begin_Action() {
    // An index outside Subjects covers an empty list and a current client that was not found.
    const int chosen = Sub_List()->currentIndex();
    // No client to add the tests to (the main window had none current): nothing happens.
    if (chosen < 0 || chosen >= static_cast<int>(Module1::Subjects.size()))
        return;
    std::vector<std::shared_ptr<TestData>> tests;
    // A tag is the row's index in tmpTestList: checking rows tagged 0 and 2 imports tmpTestList[0]
    // and tmpTestList[2]; at() throws std::out_of_range for a tag past its end.
    for (const qint64 tag : Test_List()->CheckedTags())
        tests.push_back(Module1::tmpTestList.at(static_cast<std::size_t>(tag)));
    // Merges into the chosen client in memory only; the window closes as accepted after the merge
    // returns.
    ImportMerge::MergeTests(*Module1::Subjects[static_cast<std::size_t>(chosen)], tests);
    done(QDialog::Accepted);
}

void ImportTests::Cancel_Action() {
    // Closes without touching the data set.
    done(QDialog::Rejected);
}

void ImportTests::cmdHelp_Action() {
    // Opens this window's page of the help file.
    HelpSystem::LaunchHelpFile(QStringLiteral("w_import_test.htm"));
}

void ImportTests::reject() {
    // Routes the close box through Cancel_Action so both end the dialog the same way; Escape is
    // already swallowed in the constructor.
    Cancel_Action();
}
