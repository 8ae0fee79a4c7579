/*
 * Tests the about box and its web link button. The version-text rows check how non-release numbers
 * and development stages mark the version; openedTwice opens the shared modal box three times,
 * with the contents folder pointed at a temporary directory so the logo is missing at first and
 * found later. The link tests call the button's mouse and menu handlers directly, and once use
 * real clicks, reading the opened links and the clipboard. They also check how fitting to the
 * caption keeps the alignment's anchor.
 */
#include "app/ProductInfo.h"
#include "app/URLButton.h"
#include "app/frmAbout.h"
#include "platform/Desktop.h"
#include "platform/Paths.h"
#include "records/Module1.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {
// The link's text colours: blue at rest and red while pressed inside it, as the checks below
// expect.
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

// Runs `check` on the about box once it shows, then closes it with `close`.
void showAbout(const std::function<void(frmAbout*)>& check, const std::function<void(frmAbout*)>& close) {
    // ShowModal blocks in the box's exec(); the check and the close run against the box while it
    // shows.
    const bool seen = testenv::DriveModal<frmAbout>([] { frmAbout::ShowModal(); },
                                                    [&](frmAbout* box) {
                                                        QCOMPARE(box, frmAbout::Existing());
                                                        QVERIFY(box->isVisible());
                                                        check(box);
                                                        close(box);
                                                    });
    QVERIFY(seen);
    // After ShowModal returns no instance may remain, so the next opening builds a new box.
    QVERIFY(!frmAbout::Existing());
}
} // namespace

class TestAbout : public QObject {
    Q_OBJECT

    QString mBuildContents;

private Q_SLOTS:
    // The build's contents folder, kept so it can be restored after openedTwice overrides it, and
    // used as the place the logo is copied from.
    void initTestCase() { mBuildContents = platform::Paths::Get(platform::Paths::Location::Contents); }
    void init() {
        Module1::ResetState();
        // Each test starts with no opened links, so the counts below start at zero.
        testenv::OpenedUrls().clear();
    }
    // Restores the contents folder so that a temporary directory removed at the end of a test is
    // not left as the override.
    void cleanup() { platform::Paths::SetOverride(platform::Paths::Location::Contents, mBuildContents); }

    // The version text of the title and the about box: a non-release number is appended, a development
    // build is marked after it.
    void versionText_data() {
        QTest::addColumn<int>("nonRelease");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("text");
        // Stage 0 marks a development build; stages 2 and 3 add no mark, and a non-release number
        // of 0 is left off.
        QTest::newRow("final release") << 0 << 3 << "v1.2.3";
        QTest::newRow("non-release") << 7 << 3 << "v1.2.3.7";
        QTest::newRow("development") << 0 << 0 << "v1.2.3 (dev)";
        QTest::newRow("non-release development") << 12 << 0 << "v1.2.3.12 (dev)";
        QTest::newRow("beta") << 0 << 2 << "v1.2.3";
    }
    void versionText() {
        QFETCH(int, nonRelease);
        QFETCH(int, stage);
        QFETCH(QString, text);
        ProductInfo::VersionData version = ProductInfo::Version();
        // Changes two fields of the product's own version, whose number the expected texts show as
        // 1.2.3.
        version.NonReleaseVersion = nonRelease;
        version.StageCode = stage;
        QCOMPARE(ProductInfo::VersionText(version), text);
    }

