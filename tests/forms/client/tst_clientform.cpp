#include "app/Services.h"
#include "forms/client/RegisterClientWindows.h"
#include "forms/client/frmSubjectData.h"
#include "records/Module1.h"
#include "support/EditActions.h"
#include "support/Hooks.h"
#include "support/ModalDialog.h"
#include "support/TestEnvironment.h"
#include "support/WidgetWaits.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {
std::shared_ptr<SubjectData> storedClient() {
    auto s = std::make_shared<SubjectData>();
    s->FName = QStringLiteral("Ann");
    s->LName = QStringLiteral("Lee");
    s->Gender = 2;
    s->Age = 41;
    s->SkinTone = 3;
    s->Religion = QStringLiteral("none");
    s->HeightFeet = 5;
    s->HeightInches = 10;
    s->WeightPounds = 150;
    s->BMIResult = 21.5f;
    s->Notes = QStringLiteral("first line\r\nsecond line");
    s->Marital = 2;
    s->Occupation = QStringLiteral(" baker ");
    s->Email = QStringLiteral("ann@example.org");
    s->Address1 = QStringLiteral("1 Main St");
    s->AddressCity = QStringLiteral("Springfield");
    s->AddressState = QStringLiteral("IL");
    s->AddressZip = QStringLiteral("62701");
    s->Phone1 = QStringLiteral("555-0100");
    s->Phone2 = QStringLiteral("555-0101");
    s->Phone3 = QStringLiteral("555-0102");
    s->ReleaseForm = true;
    return s;
}

// Every field the form edits, for comparing a record before and after.
QStringList fields(const SubjectData& s) {
    auto n = [](double v) { return QString::number(v, 'g', 9); };
    return {s.FName,           s.LName,
            n(s.Gender),       n(s.Age),
            n(s.SkinTone),     s.Religion,
            n(s.HeightFeet),   n(s.HeightInches),
            n(s.WeightPounds), n(s.BMIResult),
            s.Notes,           n(s.Marital),
            s.Occupation,      s.Email,
            s.Address1,        s.AddressCity,
            s.AddressState,    s.AddressZip,
            s.Phone1,          s.Phone2,
            s.Phone3,          s.ReleaseForm ? "true" : "false"};
}
} // namespace

class TestClientForm : public QObject {
    Q_OBJECT

    // The open form: `form` tells whether it still exists, `dlg` reaches it.
    QPointer<frmSubjectData> form;
    frmSubjectData* dlg = nullptr;

    template <typename T> T* w(const char* name) const {
        T* widget = dlg->findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }

    // Opens the form on the record as the main window does, but without blocking. False when it did not
    // become active, or went away first (a warning names it).
    bool open(const std::shared_ptr<SubjectData>& subject) {
        Module1::tmpSubject = subject;
        dlg = frmSubjectData::Instance();
        form = dlg;
        dlg->show();
        QApplication::setActiveWindow(dlg);
        return testenv::WaitForWindowActive(dlg);
    }

    // Clicks into a box, selects its text and types over it (an empty text deletes it).
    void type(const char* name, const QString& text) {
        QLineEdit* field = box(name);
        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(field->hasFocus());
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // Shows the form modally through the service, as the main window does, and runs the steps on it;
    // a form that the steps leave open (a failed check) is cancelled so that the test goes on.
    void showModally(const std::shared_ptr<SubjectData>& subject, const std::function<void()>& steps) {
        RegisterClientWindows();
        Module1::tmpSubject = subject;
        const bool ran = testenv::DriveModal<frmSubjectData>([] { Services::Call(Services::ShowClientForm); },
                                                             [&](frmSubjectData* shown) {
                                                                 dlg = shown;
                                                                 form = shown;
                                                                 steps();
                                                             });
        QVERIFY(ran);
        QVERIFY(form.isNull());
    }

    void clickMetric() {
        QTest::mouseClick(w<QRadioButton>("optMetric"), Qt::LeftButton);
        QVERIFY(w<QRadioButton>("optMetric")->isChecked());
    }

    void save() {
        w<QPushButton>("cmdOK")->click();
        QTRY_VERIFY(form.isNull());
    }

private Q_SLOTS:
    void init() {
        Module1::ResetState();
        Services::ShowQuestionnaire = nullptr;
    }
    void cleanup() {
        if (!form.isNull())
            delete dlg;
    }

    void windowAsLaidOut() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Client Data"));
        QCOMPARE(dlg->size(), QSize(587, 362));
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
        QVERIFY(!(dlg->windowFlags() & Qt::WindowCloseButtonHint));
        // The metric placards lie exactly over the US ones, hidden.
        const auto* heightUS = w<QWidget>("FrameH_U");
        const auto* heightMetric = w<QWidget>("FrameH_M");
        QCOMPARE(heightMetric->mapTo(dlg, QPoint()), heightUS->mapTo(dlg, QPoint()));
        QCOMPARE(w<QWidget>("FrameW_M")->mapTo(dlg, QPoint()), QPoint(425, 81));
        QVERIFY(heightMetric->isHidden());
        QVERIFY(!box("txtHeightMeters")->isEnabled());
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("?"));
        QVERIFY(box("txtBMI")->isReadOnly());
        QCOMPARE(w<QComboBox>("cmbGender")->currentText(), QStringLiteral("-------"));
        QCOMPARE(w<QComboBox>("cmbGender")->y() + w<QWidget>("Frame4")->y(), 22);
        QVERIFY(box("txtFName")->hasFocus());

        // Return and Escape close nothing.
        QTest::keyClick(box("txtFName"), Qt::Key_Return);
        QTest::keyClick(box("txtFName"), Qt::Key_Escape);
        QVERIFY(!form.isNull() && dlg->isVisible());

