#include "core/SizeName.h"

#include "platform/FloatText.h"
#include "platform/Rounding.h"

namespace nelvo::core {

namespace {

constexpr int64_t kKilo = int64_t{1} << 10;
constexpr int64_t kMega = int64_t{1} << 20;
constexpr int64_t kTera = int64_t{1} << 40;

// Below 2^53 bytes Size / unit and its hundredfold are exact in binary, so a
// half hundredth really is a half.
std::string inUnits(int64_t size, int64_t unit, const char* unitText) {
  double hundredths =
      platform::roundEven(static_cast<double>(size) / static_cast<double>(unit) * 100);
  return platform::FloatToStr(hundredths / 100) + unitText;
}

}  // namespace

std::string GetSizeName(int64_t Size) {
  if (Size == -1) {
    return "Fehler";
  }
  if (Size < kKilo) {
    return std::to_string(Size) + " Byte";
  }
  if (Size < kMega) {
    return inUnits(Size, kKilo, " KB");
  }
  if (Size < kTera) {
    return inUnits(Size, kMega, " MB");
  }
  return inUnits(Size, kTera, " GB");
}

}  // namespace nelvo::core
