/*
 * Converts between the text cells of the parameter grid and the pendant's axis descriptors, and
 * saves an edited grid. Cells hold mm-based units, the records integer micrometre units.
 * SaveAxisDescriptors first checks the resolutions of all columns, then takes the axes in turn:
 * convert, update the driver's copy, send to EEPROM, send to RAM. Problems are reported as lines
 * through the memo callback.
 */
#include "machine/pendant/WheelParamsGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/pendant/HandWheelDriver.h"
#include "machine/pendant/PendantProtocol.h"
#include "platform/FloatText.h"
#include "platform/FormatFloat.h"
#include "platform/Rounding.h"

namespace nelvo::machine {
namespace {

constexpr double kAccelScale = 1000;         // mm/s2 -> um/s2
constexpr double kSpeedScale = 1000.0 / 60;  // mm/min -> um/s

// At most three decimals are shown: 11667 um/s comes out as 700.02.
std::string Show(double value) {
  return platform::FormatFloat("0.###", value);
}

template <typename T>
bool Fits(double value, T& field) {
  // Rounding precedes the range test, so for a 16-bit field 65535.4 still fits as 65535, while
  // 65536 is refused.
  const double rounded = platform::roundEven(value);
  // Written as a negated "in range" so that a NaN, for which both comparisons are false, is
  // refused too. The field is left alone in that case.
  if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<T>::max()))) {
    return false;
  }
  field = static_cast<T>(rounded);
  return true;
}

// The record counts the resolution in whole steps of 16 bits, and 0 would
// stop the axis: anything else is refused, never rounded.
bool ResolutionFits(double value, uint16_t& field) {
  // 2.5 differs from its floor of 2 and is refused; the negated range test also catches a NaN.
  if (!(value >= kResolutionMin && value <= kResolutionMax) || value != std::floor(value)) {
    return false;
  }
  field = static_cast<uint16_t>(value);
  return true;
}

// "Invalid value of parameter <row's caption> on axis <n>".
std::string InvalidParameterLine(size_t row, size_t n) {
  return std::string("Invalid value of parameter ") + cParameterInfos[row] + " on axis " +
         std::to_string(n);
}

// The line for the first axis whose resolution cell reads as a number the
// record cannot hold; empty when there is none.
std::string ResolutionFault(const std::array<TWheelParamsColumn, 4>& columns) {
  for (size_t n = 0; n < columns.size(); ++n) {
    double value = 0;
    uint16_t field = 0;
    // Text that is no number is passed over here; ColumnToAxisDescriptor refuses it when that axis
    // is converted.
    if (cStrToE(columns[n][kResolutionRow], value) == 0 && !ResolutionFits(value, field)) {
      return InvalidParameterLine(kResolutionRow, n) + ", allowed: whole numbers from " +
             std::to_string(kResolutionMin) + " to " + std::to_string(kResolutionMax);
    }
  }
  return {};
}

}  // namespace

// Accepts either decimal separator: "0,5" fails as it stands and is tried again as "0.5". Returns
// 0 on success; otherwise 1, with value set to 0.
int cStrToE(const std::string& s, double& value) {
  if (platform::TryStrToFloat(s, value, '.')) {
    return 0;
  }
  std::string dotted = s;
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  if (platform::TryStrToFloat(dotted, value, '.')) {
    return 0;
  }
  value = 0;
  return 1;
}

// The order of the cells must match the row numbers in ColumnToAxisDescriptor: accelerations,
// speeds, resolution, then the four multipliers.
TWheelParamsColumn AxisDescriptorColumn(const TNHWAxisDescriptor& d) {
  return {Show(d.aI / kAccelScale),  Show(d.aII / kAccelScale),  Show(d.vI / kSpeedScale),
          Show(d.vII / kSpeedScale), Show(d.vIII / kSpeedScale), Show(d.Resolution),
          Show(d.JoggMultiplyer[0]), Show(d.JoggMultiplyer[1]),  Show(d.JoggMultiplyer[2]),
          Show(d.JoggMultiplyer[3])};
}

// Stops at the first bad cell and leaves its index in row, from which the caller names the
// parameter; after success row is 10. On failure d is partly filled and must not be used.
bool ColumnToAxisDescriptor(const TWheelParamsColumn& column, const TNHWAxisDescriptor& base,
                            TNHWAxisDescriptor& d, int& row) {
  // The grid has no rows for dvUpMax and dvDownMax, so they carry over from base.
  d = base;
  d.CurrentMultiplyer = 1;
  std::array<double, 10> v{};
  for (row = 0; row < 10; ++row) {
    if (cStrToE(column[row], v[row]) != 0) {
      return false;
    }
    bool fits = true;
    switch (row) {
      case 0:
        fits = Fits(v[row] * kAccelScale, d.aI);
        break;
      case 1:
        fits = Fits(v[row] * kAccelScale, d.aII);
        break;
      case 2:
        fits = Fits(v[row] * kSpeedScale, d.vI);
        break;
      case 3:
        fits = Fits(v[row] * kSpeedScale, d.vII);
        break;
      case 4:
        fits = Fits(v[row] * kSpeedScale, d.vIII);
        break;
      case kResolutionRow:
        fits = ResolutionFits(v[row], d.Resolution);
        break;
      default:
        // Rows 6 to 9 map to multipliers 0 to 3.
        fits = Fits(v[row], d.JoggMultiplyer[static_cast<size_t>(row - 6)]);
        break;
    }
    if (!fits) {
      return false;
    }
  }
  return true;
}

void SaveAxisDescriptors(THandWheelDriver& driver, const std::array<TWheelParamsColumn, 4>& columns,
                         const std::function<void(const std::string&)>& memo) {
  // Checked for every axis before anything goes out, so a resolution the
  // pendant would store as 0 leaves all of it as it was.
  if (const std::string fault = ResolutionFault(columns); !fault.empty()) {
    memo(fault);
    return;
  }
  for (int n = 0; n < 4; ++n) {
    TNHWAxisDescriptor& held = driver.NHWAxisDescriptor()[static_cast<size_t>(n)];
    // Converted into a separate record, so a refused column leaves the driver's copy of that axis
    // untouched.
    TNHWAxisDescriptor descriptor;
    int row = 0;
    if (!ColumnToAxisDescriptor(columns[static_cast<size_t>(n)], held, descriptor, row)) {
      memo(InvalidParameterLine(static_cast<size_t>(row), static_cast<size_t>(n)));
      return;
    }
    held = descriptor;
    const auto axis = static_cast<uint8_t>(n);
    // EEPROM comes first, and a failure there ends the whole save; axes already handled keep their
    // new values.
    if (driver.SetAxisDescriptor(axis, rwEEPROM, descriptor) != 0) {
      memo("Error on writing of axis descriptors");
      memo("operation aborted");
      return;
    }
    memo("Axis decriptor " + std::to_string(n) + " successfully save in EEPROM");
    // Reached only after the EEPROM write succeeded. A failed RAM write just leaves out the
    // success line, and the loop goes on with the next axis.
    if (driver.SetAxisDescriptor(axis, rwRAM, descriptor) == 0) {
      memo("Axis decriptor " + std::to_string(n) + " successfully transmitted to RAM");
    }
  }
}

}  // namespace nelvo::machine
