#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// One set of questionnaire answers. An answer is either null (never given) or a text; an empty text is
// an answer.
class QnA_Data {
public:
    std::vector<std::optional<QString>> Value;
    bool IsSet = false; // at least one answer holds a value

    qint64 NumVals() const { return static_cast<qint64>(Value.size()); }
    // Sizes the set to `count` answers; added answers are null. IsSet does not change.
    void Set_Num(qint64 count);
    // Takes the source's count and answers; IsSet tells whether any of them is not null.
    void CopyFrom(const QnA_Data& source);
};
