#pragma once

#include <cstdint>
#include <string>

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {

class UndoHistory;

// Base of every object the modeller stores and restores: layer lists,
// display lists, the modeller's projects, tool lists and operations. The
// creator owns it (a std::unique_ptr); the undo history and the modeller
// parent are held, not owned.
//
// Every stored record of such an object starts with an 8-byte header:
//   i32  undo identifier (-1 when none)
//   u32  class tag, a fixed number per class; readers skip it
// A subclass writes the header first (base Store), then its fields, then
// for a list a 32-bit count and the elements. Its Load constructor reads in
// the same order; its LoadData first empties the object.
//
// Store and LoadData here handle the header alone and are not virtual:
// subclasses with records of their own declare full versions that call
// these first, so a call through the base writes or reads the header only.
class TModellerComponent {
public:
  TModellerComponent() = default;
  explicit TModellerComponent(UndoHistory* pUndo) : mUndo(pUndo) {}
  // Reads the header; a short stream raises platform::EStreamError.
  TModellerComponent(platform::BinaryReader& s, UndoHistory* pUndo);
  TModellerComponent(const TModellerComponent&) = delete;
  TModellerComponent& operator=(const TModellerComponent&) = delete;
  virtual ~TModellerComponent() = default;

  // The header into an existing object, the class tag skipped whatever it
  // says; returns 0. A short stream raises platform::EStreamError.
  int LoadData(platform::BinaryReader& s);
  // Writes the header with this object's own class tag; returns 0.
  int Store(platform::BinaryWriter& S) const;

  // The position of a child; -1 here and for anything a subclass does not
  // hold.
  virtual int32_t GetIndex(const TModellerComponent* Instance) const;
  // The class tag of the header: the modeller class ordinal where the class
  // has one, 100 and up otherwise.
  virtual uint32_t ClassTag() const;
  // The class name the undo history writes into its snapshot paths.
  virtual std::string ClassName() const;

  UndoHistory* Undo() const { return mUndo; }
  void SetUndo(UndoHistory* undo) { mUndo = undo; }
  int32_t UndoID() const { return mUndoID; }
  void SetUndoID(int32_t id) { mUndoID = id; }
  bool Expanded() const { return mExpanded; }
  void SetExpanded(bool value) { mExpanded = value; }
  // The object above this one in the modeller's hierarchy.
  TModellerComponent* Parent() const { return mParent; }
  void SetParent(TModellerComponent* parent) { mParent = parent; }
  bool Selected() const { return mSelected; }
  void SetSelected(bool value) { mSelected = value; }

private:
  UndoHistory* mUndo = nullptr;
  int32_t mUndoID = -1;
  bool mExpanded = false;
  TModellerComponent* mParent = nullptr;
  bool mSelected = false;
};

}  // namespace nelvo::view
