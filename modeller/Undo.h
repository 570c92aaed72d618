#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view/UndoHistory.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
class TMemoSink;
}  // namespace nelvo::platform

namespace nelvo::view {
class TModellerComponent;
}

namespace nelvo::modeller {

// One entry of the history: the state it stands for. Undo and Redo append
// entries naming states already saved, so several may name one state.
class TUndoNode {
public:
  explicit TUndoNode(int32_t StateID) : mStateID(StateID) {}
  int32_t StateID() const { return mStateID; }

private:
  int32_t mStateID;
};

// One saved state: its snapshot file and what the change was.
class TUndoState {
public:
  TUndoState(std::string Identifier, std::string CommandStr)
      : mIdentifier(std::move(Identifier)), mCommandStr(std::move(CommandStr)) {}
  const std::string& Identifier() const { return mIdentifier; }
  const std::string& CommandStr() const { return mCommandStr; }

private:
  std::string mIdentifier;
  std::string mCommandStr;
};

// A path record names one level of a snapshotted object's path up to its
// project, little-endian:
//   i32  N, then N UTF-16 code units of the level's class name
//   i32  the level's index in its parent
// Class names are short, so a name of more than this many units is a
// damaged record.
inline constexpr int32_t kMaxRefClassName = 255;

// Writes one path record; returns 0.
int PutRefInfo(platform::BinaryWriter& s, std::string_view ClassName, int32_t Idx);
// Reads one path record; returns the name's length. A short record or a
// name longer than kMaxRefClassName raises platform::EStreamError.
int GetRefInfo(platform::BinaryReader& s, std::string& ClassName, int32_t& Idx);

// The object a snapshot entry reloads, named by its path.
enum class TUndoTargetKind {
  ToolList,
  LayerList,
  Project,
  LayerAssignmentList,
  ToolAssignmentList,
  View3DList,  // Index is the list's position in the CAD model
  CamProgram,  // Index is the program's position in the CAM model
};

struct TUndoPath {
  TUndoTargetKind Kind;
  int32_t Index;         // the first record's index
  int32_t ProjectIndex;  // the project's position in the project group
};

// Reads the path of one snapshot entry. A path that does not lead from a
// known class through its containers to a project raises
// view::ELayerListError "Error in identification of undo class", an unknown
// first class "Error in identification of undo class, no class found " +
// its name.
TUndoPath ReadUndoPath(platform::BinaryReader& s);

// The modeller's snapshot undo history. Before an object changes, the
// change's operation opens a state (Start), writes the object's path and
// its own record into it; undo and redo read such a state back and reload
// the object named by the path in place.
//
// Every state has a file of its own, "$" and six unique characters in the
// system's temporary folder, made with mode 0600 since it holds the
// user's document; the history removes all of them when it goes. The
// newest state is written in memory and saved to its file at the next
// Start and before any restore, so it restores whole.
//
// Undo steps back to the entry before the current one and restores that
// entry's snapshot; neither the states nor the history are ever shortened.
class TUndo : public view::UndoHistory {
public:
  using TMenuItem = std::function<void(bool enabled)>;

  TUndo();
  explicit TUndo(platform::TMemoSink* AMemo);
  ~TUndo() override;

  // Text is cut to 255 characters. Saves the previous state's snapshot; a
  // state file that cannot be made or saved raises platform::EStreamError.
  platform::BinaryWriter& Start(std::string_view Text) override;
  // Writes Instance's path into the snapshot: one path record per level,
  // each with its index in the level above, up to the project group, which
  // has none. Raises view::ELayerListError "TUndo: undefinded Instance",
  // "TUndo: Save Modellerprojectmanger currently not supported", "TUndo:
  // Parent of " + class name + " not assigned", and "Stream not assigned in
  // undo" before any Start; a failing GetIndex propagates. Nothing is
  // written when it raises.
  void CreateHeader(const view::TModellerComponent* Instance) override;
  // Writes P's 8-byte component header; without a snapshot stream or P,
  // view::ELayerListError "Stream not assigned in undo".
  void Store(const view::TModellerComponent* P);

  // Reloads every object recorded in the state file; 0 (also for an empty
  // Identifier). Any failure raises view::ELayerListError "Undo error, try
  // to perform undo with unknown class".
  int RestoreState(const std::string& Identifier);
  void Undo();
  void Redo();
  // "State " + id per history entry into the history sink.
  void ShowHistory() const;

  // There is no lookup by undo id: none.
  view::TModellerComponent* GetObject(int32_t UndoID) const;
  // Reads the int32 at the snapshot stream's position into NextUndoID and
  // leaves the position; none. Raises view::ELayerListError "Error in
  // Getobject of TUndo" where there is none.
  view::TModellerComponent* GetNextObject(int32_t& NextUndoID) const;

  // Makes an empty file "$XXXXXX" (mode 0600) in the temporary folder and
  // returns its full path; platform::EStreamError when it cannot.
  static std::string CreateTempFileName();
  // Removes that file when it exists.
  void Delete(const std::string& Identifier);
  void Delete(uint8_t Index);

  int32_t UndoCount() const { return mUndoCount; }
  int32_t CurrentHistoryListIndex() const { return mCurrentHistoryListIndex; }
  const std::vector<TUndoNode>& HistoryList() const { return mHistoryList; }
  const std::vector<TUndoState>& StateList() const { return mStateList; }
  // The open snapshot stream of the newest state; none before any Start.
  platform::BinaryWriter* Stream() const { return s.get(); }

  // The project group in which restores find their projects; not owned.
  view::TModellerComponent* ModellerProjectManager() const { return mMPM; }
  void SetModellerProjectManager(view::TModellerComponent* mpm) { mMPM = mpm; }
  platform::TMemoSink* Debug() const { return mDebug; }
  void SetDebug(platform::TMemoSink* memo) { mDebug = memo; }
  platform::TMemoSink* mHistory = nullptr;
  // Enabled by Start, Undo and Redo when set; never disabled here.
  TMenuItem mnuUndo;
  TMenuItem mnuRedo;

private:
  class SnapshotFile;

  void debugLine(const std::string& line) const;
  void saveSnapshot();
  void restoreFromState(int32_t stateID);
  void reload(const TUndoPath& path, platform::BinaryReader& s);

  platform::TMemoSink* mDebug = nullptr;
  view::TModellerComponent* mMPM = nullptr;
  int32_t mUndoCount = 0;
  std::vector<TUndoNode> mHistoryList;
  int32_t mCurrentHistoryListIndex = -1;
  std::vector<TUndoState> mStateList;
  std::unique_ptr<platform::BinaryWriter> s;
  std::unique_ptr<SnapshotFile> mSnapshotFile;
};

}  // namespace nelvo::modeller
