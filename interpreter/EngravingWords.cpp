/*
 * Reads the parameter words of the engraving commands into the shared font's mFontParams and
 * passes them on to the font. Because the values live in the font and not in the handlers, a word
 * left out keeps what an earlier command set. G67 to G70 apply their settings to the font straight
 * away, while G66 also works out a start point and has the font append the text to mRootList.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/CncWords.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"
#include "interpreter/ParamWords.h"
#include "platform/Translate.h"

// The engraving words: G66 engraves a text, G67 to G70 set the font's style,
// justification, height and user font.
namespace nelvo::interp {

namespace {

// Skips the letter and reads the rest as an integer. The word must not be empty, since substr(1)
// would then throw.
bool ReadInt(std::string_view word, int32_t& value) {
  return cStrToI(word.substr(1), value) == 0;
}

}  // namespace

// Values go into the font's parameters as they are read, so a bad word returns 1 but leaves those
// before it in force.
int32_t TCncProcessor::ProcessG66(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TVectorFont& font = *Generators.mFont;
  TFontParamRec& p = font.mFontParams;
  const double f = mModal.mMassStabFaktor;
  Cm = mC0;
  core::TCVector start = mC0;
  const bool read =
      ReadParamWords(Params, RowIndex, "@BEPRXYZ", [&](char letter, std::string_view word) {
        const std::string_view text = word.substr(1);
        switch (letter) {
          // Drops the marker and keeps the rest as text, whereas B keeps the whole word, its
          // letter included.
          case '@':
            p.TxtStr = std::string(text);
            return true;
          case 'B':
            p.TxtStr = std::string(word);
            return true;
          case 'E':
            return ReadReal(text, f, p.TxtEintauchtiefe);
          case 'P':
            return ReadReal(text, f, p.TxtStretch);
          case 'R':
            return ReadReal(text, f, p.TxtRueckBewegung);
          default: {
            const int axis = LetterIndex(letter, "XYZ");
            double value = 0;
            if (!ReadReal(text, f, value)) {
              return false;
            }
            // Coordinates are offsets from the current position when mKM is set, otherwise from
            // the active zero: a value of 5 with Cm at 10 gives 15. An axis not named stays at
            // mC0.
            start.SetItem(axis, value + (mModal.mKM ? Cm : ActiveZero()).GetItem(axis));
            return true;
          }
        }
      });
  mGeometryList = nullptr;
  if (!read) {
    return 1;
  }
  // Radius compensation is off for the text and back on after it.
  const int32_t mode = mModal.mG40Mode;
  // The mode words go around the text in mRootList; mModal.mG40Mode itself is not touched, so the
  // restore can use the saved mode.
  const int32_t n = mModal.mCurrentN;
  if (mode != 40) {
    mRootList.push_back(
        std::make_unique<core::TCncG>(n, LineNo, platform::trFormat("Save G%d-Mode", {mode}), 40));
  }
  *font.mP = start;
  // The start point is not among the arguments; it is handed over in *font.mP, which must be set
  // before this call.
  font.Gravexy(n, LineNo, mC0, p.TxtStr, p.TxtRueckBewegung, p.TxtEintauchtiefe, p.TxtStretch, mC0,
               &mRootList);
  if (mode != 40) {
    mRootList.push_back(std::make_unique<core::TCncG>(
        n, LineNo, platform::trFormat("Restore G%d-Mode", {mode}), mode));
  }
  return 0;
}

// The three style values are passed together, so G67 with just a height sends the stored font
// number and direction again.
int32_t TCncProcessor::ProcessG67(const TParams& Params, int32_t& RowIndex, int32_t) {
  TVectorFont& font = *Generators.mFont;
  TFontParamRec& p = font.mFontParams;
  const bool read =
      ReadParamWords(Params, RowIndex, "AHO", [&](char letter, std::string_view word) {
        int32_t value = 0;
        switch (letter) {
          case 'A':
            return ReadInt(word, p.TxtFontNr);
          case 'H':
            return ReadReal(word.substr(1), mModal.mMassStabFaktor, p.TxtHeight);
          default:
            // Read into a local first because the field is narrower than int32_t; a failed read
            // also leaves the old direction in place.
            if (!ReadInt(word, value)) {
              return false;
            }
            p.TxtDirection = static_cast<uint8_t>(value);
            return true;
        }
      });
  if (!read) {
    return 1;
  }
  font.SetTextStyle(p.TxtFontNr, p.TxtDirection, p.TxtHeight);
  return 0;
}

int32_t TCncProcessor::ProcessG68(const TParams& Params, int32_t& RowIndex, int32_t) {
  TVectorFont& font = *Generators.mFont;
  TFontParamRec& p = font.mFontParams;
  const bool read = ReadParamWords(Params, RowIndex, "CD", [&](char letter, std::string_view word) {
    return ReadInt(word, letter == 'C' ? p.TxtJustifyHor : p.TxtJustifyVer);
  });
  if (!read) {
    return 1;
  }
  font.SetTextJustify(p.TxtJustifyHor, p.TxtJustifyVer);
  return 0;
}

// Writes the same TxtHeight as the H word of G67, so the later of the two wins.
int32_t TCncProcessor::ProcessG69(const TParams& Params, int32_t& RowIndex, int32_t) {
  TVectorFont& font = *Generators.mFont;
  TFontParamRec& p = font.mFontParams;
  const bool read = ReadParamWords(Params, RowIndex, "H", [&](char, std::string_view word) {
    return ReadReal(word.substr(1), mModal.mMassStabFaktor, p.TxtHeight);
  });
  if (!read) {
    return 1;
  }
  font.SetTextHeight(p.TxtHeight);
  return 0;
}

// The result of the read is ignored; named decides instead. A missing name is a warning with
// result 0, and the font stays as it was.
int32_t TCncProcessor::ProcessG70(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TVectorFont& font = *Generators.mFont;
  bool named = false;
  ReadParamWords(Params, RowIndex, "B", [&](char, std::string_view word) {
    // The name also becomes the text of the next G66 without a text word.
    font.mFontParams.TxtStr = std::string(word);
    named = true;
    return true;
  });
  if (!named) {
    Report("Warning", LineNo, "has not enough parameters");
    return 0;
  }
  font.InstallUserFont(font.mFontParams.TxtStr);
  return 0;
}

}  // namespace nelvo::interp
