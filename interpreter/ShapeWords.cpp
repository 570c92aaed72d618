#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"
#include "interpreter/ParamWords.h"
#include "interpreter/ProgramTree.h"
#include "interpreter/ShapeGenerator.h"

// The shape words G86 (rectangle pocket), G85 (rounded-rectangle pocket), G87
// (round pocket), G83 (surface facing), G88 (D-sub cut-out) and G89 (dial
// scale).
namespace nelvo::interp {

// Where a parameter letter goes: a real (scaled by the unit factor or not),
// an integer, a byte-sized mode, or a setter taking the integer.
struct TShapeLetter {
  using TTarget = std::variant<double*, int32_t*, uint8_t*, std::function<void(int32_t)>>;
  char letter;
  TTarget target;
  bool scaled = false;
};

namespace {

using TLetter = TShapeLetter;
using TLetters = std::vector<TLetter>;

// The letters every generator of the rectangle family and the rounded-
// rectangle pocket read alike. Letters a word gives otherwise go before
// these, since the first entry of a letter is the one taken.
template <class G>
void AppendCommonLetters(G& g, TLetters& letters) {
  letters.push_back({'B', &g.mB, true});
  letters.push_back({'E', [&g](int32_t feed) { g.mSetPlungFeed(feed); }});
  letters.push_back({'F', &g.mFeed});
  letters.push_back({'L', &g.mL, true});
  letters.push_back({'Q', &g.mPhi});
  letters.push_back({'R', &g.mR, true});
  letters.push_back({'U', &g.mT, true});
  letters.push_back({'V', &g.mdz, true});
  letters.push_back({'W', &g.mds, true});
}

}  // namespace

bool TCncProcessor::ReadShapeWords(const TParams& Params, int32_t& RowIndex,
                                   const std::vector<TShapeLetter>& letters, core::TCVector& Point,
                                   const std::function<void()>& resets) {
  std::string accepted = "XYZA";
  for (const TShapeLetter& entry : letters) {
    accepted += entry.letter;
  }
  const double f = mModal.mMassStabFaktor;
  // An axis without its word lies on 0 of the program in absolute mode.
  core::TCVector point = mModal.mKM ? core::TCVector(0, 0, 0, 0) : ActiveZero();
  std::vector<std::function<void()>> pending;
  int32_t last = RowIndex;
  const bool read = ReadParamWords(Params, last, accepted, [&](char letter, std::string_view word) {
    const std::string_view text = word.substr(1);
    if (const int axis = LetterIndex(letter, "XYZA"); axis >= 0) {
      double value = 0;
      if (!ReadReal(text, f, value)) {
        return false;
      }
      point.SetItem(axis, value + (mModal.mKM ? mC0 : ActiveZero()).GetItem(axis));
      return true;
    }
    const TShapeLetter* entry = nullptr;
    for (const TShapeLetter& candidate : letters) {
      if (candidate.letter == letter) {
        entry = &candidate;
        break;
      }
    }
    if (auto* const* real = std::get_if<double*>(&entry->target)) {
      double value = 0;
      if (!ReadReal(text, entry->scaled ? f : 1.0, value)) {
        return false;
      }
      pending.push_back([field = *real, value] { *field = value; });
      return true;
    }
    int32_t value = 0;
    if (cStrToI(text, value) != 0) {
      return false;
    }
    if (auto* const* integer = std::get_if<int32_t*>(&entry->target)) {
      pending.push_back([field = *integer, value] { *field = value; });
    } else if (auto* const* mode = std::get_if<uint8_t*>(&entry->target)) {
      // A mode beyond a byte would wrap into another mode.
      if (value < 0 || value > 255) {
        return false;
      }
      pending.push_back([field = *mode, value] { *field = static_cast<uint8_t>(value); });
    } else {
      pending.push_back(
          [set = std::get<std::function<void(int32_t)>>(entry->target), value] { set(value); });
    }
    return true;
  });
  if (!read) {
    return false;
  }
  if (resets) {
    resets();
  }
  for (const std::function<void()>& apply : pending) {
    apply();
  }
  RowIndex = last;
  Point = point;
  mGeometryList = nullptr;
  return true;
}

template <class G>
int32_t TCncProcessor::RunShape(G& g, const TParams& Params, int32_t& RowIndex, int32_t LineNo,
                                const std::vector<TShapeLetter>& letters,
                                const std::function<void()>& resets) {
  core::TCVector point;
  if (!ReadShapeWords(Params, RowIndex, letters, point, resets)) {
    return 1;
  }
  // The interpreter's share: tool, compensation mode, log and reference point.
  g.md = CurrentToolDiameter();
  g.mG40Mode = mModal.mG40Mode;
  g.mLog = &mLogStack;
  g.mP = point;
  const size_t first = mRootList.size();
  g.Process(mModal.mCurrentN, LineNo, mC0, mRootList);
  // The generator counts objects; the cap holds for what reaches the
  // command list, where an arc becomes its chords.
  for (size_t i = first; i < mRootList.size(); ++i) {
    core::TCncList* node = CompoundNode(mRootList[i].get());
    if (node != nullptr &&
        !WithinObjectCap(&mLogStack, LineNo, CommandEntries(node->mPathList, mArcApproximation))) {
      node->mPathList.clear();
    }
  }
  return 0;
}

int32_t TCncProcessor::ProcessG86(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMRectangle& g = *Generators.mRectangle;
  TLetters letters{{'J', &g.mEdgeClean}, {'K', &g.mk, true}};
  AppendCommonLetters(g, letters);
  return RunShape(g, Params, RowIndex, LineNo, letters, [&g] { g.mEdgeClean = 0; });
}

int32_t TCncProcessor::ProcessG85(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TRoundedRectPocket& g = *Generators.mRoundedRectPocket;
  TLetters letters{{'K', &g.mdSafety, true}, {'O', &g.mOverlap}};
  AppendCommonLetters(g, letters);
  return RunShape(g, Params, RowIndex, LineNo, letters);
}

int32_t TCncProcessor::ProcessG87(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMRdPocket& g = *Generators.mRdPocket;
  TLetters letters{{'H', &g.mRoughMode}, {'J', &g.mEdgeClean}, {'K', &g.mB, true},
                   {'M', &g.mPlungMode}, {'O', &g.mOverlap},   {'P', &g.mPitch}};
  AppendCommonLetters(g, letters);
  g.mArcChords = mArcApproximation;
  // Allowance, overlap, angle, relief and helical plunge hold for one word
  // only.
  const auto resets = [&g] {
    g.mds = 0;
    g.mOverlap = 0;
    g.mPhi = 0;
    g.mEdgeClean = 0;
    g.mPlungMode = 0;
  };
  return RunShape(g, Params, RowIndex, LineNo, letters, resets);
}

int32_t TCncProcessor::ProcessG83(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMRectSurface& g = *Generators.mRectSurface;
  TLetters letters{{'K', &g.mB, true}, {'O', &g.mOverlap}};
  AppendCommonLetters(g, letters);
  return RunShape(g, Params, RowIndex, LineNo, letters);
}

int32_t TCncProcessor::ProcessG88(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMSubD& g = *Generators.mSubD;
  // Width and corner radius are taken as written, in any unit mode.
  TLetters letters{{'B', &g.mB}, {'K', &g.mB, true}, {'R', &g.mR}};
  AppendCommonLetters(g, letters);
  return RunShape(g, Params, RowIndex, LineNo, letters);
}

int32_t TCncProcessor::ProcessG89(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  TMPotentiometer& g = *Generators.mPotentiometer;
  // F is read but the dial is cut with the current feed.
  int32_t ignoredFeed = 0;
  const TLetters letters{
      {'B', &g.mR1, true}, {'C', &g.mAnzahlSegmenteGrob}, {'D', &g.mAnzahlSegmenteFein},
      {'E', &g.mT1, true}, {'F', &ignoredFeed},           {'K', &g.mde, true},
      {'L', &g.mL0, true}, {'P', &g.mL1, true},           {'Q', &g.mPhi1},
      {'R', &g.mR0, true}, {'U', &g.mT0, true},           {'V', &g.mPlungeFeed},
      {'W', &g.mPhi2},
  };
  core::TCVector point;
  if (!ReadShapeWords(Params, RowIndex, letters, point)) {
    return 1;
  }
  g.mToolDiameter = CurrentToolDiameter();
  g.mG40Mode = mModal.mG40Mode;
  *g.mPos = point;
  g.mFeed = mModal.mCurrentFeed;
  g.Process(mModal.mCurrentN, LineNo, mC0, mRootList);
  return 0;
}

}  // namespace nelvo::interp
