#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"
#include "interpreter/ChrFont.h"

namespace nelvo::interp {

// One entry of an engraver's font table.
struct FontDescribeRec {
  std::string Name;      // up to 4 characters
  std::string FileName;  // up to 64 characters, a bare name inside the font folder
  std::shared_ptr<const TChrFont> Font;
  bool RamFont = false;  // resident: kept when the style changes
};

struct TFontDefRec {
  int32_t Font = 0;
  int32_t JustX = 0;
  int32_t JustY = 2;
  double UserMultX = 1.0;  // font units to pixels
  double UserMultY = 1.0;
  int32_t Direction = 0;  // 0 horizontal, otherwise rotated by 90 degrees
  double CharSize = 4.0;
  std::shared_ptr<const TChrFont> DrawFont;  // shared so a freed table entry never dangles
};

// The text parameters the engraving words collect.
struct TFontParamRec {
  std::string TxtStr;
  double TxtHeight = 10.0;
  int32_t TxtJustifyHor = 0;
  int32_t TxtJustifyVer = 0;
  int32_t TxtFontNr = 0;
  uint8_t TxtDirection = 0;
  double TxtStretch = 1.0;
  double TxtEintauchtiefe = 0.5;  // plunge depth
  double TxtRueckBewegung = 0.5;  // retract height
};

struct TextSettingsType {
  int32_t Font = 0;
  int16_t Direction = 0;
  double CharSize = 0;
  int16_t Horiz = 0;
  int16_t Vert = 0;
};

// 64-bit so that a coordinate times 50 always fits.
struct TPixel {
  int64_t x = 0;
  int64_t y = 0;
};

// Millimetres to the 1/50 mm pixel grid, rounded (saturating far outside
// any machine's travel).
int64_t CalcPixX(double X);
int64_t CalcPixY(double Y);

// Engraves text with stroked vector fonts: rapid moves with the tool lifted
// between strokes, a plunge at the start of each stroke, feed moves along
// it. The font table belongs to the instance.
class TVectorFont {
public:
  static constexpr int32_t FontCount = 20;

  // Fonts are looked up only in FontPath (with or without a trailing "/");
  // an empty path means "Fonts/" beside the program. The log is not owned.
  TVectorFont(std::string FontPath, core::TMessageLogger* ErrList);
  TVectorFont(const TVectorFont&) = delete;
  TVectorFont& operator=(const TVectorFont&) = delete;

  void SetTextStyle(int32_t Font, int32_t Direction, double CharSize);
  void SetTextJustify(int32_t Horiz, int32_t Vert);
  void SetTextHeight(double Height);
  void SetUserCharSize(double MultX, double MultY);
  // Engraves S at mP into a new text node appended to Liste; newC0 receives
  // the tool's end. 0, or -1 without a list.
  int32_t Gravexy(int32_t CurrentN, int32_t aLine, const core::TCVector& aC0, const std::string& S,
                  double NewzRueck, double ZEintauch, double _rFaktor, core::TCVector& newC0,
                  core::TCncObjectList* Liste);
  // The table entry that now holds FileName, or -1 when the name is refused
  // or the file cannot be opened.
  int32_t InstallUserFont(const std::string& FileName);
  void MakeFontResident(int32_t FontNr);
  void ClearResidentFont(int32_t FontNr);

  double TextHeight(const std::string& Text) const;
  double TextWidth(const std::string& Text) const;
  int64_t iTextHeight(const std::string& Text) const;
  int64_t iTextWidth(const std::string& Text) const;
  void GetTextSettings(TextSettingsType& aTextInfo) const;
  core::TCncObjectList* GetCodeList() const { return PreList; }
  const FontDescribeRec& Entry(int32_t n) const { return mTable.at(static_cast<size_t>(n)); }
  const std::string& FontFolder() const { return UnitdriverPath; }

  int32_t prResult = 2;
  TFontDefRec fontdef;
  TPixel gCursor;
  std::string UnitdriverPath;
  double ZAuf = -3.0;
  double zAb = 0;
  core::TCncObjectList* PreList = nullptr;
  core::TCncShape* Shape = nullptr;
  std::unique_ptr<core::TCVector> CurrentP = std::make_unique<core::TCVector>();
  core::TMessageLogger* ErrorList;
  double rFaktor = 1.0;
  bool BinAuf = false;
  TFontParamRec mFontParams;
  std::unique_ptr<core::TCVector> mP = std::make_unique<core::TCVector>();

private:
  // Loads table entry n and puts it in use; on failure the font in use
  // before stays in use. Returns the result code.
  int32_t Use_nth_Font(int32_t n);
  // The table entry of a loaded font, or none after logging code 10 or 8.
  FontDescribeRec* LoadedEntry(int32_t FontNr);
  int64_t GetRealCharHeight() const;
  int64_t Advance(uint8_t c) const;
  void LogCode(int32_t code) const;
  void Log(const std::string& text) const;
  void OutText(int64_t x, int64_t y, const std::string& S, int32_t CurrentN, int32_t aLine);
  void PaintChar(int64_t X, int64_t Y, uint8_t c, int32_t CurrentN, int32_t aLine);
  void AddMove(bool rapid, const core::TCVector& to, int32_t CurrentN, int32_t aLine, bool preview);

  std::array<FontDescribeRec, FontCount + 1> mTable;  // entries 1..20
  int32_t mDrawNr = 0;                                // the entry whose font is in use, 0 for none
};

}  // namespace nelvo::interp
