#pragma once

#include <QtGlobal>
#include <array>
#include <memory>

// The five chart scales and the slot rows they are tied to.
//
// How the chart window uses this: its build runs Module1::InitChartVals() once, then draws the picture
// (ChartPicture.h), which places every reading with GetYPos() at the scale's XPos. Redrawing after an
// option change reuses the scales as they stand.

// One chart column's scale: breakpoint readings (entry 1 is the top of the column) with the pixel row
// of each, and the column's x coordinate. Entries 1 to NumVals are in use; entry 0 is never used.
class ChartValues {
public:
    qint64 NumVals = 0;
    std::array<float, 36> Value{};
    qint64 XPos = 0;
    std::array<qint64, 36> YPos{};
};

namespace Module1 {

inline std::shared_ptr<ChartValues> CSugars;
inline std::shared_ptr<ChartValues> CPH;
inline std::shared_ptr<ChartValues> CSalts;
inline std::shared_ptr<ChartValues> CDebris;
inline std::shared_ptr<ChartValues> CUreas;
// Pixel row of each slot, slots 1 to 40; entry 0 stays 0.
inline std::array<qint64, 41> YSlots{};

// Builds the slots and the five scales afresh (new objects, same contents every time).
void InitChartVals();

} // namespace Module1

// The pixel row of a reading on a scale: straight-line interpolation between the two breakpoints that
// enclose it, truncated toward zero; 5 pixels above the top or below the bottom breakpoint when the
// reading lies outside the scale; 0 for a reading that is not a number. A null scale throws
// velantry::RuntimeError.
qint64 GetYPos(const std::shared_ptr<ChartValues>& scale, float v);
qint64 GetYPos(const ChartValues& scale, float v);

// The breakpoint table the scales are built from, for programs that draw the background from it.
namespace ChartScaleTable {

constexpr int SlotCount = 40;
constexpr int ScaleCount = 5;

// One scale's column: its x and, for each slot 1 to 40, whether it has a breakpoint there and which.
struct Column {
    const char* name;
    qint64 xPos;
    std::array<bool, SlotCount + 1> has;
    std::array<float, SlotCount + 1> value;
};

// The slot rows, slots 1 to 40 (entry 0 is 0).
const std::array<qint64, SlotCount + 1>& SlotRows();
// The scales in the order sugars, pH, salts, debris, ureas.
const std::array<Column, ScaleCount>& Columns();

} // namespace ChartScaleTable
