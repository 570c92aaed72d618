/*
 * Converts colours to and from their settings text, with one name table serving both directions.
 * Names are tried first and numbers second, each way.
 */
#include "view/Colors.h"

#include <array>
#include <cstdio>

#include "platform/IniFile.h"
#include "platform/IntText.h"

namespace nelvo::view {

namespace {

struct NamedColor {
  TColor color;
  std::string_view name;
};

// The size is written out, so adding a colour means raising 23 as well.
constexpr std::array<NamedColor, 23> kNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clSkyBlue, "clSkyBlue"},
    {clScrollBar, "clScrollBar"},
    {clActiveCaption, "clActiveCaption"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnHighlight, "clBtnHighlight"},
    {clInfoBk, "clInfoBk"},
}};

}  // namespace

std::string ColorToString(TColor color) {
  for (const NamedColor& n : kNames) {
    if (n.color == color)
      return std::string(n.name);
  }
  // Needs ten characters: "$", eight digits and the terminator. 0x00123456 gives "$00123456".
  char text[12];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

bool TryStringToColor(std::string_view text, TColor& color) {
  for (const NamedColor& n : kNames) {
    if (platform::SameText(text, n.name)) {
      color = n.color;
      return true;
    }
  }
  // Parsed into a local so that a failure leaves the caller's colour untouched.
  int32_t value = 0;
  if (!platform::TryStrToInt(text, value))
    return false;
  // The cast keeps the bits, so -1 becomes 0xFFFFFFFF.
  color = static_cast<TColor>(value);
  return true;
}

}  // namespace nelvo::view
