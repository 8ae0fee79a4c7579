/*
 * Resizes an answer set and copies one set into another, deriving IsSet from the copied answers.
 */
#include "records/QnA_Data.h"

#include <algorithm>
#include <cstddef>

void QnA_Data::Set_Num(qint64 count) {
    // A negative count is taken as 0 and empties the set.
    Value.resize(static_cast<std::size_t>(std::max<qint64>(count, 0)));
}

void QnA_Data::CopyFrom(const QnA_Data& source) {
    if (&source == this) {
        IsSet = std::any_of(Value.begin(), Value.end(), [](const auto& v) { return v.has_value(); });
        return;
    }
    Set_Num(source.NumVals());
    IsSet = false;
    for (std::size_t i = 0; i < source.Value.size(); ++i) {
        Value[i] = source.Value[i];
        if (Value[i])
            IsSet = true;
    }
}