        // Switching to metric and back shows one pair of placards at a time and changes no box.
        type("txtHeightFeet", QStringLiteral("6"));
        clickMetric();
        QVERIFY(heightMetric->isVisible());
        QVERIFY(!heightUS->isVisible());
        QVERIFY(box("txtHeightMeters")->isEnabled());
        QVERIFY(!box("txtHeightFeet")->isEnabled());
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("1.829"));
        QTest::mouseClick(w<QRadioButton>("optImperial"), Qt::LeftButton);
        QVERIFY(heightUS->isVisible());
        QCOMPARE(box("txtHeightFeet")->text(), QStringLiteral("6"));
    }

    void tabOrder() {
        QVERIFY(open(storedClient()));
        QWidget* focus = box("txtFName");
        focus->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 30 && !visited.contains(QStringLiteral("cmdHelp")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // The selected radio button passes the focus on to the feet box; the hidden metric boxes and the
        // skin arrows are passed over.
        const QStringList expected = {
            "txtLName",       "cmbGender",         "txtAge",          "cmbMarital",   "cmbSkin",
            "txtOccupation",  "txtReligion",       "txtEmail",        "txtAddress",   "txtCity",
            "txtState",       "txtZipcode",        "txtPhone1",       "txtPhone2",    "txtPhone3",
            "txtNotes",       "txtHeightFeet",     "txtHeightInches", "txtWeightLbs", "txtBMI",
            "chkReleaseForm", "cmdQuestionnaires", "cmdOK",           "cmdReset",     "cmdCancel",
            "cmdHelp"};
        QCOMPARE(visited, expected);
        // Backwards, the radio buttons do not hold the focus in the unit boxes.
        box("txtHeightInches")->setFocus(Qt::TabFocusReason);
        QStringList back;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(back, (QStringList{"txtHeightFeet", "optMetric", "txtNotes"}));
        QCOMPARE(w<QPlainTextEdit>("txtNotes")->toPlainText(), QStringLiteral("first line\nsecond line"));
    }

    void usEntryToMetric() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        type("txtFName", QStringLiteral("Bo"));
        type("txtLName", QStringLiteral("Ray"));
        type("txtHeightFeet", QStringLiteral("5"));
        type("txtHeightInches", QStringLiteral("10"));
        type("txtWeightLbs", QStringLiteral("150"));
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("1.778"));
        QCOMPARE(box("txtWeightKg")->text(), QStringLiteral("68.039"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.5 - H"));
        // A gender changes nothing in the text.
        w<QComboBox>("cmbGender")->setCurrentIndex(2);
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.5 - H"));
        const auto subject = Module1::tmpSubject;
        save();
        QCOMPARE(subject->HeightFeet, 5.0f);
        QCOMPARE(subject->HeightInches, 10.0f);
        QCOMPARE(subject->WeightPounds, 150.0f);
        QVERIFY(qAbs(subject->BMIResult - 21.523f) < 0.001f);
        QCOMPARE(subject->Gender, 2);
        QCOMPARE(subject->SkinTone, 1); // "light", chosen when the form opened
    }

    void metricEntryToUSAndReopening() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        type("txtFName", QStringLiteral("Bo"));
        type("txtLName", QStringLiteral("Ray"));
        clickMetric();
        type("txtHeightMeters", QStringLiteral("1.8"));
        type("txtWeightKg", QStringLiteral("70"));
        QCOMPARE(box("txtHeightFeet")->text(), QStringLiteral("5"));
        QCOMPARE(box("txtHeightInches")->text(), QStringLiteral("11"));
        QCOMPARE(box("txtWeightLbs")->text(), QStringLiteral("154"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.6 - H"));
        const auto subject = Module1::tmpSubject;
        save();
        QCOMPARE(subject->HeightFeet, 5.0f);
        QCOMPARE(subject->HeightInches, 11.0f);
        QCOMPARE(subject->WeightPounds, 154.0f);
        QVERIFY(qAbs(subject->BMIResult - 21.605f) < 0.001f);
        const float firstBMI = subject->BMIResult;

        // Reopened, the form starts in US units and shows the metric conversion of the stored values
        // beside the stored BMI (the boxes would give 21.5).
        QVERIFY(open(subject));
        QVERIFY(w<QRadioButton>("optImperial")->isChecked());
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("1.803"));
        QCOMPARE(box("txtWeightKg")->text(), QStringLiteral("69.853"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.6 - H"));
        // Saved without a change of height or weight, the BMI stays the one computed from the metric
        // entry; only a changed weight recomputes it from the boxes.
        save();
        QCOMPARE(subject->BMIResult, firstBMI);
        QVERIFY(open(subject));
        type("txtWeightLbs", QStringLiteral("154"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.5 - H"));
        save();
        QVERIFY(qAbs(subject->BMIResult - 21.488f) < 0.001f);
    }

    // A client entered as 1.82 m and 80 kg is stored as 6 ft 0 in, 176 lb and BMI 24.15; the US boxes
    // would give 23.9. Until the height or the weight is edited, the form shows the BMI a save keeps
    // and a new test takes, whatever else the user changes.
    void reopenedFormShowsTheStoredBMI() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        type("txtFName", QStringLiteral("Bo"));
        type("txtLName", QStringLiteral("Ray"));
        clickMetric();
        type("txtHeightMeters", QStringLiteral("1.82"));
        type("txtWeightKg", QStringLiteral("80"));
        const auto subject = Module1::tmpSubject;
        save();
        QVERIFY(qAbs(subject->BMIResult - 24.152f) < 0.001f);
        const float stored = subject->BMIResult;

        QVERIFY(open(subject));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("24.2 - H"));
        QCOMPARE(dlg->BMIVal(), stored);
        w<QComboBox>("cmbGender")->setCurrentIndex(2);
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("24.2 - H"));
        clickMetric();
        QTest::mouseClick(w<QRadioButton>("optImperial"), Qt::LeftButton);
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("24.2 - H"));
        // Retyping the same weight is an edit: the BMI is the boxes'; Reset brings the record's back.
        type("txtWeightLbs", QStringLiteral("176"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("23.9 - H"));
        w<QPushButton>("cmdReset")->click();
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("24.2 - H"));
        save();
        QCOMPARE(subject->BMIResult, stored);
    }

    // Heights near a foot boundary, typed in either unit system with 80 kg or 176 lb: the inches never
    // read 12, and a later save that changes neither height nor weight (here only the phone number)
    // keeps height, weight and BMI exactly as first stored.
    void heightsNearAFootBoundary_data() {
        QTest::addColumn<QString>("meters");
        QTest::addColumn<QString>("feet");
        QTest::addColumn<QString>("inches");
        QTest::addColumn<QString>("metersShown"); // the conversion of the stored feet and inches
        // Typed in metric: feet and inches are the stored conversion.
        QTest::newRow("1.51 m") << "1.51"
                                << "4"
                                << "11"
                                << "1.499";
        QTest::newRow("1.52 m") << "1.52"
                                << "5"
                                << "0"
                                << "1.524";
        QTest::newRow("1.82 m") << "1.82"
                                << "6"
                                << "0"
                                << "1.829";
        QTest::newRow("1.83 m") << "1.83"
                                << "6"
                                << "0"
                                << "1.829";
        QTest::newRow("2.13 m") << "2.13"
                                << "7"
                                << "0"
                                << "2.134";
        // Typed in US units (no meters): stored as typed.
        QTest::newRow("4 ft 11 in") << ""
                                    << "4"
                                    << "11"
                                    << "1.499";
        QTest::newRow("5 ft 0 in") << ""
                                   << "5"
                                   << "0"
                                   << "1.524";
        QTest::newRow("6 ft 0 in") << ""
                                   << "6"
                                   << "0"
                                   << "1.829";
        QTest::newRow("7 ft 0 in") << ""
                                   << "7"
                                   << "0"
                                   << "2.134";
    }
    void heightsNearAFootBoundary() {
        QFETCH(QString, meters);
        QFETCH(QString, feet);
        QFETCH(QString, inches);
        QFETCH(QString, metersShown);
        QVERIFY(open(std::make_shared<SubjectData>()));
        type("txtFName", QStringLiteral("Bo"));
        type("txtLName", QStringLiteral("Ray"));
        if (!meters.isEmpty()) {
            clickMetric();
            type("txtHeightMeters", meters);
            type("txtWeightKg", QStringLiteral("80"));
        } else {
            type("txtHeightFeet", feet);
            type("txtHeightInches", inches);
            type("txtWeightLbs", QStringLiteral("176"));
        }
        QCOMPARE(box("txtHeightFeet")->text(), feet);
        QCOMPARE(box("txtHeightInches")->text(), inches);
        QCOMPARE(box("txtWeightLbs")->text(), QStringLiteral("176"));
        const float bmi = dlg->BMIVal();
        const auto subject = Module1::tmpSubject;
        save();
        QCOMPARE(subject->HeightFeet, feet.toFloat());
        QCOMPARE(subject->HeightInches, inches.toFloat());
        QCOMPARE(subject->WeightPounds, 176.0f);
        QCOMPARE(subject->BMIResult, bmi);
        const QStringList stored = fields(*subject);

        QVERIFY(open(subject));
        QCOMPARE(box("txtHeightFeet")->text(), feet);
        QCOMPARE(box("txtHeightInches")->text(), inches == "0" ? QString() : inches); // 0 shows empty
        QCOMPARE(box("txtHeightMeters")->text(), metersShown);
        QCOMPARE(box("txtBMI")->text(), Module1::GetBMIText(bmi, subject->Gender));
        type("txtPhone1", QStringLiteral("555-0199"));
        save();
        QStringList expected = stored;
        expected[18] = QStringLiteral("555-0199");
        QCOMPARE(fields(*subject), expected);
    }

    void bmiLimits_data() {
        QTest::addColumn<QString>("meters");
        QTest::addColumn<QString>("kilograms");
        QTest::addColumn<QString>("bmiText");
        QTest::addColumn<float>("stored");
        QTest::newRow("0.76 m and 15 kg") << "0.76"
                                          << "15"
                                          << "26 - H" << 25.97f;
        QTest::newRow("0.759 m") << "0.759"
                                 << "15"
                                 << "?" << 0.0f;
        QTest::newRow("14.999 kg") << "0.76"
                                   << "14.999"
                                   << "?" << 0.0f;
        QTest::newRow("19.04") << "1.5"
                               << "42.84"
                               << "19 - H" << 19.04f;
        QTest::newRow("decimal commas") << "1,5"
                                        << "42,84"
                                        << "19 - H" << 19.04f;
        QTest::newRow("no meters") << ""
                                   << "70"
                                   << "?" << 0.0f;
    }
    void bmiLimits() {
        QFETCH(QString, meters);
        QFETCH(QString, kilograms);
        QFETCH(QString, bmiText);
        QFETCH(float, stored);
        QVERIFY(open(storedClient()));
        clickMetric();
        type("txtWeightKg", kilograms);
        type("txtHeightMeters", meters);
        QCOMPARE(box("txtBMI")->text(), bmiText);
        const auto subject = Module1::tmpSubject;
        save();
        QVERIFY2(qAbs(subject->BMIResult - stored) < 0.01f, qPrintable(QString::number(subject->BMIResult)));
    }

    void emptyingTheMetricHeightKeepsTheUSHeight() {
        QVERIFY(open(storedClient()));
        clickMetric();
        type("txtHeightMeters", QString());
        QCOMPARE(box("txtHeightFeet")->text(), QStringLiteral("5"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("?"));
        const auto subject = Module1::tmpSubject;
        save();
        QCOMPARE(subject->HeightFeet, 5.0f);
        QCOMPARE(subject->HeightInches, 10.0f);
        QCOMPARE(subject->BMIResult, 0.0f);
    }

    void inchesBoxSelectsItsZero() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        clickMetric();
        type("txtHeightMeters", QStringLiteral("1.83"));
        QCOMPARE(box("txtHeightInches")->text(), QStringLiteral("0"));
        QTest::mouseClick(w<QRadioButton>("optImperial"), Qt::LeftButton);
        QLineEdit* inches = box("txtHeightInches");
        QTest::mouseClick(inches, Qt::LeftButton, {}, QPoint(inches->width() - 3, inches->height() / 2));
        QVERIFY(testenv::WaitOn(inches, [inches] { return inches->selectedText() == QLatin1String("0"); }));
        QTest::keyClicks(inches, QStringLiteral("2"));
        QCOMPARE(inches->text(), QStringLiteral("2"));
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("1.880"));
    }

    void names_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("blanks around the names") << "  Ann "
                                                 << "\tLee  " << true;
        QTest::newRow("no first name") << ""
                                       << "Lee" << false;
        QTest::newRow("no last name") << "Ann"
                                      << "" << false;
        QTest::newRow("first name of blanks") << "   "
                                              << "Lee" << false;
        QTest::newRow("last name of blanks") << "Ann"
                                             << "  " << false;
    }
    void names() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, accepted);
        testenv::MessageBoxRecorder boxes;
        QVERIFY(open(std::make_shared<SubjectData>()));
        box("txtFName")->setText(first);
        box("txtLName")->setText(last);
        w<QLineEdit>("txtOccupation")->setText(QStringLiteral(" cook "));
        const auto subject = Module1::tmpSubject;
        w<QPushButton>("cmdOK")->click();
        if (accepted) {
            QTRY_VERIFY(form.isNull());
            QCOMPARE(boxes.calls().size(), 0);
            QCOMPARE(subject->FName, QStringLiteral("Ann"));
            QCOMPARE(subject->LName, QStringLiteral("Lee"));
            QCOMPARE(subject->Occupation, QStringLiteral(" cook ")); // kept as typed
            return;
        }
        QCOMPARE(boxes.calls().size(), 1);
        QCOMPARE(boxes.calls()[0].text, QStringLiteral("You must enter a first and last name."));
        QCOMPARE(boxes.calls()[0].style, 48);
        QCOMPARE(boxes.calls()[0].title, QStringLiteral("Error"));
        QCOMPARE(Module1::TMB, 1);
        QVERIFY(!form.isNull() && dlg->isVisible());
        QCOMPARE(box("txtFName")->text(), first);
        QVERIFY(subject->FName.isEmpty() && subject->LName.isEmpty() && subject->Occupation.isEmpty());
    }

    void skinToneByArrows() {
        auto subject = storedClient();
        subject->SkinTone = 0;
        QVERIFY(open(subject));
        auto* skin = w<QListWidget>("cmbSkin");
        auto* up = w<QToolButton>("up");
        auto* down = w<QToolButton>("down");
        QVERIFY(skin->selectedItems().isEmpty()); // a stored 0 selects no row while "light" shows
        QCOMPARE(skin->verticalScrollBar()->value(), 0);
        up->click(); // at "light": nothing moves, but the row shown becomes the selected one
        QCOMPARE(skin->selectedItems().value(0)->text(), QStringLiteral("light"));
        for (int i = 0; i < 4; ++i)
            down->click(); // the fourth click changes nothing
        QCOMPARE(skin->verticalScrollBar()->value(), 3);
        QCOMPARE(skin->selectedItems().value(0)->text(), QStringLiteral("black"));
        up->click();
        QCOMPARE(skin->selectedItems().value(0)->text(), QStringLiteral("brown"));
        QVERIFY(!up->focusPolicy() && !down->focusPolicy());
        save();
        QCOMPARE(subject->SkinTone, 3);

        QVERIFY(open(subject));
        skin = w<QListWidget>("cmbSkin");
        QCOMPARE(skin->verticalScrollBar()->value(), 2);
        QCOMPARE(skin->selectedItems().value(0)->text(), QStringLiteral("brown"));
        QVERIFY(!skin->item(2)->icon().isNull()); // the swatch pictures are in the resources

        // The wheel scrolls the list, and the row it then shows is the selected one.
        QWheelEvent wheel(QPointF(5, 5), skin->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(skin->viewport(), &wheel);
        QCOMPARE(skin->verticalScrollBar()->value(), 1);
        QCOMPARE(skin->selectedItems().value(0)->text(), QStringLiteral("tan"));
    }

    void storedZeroSkinTone_data() {
        QTest::addColumn<bool>("focusThroughList");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("untouched") << false << qint64(0);
        QTest::newRow("focus moved through the list") << true << qint64(1);
    }
    void storedZeroSkinTone() {
        QFETCH(bool, focusThroughList);
        QFETCH(qint64, stored);
        auto subject = storedClient();
        subject->SkinTone = 0;
        QVERIFY(open(subject));
        if (focusThroughList) {
            w<QListWidget>("cmbSkin")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w<QListWidget>("cmbSkin"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), box("txtOccupation"));
        }
        save();
        QCOMPARE(subject->SkinTone, stored);
    }

    void cancelLeavesTheRecordUnchanged() {
        const auto subject = storedClient();
        const QStringList before = fields(*subject);
        bool cancelled = false;
        showModally(subject, [&] {
            type("txtFName", QStringLiteral("Changed"));
            type("txtWeightLbs", QStringLiteral("200"));
            w<QCheckBox>("chkReleaseForm")->setChecked(false);
            w<QPushButton>("cmdCancel")->click();
            cancelled = dlg->isHidden();
        });
        QVERIFY(cancelled);
        QCOMPARE(fields(*subject), before);
    }

    void saveHandsBackEveryField() {
        const auto subject = std::make_shared<SubjectData>();
        showModally(subject, [&] {
            type("txtFName", QStringLiteral("Cy"));
            type("txtLName", QStringLiteral("Dunn"));
            w<QComboBox>("cmbGender")->setCurrentIndex(1);
            type("txtAge", QStringLiteral("38"));
            w<QComboBox>("cmbMarital")->setCurrentIndex(4);
            w<QToolButton>("down")->click();
            type("txtReligion", QStringLiteral(" any "));
            type("txtEmail", QStringLiteral("cy@example.org"));
            type("txtAddress", QStringLiteral("2 Elm Rd"));
            type("txtCity", QStringLiteral("Dover"));
            type("txtState", QStringLiteral("DEL"));
            type("txtZipcode", QStringLiteral("19901"));
            type("txtPhone1", QStringLiteral("1"));
            type("txtPhone2", QStringLiteral("2"));
            type("txtPhone3", QStringLiteral("3"));
            type("txtOccupation", QStringLiteral("pilot"));
            w<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("line 1\nline\u00a02"));
            type("txtHeightFeet", QStringLiteral("6"));
            type("txtWeightLbs", QStringLiteral("180"));
            w<QCheckBox>("chkReleaseForm")->setChecked(true);
            w<QPushButton>("cmdOK")->click();
        });
        QCOMPARE(fields(*subject), (QStringList{"Cy",
                                                "Dunn",
                                                "1",
                                                "38",
                                                "2",
                                                "any",
                                                "6",
                                                "0",
                                                "180",
                                                "24.4069118",
                                                "line 1\nline\u00a02",
                                                "4",
                                                "pilot",
                                                "cy@example.org",
                                                "2 Elm Rd",
                                                "Dover",
                                                "DEL",
                                                "19901",
                                                "1",
                                                "2",
                                                "3",
                                                "true"}));
    }

    void typingLimits() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        const std::pair<const char*, int> limits[] = {
            {"txtAge", 3},     {"txtState", 3},      {"txtZipcode", 10},     {"txtPhone1", 25},
            {"txtPhone3", 25}, {"txtHeightFeet", 1}, {"txtHeightInches", 2}, {"txtWeightLbs", 4}};
        for (const auto& [name, limit] : limits) {
            type(name, QString(40, QLatin1Char('7')));
            QCOMPARE(box(name)->text().size(), limit);
        }
        type("txtFName", QString(60, QLatin1Char('a')));
        QCOMPARE(box("txtFName")->text().size(), 60);
    }

    // A weight copied with its unit fits the four-character pounds box once cleaned, and is what Save
    // stores: before, the paste was refused and Save stored 0 lb and a BMI of 0 without a word.
    void pastedWeightWithItsUnit() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        type("txtFName", QStringLiteral("Bo"));
        type("txtLName", QStringLiteral("Ray"));
        type("txtHeightFeet", QStringLiteral("6"));
        type("txtHeightInches", QStringLiteral("0"));
        QLineEdit* pounds = box("txtWeightLbs");
        pounds->setFocus(Qt::MouseFocusReason);
        QApplication::clipboard()->setText(QStringLiteral("176 lb"));
        QTest::keyClick(pounds, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pounds->text(), QStringLiteral("176"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("23.9 - H"));
        const auto subject = Module1::tmpSubject;
        save();
        QCOMPARE(subject->WeightPounds, 176.0f);
        QVERIFY(qAbs(subject->BMIResult - 23.87f) < 0.01f);
    }

    // A height or weight selected whole and pasted over from the box's own context menu is replaced, and
    // what Save stores follows: before, the menu's opening dropped the selection and the pasted text was
    // joined to the old value (176150 lb, a BMI of 25274.6). Undo then brings the old value back, and
    // the other boxes with it.
    void contextMenuPasteReplacesTheSelectedValue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("pounds");
        QTest::addColumn<float>("inches");
        QTest::newRow("pounds") << "txtWeightLbs"
                                << "176"
                                << "176" << 176.0f << 10.0f;
        QTest::newRow("metres") << "txtHeightMeters"
                                << "1.80"
                                << "1.80" << 150.0f << 11.0f;
    }
    void contextMenuPasteReplacesTheSelectedValue() {
        QFETCH(QString, name);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(float, pounds);
        QFETCH(float, inches);
        const auto subject = storedClient();
        QVERIFY(open(subject));
        if (name == QLatin1String("txtHeightMeters"))
            w<QRadioButton>("optMetric")->click();
        QLineEdit* field = box(name.toLatin1().constData());
        const QString before = field->text();
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QApplication::clipboard()->setText(pasted);
        QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Paste")));
        QCOMPARE(field->text(), shown);
        const QString bmi = box("txtBMI")->text();

        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), before);
        QCOMPARE(field->selectedText(), before);
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(field->text(), shown);
        QCOMPARE(box("txtBMI")->text(), bmi);
        save();
        QCOMPARE(subject->WeightPounds, pounds);
        QCOMPARE(subject->HeightFeet, 5.0f);
        QCOMPARE(subject->HeightInches, inches);
        QVERIFY(subject->BMIResult > 20.0f && subject->BMIResult < 26.0f);
    }

    // Every edit of the user's is held to a box's maximum length: keys, Ctrl+V, Shift+Insert, the
    // context menu and a drop, which is refused whole. Before, the menu's Paste let "California" into
    // State. (That a refused drop leaves its source as it was is shown with real drags out of the real
    // notes, in the test on a real window system.)
    void everyEditHeldToTheMaximumLength() {
        const auto subject = storedClient();
        subject->Notes = QStringLiteral("Moved to Oregon in May");
        QVERIFY(open(subject));
        struct Case {
            const char* name;
            QString pasted;
        };
        const Case cases[] = {{"txtState", QStringLiteral("California")},
                              {"txtZipcode", QStringLiteral("62701-1234 US")},
                              {"txtPhone1", QStringLiteral("+1 (555) 0100 extension 42")}};
        for (const Case& c : cases) {
            QLineEdit* field = box(c.name);
            const QString before = field->text();
            field->setFocus(Qt::MouseFocusReason);
            field->end(false);
            QApplication::clipboard()->setText(c.pasted);
            QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Paste")));
            QCOMPARE(field->text(), before);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), before);
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
            QCOMPARE(field->text(), before);
            QCOMPARE(testenv::DropText(field, c.pasted), Qt::IgnoreAction);
            QCOMPARE(field->text(), before);
        }

        // A word of the notes dropped onto State: refused.
        auto* notes = w<QPlainTextEdit>("txtNotes");
        QCOMPARE(testenv::DropText(box("txtState"), QStringLiteral("Oregon")), Qt::IgnoreAction);
        QCOMPARE(notes->toPlainText(), QStringLiteral("Moved to Oregon in May"));
        // A word that fits is taken, and the drag moves it.
        box("txtState")->setText(QString());
        QVERIFY(testenv::DropText(box("txtState"), QStringLiteral("OR")) != Qt::IgnoreAction);
        QCOMPARE(box("txtState")->text(), QStringLiteral("OR"));

        // A stored text longer than the box, brought back by Undo, still holds the next key to the limit.
        QLineEdit* zip = box("txtZipcode");
        zip->setText(QStringLiteral("62701-1234 US"));
        zip->setFocus(Qt::MouseFocusReason);
        zip->end(false);
        QTest::keyClick(zip, Qt::Key_Backspace);
        QTest::keyClick(zip, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 US"));
        QTest::keyClicks(zip, QStringLiteral("A"));
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 US"));
        zip->setText(QStringLiteral("62701"));
        save();
        QCOMPARE(subject->AddressState, QStringLiteral("OR"));
        QCOMPARE(subject->AddressZip, QStringLiteral("62701"));
        QCOMPARE(subject->Phone1, QStringLiteral("555-0100"));
    }

    // A drag of text is answered while it moves over a box, by the rule its drop follows, so that a
    // program the text comes from learns the answer before the drop: refused where the box keeps none
    // of it or it would pass the box's length, a copy where the box keeps only part of it. Before, every
    // box but the BMI one accepted the drag and refused only at the drop, and the other program deleted
    // the text it had been told moved. A drag that only passes over a box is no edit of it: the user
    // still works in the box that had the focus, and a box that refuses the drag keeps its caret and
    // selection where they were.
    void dragsAreAnsweredWhileTheyMove_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<Qt::DropAction>("answer");
        QTest::newRow("Oregon onto State") << "txtState"
                                           << "OR"
                                           << "Oregon" << Qt::IgnoreAction;
        QTest::newRow("OR onto the emptied State") << "txtState"
                                                   << ""
                                                   << "OR" << Qt::MoveAction;
        QTest::newRow("abc onto Age") << "txtAge"
                                      << "56"
                                      << "abc" << Qt::IgnoreAction;
        QTest::newRow("4 years onto the emptied Age") << "txtAge"
                                                      << ""
                                                      << "4 years" << Qt::CopyAction;
        QTest::newRow("176 lb onto the emptied pounds") << "txtWeightLbs"
                                                        << ""
                                                        << "176 lb" << Qt::CopyAction;
        QTest::newRow("22 onto the BMI") << "txtBMI"
                                         << "21.5 - H"
                                         << "22" << Qt::IgnoreAction;
    }
    void dragsAreAnsweredWhileTheyMove() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, dragged);
        QFETCH(Qt::DropAction, answer);
        QVERIFY(open(storedClient()));
        QLineEdit* field = box(name.toLatin1().constData());
        if (!field->isReadOnly())
            field->setText(text);
        QLineEdit* worked = box("txtFName");
        worked->setFocus(Qt::MouseFocusReason);
        field->setSelection(0, 1);
        const int caret = field->cursorPosition();
        const QString selected = field->selectedText();
        QCOMPARE(testenv::DragAnswer(field, dragged), answer);
        QVERIFY(worked->hasFocus());
        if (answer == Qt::IgnoreAction) {
            QCOMPARE(field->cursorPosition(), caret);
            QCOMPARE(field->selectedText(), selected);
        }
        QCOMPARE(testenv::DropText(field, dragged), answer);
        if (answer == Qt::IgnoreAction)
            QCOMPARE(field->text(), text);
        else
            QVERIFY(field->text() != text);
    }

    // A drop a box takes is the user's edit of that box, as typing there is: the form converts from the
    // box dropped on, whichever box had the focus, also when the text comes from another program while the
    // window is not active. Each drop is compared with the same text typed into the box. Before, the box
    // that had the focus stayed the one converted from: 99.5 dropped on pounds came back as 99.
    void aDropIsTheUsersEditOfTheBox_data() {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("target");  // emptied by the user, then dropped on
        QTest::addColumn<QString>("clicked"); // the box clicked before the drop
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("otherProgram");
        for (const bool other : {false, true}) {
            const char* from = other ? "from another program" : "from the window";
            QTest::addRow("US: 99.5 on pounds, feet clicked, %s", from) << false << "txtWeightLbs"
                                                                        << "txtHeightFeet"
                                                                        << "99.5" << other;
            QTest::addRow("metric: 70.5 on kg, metres clicked, %s", from) << true << "txtWeightKg"
                                                                          << "txtHeightMeters"
                                                                          << "70.5" << other;
            QTest::addRow("metric: 1.805 on metres, kg clicked, %s", from) << true << "txtHeightMeters"
                                                                           << "txtWeightKg"
                                                                           << "1.805" << other;
        }
    }
    void aDropIsTheUsersEditOfTheBox() {
        QFETCH(bool, metric);
        QFETCH(QString, target);
        QFETCH(QString, clicked);
        QFETCH(QString, dropped);
        QFETCH(bool, otherProgram);
        const char* const units[] = {"txtHeightFeet",   "txtHeightInches", "txtWeightLbs",
                                     "txtHeightMeters", "txtWeightKg",     "txtBMI"};
        QStringList shown[2];
        QStringList stored[2];
        bool focused = false;
        for (const bool dropping : {true, false}) {
            const auto subject = storedClient();
            QVERIFY(open(subject));
            if (metric)
                clickMetric();
            type(target.toLatin1().constData(), QString());
            QLineEdit* into = box(target.toLatin1().constData());
            box(clicked.toLatin1().constData())->setFocus(Qt::MouseFocusReason);
            if (dropping) {
                QWidget other;
                if (otherProgram) {
                    other.show();
                    QApplication::setActiveWindow(&other);
                    QVERIFY(QTest::qWaitForWindowActive(&other));
                }
                QVERIFY(testenv::DropText(into, dropped) != Qt::IgnoreAction);
                if (otherProgram) {
                    QApplication::setActiveWindow(dlg);
                    QVERIFY(testenv::WaitForWindowActive(dlg));
                }
                focused = into->hasFocus();
            } else {
                type(target.toLatin1().constData(), dropped);
            }
            QCOMPARE(into->text(), dropped);
            for (const char* unit : units)
                shown[dropping].append(box(unit)->text());
            save();
            stored[dropping] = fields(*subject);
        }
        QCOMPARE(shown[true], shown[false]);
        QCOMPARE(stored[true], stored[false]);
        QVERIFY(focused);
    }

    // Undo from the context menu of a plain box brings back its stored text whole, longer than the box
    // as it is; the next key is held to the box's length again.
    void menuUndoBringsBackALongerText() {
        QVERIFY(open(storedClient()));
        QLineEdit* zip = box("txtZipcode");
        zip->setText(QStringLiteral("62701-1234 US"));
        zip->setFocus(Qt::MouseFocusReason);
        zip->end(false);
        QTest::keyClick(zip, Qt::Key_Backspace);
        QVERIFY(testenv::ChooseFromContextMenu(zip, QStringLiteral("Undo")));
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 US"));
        QVERIFY(testenv::ChooseFromContextMenu(zip, QStringLiteral("Redo")));
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 U"));
        QVERIFY(testenv::ChooseFromContextMenu(zip, QStringLiteral("Undo")));
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 US"));
        QTest::keyClicks(zip, QStringLiteral("A"));
        QCOMPARE(zip->text(), QStringLiteral("62701-1234 US"));
    }

    // "abc" typed after a box's "No", then "xyz" pasted or dropped at its end: Ctrl+Z takes back the
    // paste alone, the next Ctrl+Z the typing, and Ctrl+Y brings them back in that order. Before, one
    // Ctrl+Z took back both.
    void aPasteIsAnUndoStepOfItsOwn_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("way");
        for (const char* way : {"Ctrl+V", "Shift+Insert", "menu Paste", "drop"})
            QTest::addRow("Religion, %s", way) << "txtReligion" << way;
        for (const char* target : {"txtFName", "txtZipcode", "txtPhone2"})
            QTest::addRow("%s, Ctrl+V", target) << target << "Ctrl+V";
    }
    void aPasteIsAnUndoStepOfItsOwn() {
        QFETCH(QString, target);
        QFETCH(QString, way);
        QVERIFY(open(storedClient()));
        QLineEdit* field = box(target.toLatin1().constData());
        field->setText(QStringLiteral("No"));
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("abc"));
        QApplication::clipboard()->setText(QStringLiteral("xyz"));
        if (way == QLatin1String("Ctrl+V"))
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        else if (way == QLatin1String("Shift+Insert"))
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        else if (way == QLatin1String("menu Paste"))
            QVERIFY(testenv::ChooseFromContextMenu(field, QStringLiteral("Paste")));
        else
            QVERIFY(testenv::DropText(field, QStringLiteral("xyz"),
                                      QPoint(field->width() - 4, field->height() / 2)) != Qt::IgnoreAction);
        const QStringList steps = {QStringLiteral("Noabcxyz"), QStringLiteral("Noabc"), QStringLiteral("No")};
        QCOMPARE(field->text(), steps[0]);
        for (const int i : {1, 2}) {
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(field->text(), steps[i]);
        }
        for (const int i : {1, 0}) {
            QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(field->text(), steps[i]);
        }
    }

    void resetOnANewClient() {
        testenv::MessageBoxRecorder boxes;
        const auto subject = std::make_shared<SubjectData>();
        QVERIFY(open(subject));
        type("txtFName", QStringLiteral("Dee"));
        type("txtHeightFeet", QStringLiteral("5"));
        type("txtWeightLbs", QStringLiteral("120"));
        w<QComboBox>("cmbMarital")->setCurrentIndex(1);
        w<QPushButton>("cmdReset")->click();
        QCOMPARE(box("txtFName")->text(), QString());
        QCOMPARE(box("txtHeightFeet")->text(), QString());
        QCOMPARE(box("txtWeightLbs")->text(), QString());
        QCOMPARE(box("txtHeightMeters")->text(), QString());
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("?"));
        QCOMPARE(w<QComboBox>("cmbMarital")->currentIndex(), 0);
        QVERIFY(w<QListWidget>("cmbSkin")->selectedItems().isEmpty());
        type("txtFName", QStringLiteral("Dee"));
        type("txtLName", QStringLiteral("Fox"));
        save();
        QCOMPARE(subject->SkinTone, 0);
        QCOMPARE(subject->BMIResult, 0.0f);
        QCOMPARE(subject->Marital, 0);
    }

    void resetOnAStoredClient() {
        const auto subject = storedClient();
        const QStringList before = fields(*subject);
        QVERIFY(open(subject));
        type("txtLName", QStringLiteral("Other"));
        type("txtPhone2", QString());
        w<QComboBox>("cmbGender")->setCurrentIndex(1);
        w<QToolButton>("down")->click();
        clickMetric();
        type("txtHeightMeters", QString());
        type("txtWeightKg", QString());
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("?"));
        w<QPushButton>("cmdReset")->click();
        // Every control is back; the metric boxes and the BMI follow the US values although those boxes
        // never changed, and the unit choice stays.
        QVERIFY(w<QRadioButton>("optMetric")->isChecked());
        QCOMPARE(box("txtLName")->text(), QStringLiteral("Lee"));
        QCOMPARE(box("txtPhone2")->text(), QStringLiteral("555-0101"));
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("1.778"));
        QCOMPARE(box("txtWeightKg")->text(), QStringLiteral("68.039"));
        QCOMPARE(box("txtBMI")->text(), QStringLiteral("21.5 - H"));
        QCOMPARE(w<QListWidget>("cmbSkin")->selectedItems().value(0)->text(), QStringLiteral("brown"));
        // Reset undid the height and weight edits: the stored values, BMI included, stay exactly.
        save();
        QCOMPARE(fields(*subject), before);
    }

    void storedRecordsAreKeptAsTheyAre() {
        // A client without a last name but with data is loaded, and codes and texts the form has no
        // row or room for are stored back unchanged.
        auto subject = storedClient();
        subject->LName.clear();
        subject->Gender = 7;
        subject->Marital = -1;
        subject->SkinTone = 9;
        subject->Phone1 = QString(30, QLatin1Char('5'));
        subject->AddressState = QStringLiteral("Illinois");
        subject->Age = 104.5f;
        QVERIFY(open(subject));
        QCOMPARE(box("txtFName")->text(), QStringLiteral("Ann"));
        QCOMPARE(box("txtAge")->text(), QStringLiteral("104.5"));
        type("txtLName", QStringLiteral("Lee"));
        // Typing cannot make the over-long phone number longer still.
        box("txtPhone1")->setFocus(Qt::MouseFocusReason);
        box("txtPhone1")->end(false);
        QTest::keyClicks(box("txtPhone1"), QStringLiteral("9"));
        QCOMPARE(box("txtPhone1")->text(), QString(30, QLatin1Char('5')));
        save();
        QCOMPARE(subject->Gender, 7);
        QCOMPARE(subject->Marital, -1);
        QCOMPARE(subject->SkinTone, 9);
        QCOMPARE(subject->Phone1, QString(30, QLatin1Char('5')));
        QCOMPARE(subject->AddressState, QStringLiteral("Illinois"));
        QCOMPARE(subject->Age, 104.5f);
        QCOMPARE(subject->Notes, QStringLiteral("first line\r\nsecond line"));

        // A row the user picks replaces the unmatched code.
        QVERIFY(open(subject));
        w<QComboBox>("cmbGender")->setCurrentIndex(1);
        w<QToolButton>("up")->click();
        save();
        QCOMPARE(subject->Gender, 1);
        QCOMPARE(subject->SkinTone, 1);
        QCOMPARE(subject->Marital, -1);
    }

    void questionnairesAndHelp() {
        QVERIFY(open(storedClient()));
        int shown = 0;
        Services::ShowQuestionnaire = [&] {
            ++shown;
            QCOMPARE(Module1::tmpSubject->FName, QStringLiteral("Ann"));
        };
        w<QPushButton>("cmdQuestionnaires")->click();
        QCOMPARE(shown, 1);
        const qsizetype urls = testenv::OpenedUrls().size();
        w<QPushButton>("cmdHelp")->click();
        QCOMPARE(testenv::OpenedUrls().size(), urls + 1);
        QVERIFY(testenv::OpenedUrls().last().toString().endsWith(QStringLiteral("/Help/w_subdata.htm")));
    }

    // A popup opening over the skin list and closing again is no leaving of the list: a stored tone of 0
    // keeps no row selected, where leaving the list selects the row it shows. The list has no context
    // menu of its own (a right click opens none), so a menu opens over it as any popup does.
    void popupOverTheSkinListIsNoLeaving() {
        auto subject = storedClient();
        subject->SkinTone = 0;
        QVERIFY(open(subject));
        auto* skin = w<QListWidget>("cmbSkin");
        skin->setFocus(Qt::TabFocusReason);
        QMenu menu;
        QAction* entry = menu.addAction(QStringLiteral("Entry"));
        menu.popup(skin->mapToGlobal(skin->rect().center()));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(QApplication::activePopupWidget(), &menu);
        menu.setActiveAction(entry);
        QTest::keyClick(&menu, Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(skin->hasFocus());
        QVERIFY(skin->selectedItems().isEmpty());
        save();
        QCOMPARE(subject->SkinTone, 0);
    }

    // The context menu opening over the inches box and closing again is no entering of the box, which
    // selects a 0 so that a key replaces it: the caret put before the 0 stays, and a 1 typed there makes
    // 10 inches.
    void contextMenuOverTheInchesBoxKeepsTheCaret() {
        QVERIFY(open(std::make_shared<SubjectData>()));
        clickMetric();
        type("txtHeightMeters", QStringLiteral("1.83"));
        QTest::mouseClick(w<QRadioButton>("optImperial"), Qt::LeftButton);
        QLineEdit* inches = box("txtHeightInches");
        QTest::mouseClick(inches, Qt::LeftButton, {}, QPoint(inches->width() - 3, inches->height() / 2));
        QVERIFY(testenv::WaitOn(inches, [inches] { return inches->selectedText() == QLatin1String("0"); }));
        QTest::keyClick(inches, Qt::Key_Home);
        QVERIFY(!inches->hasSelectedText());
        QMenu* menu = testenv::OpenContextMenu(inches);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(inches->hasFocus());
        QVERIFY(!inches->hasSelectedText());
        QTest::keyClicks(inches, QStringLiteral("1"));
        QCOMPARE(inches->text(), QStringLiteral("10"));
        QCOMPARE(box("txtHeightMeters")->text(), QStringLiteral("2.083"));
    }
};

VELANTRY_TEST_MAIN(TestClientForm)
#include "tst_clientform.moc"
