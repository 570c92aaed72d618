/*
 * Loads stroke fonts from one folder into a numbered table and turns text into rapid and feed
 * moves. Choosing a style loads the font and scales it by the height of its "T"; Gravexy then sets
 * the lift and plunge heights, appends a shape to the caller's list and lets OutText and PaintChar
 * fill it. Positions are computed in whole pixels and become millimetres only when a move is made.
 * CurrentP carries the tool position from move to move, and BinAuf remembers whether the tool is
 * lifted. The caller sets mP, the text's reference point, before Gravexy.
 */
#include "interpreter/VectorFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <utility>

#include "core/CncMoves.h"
#include "interpreter/GeneratorLimits.h"
#include "platform/NativePath.h"
#include "platform/Rounding.h"
#include "platform/Translate.h"

namespace nelvo::interp {

namespace {

namespace fs = std::filesystem;

constexpr double PixelsPerMm = 50.0;
// The reciprocal of PixelsPerMm, so the two must change together: 12.34 mm is 617 pixels, and 617
// * 0.02 is 12.34 again.
constexpr double MmPerPixel = 0.02;
// Far beyond any machine, well inside 64 bits even when added up.
constexpr double PixelLimit = 4.0e15;
// Text heights above this many pixels (20 km) are not scaled.
constexpr double MaxHeightPixels = 1.0e9;
constexpr size_t MaxFontBytes = 65535;
constexpr size_t MaxFileName = 64;
// At most this many objects per stroke: a lift or plunge, the move, its preview.
constexpr int64_t ObjectsPerStroke = 3;

int64_t ClampPixels(double v) {
  // std::clamp would pass NaN through, and converting NaN to an integer is undefined, so it
  // becomes 0 first.
  if (std::isnan(v)) {
    return 0;
  }
  return static_cast<int64_t>(std::clamp(v, -PixelLimit, PixelLimit));
}
int64_t RoundPixels(double v) {
  return ClampPixels(platform::roundEven(v));
}
// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2.
int64_t TruncPixels(double v) {
  return ClampPixels(std::trunc(v));
}

// Two operands within PixelLimit add up to at most 8e15, which a double still holds exactly (2^53
// is about 9.0e15), so nothing is lost before the clamp.
int64_t AddPixels(int64_t a, int64_t b) {
  return ClampPixels(static_cast<double>(a) + b);
}

// The texts of the font library's result codes.
std::string PrinterErrorMsg(int32_t code) {
  switch (code) {
    case 4:
      return "ungültiger Font";
    case 5:
      return "nicht genug Speicher um Font zu laden";
    case 8:
      return "Font nicht initialisiert";
    case 10:
      return "kann Speicher für Font nicht freigeben";
    case 11:
      return "falscher Font";
    case 19:
      return "falsche oder fehlerhafte Fontdatei";
    default:
      return {};
  }
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

// Font names come from program text: only a bare file name ending in ".CHR"
// may name a file, so nothing outside the font folder is ever opened.
bool IsBareFontName(const std::string& name) {
  // The lower bound also protects the substr below, where size() - 4 would wrap around for a
  // shorter name.
  if (name.size() < 4 || name.size() > MaxFileName || name == "." || name == "..") {
    return false;
  }
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
      return false;
    }
  }
  return SameNameNoCase(name.substr(name.size() - 4), ".chr");
}

// Missing also covers a refused name and a file that cannot be opened.
enum class TFontFile { Read, Missing, TooLarge };

// Reads a regular file of the font folder whose name matches without case
// (an exact match first).
TFontFile ReadFontFile(const std::string& folder, const std::string& name,
                       std::vector<uint8_t>& bytes) {
  if (!IsBareFontName(name)) {
    return TFontFile::Missing;
  }
  std::error_code ec;
  fs::path found;
  // The error_code overloads make a missing or unreadable folder end the loop instead of throwing.
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // symlink_status does not follow links, so a link is not taken for a regular file. A match
    // that differs in case is kept while the search goes on for an exact one.
    if (SameNameNoCase(entry, name) && it->symlink_status(ec).type() == fs::file_type::regular) {
      found = it->path();
      if (entry == name) {
        break;
      }
    }
  }
  if (found.empty()) {
    return TFontFile::Missing;
  }
  const auto size = fs::file_size(found, ec);
  if (ec) {
    return TFontFile::Missing;
  }
  if (size > MaxFontBytes) {
    return TFontFile::TooLarge;
  }
  std::ifstream in(found, std::ios::binary);
  if (!in) {
    return TFontFile::Missing;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Checked again because the file may have grown since its size was taken.
  return bytes.size() > MaxFontBytes ? TFontFile::TooLarge : TFontFile::Read;
}

}  // namespace

