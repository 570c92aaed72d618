/*
 * Keeps the modeller's undo history as snapshot files and reloads objects from them. Start opens a
 * state and hands out an in-memory stream; CreateHeader writes the object's path into it, and the
 * caller adds the object's own record behind that path. A restore runs the other way: ReadUndoPath
 * turns the path into a target and a project index, and reload lets that project read the record
 * that follows. mHistoryList holds positions in mStateList, and mCurrentHistoryListIndex marks the
 * entry from which Undo and Redo step. Start must come before CreateHeader and Store, and the
 * project group must be set before a state with entries is restored.
 */
#include "modeller/Undo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>

#include "modeller/ModellerProject.h"
#include "modeller/ModellerProjectManager.h"
#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/MemoSink.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/ModellerComponent.h"

namespace nelvo::modeller {

namespace {

// Counts bytes, not characters, so a text with multi-byte characters may hold fewer characters
// than this.
constexpr size_t kMaxCommandText = 255;
constexpr const char* kNoStream = "Stream not assigned in undo";
constexpr const char* kUnknownClass = "Error in identification of undo class";

// Creates "$XXXXXX" in the temporary folder, readable by the owner alone,
// and answers its open descriptor.
int makeStateFile(std::string& name) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec)
    throw platform::EStreamError("No temporary folder for undo states: " + ec.message());
  name = (dir / "$XXXXXX").string();
  // mkostemp replaces the six X in name's own buffer, so the caller's string then holds the real
  // path. O_CLOEXEC keeps the descriptor out of programs this process starts.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    throw platform::EStreamError("Cannot create undo state in " + dir.string() + ": " +
                                 std::strerror(errno));
  }
  return fd;
}

// The text of a state, cut to its limit without splitting a character.
std::string commandText(std::string_view text) {
  if (text.size() <= kMaxCommandText)
    return std::string(text);
  // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte (10xxxxxx),
  // the cut lies inside a character and moves back. With a two-byte character at bytes 254 and
  // 255, end goes from 255 to 254 and the whole character is left out.
  size_t end = kMaxCommandText;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return std::string(text.substr(0, end));
}

bool isProjectGroup(const view::TModellerComponent* c) {
  return c->ClassTag() ==
         static_cast<uint32_t>(view::TModellerClassType::ctTModellerProjectManager);
}

// The next path record must name the given class.
int32_t expectRecord(platform::BinaryReader& s, std::string_view className) {
  std::string name;
  int32_t index = 0;
  GetRefInfo(s, name, index);
  if (name != className)
    throw view::ELayerListError(kUnknownClass);
  return index;
}

}  // namespace

// ---------------------------------------------------------------- path records

int PutRefInfo(platform::BinaryWriter& s, std::string_view ClassName, int32_t Idx) {
  s.WriteWideString(ClassName);
  s.WriteInt32(Idx);
  return 0;
}

// The length is read once to check it, then the position goes back to start, because
// ReadWideString reads the same length again as its own prefix. A damaged count is thus refused
// before the string is read.
int GetRefInfo(platform::BinaryReader& s, std::string& ClassName, int32_t& Idx) {
  const size_t start = s.Position();
  const int32_t n = s.ReadInt32();
  if (n < 0 || n > kMaxRefClassName)
    throw platform::EStreamError("Undo path class name of " + std::to_string(n) + " units");
  s.Seek(start);
  ClassName = s.ReadWideString();
  Idx = s.ReadInt32();
  return n;
}

TUndoPath ReadUndoPath(platform::BinaryReader& s) {
  std::string name;
  int32_t index = 0;
  GetRefInfo(s, name, index);
  struct Row {
    const char* name;
    TUndoTargetKind kind;
    const char* container;  // the record between the object and its project
  };
  static constexpr Row kRows[] = {
      {"TToolList", TUndoTargetKind::ToolList, nullptr},
      {"TLayerList", TUndoTargetKind::LayerList, nullptr},
      {"TModellerProject", TUndoTargetKind::Project, nullptr},
      {"TLayerAssignmentList", TUndoTargetKind::LayerAssignmentList, nullptr},
      {"TToolAssignmentList", TUndoTargetKind::ToolAssignmentList, nullptr},
      {"TView3DList", TUndoTargetKind::View3DList, "TCADModel"},
      {"TCamProgram", TUndoTargetKind::CamProgram, "TCAMModel"},
  };
  for (const Row& row : kRows) {
    if (name != row.name)
      continue;
    // A project's own record is the last of its path, so its index serves both as the target's and
    // as the project's.
    if (row.kind == TUndoTargetKind::Project)
      return {row.kind, index, index};
    // The container's record must be consumed to reach the project's, but its index is dropped.
    // The records TView3DList 2, TCADModel 0, TModellerProject 1 give Index 2 and ProjectIndex 1.
    if (row.container)
      expectRecord(s, row.container);
    return {row.kind, index, expectRecord(s, "TModellerProject")};
  }
  throw view::ELayerListError(std::string(kUnknownClass) + ", no class found " + name);
}

