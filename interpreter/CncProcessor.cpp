#include "interpreter/CncProcessor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/CR0MoveProc.h"
#include "core/CToolList.h"
#include "core/CncWords.h"
#include "core/Geometry.h"
#include "platform/Exceptions.h"

namespace nelvo::interp {

namespace {

constexpr int32_t DefaultToolCount = 20;

}  // namespace

TCncProcessor::TCncProcessor(std::string FontPath, int32_t aToolCount)
    : mToolList(std::make_unique<core::TCToolList>(&mLogStack,
                                                   aToolCount > 0 ? aToolCount : DefaultToolCount)),
      mFontPath(std::move(FontPath)) {
  mAutoToolMeasurementProc =
      std::make_unique<core::TCAutoToolMeasurementProc>(0, 0, &mLogStack, "_AutoToolMeasure");
  Generators.mFont = std::make_unique<TVectorFont>(mFontPath, &mLogStack);
  Generators.mRectangle = std::make_unique<TMRectangle>(&mLogStack);
  Generators.mRoundedRectPocket = std::make_unique<TRoundedRectPocket>(&mLogStack);
  Generators.mRdPocket = std::make_unique<TMRdPocket>(&mLogStack);
  Generators.mRectSurface = std::make_unique<TMRectSurface>(&mLogStack);
  Generators.mSubD = std::make_unique<TMSubD>(&mLogStack);
  Generators.mPotentiometer = std::make_unique<TMPotentiometer>(&mLogStack);
  mAutoToolMeasurementProc->SetV0Z(30.0);
  mR0MoveProc = std::make_unique<core::TCR0MoveProc>("R0.txt", &mLogStack);
  ReadConfiguration();
}

TCncProcessor::~TCncProcessor() {
  WriteIniFile();
  // The command list only refers to objects of the other lists.
  mCommandList.clear();
  mGeometryList = nullptr;
}

void TCncProcessor::Reset() {
  mLogStack.clear();
  GCode.clear();
  mCommandList.clear();
  mGeometryList = nullptr;
  mRootList.clear();
  mStartupList.clear();
  mModal.ResetForProgram();
  Generators.Reset();
  // No bore position is stored yet: an axis no G06 gave takes the zero point's.
  mCurrentG06Pos = core::TCVector(core::InfinitValue);
  // A load that ended without a commit leaves no trace in the zero points.
  if (mWPG != nullptr) {
    const bool w0InCopy = mW0 == &mWPGCopy.WP();
    TakeWorkPieceCopy();
    if (w0InCopy) {
      mW0 = &mWPGCopy.WP();
    }
  }
}

int32_t TCncProcessor::LoadFile(const std::string& Filename) {
  Reset();
  std::error_code error;
  if (!std::filesystem::is_regular_file(Filename, error)) {
    return -1;
  }
  std::ifstream in(Filename, std::ios::binary);
  if (!in) {
    return -1;
  }
  // One read of the whole file into a block of its size.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) {
    return -1;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), size);
  if (in.bad()) {
    return -1;
  }
  // A file cut short while it was read keeps what was there.
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() > TProgramText::MaxBytes) {
    return -1;
  }
  GCode = TProgramText::FromBytes(std::move(bytes));
  mProgramFileName = Filename;
  return 0;
}

int32_t TCncProcessor::CheckGcode() {
  for (size_t i = 0; i < GCode.size(); ++i) {
    ReplaceCommasOutsideText(GCode.Line(i));
  }
  return 0;
}

int32_t TCncProcessor::InitLineProcessing() {
  mCommandList.clear();
  if (mW0 == nullptr) {
    throw platform::Exception("W0 not initialized");
  }
  if (GCode.empty()) {
    mLogStack.Add(126, core::kNoLogLine, core::kNoLogLine, "G-Code file ist empty");
    mLineProcessingInfo.State = psDone;
    return 0;
  }
  // Most lines make one object; the untouched rest of the room costs no
  // memory that is ever written.
  mRootList.reserve(GCode.size());
  mLineProcessingInfo.Index = 0;
  mLineProcessingInfo.MaxItems = static_cast<int32_t>(GCode.size());
  mLineProcessingInfo.State = psLines;
  mLineProcessingInfo.CurrentN = 0;
  mLineProcessingInfo.MaxItemsStep2 = 9999;
  mLineProcessingInfo.IndexStep2 = 0;
  // The active point goes out with its own number, so the controller never
  // files one zero point's coordinates under another's number.
  const int32_t number = mW0 == &mWPGCopy.WP() ? mWPGCopy.ActiveWPNo() : 0;
  mRootList.push_back(std::make_unique<core::TCncW0>(-1, -1, "Set W00", *mW0, number));
  mModal.mCurrentFeed = mToolList->GetFeed(mModal.mCurrentTool);
  mRootList.push_back(std::make_unique<core::TCncF>(
      -1, -1, "Set feed test F" + std::to_string(mModal.mCurrentFeed), mModal.mCurrentFeed));
  mC0Start = mC0;
  return 0;
}

