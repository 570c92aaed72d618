/*
 * Keeps the reference procedure parsed and ready, and completes copied program fragments with real
 * coordinates. The constructor parses the file from an unset position; FillPathList and
 * GetR0Position first call Refresh, which parses again only when the file changed, and then read
 * the parser's object list. Copies can therefore still hold unset coordinates, which the free
 * function RepairC0 fills in from the caller's position. One mutex guards both the parser and the
 * stored reference position, and Parse and Refresh expect it to be held already.
 */
#include "core/CR0MoveProc.h"

#include "core/AppDataDir.h"
#include "core/CncWords.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::core {

std::vector<std::string> DefaultR0Lines() {
  return {
      ";" + std::string(63, '*'),
      ";",
      "; NELVO CNC",
      "; 21.10.2023",
      "; R0 referencing procedure",
      "; Definition of R0-Movement procedure",
      "; Configuration:",
      "; MaxX configured for limitation and also be used for referencing",
      "; G02-, G03- and G91-commands are not allowed",
      ";",
      ";" + std::string(64, '*') + " ",
      "N00010 M05",
      "N00020 M101 C4 O2 M0b11110000 ; enable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00030 M101 C1 O2 M0b00000000 ; clear all capture bits",
      "N00040 M101 C2 O2 M0b01110000 ; enable capturing of x-reference switch",
      "N00050 G00 Z70" + std::string(8, '\t') + " ; move to maxX",
      "N00060 G00 X189 Y325 A0" + std::string(4, '\t') + "; move to maximum machine coordinate",
      ";N00070 M101 C4 O2 M0b00000000 ; disable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00080 F1000",
      "N00090 G01 X160 Y260",
      "N00100 G01 Z55",
      "N00110 M101 C6 O2 M0b00001111 ; enable locking of negativ movement of axis MinX, MinY, "
      "ZMin, MinA for standard move",
      "N00120 M101 C4 O2 M0b11110000 ; enable locking of positive movement of axis MaxX, MaxY, "
      "ZMax, MinA for standard move",
      "N00130 M201 ; reference point reached, call this command to raise NELVO setting machine "
      "coordinate system to the user defined R0-Position",
      "; no need for M30 here",
  };
}

namespace {

constexpr const char* kSection = "R0Position";

std::string r0IniFile() {
  return AppDataDir() + "R0.ini";
}

// Compares the exact kind, so auxiliary moves and arcs do not count. Every position this unit
// reports comes from a move that passes this test.
bool isStraightMove(const TCncBase& object) {
  return object.kind() == TCncKind::ExG00 || object.kind() == TCncKind::ExG01;
}

bool isMotion(const TCncBase& object) {
  return isStraightMove(object) || object.kind() == TCncKind::ExG02 ||
         object.kind() == TCncKind::ExG03;
}

}  // namespace

TCR0MoveProc::TCR0MoveProc(std::string_view aFileName, TMessageLogger* LogStack)
    : mLogStack(LogStack) {
  // The name is appended to the data folder, so a slash or ".." would lead out of it, and an empty
  // name would stand for the folder itself. Checked before anything is opened.
  if (aFileName.find('/') != std::string_view::npos || aFileName == ".." || aFileName.empty()) {
    throw platform::Exception("Invalid reference move file name");
  }
  mFileName = AppDataDir() + std::string(aFileName);
  const std::lock_guard lock(mMutex);
  Parse();
  mR0Procedure->ReplayLog(mLogStack, kNoLogLine);
}

void TCR0MoveProc::Parse() {
  // Its entries reach the log only by ReplayLog, marked on the line of the
  // program that asked for them: R0.txt's lines are not that program's.
  mR0Procedure = std::make_unique<TGCodeParser>(mFileName, nullptr, false);
  // InfinitValue marks an axis as not set. The two vectors are only the starting point of this
  // parse, and what Process leaves in them is dropped.
  TCVector c0(InfinitValue);
  TCVector c0Aux(InfinitValue);
  mR0Procedure->Process(&c0, &c0Aux, 0);
}

void TCR0MoveProc::Refresh(int32_t markLine) {
  if (mR0Procedure->FileChanged()) {
    Parse();
  }
  mR0Procedure->ReplayLog(mLogStack, markLine);
}

int TCR0MoveProc::Process(TCVector* C0, TCVector* C0Aux, TMessageLogger* /*LogStack*/) {
  const std::lock_guard lock(mMutex);
  const int result = mR0Procedure->Process(C0, C0Aux, 0);
  mR0Procedure->ReplayLog(mLogStack, kNoLogLine);
  return result;
}

