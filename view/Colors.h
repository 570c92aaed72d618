#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nelvo::view {

// A colour of the canvas, 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return TColor{r} | TColor{g} << 8 | TColor{b} << 16;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;

// System colours: the high byte set, the low byte the system colour index.
// They name no RGB of their own; ResolveColor (view/SystemColors.h) turns
// them into the one in force.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoBk = clSystemColor | 24;

// The colour text of the settings files: the colour's name ("clBlack")
// where it has one, else "$" and eight hexadecimal digits ("$004B4B4B").
std::string ColorToString(TColor color);
// Reads a colour name in any case, "$" and hexadecimal digits, or a
// decimal number (a negative one as its 32-bit pattern). False, with color
// unchanged, for anything else.
bool TryStringToColor(std::string_view text, TColor& color);

}  // namespace nelvo::view