int64_t CalcPixX(double X) {
  return RoundPixels(X * PixelsPerMm);
}
int64_t CalcPixY(double Y) {
  return RoundPixels(Y * PixelsPerMm);
}

TVectorFont::TVectorFont(std::string FontPath, core::TMessageLogger* ErrList)
    : UnitdriverPath(std::move(FontPath)), ErrorList(ErrList) {
  if (UnitdriverPath.empty()) {
    UnitdriverPath = platform::ExecutableDir() + "Fonts/";
  } else if (UnitdriverPath.back() != '/') {
    UnitdriverPath += '/';
  }
  static constexpr const char* BuiltIn[] = {"TRIP", "LITT", "SANS", "GOTH", "EURO",
                                            "BOLD", "LCOM", "SCRI", "SIMP", "TSCR"};
  // Font numbers start at 1, so the fourth name, GOTH, is entry 4, which SetTextStyle loads below.
  // The table must therefore be filled first. Entries 11 to 20 start empty.
  for (size_t i = 0; i < std::size(BuiltIn); ++i) {
    mTable[i + 1].Name = BuiltIn[i];
    mTable[i + 1].FileName = std::string(BuiltIn[i]) + ".CHR";
  }
  SetTextStyle(4, 0, 10.0);
  SetTextJustify(0, 1);
  rFaktor = 1.0;
  prResult = 0;
  ZAuf = -3.0;
}

void TVectorFont::Log(const std::string& text) const {
  // A font that fails changes what is cut, so its lines count as warnings.
  if (ErrorList) {
    ErrorList->Add(text, core::TLogCount::Warning);
  }
}

void TVectorFont::LogCode(int32_t code) const {
  Log(PrinterErrorMsg(code));
}

// Expects n from 1 to FontCount, since the index is not checked here. The file is read anew on
// each call, even when the entry already holds a font. Entry and fontdef change only after a
// successful parse.
int32_t TVectorFont::Use_nth_Font(int32_t n) {
  // Holds 5 while loading, so the first message of a failure carries that code's text; the final
  // code replaces it below.
  prResult = 5;
  FontDescribeRec& entry = mTable[static_cast<size_t>(n)];
  std::vector<uint8_t> bytes;
  int32_t result = 0;
  std::optional<TChrFont> font;
  switch (ReadFontFile(UnitdriverPath, entry.FileName, bytes)) {
    case TFontFile::Missing:
      Log(platform::tr("Error in font library ") + PrinterErrorMsg(prResult));
      result = 19;
      break;
    case TFontFile::TooLarge:
      LogCode(prResult);
      result = ChrFontInvalid;
      break;
    case TFontFile::Read:
      font = TChrFont::Parse(std::move(bytes));
      if (!font) {
        LogCode(prResult);
        result = ChrFontInvalid;
      }
      break;
  }
  if (result != 0) {
    prResult = result;
    LogCode(result);
    return result;
  }
  entry.Font = std::make_shared<const TChrFont>(std::move(*font));
  fontdef.DrawFont = entry.Font;
  mDrawNr = n;
  prResult = 0;
  return 0;
}

void TVectorFont::SetTextStyle(int32_t Font, int32_t Direction, double CharSize) {
  // A number outside the table only sets code 9; font, direction and size stay as they were.
  if (Font < 1 || Font > FontCount) {
    prResult = 9;
    return;
  }
  fontdef.Font = Font;
  fontdef.Direction = Direction;
  // The font in use is freed only once its successor has loaded, so a
  // missing font leaves texts drawn with the one before.
  const int32_t previous = mDrawNr;
  // When the same number is chosen again, its entry already holds the newly loaded font, and
  // resetting it would throw that away. Resident fonts are kept.
  if (Use_nth_Font(Font) == 0 && previous != 0 && previous != Font &&
      !mTable[static_cast<size_t>(previous)].RamFont) {
    mTable[static_cast<size_t>(previous)].Font.reset();
  }
  SetTextHeight(CharSize);
  fontdef.CharSize = TextHeight("T");
}

