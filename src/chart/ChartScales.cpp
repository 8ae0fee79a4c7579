/*
 * Builds the five chart scales from one table of slot rows: each of the 40 slots has a pixel row
 * and, for each scale, either a breakpoint reading or NaN for none. ChartScaleTable turns that
 * table, once, into per-scale columns of flags and values. InitChartVals compacts each column into
 * a ChartValues whose entries 1 to NumVals hold only the slots with breakpoints, top first, and
 * stores them in Module1's five shared pointers. GetYPos interpolates a reading's pixel row
 * between two neighbouring entries, so InitChartVals must have run before it.
 */
#include "chart/ChartScales.h"

#include "records/Errors.h"

#include <cmath>
#include <limits>

namespace {

// NaN rather than 0 marks an empty slot, because 0 is a real breakpoint on some scales (debris on
// slot 15, salts on slot 40).
constexpr float N = std::numeric_limits<float>::quiet_NaN(); // no breakpoint on this slot

struct SlotRow {
    qint64 y;
    float sugars, ph, salts, debris, ureas;
};

// Slot rows and the breakpoint each scale places on each slot, slots 1 to 40.
constexpr SlotRow kSlots[ChartScaleTable::SlotCount] = {
    {61, N, N, 70.0f, N, 30.0f},
    {75, 13.0f, 8.0f, 65.0f, N, 28.0f},
    {89, 12.0f, 7.8f, 60.0f, 3.0f, 26.0f},
    {102, 11.0f, 7.7f, 55.0f, N, 24.0f},
    {116, 10.0f, 7.6f, 50.0f, N, 22.0f},
    {130, 9.5f, 7.5f, 45.0f, 2.0f, 21.0f},
    {143, 9.0f, 7.4f, 40.0f, N, 20.0f},
    {157, 8.5f, 7.2f, 35.0f, 1.0f, 19.0f},
    {176, 8.49f, 7.19f, 34.9f, N, 18.9f},
    {189, 8.0f, N, 32.0f, N, 18.0f},
    {203, 7.0f, 7.1f, 30.0f, N, 17.0f},
    {216, 6.5f, N, 28.0f, N, 16.0f},
    {230, 6.0f, 7.0f, 26.0f, N, 15.0f},
    {243, 5.5f, N, 24.0f, N, 14.0f},
    {257, 5.49f, 6.9f, 22.0f, 0.0f, 13.0f},
    {271, 5.0f, N, 20.0f, N, 12.0f},
    {284, 4.5f, 6.8f, 18.0f, N, 11.0f},
    {298, 4.0f, N, 16.0f, N, 10.0f},
    {312, 3.0f, 6.7f, 14.0f, N, 9.0f},
    {325, 2.5f, N, 13.0f, N, 8.0f},
    {339, 2.0f, 6.6f, 12.0f, N, 7.0f},
    {358, 1.9f, 6.59f, 11.9f, N, 6.9f},
    {388, 1.5f, 6.4f, 6.5f, N, 6.0f},
    {418, 1.2f, 6.2f, 6.0f, N, 6.0f},
    {438, 1.19f, 6.19f, 5.9f, -1.0f, 5.9f},
    {451, N, 6.1f, 5.5f, N, N},
    {465, N, 6.0f, 5.0f, N, N},
    {478, N, 5.9f, N, N, 4.0f},
    {492, 1.1f, 5.8f, 4.5f, N, N},
    {506, N, 5.7f, 4.0f, N, N},
    {519, 1.0f, 5.6f, 3.5f, N, N},
    {533, 0.8f, 5.45f, 3.0f, N, N},
    {546, 0.6f, N, N, N, 3.0f},
    {565, 0.5f, 5.4f, 2.9f, N, 2.9f},
    {579, 0.4f, 5.3f, N, N, N},
    {592, 0.3f, 5.2f, 2.0f, N, N},
    {606, 0.2f, 5.1f, N, N, 2.0f},
    {620, 0.1f, 5.0f, 1.2f, N, N},
    {633, 0.0f, 4.9f, N, N, N},
    {647, N, 4.8f, 0.0f, N, 1.0f},
};

// Scale index 0 to 4 picks a field in the order sugars, pH, salts, debris, ureas, the same order
// as kHeads and scaleRef; any other index falls to ureas.
float slotValue(const SlotRow& row, int scale) {
    switch (scale) {
    case 0:
        return row.sugars;
    case 1:
        return row.ph;
    case 2:
        return row.salts;
    case 3:
        return row.debris;
    default:
        return row.ureas;
    }
}

struct ScaleHead {
    const char* name;
    qint64 xPos;
};
constexpr ScaleHead kHeads[ChartScaleTable::ScaleCount] = {
    {"Sugars", 102}, {"pH", 236}, {"Salts", 365}, {"Debris", 416}, {"Ureas", 466}};

// Returns the address of the Module1 pointer for a scale index, so InitChartVals can replace the
// object that pointer holds.
std::shared_ptr<ChartValues>* scaleRef(int scale) {
    switch (scale) {
    case 0:
        return &Module1::CSugars;
    case 1:
        return &Module1::CPH;
    case 2:
        return &Module1::CSalts;
    case 3:
        return &Module1::CDebris;
    default:
        return &Module1::CUreas;
    }
}

} // namespace

