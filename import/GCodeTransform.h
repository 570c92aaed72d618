#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/CVector.h"

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::import {

// The quarter turns the transform offers, as stored in the settings.
enum class TRotation : int32_t {
  rtRight = 0,  // "+90°", clockwise seen from above
  rtLeft = 1,   // "-90°"
  rt180 = 2,    // "180°"
};

inline constexpr int32_t kRotationCount = 3;

// "rtRight", "rtLeft" or "rt180".
const char* RotationName(TRotation rotation);
// A stored rotation; a value outside the three gives rtRight.
TRotation RotationFromIndex(int32_t index);

// Why a move line was copied as it stands instead of being turned.
enum class TUnturnedReason {
  None,
  TooLong,       // more than IselMaxLineLength characters
  TooManyWords,  // more than ParamListSize words
  Unreadable,    // a coordinate that is no number
};

// A move line a run copied unturned: its index in the input, from 0.
struct TUnturnedMove {
  size_t index = 0;
  TUnturnedReason reason = TUnturnedReason::None;
};

// The progress memo's text for why a move was left unturned.
const char* UnturnedReasonText(TUnturnedReason reason);

// Progress of a run in percent.
using TGCodeTransformLinePosEvent = std::function<void(double position)>;

// Shifts a program of our dialect by an offset and turns it in the XY plane
// about the origin, line by line. Moves (G00/G01, the drill and bore calls
// G79/G06, whose coordinates are positions too) and arcs (G02/G03) are
// rewritten; every other line is copied. The only state carried from line to
// line is the one that changes what a coordinate means: G90/G91 (an
// incremental coordinate gets no offset) and G20/G21 (an inch coordinate
// gets the offset in inches). Words are read as the interpreter reads them:
// ";" ends them, a "(...)" comment only interrupts them. A rewritten line
// loses its comments; a line with a number that cannot be read is copied.
class TGCodeTransform {
public:
  TGCodeTransform() = default;

  // Replaces the input by the file's lines; raises platform::EStreamError
  // when the file cannot be read. Always true otherwise.
  bool LoadFile(const std::string& fileName);
  // Rewrites the input into the output. Always 0; the move lines that had
  // to be copied as they stand are in Unturned().
  int32_t Transform();
  const std::vector<TUnturnedMove>& Unturned() const { return mUnturned; }
  // Writes the output, a line each, through a temporary file; raises
  // platform::EStreamError when that fails.
  bool SaveToFile(const std::string& fileName) const;

  // Section "Settings" of the transform's settings file.
  void ReadIni(const platform::IniFile& ini);
  void WriteIni(platform::IniFile& ini) const;

  std::vector<std::string>& GCode() { return mGCode; }
  const std::vector<std::string>& OutList() const { return mOutList; }
  const core::TCVector& Shift() const { return mShift; }
  void SetShift(const core::TCVector& shift) { mShift = shift; }
  TRotation Rotation() const { return mRotation; }
  void SetRotation(TRotation rotation) { mRotation = rotation; }
  const std::string& InFileName() const { return mInFileName; }
  void SetInFileName(std::string name) { mInFileName = std::move(name); }
  const std::string& OutFileName() const { return mOutFileName; }
  void SetOutFileName(std::string name) { mOutFileName = std::move(name); }
  void SetOnLinePos(TGCodeTransformLinePosEvent event) { mOnLinePos = std::move(event); }

  // One line as the run rewrites it, with the run's G90/G91 and G20/G21
  // state before it; the state moves on by the line's words. why, when
  // given, says why a move line was copied unturned (None otherwise).
  std::string ProcessLine(const std::string& line, TUnturnedReason* why = nullptr);

private:
  enum class TRewrite { Unchanged, Changed, Unreadable };

  TRewrite rewriteMove(std::vector<std::string>& words, size_t begin, size_t end, bool arc);
  double offset(int axis) const;

  std::vector<std::string> mGCode;
  std::vector<std::string> mOutList;
  std::vector<TUnturnedMove> mUnturned;
  core::TCVector C0;
  core::TCVector mShift;  // mm
  TRotation mRotation = TRotation::rtRight;
  std::string mInFileName;
  std::string mOutFileName;
  TGCodeTransformLinePosEvent mOnLinePos;
  bool mIncremental = false;  // G91
  bool mInch = false;         // G20
};

}  // namespace nelvo::import