void TVectorFont::SetTextJustify(int32_t Horiz, int32_t Vert) {
  fontdef.JustX = Horiz;
  fontdef.JustY = Vert;
}

// A later SetTextHeight or SetTextStyle that accepts its height overwrites both factors, so this
// call must come after them.
void TVectorFont::SetUserCharSize(double MultX, double MultY) {
  fontdef.UserMultX = MultX;
  fontdef.UserMultY = MultY;
}

// The highest stroke end of the "T" in pixels. It truncates as PaintChar does, so the measured
// height agrees with the drawn one; points below the baseline do not count.
int64_t TVectorFont::GetRealCharHeight() const {
  if (!fontdef.DrawFont) {
    return -1;
  }
  int64_t h = 0;
  for (const TChrStroke& s : fontdef.DrawFont->Strokes('T')) {
    if (s.Op == TChrStroke::Move || s.Op == TChrStroke::Draw) {
      h = std::max(h, TruncPixels(s.dy * fontdef.UserMultY));
    }
  }
  return h;
}

void TVectorFont::SetTextHeight(double Height) {
  // Written as a negation so that NaN is refused as well.
  if (!fontdef.DrawFont || !(Height > 0)) {
    return;
  }
  const double target = platform::roundEven(Height * PixelsPerMm);
  // Heights under 0.01 mm round to zero pixels and leave the scale as it was.
  if (target == 0 || target > MaxHeightPixels) {
    return;
  }
  fontdef.CharSize = Height;
  const auto a = static_cast<int64_t>(target);
  // At factor 1 GetRealCharHeight returns the font's own height in units, which is the divisor
  // needed next.
  fontdef.UserMultY = 1.0;
  // The font was refused at load unless its "T" rises above the baseline.
  fontdef.UserMultY = static_cast<double>(a) / static_cast<double>(GetRealCharHeight());
  // Raises the factor until the height lies above the target, not merely on it. For 10 mm and a
  // "T" of 40 units the target is 500 and the factor starts at 12.5; three steps lead to 12.53,
  // which gives 501 pixels.
  while (a >= GetRealCharHeight()) {
    fontdef.UserMultY += 0.01;
  }
  // The same factor both ways keeps the letters' proportions.
  fontdef.UserMultX = fontdef.UserMultY;
}

// Needs a loaded font, which its callers check. The stretch widens only the spacing, not the
// letters: a width of 12 at 12.53 gives 150 pixels, and a stretch of 1.2 makes that 180.
int64_t TVectorFont::Advance(uint8_t c) const {
  const int64_t width = RoundPixels(fontdef.DrawFont->CharBreite(c) * fontdef.UserMultX);
  return RoundPixels(static_cast<double>(width) * rFaktor);
}

int64_t TVectorFont::iTextHeight(const std::string& /*Text*/) const {
  return GetRealCharHeight();
}

int64_t TVectorFont::iTextWidth(const std::string& Text) const {
  if (!fontdef.DrawFont) {
    return 0;
  }
  int64_t w = 0;
  for (const char ch : Text) {
    w = AddPixels(w, Advance(static_cast<uint8_t>(ch)));
  }
  return w;
}

double TVectorFont::TextHeight(const std::string& Text) const {
  return prResult != 0 ? 0 : static_cast<double>(iTextHeight(Text)) / PixelsPerMm;
}

double TVectorFont::TextWidth(const std::string& Text) const {
  return prResult != 0 ? 0 : static_cast<double>(iTextWidth(Text)) / PixelsPerMm;
}

void TVectorFont::GetTextSettings(TextSettingsType& aTextInfo) const {
  aTextInfo.Font = fontdef.Font;
  aTextInfo.Direction = static_cast<int16_t>(fontdef.Direction);
  aTextInfo.CharSize = fontdef.CharSize;
  aTextInfo.Horiz = static_cast<int16_t>(fontdef.JustX);
  aTextInfo.Vert = static_cast<int16_t>(fontdef.JustY);
}