namespace ChartScaleTable {

const std::array<qint64, SlotCount + 1>& SlotRows() {
    // Built on the first call and kept as a function-local static; entry 0 stays 0 so that slot k
    // sits at index k.
    static const std::array<qint64, SlotCount + 1> rows = [] {
        std::array<qint64, SlotCount + 1> r{};
        for (int k = 1; k <= SlotCount; ++k)
            r[static_cast<size_t>(k)] = kSlots[k - 1].y;
        return r;
    }();
    return rows;
}

const std::array<Column, ScaleCount>& Columns() {
    static const std::array<Column, ScaleCount> columns = [] {
        std::array<Column, ScaleCount> c{};
        for (int s = 0; s < ScaleCount; ++s) {
            Column& col = c[static_cast<size_t>(s)];
            col.name = kHeads[s].name;
            col.xPos = kHeads[s].xPos;
            for (int k = 1; k <= SlotCount; ++k) {
                const float v = slotValue(kSlots[k - 1], s);
                // A NaN slot gets has false and value 0, so readers must test has before using
                // value.
                col.has[static_cast<size_t>(k)] = !std::isnan(v);
                col.value[static_cast<size_t>(k)] = std::isnan(v) ? 0.0f : v;
            }
        }
        return c;
    }();
    return columns;
}

} // namespace ChartScaleTable

void Module1::InitChartVals() {
    const auto& columns = ChartScaleTable::Columns();
    for (int s = 0; s < ChartScaleTable::ScaleCount; ++s) {
        // Each call makes new objects; code still holding the previous shared pointers keeps the
        // old scales alive.
        auto scale = std::make_shared<ChartValues>();
        qint64 count = 0;
        for (int k = 1; k <= ChartScaleTable::SlotCount; ++k)
            count += columns[static_cast<size_t>(s)].has[static_cast<size_t>(k)] ? 1 : 0;
        scale->NumVals = count;
        scale->XPos = columns[static_cast<size_t>(s)].xPos;
        *scaleRef(s) = std::move(scale);
    }
    YSlots = ChartScaleTable::SlotRows();
    // The second pass fills entries in slot order and skips empty slots, so entry i is the i-th
    // breakpoint from the top. For example, sugars has no breakpoint on slot 1, so its Value[1] is
    // 13 at row 75 (slot 2) and its Value[2] is 12 at row 89.
    for (int s = 0; s < ChartScaleTable::ScaleCount; ++s) {
        ChartValues& scale = **scaleRef(s);
        const auto& col = columns[static_cast<size_t>(s)];
        size_t i = 0;
        for (int k = 1; k <= ChartScaleTable::SlotCount; ++k) {
            if (!col.has[static_cast<size_t>(k)])
                continue;
            ++i;
            scale.Value[i] = col.value[static_cast<size_t>(k)];
            scale.YPos[i] = YSlots[static_cast<size_t>(k)];
        }
    }
}

qint64 GetYPos(const ChartValues& scale, float v) {
    const auto n = static_cast<size_t>(scale.NumVals);
    // A scale with no entries, or with more than 35, gives 0 instead of reading past the 36-entry
    // arrays.
    if (n < 1 || n > 35)
        return 0;
    // Values fall going down each column, so a reading greater than Value[1] lies above the top of
    // the scale.
    if (v > scale.Value[1])
        return scale.YPos[1] - 5;
    if (v < scale.Value[n])
        return scale.YPos[n] + 5;
    // The first pair that encloses v decides the row. A NaN reading fails every comparison and
    // falls through to the final 0.
    for (size_t i = 2; i <= n; ++i) {
        const float upper = scale.Value[i - 1];
        const float lower = scale.Value[i];
        if (lower <= v && v <= upper) {
            // Differences in single precision, then the interpolation in double precision.
            const float d1f = upper - v;
            const float d2f = upper - lower;
            if (d2f == 0.0f) // two equal top entries: no scale has them, but never divide by zero
                return scale.YPos[i - 1];
            const auto d1 = static_cast<double>(d1f);
            const auto d2 = static_cast<double>(d2f);
            const auto h = static_cast<double>(scale.YPos[i] - scale.YPos[i - 1]);
            // Example on sugars: v = 12.5 lies between 13 (row 75) and 12 (row 89). That gives d1
            // = 0.5, d2 = 1 and h = 14, so the row is 75 + 0.5 × 14 = 82.
            const double row = static_cast<double>(scale.YPos[i - 1]) + (d1 / d2) * h;
            return static_cast<qint64>(std::trunc(row));
        }
    }
    return 0;
}

// Callers holding Module1's scales use this form; a scale that has not been built gives an
// exception instead of a null dereference.
qint64 GetYPos(const std::shared_ptr<ChartValues>& scale, float v) {
    if (!scale)
        throw velantry::RuntimeError(QStringLiteral("Chart scale used before it was built."));
    return GetYPos(*scale, v);
}
