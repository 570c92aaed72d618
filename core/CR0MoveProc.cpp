#include "core/CR0MoveProc.h"

#include "core/AppDataDir.h"
#include "core/CncWords.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace nelvo::core {

namespace {

constexpr const char* kSection = "R0Position";

std::string r0IniFile() {
  return AppDataDir() + "R0.ini";
}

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
  if (aFileName.find('/') != std::string_view::npos || aFileName == ".." || aFileName.empty()) {
    throw platform::Exception("Invalid reference move file name");
  }
  mFileName = AppDataDir() + std::string(aFileName);
  const std::lock_guard lock(mMutex);
  Parse();
}

void TCR0MoveProc::Parse() {
  // Never Reset: that would clear the log the interpreter shares.
  mR0Procedure = std::make_unique<TGCodeParser>(mFileName, mLogStack, false);
  TCVector c0(InfinitValue);
  TCVector c0Aux(InfinitValue);
  mR0Procedure->Process(&c0, &c0Aux, 0);
}

void TCR0MoveProc::Refresh() {
  if (mR0Procedure->FileChanged()) {
    Parse();
  } else {
    mR0Procedure->ReplayLog();
  }
}

int TCR0MoveProc::Process(TCVector* C0, TCVector* C0Aux, TMessageLogger* /*LogStack*/) {
  const std::lock_guard lock(mMutex);
  return mR0Procedure->Process(C0, C0Aux, 0);
}

int TCR0MoveProc::FillPathList(TCncObjectList& List, int32_t LineNumber) {
  const std::lock_guard lock(mMutex);
  Refresh();
  for (const std::unique_ptr<TCncBase>& object : mR0Procedure->PreList()) {
    if (LineNumber >= 0) {
      object->mN = LineNumber;
    }
    List.push_back(object->clone());
  }
  return 0;
}

std::optional<TCVector> TCR0MoveProc::GetR0Position(const TCVector* /*C0*/) {
  const std::lock_guard lock(mMutex);
  Refresh();
  return StraightEndBeforeM(mR0Procedure->PreList(), 200);
}

int TCR0MoveProc::ReadR0Params() {
  try {
    const platform::IniFile ini(r0IniFile());
    const TCVector position(
        ini.ReadFloat(kSection, "X", stdR0XPOS), ini.ReadFloat(kSection, "Y", stdR0YPOS),
        ini.ReadFloat(kSection, "Z", stdR0ZPOS), ini.ReadFloat(kSection, "W", stdR0WPOS));
    SetR0Pos(position);
  } catch (const std::exception& error) {
    platform::ReportError(error.what());
  }
  return 0;
}

int TCR0MoveProc::WriteR0Params() {
  try {
    platform::IniFile ini(r0IniFile());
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
  TCVector running = C0;
  for (const std::unique_ptr<TCncBase>& object : *PathList) {
    if (!isMotion(*object)) {
      continue;
    }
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
  if (const TCncBase* last = LastStraightMove(*PathList); last != nullptr) {
    C0 = *last->mP2;
  }
  return 0;
}

const TCncBase* LastStraightMove(const TCncObjectList& list) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (isStraightMove(**it)) {
      return it->get();
    }
  }
  return nullptr;
}

std::optional<TCVector> StraightEndBeforeM(const TCncObjectList& list, int32_t mNumber) {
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
