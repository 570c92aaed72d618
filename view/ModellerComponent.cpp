/*
 * Handles the 8-byte header of a stored record and gives the fallback answers that subclasses
 * override.
 */
#include "view/ModellerComponent.h"

#include "platform/BinaryStream.h"
#include "view/Layer.h"

namespace nelvo::view {

TModellerComponent::TModellerComponent(platform::BinaryReader& s, UndoHistory* pUndo)
    : mUndo(pUndo) {
  LoadData(s);
}

int TModellerComponent::LoadData(platform::BinaryReader& s) {
  mUndoID = s.ReadInt32();
  s.Skip(4);
  return 0;
}

int TModellerComponent::Store(platform::BinaryWriter& S) const {
  S.WriteInt32(mUndoID);
  // ClassTag is virtual, so the subclass's own tag is written here even though Store itself binds
  // to the base version.
  S.WriteUInt32(ClassTag());
  return 0;
}

int32_t TModellerComponent::GetIndex(const TModellerComponent* /*Instance*/) const {
  return -1;
}

uint32_t TModellerComponent::ClassTag() const {
  return static_cast<uint32_t>(TModellerClassType::ctTModellerComponent);
}

std::string TModellerComponent::ClassName() const {
  return "TModellerComponent";
}

}  // namespace nelvo::view
