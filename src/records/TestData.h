#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

// One dated urine and saliva test of a client. Singles are float; the derived readings are computed
// from the stored fields on every call and never stored.
class TestData {
public:
    float Sugars = 0;  // carbohydrates as entered
    float UPH = 0;     // urine pH
    float SPH = 0;     // saliva pH
    float SaltsIn = 0; // conductivity meter reading
    bool SaltsDilute = false;
    qint64 Debris = 0;              // -2 to 3
    float UreasN = 0;               // urea nitrate
    float UreasA = 0;               // urea ammonia
    std::optional<QDateTime> TDate; // no date until one is set
    float BMIValue = 0;
    QString Comments;
    float BPS = 0;
    float BPD = 0;
    float BPM = 0;
    QString Temperature; // as typed

    // Whether this is still the record the main window makes for a new test: urine pH 0 and no date.
    // The test form writes a date with every save, so a new test that comes back like this was
    // cancelled. A urine pH that is not a number is not 0: such a record holds data and is kept.
    bool IsUntouchedNew() const;
    bool CheckMatch(const TestData& other) const;
    QString TextBMI(qint64 gender) const;
    QString TextSugars() const;
    QString TextUPH() const;
    QString TextSPH() const;
    QString TextSalts() const;
    QString TextUreasA() const;
    QString TextUreasN() const;
    QString TextUreasT() const;
    QString TextDebris() const;
    float APH() const;
    float SugarsAdj() const;
    float SaltsResult() const;
    float UreasT() const;
    float UreasEffective() const;
};

// The text of a debris code as the lists show it: -1 to 3 by table, ".04M" for every other code.
QString DebrisText(qint64 code);