// ---------------------------------------------------------------- snapshot file

// The newest state's file, held open from Start until the next Start. Its
// snapshot lives in memory and is written over the file's whole content on
// each save, so saving twice is harmless.
class TUndo::SnapshotFile {
public:
  // Takes over fd, which the destructor closes; the file itself stays until TUndo::Delete removes
  // it.
  SnapshotFile(std::string name, int fd) : mName(std::move(name)), mFd(fd) {}
  SnapshotFile(const SnapshotFile&) = delete;
  SnapshotFile& operator=(const SnapshotFile&) = delete;
  ~SnapshotFile() { ::close(mFd); }

  void Save(const std::vector<uint8_t>& bytes) const {
    size_t written = 0;
    while (written < bytes.size()) {
      // pwrite may write only a part, so the loop goes on at offset written. The explicit offset
      // makes each save start at byte 0, whatever was saved before.
      const ssize_t n = ::pwrite(mFd, bytes.data() + written, bytes.size() - written,
                                 static_cast<off_t>(written));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        fail();
      written += static_cast<size_t>(n);
    }
    // Cuts off the tail that a longer earlier save would leave; otherwise a restore would read it
    // as further entries.
    if (::ftruncate(mFd, static_cast<off_t>(bytes.size())) != 0)
      fail();
  }

private:
  [[noreturn]] void fail() const {
    throw platform::EStreamError("Cannot save undo state " + mName + ": " +
                                 std::strerror(errno ? errno : EIO));
  }

  std::string mName;
  int mFd;
};

// ---------------------------------------------------------------- history

TUndo::TUndo() = default;

TUndo::TUndo(platform::TMemoSink* AMemo) : mDebug(AMemo) {}

// Closes the newest file first, then removes the files by way of mStateList, which names each
// state once, while several history entries can share one.
TUndo::~TUndo() {
  mSnapshotFile.reset();
  s.reset();
  for (const TUndoState& state : mStateList)
    Delete(state.Identifier());
}

std::string TUndo::CreateTempFileName() {
  std::string name;
  ::close(makeStateFile(name));
  return name;
}

// The error code overload keeps a file that is missing or cannot be removed from raising, which
// the destructor relies on.
void TUndo::Delete(const std::string& Identifier) {
  std::error_code ec;
  std::filesystem::remove(Identifier, ec);
}

void TUndo::Delete(uint8_t /*Index*/) {}

void TUndo::debugLine(const std::string& line) const {
  if (mDebug)
    mDebug->addLine(line);
}

// Does nothing before the first Start, when there is neither a stream nor a file.
void TUndo::saveSnapshot() {
  if (mSnapshotFile && s)
    mSnapshotFile->Save(s->Data());
}

platform::BinaryWriter& TUndo::Start(std::string_view Text) {
  // The previous state goes to its file before a new one is made, so a
  // failure leaves the history as it was.
  saveSnapshot();
  std::string name;
  const int fd = makeStateFile(name);
  auto file = std::make_unique<SnapshotFile>(name, fd);
  const std::string command = commandText(Text);
  mStateList.emplace_back(name, command);
  // A state's id is its position in mStateList, which can differ from its history position. After
  // two states and one undo the history reads 0, 1, 0; the next Start adds state 2 at history
  // position 3.
  const auto stateID = static_cast<int32_t>(mStateList.size() - 1);
  mHistoryList.emplace_back(stateID);
  mCurrentHistoryListIndex = static_cast<int32_t>(mHistoryList.size() - 1);
  if (mnuUndo)
    mnuUndo(true);
  debugLine("Save " + command + "   ID: " + std::to_string(stateID));
  // Replacing the file object closes the previous state's descriptor. Its bytes were saved at the
  // top of Start, so the old stream can go too, and references to it end here.
  mSnapshotFile = std::move(file);
  s = std::make_unique<platform::BinaryWriter>();
  return *s;
}