// Only enters the name; the bytes read here are dropped, and the font is parsed when SetTextStyle
// selects the entry.
int32_t TVectorFont::InstallUserFont(const std::string& FileName) {
  std::vector<uint8_t> bytes;
  if (ReadFontFile(UnitdriverPath, FileName, bytes) == TFontFile::Missing) {
    prResult = ChrFontInvalid;
    LogCode(ChrFontInvalid);
    return -1;
  }
  // The search starts at 12, so nine names fit, up to entry 20. When none is free, entry 20 is
  // replaced.
  int32_t slot = FontCount;
  for (int32_t i = 12; i <= FontCount; ++i) {
    if (mTable[static_cast<size_t>(i)].FileName.empty()) {
      slot = i;
      break;
    }
  }
  FontDescribeRec& entry = mTable[static_cast<size_t>(slot)];
  entry = FontDescribeRec{};
  entry.FileName = FileName;
  if (mDrawNr == slot) {
    mDrawNr = 0;  // the font in use stays usable, but no longer as this entry
  }
  return slot;
}

FontDescribeRec* TVectorFont::LoadedEntry(int32_t FontNr) {
  if (FontNr < 1 || FontNr > FontCount) {
    prResult = 10;
    LogCode(10);
    return nullptr;
  }
  FontDescribeRec& entry = mTable[static_cast<size_t>(FontNr)];
  if (!entry.Font) {
    prResult = 8;
    LogCode(8);
    return nullptr;
  }
  return &entry;
}

void TVectorFont::MakeFontResident(int32_t FontNr) {
  FontDescribeRec* entry = LoadedEntry(FontNr);
  if (!entry) {
    return;
  }
  entry->RamFont = true;
}

// Works on a loaded font whether or not it is resident. If that font is in use, OutText stops with
// code 11 until another one has been loaded.
void TVectorFont::ClearResidentFont(int32_t FontNr) {
  FontDescribeRec* entry = LoadedEntry(FontNr);
  if (!entry) {
    return;
  }
  if (fontdef.DrawFont == entry->Font) {
    fontdef.DrawFont.reset();
    mDrawNr = 0;
  }
  entry->Font.reset();
  entry->RamFont = false;
}

int32_t TVectorFont::Gravexy(int32_t CurrentN, int32_t aLine, const core::TCVector& aC0,
                             const std::string& S, double NewzRueck, double ZEintauch,
                             double _rFaktor, core::TCVector& newC0, core::TCncObjectList* Liste) {
  if (!Liste) {
    return -1;
  }
  if (fontdef.DrawFont) {
    int64_t strokes = 0;
    for (const char ch : S) {
      strokes += static_cast<int64_t>(fontdef.DrawFont->Strokes(static_cast<uint8_t>(ch)).size());
    }
    // Checked before anything is appended, so a refused text leaves Liste untouched and the tool
    // at aC0, yet returns 0.
    if (strokes * ObjectsPerStroke > MaxObjectsPerCommand) {
      if (ErrorList) {
        ErrorList->Add(500, aLine, CurrentN, platform::tr(TooManyMovesText));
      }
      newC0 = aC0;
      return 0;
    }
  }
  // Both heights are relative to mP: at z 0 with 0.5 for each, the tool lifts to 0.5 and plunges
  // to -0.5. mP must be read now because OutText overwrites it.
  ZAuf = mP->z() + NewzRueck;
  zAb = mP->z() - ZEintauch;
  gCursor = {CalcPixX(mP->x()), CalcPixY(mP->y())};
  *CurrentP = aC0;
  PreList = Liste;
  auto shape = std::make_unique<core::TCncShape>(CurrentN, aLine, 40, 0);
  // Liste owns the node from here on; Shape is only a borrowed pointer through which AddMove fills
  // it.
  Shape = shape.get();
  Liste->push_back(std::move(shape));
  // Must be set before OutText, whose width for justification already depends on it.
  rFaktor = _rFaktor;
  OutText(gCursor.x, gCursor.y, S, CurrentN, aLine);
  newC0 = *CurrentP;
  return 0;
}