    // Opened twice, each opening shows the version once; the logo missing at first is shown once its
    // file is there. Return and the OK button close the box; Escape does not.
    void openedTwice() {
        Module1::ProgramVersion = QStringLiteral("v1.2.3");
        QTemporaryDir contents;
        // A fresh, empty contents folder with no Resources directory, so the logo file is missing
        // at first.
        platform::Paths::SetOverride(platform::Paths::Location::Contents, contents.path());
        const QString expected = QStringLiteral("MOLA Data Zivezovu and Storage v1.2.3");
        showAbout(
            [&](frmAbout* box) {
                QCOMPARE(box->windowTitle(), QStringLiteral("About"));
                // A fixed size: a minimum equal to the maximum leaves nothing to resize.
                QCOMPARE(box->size(), QSize(350, 197));
                QCOMPARE(box->minimumSize(), box->maximumSize());
                QCOMPARE(box->Program_Version()->text(), expected);
                QVERIFY(box->Logo()->pixmap().isNull());
                QCOMPARE(box->Copyright()->text(), ProductInfo::Copyright);
                QTest::keyClick(box, Qt::Key_Escape);
                QVERIFY(box->isVisible());
            },
            [](frmAbout* box) { QTest::keyClick(box->OK(), Qt::Key_Return); });

        // Copying the logo into place between the two openings lets the second opening find it.
        QVERIFY(QDir().mkpath(contents.path() + QStringLiteral("/Resources")));
        QVERIFY(QFile::copy(mBuildContents + QStringLiteral("/Resources/icon_128.jpg"),
                            contents.path() + QStringLiteral("/Resources/icon_128.jpg")));
        showAbout(
            [&](frmAbout* box) {
                QCOMPARE(box->Program_Version()->text(), expected);
                QCOMPARE(box->Logo()->pixmap().size(), QSize(128, 128));
                // The logo keeps its full 128 by 128 pixels at (10, 10).
                QCOMPARE(box->Logo()->geometry(), QRect(10, 10, 128, 128));
                URLButton* link = box->WebLink();
                QCOMPARE(link->URL, ProductInfo::WebPage);
                QCOMPARE(link->toolTip(), ProductInfo::WebPage);
                QCOMPARE(link->text(), QStringLiteral("Visit website"));
                QCOMPARE(link->TextColour(), kBlue);
                QVERIFY(link->font().underline());
                // Fitted to its caption, centred where it was designed (158 + 172 / 2 = 244, in the panel
                // at 148).
                QVERIFY(qAbs(link->geometry().center().x() + 148 - 244) <= 1);
            },
            [](frmAbout* box) { QTest::mouseClick(box->OK(), Qt::LeftButton); });
        // Loaded once, the logo stays for the rest of the run.
        QVERIFY(QFile::remove(contents.path() + QStringLiteral("/Resources/icon_128.jpg")));
        QVERIFY(!frmAbout::icon_128().isNull());

        Module1::ProgramVersion.clear();
        showAbout(
            [](frmAbout* box) {
                // With no program version, the text ends in the bare space that would precede it.
                QCOMPARE(box->Program_Version()->text(), "MOLA Data Zivezovu and Storage ");
            },
            [](frmAbout* box) { box->close(); });
    }