int TCR0MoveProc::FillPathList(TCncObjectList& List, int32_t LineNumber, int32_t markLine) {
  const std::lock_guard lock(mMutex);
  Refresh(markLine);
  for (const std::unique_ptr<TCncBase>& object : mR0Procedure->PreList()) {
    // The number is put on the kept object first so that the clone made below carries it. A
    // negative LineNumber leaves mN alone.
    if (LineNumber >= 0) {
      object->mN = LineNumber;
    }
    List.push_back(object->clone());
  }
  return 0;
}

std::optional<TCVector> TCR0MoveProc::GetR0Position(const TCVector* /*C0*/) {
  const std::lock_guard lock(mMutex);
  Refresh(kNoLogLine);
  // RepairC0 does not run on this path, so an axis the file never sets is still at or below
  // InfinitValue in the result.
  return StraightEndBeforeM(mR0Procedure->PreList(), 200);
}

int TCR0MoveProc::ReadR0Params() {
  try {
    const platform::IniFile ini(r0IniFile());
    const TCVector position(
        ini.ReadFloat(kSection, "X", stdR0XPOS), ini.ReadFloat(kSection, "Y", stdR0YPOS),
        ini.ReadFloat(kSection, "Z", stdR0ZPOS), ini.ReadFloat(kSection, "W", stdR0WPOS));
    // Reached only after all four values were read, so an exception on the way leaves the previous
    // position whole. A missing key takes its default and is no error.
    SetR0Pos(position);
  } catch (const std::exception& error) {
    platform::ReportError(error.what());
  }
  return 0;
}

int TCR0MoveProc::WriteR0Params() {
  try {
    platform::IniFile ini(r0IniFile());
    // Works on a copy, so the mutex is not held while the file is written.
    const TCVector position = R0Pos();
    ini.WriteFloat(kSection, "X", position.x());
    ini.WriteFloat(kSection, "Y", position.y());
    ini.WriteFloat(kSection, "Z", position.z());
    ini.WriteFloat(kSection, "W", position.a());
    ini.UpdateFile();
  } catch (const std::exception& error) {
    platform::ReportError(error.what());
    return -1;
  }
  return 0;
}

TCVector TCR0MoveProc::R0Pos() const {
  const std::lock_guard lock(mMutex);
  return mR0Pos;
}

void TCR0MoveProc::SetR0Pos(const TCVector& position) {
  const std::lock_guard lock(mMutex);
  mR0Pos = position;
}

int RepairC0(TCncObjectList* PathList, TCVector& C0) {
  if (PathList == nullptr) {
    throw platform::Exception("Error in ToolChangeProcedure, not assigend");
  }
  // Holds the last known value of each axis. With C0 at X10 Y20, a move whose points set only an
  // end of X50 gets start X10 Y20 and end X50 Y20; an unset X in the next move then becomes 50.
  TCVector running = C0;
  for (const std::unique_ptr<TCncBase>& object : *PathList) {
    if (!isMotion(*object)) {
      continue;
    }
    // The start comes before the end, so an end coordinate that is unset takes the start's value
    // when the start has one. A point that is null is skipped by the inner loop's condition.
    for (TCVector* point : {object->mP1.get(), object->mP2.get()}) {
      for (int axis = 0; point != nullptr && axis < MaxAxis; ++axis) {
        if (point->GetItem(axis) <= InfinitValue) {
          point->SetItem(axis, running.GetItem(axis));
        } else {
          running.SetItem(axis, point->GetItem(axis));
        }
      }
    }
  }
  // Taken from the last straight move and not from running, which arcs also advance. If a G01 to
  // X50 is followed by an arc to X80, C0 gets X50.
  if (const TCncBase* last = LastStraightMove(*PathList); last != nullptr) {
    C0 = *last->mP2;
  }
  return 0;
}

// The pointer refers to an object the list owns, so it is valid only as long as the list keeps
// that object.
const TCncBase* LastStraightMove(const TCncObjectList& list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (isStraightMove(**it)) {
      return it->get();
    }
  }
  return nullptr;
}

std::optional<TCVector> StraightEndBeforeM(const TCncObjectList& list, int32_t mNumber) {
  // Stays empty when the M word comes before any straight move. When the M word never appears, the
  // loop runs through and gives the end of the last straight move in the list. The value is a
  // copy, so it outlives the list.
  std::optional<TCVector> position;
  for (const std::unique_ptr<TCncBase>& object : list) {
    if (const auto* m = ExactCast<TCncM>(object.get()); m != nullptr && m->Value() == mNumber) {
      break;
    }
    if (isStraightMove(*object)) {
      position = *object->mP2;
    }
  }
  return position;
}

}  // namespace nelvo::core
