#pragma once

#include "records/KeptText.h"
#include "records/QnA_Data.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;

// The "Health and Lifestyle History" page: an introduction, two section headings and ten questions, each
// above its free-text answer field, and a button that prints a blank questionnaire. Everything lies on
// the canvas BackFrame, which is taller than the room the window gives the page; the scroll bar
// ScrollWindow beside it moves the canvas content, and the timer Timer1 brings the answer field last
// focused or changed into view every 100 ms. Every control carries its name as objectName and is
// reached through the accessor of that name.
class QA_HealthHist : public QWidget {
    Q_OBJECT

public:
    static constexpr int DesignedWidth = 537;
    static constexpr int DesignedHeight = 1161;
    static constexpr int Answers = 10;

    explicit QA_HealthHist(QWidget* parent = nullptr);
    ~QA_HealthHist() override;

    // The field last reported by UpdateFocus, in unscrolled page coordinates (FocusTop 0: back to the
    // top), and whether the timer still has to act on it.
    qint64 FocusBottom = 0;
    qint64 FocusTop = 0;
    bool FocusChanged = false;
    // The scroll offset applied to the canvas content.
    qint64 LastScroll = 0;
    // The page's full height, taken before the window first shrinks it: the scroll range derives from it.
    qint64 FormHeight = 0;
    // The blank questionnaire page last written.
    QString HTMLString;

    QWidget* BackFrame() const;
    QLabel* StaticText(int number) const;        // StaticText1 to StaticText13
    QPlainTextEdit* EditField(int number) const; // EditField1 to EditField10
    QPushButton* Print() const;
    QScrollBar* ScrollWindow() const;
    QTimer* Timer1() const;

    // A new answer set of ten texts, one per answer field in order; an empty field gives an empty text.
    // An answer the user did not edit is given back exactly as SetValues showed it.
    std::shared_ptr<QnA_Data> GetValues() const;
    // Shows the first ten answers of the set (a null answer as an empty field).
    void SetValues(const QnA_Data& answers);

    void EditField_GotFocus(int number);
    void EditField_TextChange(int number);
    void Print_Action();
    void ScrollWindow_ValueChanged();
    void ScrollWindow_Open();
    void Timer1_Action();
    void Event_Resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void UpdateFocus(QWidget* field);
    // The page position of a control on the canvas as it now stands (its layout top less the scroll).
    int CurrentTop(const QWidget* control) const;
    // The field's text as it holds it (non-breaking spaces kept, line breaks as its own separators).
    static QString FieldText(const QPlainTextEdit* field);

    // Per field, the answer SetValues showed: a field the user did not edit gives it back unchanged (the
    // field would turn CR LF and lone CR into its own line breaks).
    std::array<KeptText, Answers> mKept;
};