    // Press and release in place opens once; a drag out and back counts by the last drag report; the
    // edges at width and height are inside.
    void linkClicks_data() {
        QTest::addColumn<QList<QPoint>>("drags");
        QTest::addColumn<bool>("opens");
        QTest::newRow("in place") << QList<QPoint>{} << true;
        // Ending outside, since 300 lies past the 100-wide control, cancels the opening.
        QTest::newRow("dragged out") << QList<QPoint>{{5, 5}, {300, 5}} << false;
        QTest::newRow("out and back in") << QList<QPoint>{{300, 5}, {5, 5}} << true;
        // -1 lies outside; x 100, equal to the width, then counts as inside.
        QTest::newRow("right edge") << QList<QPoint>{{-1, 5}, {100, 5}} << true;
        QTest::newRow("past right edge") << QList<QPoint>{{101, 5}} << false;
        // y 20 equals the height of 20 and counts as inside; 21 is outside.
        QTest::newRow("bottom edge") << QList<QPoint>{{5, 20}} << true;
        QTest::newRow("past bottom edge") << QList<QPoint>{{5, 21}} << false;
    }
    void linkClicks() {
        QFETCH(QList<QPoint>, drags);
        QFETCH(bool, opens);
        QWidget window;
        // A plain parent window that is never shown: the test calls the event handlers directly.
        window.resize(300, 100);
        auto* link = new URLButton(&window);
        link->setText(QStringLiteral("Visit"));
        link->SetURL(QStringLiteral("https://www.example.com/"), false);
        link->Event_Open();
        // 100 by 20 at (10, 10); the drag reports use the control's own coordinates, so the edges
        // sit at x 100 and y 20.
        link->setGeometry(10, 10, 100, 20);
        link->Event_MouseEnter(); // the pointer comes in before the press
        QVERIFY(link->Event_MouseDown(5, 5, false));
        // Pressing inside turns the caption red.
        QCOMPARE(link->TextColour(), kRed);
        for (const QPoint& p : drags) {
            link->Event_MouseDrag(p.x(), p.y());
            // After each drag the colour and the cursor follow whether the last report lay inside.
            QCOMPARE(link->TextColour(), link->InControl() ? kRed : kBlue);
            QCOMPARE(link->cursor().shape(), link->InControl() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        // Released at (0, 0), inside the control, yet rows that ended a drag outside expect no
        // opening: the drag state decides.
        link->Event_MouseUp(0, 0);
        QCOMPARE(testenv::OpenedUrls().size(), opens ? 1 : 0);
        // In every row the release returns the caption to blue and leaves the control.
        QCOMPARE(link->TextColour(), kBlue);
        QVERIFY(!link->InControl());
    }

    // Real mouse events: a click opens once; hovering changes the cursor, not the colour; a right click
    // claims nothing.
    void linkWithMouse() {
        QWidget window;
        window.resize(300, 100);
        auto* link = new URLButton(&window);
        link->setText(QStringLiteral("Visit website"));
        link->SetURL(QStringLiteral("https://www.example.com/"), false);
        link->setGeometry(10, 10, 172, 25);
        link->Event_Open();
        window.show();
        // Real mouse events need the window exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        link->Event_MouseEnter();
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->TextColour(), kBlue);
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl("https://www.example.com/")});
        QCOMPARE(link->TextColour(), kBlue);
        QVERIFY(!link->Event_MouseDown(5, 5, true));
        QCOMPARE(link->TextColour(), kBlue);
        // Leaving restores the arrow cursor.
        link->Event_MouseExit();
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
    }

    void linkContextMenu() {
        URLButton link;
        // With true, opening adds the mailto: scheme, as the check after the first action shows.
        link.SetURL(QStringLiteral("ann@example.com"), true);
        QMenu menu;
        QVERIFY(link.Event_ConstructContextualMenu(&menu, 0, 0));
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions()[0]->text(), QStringLiteral("Open this Link"));
        QCOMPARE(menu.actions()[1]->text(), QStringLiteral("Copy URL to clipboard"));
        // Copying puts the address on the clipboard and opens nothing.
        QVERIFY(link.Event_ContextualMenuAction(menu.actions()[1]));
        QCOMPARE(platform::ClipboardText(), QStringLiteral("ann@example.com"));
        QVERIFY(testenv::OpenedUrls().isEmpty());
        QVERIFY(link.Event_ContextualMenuAction(menu.actions()[0]));
        QCOMPARE(testenv::OpenedUrls(), QList<QUrl>{QUrl("mailto:ann@example.com")});
        QAction other(QStringLiteral("Other"));
        // An action that is not from this menu still returns true but opens nothing more.
        QVERIFY(link.Event_ContextualMenuAction(&other));
        QCOMPARE(testenv::OpenedUrls().size(), 1);
    }

    // Fitting to the caption keeps the anchor of the alignment; changing the alignment alone moves
    // nothing. Without UseMyTextStyles the caption is underlined at open.
    void linkResize() {
        QWidget window;
        auto* link = new URLButton(&window);
        link->setText(QStringLiteral("Short"));
        link->setGeometry(100, 10, 172, 25);
        // Justification 1 keeps the centre, 2 keeps the right edge and 0 keeps the left edge when
        // the caption changes, as the checks below expect.
        link->SetJustification(1);
        QFont plain = link->font();
        plain.setUnderline(false);
        link->setFont(plain);
        // With UseMyTextStyles set, the underline removed above stays off after Event_Open.
        link->UseMyTextStyles = true;
        link->Event_Open();
        QVERIFY(!link->font().underline());
        QCOMPARE(link->TextColour(), kBlue);
        // This is twice the centre's x, so comparing within 2 allows one pixel of rounding.
        const int centre = link->x() * 2 + link->width();
        link->SetCaption(QStringLiteral("A much longer caption than before"));
        QVERIFY(qAbs(link->x() * 2 + link->width() - centre) <= 2);
        const QRect fitted = link->geometry();
        link->SetJustification(2);
        QCOMPARE(link->geometry(), fitted);
        link->SetCaption(QStringLiteral("Short"));
        // Right-justified, the shorter caption shrinks from the left and the right edge stays.
        QCOMPARE(link->x() + link->width(), fitted.x() + fitted.width());
        link->SetJustification(0);
        const int left = link->x();
        link->SetCaption(QString());
        QCOMPARE(link->x(), left);
        // An empty caption fits to a width of 4 and keeps the left edge.
        QCOMPARE(link->width(), 4);

        // A button with default settings: opening it underlines the caption.
        URLButton underlined;
        underlined.Event_Open();
        QVERIFY(underlined.font().underline());
    }
};

VELANTRY_TEST_MAIN(TestAbout)
#include "tst_about.moc"
