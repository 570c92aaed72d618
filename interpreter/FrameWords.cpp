/*
 * Handles the words that change where coordinates count from or where the tool is taken to be. The
 * handlers read their parameters, change the processor's state and append a node for the command
 * through AddAndSwitchToRootList. G54 and G10 L2 work on mWPGCopy and need a work-piece group,
 * while G92 and G52 replace mC0, from which later moves start. The parsing loops leave RowIndex on
 * the last word they used.
 */
#include <string>

#include "core/CR0MoveProc.h"
#include "core/CncWords.h"
#include "core/ToolChange.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/NumberWords.h"

// Work-piece zero, position and reference words: G54..G59.9, G10 L2, G92
// with G92.1 and G92.2, and the G52 reference move.
//
// Zero points change only in the program's copy of the group; the group
// itself, shared with the controller settings, changes when the main window
// commits a load that ended normally.
namespace nelvo::interp {

// Tests mWPG although its callers change mWPGCopy. It reports the error itself, so a caller just
// returns 1.
bool TCncProcessor::RequireWorkPieceGroup(int32_t LineNo) {
  if (mWPG != nullptr) {
    return true;
  }
  Report("Error", LineNo, "Workpiece group not initialized");
  return false;
}

int32_t TCncProcessor::ProcessG54(const TParams&, int32_t&, int32_t LineNo, int32_t WPNumber) {
  if (!RequireWorkPieceGroup(LineNo)) {
    return 1;
  }
  // The number must be set before WP() is asked for the active zero. mW0 then points into mWPGCopy
  // and holds no copy of its own.
  mWPGCopy.mSetActiveWPNo(WPNumber);
  mW0 = &mWPGCopy.WP();
  mActiveWPChanged = true;
  AddAndSwitchToRootList(
      std::make_unique<core::TCncW0>(mModal.mCurrentN, LineNo, "Set W0 auf xyza", *mW0, WPNumber));
  return 0;
}

int32_t TCncProcessor::ProcessG10(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  core::TCVector point = ActiveZero();
  uint8_t axes = 0;
  // -1 stands for a word not given; it fails the range tests below, so a missing P or L ends in
  // the error report.
  int32_t P = -1;
  int32_t L = -1;
  int32_t i = RowIndex + 1;
  for (; i < Params.Count; ++i) {
    const std::string_view word = Params.Param[static_cast<size_t>(i)];
    const char letter = WordLetter(word);
    if (LetterIndex(letter, "XYZALP") < 0) {
      break;
    }
    const std::string_view text = word.substr(1);
    if (letter == 'P') {
      // A bad P returns 1 with RowIndex unmoved. Any other bad value is reported, the remaining
      // parameters are skipped and the result is 0.
      if (cStrToI(text, P) != 0) {
        return 1;
      }
      continue;
    }
    const int axis = LetterIndex(letter, "XYZA");
    double value = 0;
    const bool read =
        letter == 'L' ? cStrToI(text, L) == 0 : ReadReal(text, mModal.mMassStabFaktor, value);
    if (!read) {
      Report("Error", LineNo, "Wrong value parameter in G10 ");
      RowIndex = EndOfParameters(Params, i, "XYZALP") - 1;
      return 0;
    }
    // Bits 0 to 3 stand for X, Y, Z and A: X and Z together give 1 + 4 = 5. For L the axis is -1,
    // so the mask stays as it is.
    if (axis >= 0) {
      point.SetItem(axis, value);
      axes |= static_cast<uint8_t>(1u << axis);
    }
  }
  RowIndex = i - 1;
  if (P >= 0 && P < core::TWorkPieceGroup::WorkPieceCount && L == 2) {
    if (!RequireWorkPieceGroup(LineNo)) {
      return 1;
    }
    // Just the axes in the mask are copied, so the others keep this zero's own values and not
    // those of the active zero that point started from.
    core::TCVector& zero = mWPGCopy.WPx(P);
    for (int axis = 0; axis < core::MaxAxis; ++axis) {
      if ((axes & (1u << axis)) != 0) {
        zero.SetItem(axis, point.GetItem(axis));
      }
    }
    // Added to the mask, not assigned, so axes changed by an earlier G10 for the same P stay
    // marked.
    mWPChangedAxes[static_cast<size_t>(P)] |= axes;
    AddAndSwitchToRootList(
        std::make_unique<core::TCncG10>(mModal.mCurrentN, LineNo, "Set W0 ", zero, 10, P, 2));
  } else if (P >= 0 && P < ToolCount() && L == 10) {
    Report("Error", LineNo, "Command G10 L10 currently not supported");
  } else {
    Report("Error", LineNo, "Wrong or undefined G10 definition ");
  }
  return 0;
}

int32_t TCncProcessor::ProcessG92(const TParams& Params, int32_t& RowIndex, int32_t LineNo) {
  // The object carries only the given axes; the mask says which.
  core::TCVector given;
  core::TCVector position = mC0;
  uint8_t mask = 0;
  int32_t i = RowIndex + 1;
  for (; i < Params.Count; ++i) {
    const std::string_view word = Params.Param[static_cast<size_t>(i)];
    const int axis = LetterIndex(WordLetter(word), "XYZA");
    if (axis < 0) {
      break;
    }
    double value = 0;
    // A bad value returns before RowIndex, the node list or mC0 has changed.
    if (!ReadReal(word.substr(1), mModal.mMassStabFaktor, value)) {
      return 1;
    }
    // The value counts from the active zero: 10 with a zero at 100 gives 110. given and position
    // differ in the unnamed axes, where position keeps those of mC0.
    value += ActiveZero().GetItem(axis);
    given.SetItem(axis, value);
    position.SetItem(axis, value);
    mask |= static_cast<uint8_t>(1u << axis);
  }
  RowIndex = i - 1;
  AddAndSwitchToRootList(
      std::make_unique<core::TCncG92>(mModal.mCurrentN, LineNo, "G92 ", 92, mask, given));
  mC0 = position;
  return 0;
}

// Adds a word with the value 921 and leaves mC0 alone; G92.2 does the same with 922.
int32_t TCncProcessor::ProcessG92_1(const TParams&, int32_t&, int32_t LineNo) {
  AddAndSwitchToRootList(std::make_unique<core::TCncG>(mModal.mCurrentN, LineNo, "G921", 921));
  return 0;
}

int32_t TCncProcessor::ProcessG92_2(const TParams&, int32_t&, int32_t LineNo) {
  AddAndSwitchToRootList(std::make_unique<core::TCncG>(mModal.mCurrentN, LineNo, "G922", 922));
  return 0;
}

int32_t TCncProcessor::ProcessG52(const TParams&, int32_t&, int32_t LineNo) {
  auto node = std::make_unique<core::TR0Move>(mModal.mCurrentN, LineNo, 0);
  core::TCncObjectList copies;
  mR0MoveProc->FillPathList(copies, mModal.mCurrentN, LineNo);
  core::TCVector position = mC0;
  // The path must be filled before node is moved into the list, as the pointer is null afterwards.
  // position goes in as mC0, and what the call leaves in it becomes the new mC0.
  MoveRepairedSequence(copies, position, node->mPathList);
  AddAndSwitchToRootList(std::move(node));
  mC0 = position;
  return 0;
}

}  // namespace nelvo::interp
