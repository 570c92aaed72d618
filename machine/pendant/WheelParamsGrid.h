#pragma once

#include <array>
#include <functional>
#include <string>

#include "machine/pendant/PendantRecords.h"

namespace nelvo::machine {

class THandWheelDriver;

// The ten parameter rows of the pendant dialog's axis grid.
inline constexpr std::array<const char*, 10> cParameterInfos{
    "aI / [mm/s2]",         "aII / [mm/s2]",        "vI / [mm/min]",
    "vII / [mm/min]",       "vIII / [mm/min]",      "Resolution / [mm/step]",
    "Jog 0 / [steps/tick]", "Jog 1 / [steps/tick]", "Jog 2 / [steps/tick]",
    "Jog 3 / [steps/tick]"};

// Row 6, "Resolution / [mm/step]", holds a whole number of this range.
inline constexpr size_t kResolutionRow = 5;
inline constexpr int kResolutionMin = 1;
inline constexpr int kResolutionMax = 65535;

// The speed-transformation grid: nothing fills it, and only its last column
// takes input.
inline constexpr int kTransformRows = 39;
inline constexpr int kTransformColumns = 3;
constexpr bool TransformCellEditable(int column) {
  return column >= 2;
}

// One axis column of the grid, rows 1..10.
using TWheelParamsColumn = std::array<std::string, 10>;

// A cell's text as a real: as it stands, else with "," read as ".";
// 0 on success, else 1 and value 0.
int cStrToE(const std::string& s, double& value);

// The descriptor in the rows' units: accelerations um/s2 -> mm/s2, speeds
// um/s -> mm/min, shown "0.###".
TWheelParamsColumn AxisDescriptorColumn(const TNHWAxisDescriptor& descriptor);

// The column back into a descriptor; dvUpMax and dvDownMax come from base.
// False at the first row that does not read or does not fit its field; row
// is then its index 0..9.
bool ColumnToAxisDescriptor(const TWheelParamsColumn& column, const TNHWAxisDescriptor& base,
                            TNHWAxisDescriptor& descriptor, int& row);

// "Save axis descriptors to EEPROM": axis by axis, each into the driver's
// held descriptors, the pendant's EEPROM, then its RAM; memo gets the lines.
// A resolution outside whole 1..65535 on any axis sends nothing at all.
void SaveAxisDescriptors(THandWheelDriver& driver, const std::array<TWheelParamsColumn, 4>& columns,
                         const std::function<void(const std::string&)>& memo);

}  // namespace nelvo::machine
