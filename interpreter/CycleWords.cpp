/*
 * Reads the parameter words of the cycle commands and passes them to the generators. G81 and G82
 * store parameters in their cycle objects; G79 and G06 then read a position and run the stored
 * cycle there into mRootList, so the defining command has to come first. G126 instead updates the
 * settings of the tangential-axis calculation. A handler returns 0 when the program can go on and
 * 1 when the command failed. The G81, G79, G82 and G06 handlers clear mGeometryList once their
 * words are read, even if reading failed.
 */
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/CTool.h"
#include "core/CToolList.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/GeneratorLimits.h"
#include "interpreter/NumberWords.h"
#include "interpreter/ParamWords.h"

// The drilling (G81, G79), bore-milling (G82, G06) and tangential-axis
// (G126) words.
namespace nelvo::interp {

double TCncProcessor::CurrentToolDiameter() const {
  return mToolList->Get(mModal.mCurrentTool)->Diameter();
}

// Takes the word with its letter still in front and accepts whole numbers only. An empty result
// covers both text that is no number and a value that SixteenBitValue turns down.
std::optional<uint16_t> TCncProcessor::CycleFeed(std::string_view word, int32_t LineNo) {
  int32_t value = 0;
  if (cStrToI(word.substr(1), value) != 0) {
    return std::nullopt;
  }
  const std::optional<int32_t> feed = SixteenBitValue(value, word, LineNo);
  if (!feed) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(*feed);
}

// Hands over each coordinate as an absolute value. `take` may already have run for earlier words
// when a later one fails, so callers collect into local variables and commit only after success.
bool TCncProcessor::ReadPositionWords(
    const TParams& Params, int32_t& RowIndex,
    const std::function<void(int axis, double value)>& take) const {
  return ReadParamWords(Params, RowIndex, "XYZ", [&](char letter, std::string_view word) {
    const int axis = LetterIndex(letter, "XYZ");
    double value = 0;
    if (!ReadReal(word.substr(1), mModal.mMassStabFaktor, value)) {
      return false;
    }
    // With mKM set the value counts from Cm, which callers must therefore set to the current
    // position first; otherwise it counts from the active zero. X5 gives 25 with Cm at x 20, or
    // 105 with the zero at x 100. The scale factor goes to ReadReal only, so the origin is not
    // scaled.
    take(axis, value + (mModal.mKM ? Cm : ActiveZero()).GetItem(axis));
    return true;
  });
}

// The locals start from the stored parameters, so a word left out keeps its last value. Nothing is
// written to the cycle until all checks have passed.
int32_t TCncProcessor::ProcessG81(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TG81Cycle& cycle = *Generators.mG81Cycle;
  const G81Type& p = cycle.G81params;
  const double f = mModal.mMassStabFaktor;
  std::optional<double> z;
  double zUp = p.mzUp;
  double safety = p.SafetyDistance;
  int32_t hits = p.HitCount;
  uint16_t feed = p.Feed;
  bool refused = false;
  const bool read =
      ReadParamWords(Params, RowIndex, "XYZBHFK", [&](char letter, std::string_view word) {
        const std::string_view text = word.substr(1);
        double value = 0;
        switch (letter) {
          case 'H':
            if (cStrToI(text, hits) != 0) {
              return false;
            }
            // A value out of range is noted in `refused` while the lambda still returns true,
            // which keeps it apart from a word that cannot be read. The command fails after the
            // loop in either case.
            if (hits < 0 || hits > 65535) {
              Report("Error", LineNo, "Value out of range " + std::string(word));
              refused = true;
            }
            return true;
          case 'F':
            if (const std::optional<uint16_t> given = CycleFeed(word, LineNo)) {
              feed = *given;
            } else {
              refused = true;
            }
            return true;
          case 'B':
            return ReadReal(text, f, zUp);
          case 'K':
            return ReadReal(text, f, safety);
          case 'Z':
            if (!ReadReal(text, f, value)) {
              return false;
            }
            z = value;
            return true;
          default:  // X and Y: only the depth is taken from the point
            return ReadReal(text, f, value);
        }
      });
  mGeometryList = nullptr;
  if (!read || refused) {
    return 1;
  }
  // The depth is counted downwards from the start height: Z-5 drills 5 mm
  // into the material.
  const double depth = z ? -*z : p.BohrTiefe;
  // Refuses Z0 and a positive Z as well: Z5 gives a depth of -5. Without a Z word the stored depth
  // is tested, which is already positive downwards and is not negated.
  if (!(depth > 0)) {
    Report("Error", LineNo, "Depth value  0 not allowed");
    return 1;
  }
  cycle.SetParams(zUp, depth, CurrentToolDiameter(), safety, feed, hits);
  // The surface is program z 0, never machine z 0.
  cycle.SetzStart(ActiveZero().z());
  return 0;
}

int32_t TCncProcessor::ProcessG79(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TG81Cycle& cycle = *Generators.mG81Cycle;
  // Cm keeps the point before the move; it is the origin for relative words and the start passed
  // to DoG79.
  Cm = mC0;
  core::TCVector hole = mC0;
  double zStart = cycle.zStart();
  const bool read = ReadPositionWords(Params, RowIndex, [&](int axis, double value) {
    // Z sets the start height of the drilling and not the height of the target point, so `hole`
    // keeps the current z. X or Y left out also keeps its current value.
    if (axis == 2) {
      zStart = value;
    } else {
      hole.SetItem(axis, value);
    }
  });
  mGeometryList = nullptr;
  if (!read) {
    return 1;
  }
  // The start height stays in the cycle and applies to later G79 commands without Z, until another
  // Z or a new G81 replaces it.
  cycle.SetzStart(zStart);
  mC0 = hole;
  cycle.DoG79(mModal.mCurrentN, LineNo, Cm, mC0, static_cast<uint16_t>(mModal.mCurrentFeed),
              mModal.mG40Mode, mRootList);
  return 0;
}

int32_t TCncProcessor::ProcessG82(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TG82Cycle& cycle = *Generators.mG82Cycle;
  cycle.mSetRadiusError(mRadiusError);
  // A working copy: if a word fails, the stored parameters remain as they were.
  G82Type p = cycle.G82params;
  const double f = mModal.mMassStabFaktor;
  bool refused = false;
  const bool read =
      ReadParamWords(Params, RowIndex, "DFKPTW", [&](char letter, std::string_view word) {
        const std::string_view text = word.substr(1);
        switch (letter) {
          case 'F':
            if (const std::optional<uint16_t> given = CycleFeed(word, LineNo)) {
              p.Feed = *given;
            } else {
              refused = true;
            }
            return true;
          case 'D':
            return ReadReal(text, f, p.dHole);
          case 'K':
            return ReadReal(text, f, p.dzSafety);
          case 'P':
            return ReadReal(text, f, p.Pitch);
          case 'T':
            // T is the depth as a positive length and is used with its sign as given, unlike Z in
            // G81, which is negated.
            return ReadReal(text, f, p.Depth);
          default:
            return ReadReal(text, f, p.bSchlicht);
        }
      });
  mGeometryList = nullptr;
  if (!read || refused) {
    return 1;
  }
  // These two are not among the arguments of SetParams, so they are written directly.
  cycle.G82params.dzSafety = p.dzSafety;
  cycle.G82params.bSchlicht = p.bSchlicht;
  cycle.SetParams(p.Depth, p.dHole, CurrentToolDiameter(), p.Pitch, p.Feed);
  // Reported, but stored all the same; G06 makes the cylinder only.
  if (p.Pitch == 0) {
    Report("Error", LineNo, "Pitch value  0 not allowed");
  }
  if (p.Feed == 0) {
    Report("Error", LineNo, "Feed value 0 not allowed");
  }
  if (!(p.Depth > 0)) {
    Report("Error", LineNo, "Depth value  0 not allowed");
  }
  if (!(p.dHole > 0)) {
    Report("Error", LineNo, "Hole diameter value  0 not allowed");
  }
  return 0;
}

int32_t TCncProcessor::ProcessG06(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TG82Cycle& cycle = *Generators.mG82Cycle;
  Cm = mC0;
  // Starts from the last bore position, so an axis without a word repeats it, while the a axis
  // (index 3) follows the current position.
  core::TCVector bore = mCurrentG06Pos;
  bore.SetItem(3, mC0.a());
  const bool read = ReadPositionWords(Params, RowIndex,
                                      [&](int axis, double value) { bore.SetItem(axis, value); });
  mGeometryList = nullptr;
  if (!read) {
    return 1;
  }
  for (int axis = 0; axis < 3; ++axis) {
    // A value at or below InfinitValue marks an axis that no G06 has set yet; it falls back to the
    // active zero. This runs after the words are read, so that a given coordinate takes
    // precedence.
    if (bore.GetItem(axis) <= core::InfinitValue) {
      bore.SetItem(axis, ActiveZero().GetItem(axis));
    }
  }
  // Too many moves ends the command before mCurrentG06Pos and mC0 change. A tool that does not fit
  // is only reported, and the cycle still runs.
  switch (cycle.Check()) {
    case TG82Check::TooMany:
      Report("Error", LineNo, TooManyMovesText);
      return 1;
    case TG82Check::NoFit:
      Report("Error", LineNo, "Tool and allowance do not fit into hole");
      break;
    default:
      break;
  }
  mCurrentG06Pos = bore;
  mC0 = bore;
  cycle.DoG06(mModal.mCurrentN, LineNo, Cm, mC0, static_cast<uint16_t>(mModal.mCurrentFeed),
              mModal.mG40Mode, mRootList);
  return 0;
}

// Switches the calculation on before any word is read, so G126 without words enables it with the
// settings it already has.
int32_t TCncProcessor::ProcessG126(const TParams& Params, int32_t& RowIndex, int32_t) {
  TTANModeCalc& calc = Generators.mTanModeCalc;
  calc.mSetEnable(true);
  TTANSettings s = calc.Settings();
  const bool read =
      ReadParamWords(Params, RowIndex, "DEKPU", [&](char letter, std::string_view word) {
        // The order of the fields must match the letters "DEKPU", because the letter's index
        // selects the field: K has index 2 and sets aFactor. The factor 1.0 means that the
        // program's scale does not apply here.
        double* const fields[] = {&s.dzDn, &s.Feeda, &s.aFactor, &s.phiMax, &s.dzUp};
        return ReadReal(word.substr(1), 1.0, *fields[LetterIndex(letter, "DEKPU")]);
      });
  // Runs even when a word failed, so fields read before that word are stored although the result
  // is 1.
  calc.SetProgramSettings(s);
  return read ? 0 : 1;
}

}  // namespace nelvo::interp