void TVectorFont::OutText(int64_t x, int64_t y, const std::string& S, int32_t CurrentN,
                          int32_t aLine) {
  // Counting the tool as down makes the first move stroke begin with a lift.
  BinAuf = false;
  if (!fontdef.DrawFont) {
    prResult = 11;
    LogCode(11);
    return;
  }
  const int64_t h = GetRealCharHeight();
  const int64_t w = iTextWidth(S);
  // Shifts the start by the text's size. With a width of 300, JustX 1 moves x from 1000 to 850.
  // Rotated text runs along y and its upper side points to negative x, so the height is added to x
  // instead.
  if (fontdef.Direction == 0) {
    y = fontdef.JustY == 2 ? y - h : fontdef.JustY == 1 ? y - h / 2 : y;
    x = fontdef.JustX == 2 ? x - w : fontdef.JustX == 1 ? x - w / 2 : x;
  } else {
    x = fontdef.JustY == 2 ? x + h : fontdef.JustY == 1 ? x + h / 2 : x;
    y = fontdef.JustX == 1 ? y - w / 2 : fontdef.JustX == 2 ? y - w : y;
  }
  *mP = *CurrentP;
  bool skipped = false;
  for (const char ch : S) {
    const auto c = static_cast<uint8_t>(ch);
    // A character the font lacks is left out, with no advance.
    if (!fontdef.DrawFont->HasChar(c)) {
      skipped = true;
      continue;
    }
    PaintChar(x, y, c, CurrentN, aLine);
    if (fontdef.Direction == 0) {
      x = AddPixels(x, Advance(c));
    } else {
      y = AddPixels(y, Advance(c));
    }
  }
  if (skipped) {
    Log(platform::tr("Characters not in font skipped: ") + S);
  }
}

void TVectorFont::PaintChar(int64_t X, int64_t Y, uint8_t c, int32_t CurrentN, int32_t aLine) {
  const auto font = fontdef.DrawFont;
  for (const TChrStroke& s : font->Strokes(c)) {
    if (s.Op != TChrStroke::Move && s.Op != TChrStroke::Draw) {
      continue;
    }
    // Offsets count from the character's origin, not from the previous point, so truncation does
    // not build up along the strokes.
    int64_t dx = TruncPixels(s.dx * fontdef.UserMultX);
    int64_t dy = TruncPixels(s.dy * fontdef.UserMultY);
    if (fontdef.Direction != 0) {
      // Rotates by 90 degrees: exchange gives dy the old dx and returns the old dy, so (3, 5)
      // becomes (-5, 3).
      dx = std::exchange(dy, dx);
      dx = -dx;
    }
    const bool move = s.Op == TChrStroke::Move;
    // True for a move with the tool down or a draw with it up, so strokes of the same kind in a
    // row need no further z move.
    if (move == !BinAuf) {
      // Lift before a move, plunge before a draw.
      core::TCVector to = *CurrentP;
      to.z() = move ? ZAuf : zAb;
      AddMove(move, to, CurrentN, aLine, false);
      BinAuf = move;
    }
    gCursor = {AddPixels(X, dx), AddPixels(Y, dy)};
    const core::TCVector to(static_cast<double>(gCursor.x) * MmPerPixel,
                            static_cast<double>(gCursor.y) * MmPerPixel, CurrentP->z(),
                            CurrentP->a());
    AddMove(move, to, CurrentN, aLine, !move);
  }
}

// Moves form a chain: each starts at CurrentP, which takes the target only at the end. A previewed
// draw is built twice because each list owns its own nodes.
void TVectorFont::AddMove(bool rapid, const core::TCVector& to, int32_t CurrentN, int32_t aLine,
                          bool preview) {
  if (rapid) {
    Shape->mPathList.push_back(
        std::make_unique<core::TCncExG00>(CurrentN, aLine, "TCncExG01", *CurrentP, to));
  } else {
    Shape->mPathList.push_back(
        std::make_unique<core::TCncExG01>(CurrentN, aLine, "TCncExG01", *CurrentP, to));
  }
  if (preview) {
    Shape->mGeoList.push_back(
        std::make_unique<core::TCncExG01>(CurrentN, aLine, "TCncExG01", *CurrentP, to));
  }
  *CurrentP = to;
}

}  // namespace nelvo::interp
