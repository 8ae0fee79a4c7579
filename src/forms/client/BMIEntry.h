#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The height, weight and BMI entry shared by the client data form and the BMI update dialog.
//
// A window has five unit boxes, US (feet, inches, pounds) and metric (meters, kilograms), and a
// read-only BMI box. Both systems' boxes always exist and are kept in step while the user types: a
// change in one system is converted at once into the other, and every change of a metric box updates
// the BMI box (GetBMI). `LastTyped` names the unit the user is working in, so that only the box being
// typed in drives a conversion and the converted text written into the other system does not echo back.
//
// This class is the logic alone; it reaches the boxes through `View`. Contract of a View:
//  - SetText with a text different from the box's text runs BMIEntry::TextChange for that box at once,
//    nested, before SetText returns (a QLineEdit's textChanged does exactly this); SetText with the
//    box's own text runs nothing.
//  - ScanText cleans the box's text to digits and the first point and corrects its caret (the numeric
//    entry field's own ScanText). Its write-back is a SetText like any other.
//  - The window calls GotFocus when a unit box receives the keyboard focus and TextChange whenever a
//    unit box's text changes, whether by the user or by code. For a change the user makes it calls
//    UserEdited first (a QLineEdit emits textEdited before textChanged), so that the BMI shown for it
//    is already the computed one.
// BMIEntryWidgets (BMIEntryWidgets.h) is the View over real widgets and also switches the unit systems.
class BMIEntry {
public:
    enum class Box { HeightFeet, HeightInches, WeightLbs, HeightMeters, WeightKg };

    class View {
    public:
        virtual ~View() = default;
        virtual QString Text(Box box) const = 0;
        virtual void SetText(Box box, const QString& text) = 0;
        virtual int CaretPosition(Box box) const = 0;
        virtual void SetCaretPosition(Box box, int position) = 0; // with an empty selection
        virtual void SelectAll(Box box) = 0;                      // caret at 0, whole text selected
        virtual void ScanText(Box box) = 0;
        virtual void SetBMIText(const QString& text) = 0;
        // The gender code passed to the BMI text; asked only when there is a BMI to show.
        virtual qint64 Gender() const = 0;
    };

    explicit BMIEntry(View& view) : mView(view) {}

    // "inches" (feet or inches box), "lbs", "meters" or "kg": the unit box that last took the focus.
    QString LastTyped;
    // The BMI the BMI box shows, in kg/m²: the loaded record's (see LoadUS) or the one GetBMI last
    // computed; 0 when there is none.
    float BMIVal = 0;
    // Whether the user has changed a height box (feet, inches, meters) or a weight box (pounds,
    // kilograms) since the boxes were last loaded. The boxes show a record's values through rounded
    // conversions, so a window that stores them back only after such a change keeps an untouched record
    // exactly as it was.
    bool HeightEdited = false;
    bool WeightEdited = false;

    // A unit box received the focus: sets LastTyped; the inches box also selects a text that reads as
    // 0 (such as "0" or "00") so that the next keystroke replaces it.
    void GotFocus(Box box);
    // A unit box's text changed: cleans it, converts it into the other system's boxes unless the guard
    // stops it, and for a metric box recomputes the BMI.
    void TextChange(Box box);
    // The user (not the program) changed a unit box's text: marks the height or the weight as edited.
    void UserEdited(Box box);
    // Shows the BMI. After LoadUS, until the height or the weight is edited, it is the loaded record's
    // BMI: the one a save without such an edit keeps (the boxes show the record through rounded
    // conversions, so a BMI computed from them would differ). Otherwise it is computed from the metric
    // boxes. Either way "?" and 0 unless there is one: a computed BMI needs both boxes numbers with at
    // least 0.76 m and 15 kg, a loaded one must be above 0.
    void GetBMI();
    // Fills the boxes from a record's US values and shows the record's BMI `bmi`: empties the metric
    // boxes, writes the US boxes (empty for 0 or less) so that they convert into the metric boxes, and
    // ends with the metric boxes holding the conversion of the US boxes (empty where the US boxes are
    // empty), also where a US box already showed its value and so raised no change. LastTyped ends
    // "lbs"; neither the height nor the weight counts as edited.
    void LoadUS(float heightFeet, float heightInches, float weightPounds, float bmi);

    // Text helpers (locale-free).
    // The whole text is a finite decimal number ("5", "5.", ".5"); the empty text and a lone point are
    // not.
    static bool IsNumeric(const QString& text);
    // The number the text begins with, 0 when it begins with none (so also for the empty text).
    static double ReadNumber(const QString& text);
    // "#0" / "###0": a whole number of at least one digit, rounded.
    static QString FormatWhole(double value);
    // "##0.000" / "###0.000": at least one integer digit and exactly three decimals, rounded.
    static QString FormatThousandths(double value);
    // A stored US value as a box shows it: empty for 0 or less (or not a number), else
    // NumberText::Plain.
    static QString USValueText(float value);

private:
    void HeightToMeters();
    void PoundsToKilograms();
    void MetersToFeetInches();
    void KilogramsToPounds();

    View& mView;
    // The BMI of the record last loaded; none before a load.
    std::optional<float> mLoadedBMI;
};