void TUndo::CreateHeader(const view::TModellerComponent* Instance) {
  if (!Instance)
    throw view::ELayerListError("TUndo: undefinded Instance");
  if (isProjectGroup(Instance))
    throw view::ELayerListError("TUndo: Save Modellerprojectmanger currently not supported");
  // The path is collected apart from the snapshot, so an error halfway up the parents leaves no
  // partial path in the stream.
  platform::BinaryWriter path;
  // Writes from the object upwards, the order ReadUndoPath expects. A tool list at index 0 of
  // project 1 gives TToolList 0, then TModellerProject 1; the group that ends the walk gets no
  // record.
  for (const view::TModellerComponent* current = Instance; !isProjectGroup(current);) {
    const view::TModellerComponent* const parent = current->Parent();
    if (!parent)
      throw view::ELayerListError("TUndo: Parent of " + current->ClassName() + " not assigned");
    PutRefInfo(path, current->ClassName(), parent->GetIndex(current));
    current = parent;
  }
  if (!s)
    throw view::ELayerListError(kNoStream);
  s->WriteBytes(path.Data());
}

void TUndo::Store(const view::TModellerComponent* P) {
  if (!s || !P)
    throw view::ELayerListError(kNoStream);
  // The qualified call picks the base class's Store even where P's class has its own, so just the
  // component header is written.
  P->TModellerComponent::Store(*s);
}

int TUndo::RestoreState(const std::string& Identifier) {
  if (Identifier.empty())
    return 0;
  try {
    // The state to restore may be the newest one, whose bytes so far may exist in memory only.
    saveSnapshot();
    platform::BinaryReader r = platform::BinaryReader::LoadFromFile(Identifier);
    // A state can hold several entries back to back. Each reload must consume its record exactly,
    // since the next path is read from where it stops.
    while (!r.AtEnd()) {
      const TUndoPath path = ReadUndoPath(r);
      reload(path, r);
    }
  } catch (const std::exception&) {
    throw view::ELayerListError("Undo error, try to perform undo with unknown class");
  }
  return 0;
}

void TUndo::reload(const TUndoPath& path, platform::BinaryReader& s) {
  // Objects are reached through the project group's projects; a path to a
  // project the group lacks fails, and the caller sees the undo error.
  const auto* group = dynamic_cast<const TModellerProjectManager*>(mMPM);
  // An unset or different group ends in the same error as a project that is not found.
  TModellerProject* const project = group ? group->Get(path.ProjectIndex) : nullptr;
  if (!project)
    throw view::ELayerListError("TUndo: no project to restore into");
  // s is the reader passed in, which hides the member stream of the same name.
  project->RestoreUndoEntry(path, s);
}

void TUndo::restoreFromState(int32_t stateID) {
  RestoreState(mStateList.at(static_cast<size_t>(stateID)).Identifier());
}

// The oldest entry has nothing before it, so index 0 ends the undo. With history 0, 1 and index 1,
// state 0 is restored, the history becomes 0, 1, 0 and the index 0.
void TUndo::Undo() {
  if (mCurrentHistoryListIndex < 1)
    return;
  const int32_t stateID = mHistoryList[static_cast<size_t>(mCurrentHistoryListIndex - 1)].StateID();
  mHistoryList.emplace_back(stateID);
  debugLine("Undo  State ID : " + std::to_string(stateID));
  --mCurrentHistoryListIndex;
  if (mnuRedo)
    mnuRedo(true);
  restoreFromState(stateID);
  ++mUndoCount;
}

// Continuing that example, the index returns to 1, state 1 is restored and the history becomes 0,
// 1, 0, 1. Appending at the end leaves earlier positions unchanged, so the index stays valid.
void TUndo::Redo() {
  if (mUndoCount < 1)
    return;
  --mUndoCount;
  if (mCurrentHistoryListIndex >= static_cast<int32_t>(mHistoryList.size()) - 1)
    return;
  ++mCurrentHistoryListIndex;
  const int32_t stateID = mHistoryList[static_cast<size_t>(mCurrentHistoryListIndex)].StateID();
  mHistoryList.emplace_back(stateID);
  debugLine("Redo  State ID : " + std::to_string(stateID));
  if (mnuUndo)
    mnuUndo(true);
  restoreFromState(stateID);
}

void TUndo::ShowHistory() const {
  if (!mHistory)
    return;
  for (const TUndoNode& node : mHistoryList)
    mHistory->addLine("State " + std::to_string(node.StateID()));
}

view::TModellerComponent* TUndo::GetObject(int32_t /*UndoID*/) const {
  return nullptr;
}

view::TModellerComponent* TUndo::GetNextObject(int32_t& NextUndoID) const {
  if (!s || s->Position() + 4 > s->Size())
    throw view::ELayerListError("Error in Getobject of TUndo");
  // A separate reader over just these four bytes leaves the writer's position alone. In a stream
  // of 10 bytes, position 6 is the last one that passes the check.
  platform::BinaryReader next(std::span<const uint8_t>(s->Data()).subspan(s->Position(), 4));
  NextUndoID = next.ReadInt32();
  return nullptr;
}

}  // namespace nelvo::modeller