void TCncProcessor::mSetWPG(core::TWorkPieceGroup* AWpg) {
  if (AWpg == nullptr) {
    throw platform::Exception("Workpiece group not initialized");
  }
  mWPG = AWpg;
  TakeWorkPieceCopy();
  mW0 = &mWPGCopy.WP();
}

void TCncProcessor::TakeWorkPieceCopy() {
  for (int32_t n = 0; n < core::TWorkPieceGroup::WorkPieceCount; ++n) {
    mWPGCopy.WPx(n) = mWPG->WPx(n);
  }
  mWPGCopy.mSetActiveWPNo(mWPG->ActiveWPNo());
  mWPChangedAxes.fill(0);
  mActiveWPChanged = false;
}

void TCncProcessor::CommitWorkPieceChanges() {
  if (mWPG == nullptr) {
    return;
  }
  for (int32_t n = 0; n < core::TWorkPieceGroup::WorkPieceCount; ++n) {
    const uint8_t axes = mWPChangedAxes[static_cast<size_t>(n)];
    for (int axis = 0; axis < core::MaxAxis; ++axis) {
      if ((axes & (1u << axis)) != 0) {
        mWPG->WPx(n).SetItem(axis, mWPGCopy.WPx(n).GetItem(axis));
      }
    }
  }
  if (mActiveWPChanged) {
    mWPG->mSetActiveWPNo(mWPGCopy.ActiveWPNo());
  }
  mWPChangedAxes.fill(0);
  mActiveWPChanged = false;
}

core::TCncBase* TCncProcessor::GetCommandItem(int32_t Index) const {
  if (Index < 0 || Index >= mGetCommandItemCount()) {
    return nullptr;
  }
  return mCommandList[static_cast<size_t>(Index)];
}

void TCncProcessor::SetC0Position(const core::TCVector* aC0) {
  if (aC0 == nullptr) {
    throw platform::Exception("W0 not initialized");
  }
  mC0 = *aC0;
}

void TCncProcessor::SetW0Position(core::TCVector* aW0) {
  if (aW0 == nullptr) {
    throw platform::Exception("W0 not initialized");
  }
  mW0 = aW0;
}

void TCncProcessor::AddLog(int32_t aErrorNo, int32_t aLineNo, int32_t aN, std::string_view aMsg) {
  mLogStack.Add(aErrorNo, aLineNo, aN, aMsg);
}

void TCncProcessor::ParamError(std::string_view aInfo, int32_t aN, int32_t aLineNo,
                               std::string_view aCommandStr, std::string_view aMessage) {
  // The text line is counted from 1, as the operator's editor counts it.
  std::string text(aInfo);
  text += " in program line N " + std::to_string(aN) + ", text line " +
          std::to_string(aLineNo + 1) + ", command ";
  text += aCommandStr;
  text += ' ';
  text += aMessage;
  mLogStack.Add(text, aInfo == "Error" ? core::TLogCount::Error : core::TLogCount::Warning,
                aLineNo);
}

void TCncProcessor::Report(std::string_view aInfo, int32_t LineNo, std::string_view aMessage) {
  ParamError(aInfo, mModal.mCurrentN, LineNo, GCode[static_cast<size_t>(LineNo)], aMessage);
}

const core::TCVector& TCncProcessor::ActiveZero() const {
  static const core::TCVector zero;
  return mW0 != nullptr ? *mW0 : zero;
}

void TCncProcessor::AddToList(std::unique_ptr<core::TCncBase> El) {
  if (mGeometryList == nullptr) {
    mRootList.push_back(std::move(El));
    return;
  }
  mGeometryList->Add(std::move(El));
  if (mGeometryList->mGMode == core::TGeometry::NoCompensation) {
    // Such a path is the program itself. Shared now, while the move is
    // fresh in the cache, rather than by the offset pass walking a million
    // moves once more; nothing changes a contour's members before it.
    mGeometryList->SharePathWithProgram();
  }
}

void TCncProcessor::AddAndSwitchToRootList(std::unique_ptr<core::TCncBase> El) {
  mGeometryList = nullptr;
  mRootList.push_back(std::move(El));
}

}  // namespace nelvo::interp
