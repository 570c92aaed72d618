/*
 * Lets several elements act as one by passing drawing, view changes and selection on to the
 * members it owns. Reading, copying and storing keep the members in order, which derived classes
 * that find parts by position depend on. Extents and hit tests are answered from the members.
 * Moving shifts the group's own points and then the members' points by the same offset. Add gives
 * ownership to the group, and takeMember hands it back.
 */
#include "view/GBExGroup.h"

#include <algorithm>

#include "platform/BinaryStream.h"
#include "view/ElementStream.h"
#include "view/PartExtent.h"

namespace nelvo::view {

TGBExGroup::TGBExGroup(const TProjection* Projection) : TGraphBase(Projection) {}

TGBExGroup::TGBExGroup(double x1, double y1, double z1, double x2, double y2, double z2,
                       const TProjection* Projection, TLayer* Layer)
    : TGraphBase(x1, y1, z1, x2, y2, z2, Projection, Layer) {}

TGBExGroup::TGBExGroup(const TVector& P1, const TVector& P2, const TProjection* Projection,
                       TLayer* Layer)
    : TGraphBase(P1, P2, Projection, Layer) {}

TGBExGroup::TGBExGroup(platform::BinaryReader& s, int depth) : TGraphBase(s) {
  // The count is checked against the minimum record size before a member is built: at 34 bytes
  // each, 340 bytes have room for at most ten.
  const size_t n = s.CheckCount(s.ReadInt32(), kMinElementRecord);
  for (size_t i = 0; i < n; ++i)
    mGroupList.push_back(ReadGroupMember(s, depth));
}

TGBExGroup::TGBExGroup(const TGBExGroup& instance) : TGraphBase(instance) {
  mGroupList.reserve(instance.mGroupList.size());
  // clone keeps the member's own class, and the unchanged order puts each copy at its source's
  // index; TGBExSim finds its copied tool that way.
  for (const auto& member : instance.mGroupList)
    mGroupList.push_back(member->clone());
}

std::unique_ptr<TGraphBase> TGBExGroup::clone() const {
  return std::make_unique<TGBExGroup>(*this);
}

int32_t TGBExGroup::ObjectID() const {
  return ObjID_ExGroup;
}

std::string_view TGBExGroup::className() const {
  return "TGBExGroup";
}

void TGBExGroup::Add(std::unique_ptr<TGraphBase> obj) {
  // A null pointer is dropped, so the other methods can call through the members without testing
  // them.
  if (obj)
    mGroupList.push_back(std::move(obj));
}

std::unique_ptr<TGraphBase> TGBExGroup::takeMember(const TGraphBase* member) {
  const auto at = std::find_if(mGroupList.begin(), mGroupList.end(),
                               [member](const auto& m) { return m.get() == member; });
  if (at == mGroupList.end())
    return nullptr;
  // Moved out before the erase, which would otherwise destroy the member. Members behind it move
  // up one place.
  std::unique_ptr<TGraphBase> taken = std::move(*at);
  mGroupList.erase(at);
  return taken;
}

void TGBExGroup::Store(platform::BinaryWriter& s) {
  TGraphBase::Store(s);
  s.WriteInt32(static_cast<int32_t>(mGroupList.size()));
  for (const auto& member : mGroupList)
    member->Store(s);
}

void TGBExGroup::SetProjection(const TProjection* p) {
  TGraphBase::SetProjection(p);
  for (const auto& member : mGroupList)
    member->SetProjection(p);
}

void TGBExGroup::SetLayerList(const TLayerList* LayerList) {
  TGraphBase::SetLayerList(LayerList);
  for (const auto& member : mGroupList)
    member->SetLayerList(LayerList);
}

void TGBExGroup::SetZ(double z) {
  TGraphBase::SetZ(z);
  // Members get the same z as the group, not an offset from their old height.
  for (const auto& member : mGroupList)
    member->SetZ(z);
}

void TGBExGroup::Draw(TCanvas& Canvas) {
  if (!drawable())
    return;
  for (const auto& member : mGroupList)
    member->Draw(Canvas);
}

void TGBExGroup::Transform() {
  for (const auto& member : mGroupList)
    member->Transform();
}

void TGBExGroup::Pan(int32_t x, int32_t y) {
  TGraphBase::Pan(x, y);
  for (const auto& member : mGroupList)
    member->Pan(x, y);
}

void TGBExGroup::Zoom(float f) {
  TGraphBase::Zoom(f);
  for (const auto& member : mGroupList)
    member->Zoom(f);
}

bool TGBExGroup::SelectXY(int32_t x, int32_t y) {
  for (const auto& member : mGroupList) {
    // The first hit ends the search; Select then reaches the members before and after it too.
    if (member->SelectXY(x, y)) {
      Select();
      return true;
    }
  }
  return false;
}

void TGBExGroup::Deselect() {
  for (const auto& member : mGroupList)
    member->Deselect();
}

void TGBExGroup::Select() {
  for (const auto& member : mGroupList)
    member->Select();
}

TPoint TGBExGroup::GetPLeft() const {
  return LeftmostOf(mGroupList);
}

TPoint TGBExGroup::GetPRight() const {
  return RightmostOf(mGroupList);
}

int32_t TGBExGroup::GetRight() const {
  // Right and top pass true, left and bottom false; the base class's answer for the group itself
  // goes in as the last argument.
  return ExtremeOf(
      mGroupList, [](const TGraphBase& m) { return m.GetRight(); }, true, TGraphBase::GetRight());
}

int32_t TGBExGroup::GetLeft() const {
  return ExtremeOf(
      mGroupList, [](const TGraphBase& m) { return m.GetLeft(); }, false, TGraphBase::GetLeft());
}

int32_t TGBExGroup::GetTop() const {
  return ExtremeOf(
      mGroupList, [](const TGraphBase& m) { return m.GetTop(); }, true, TGraphBase::GetTop());
}

int32_t TGBExGroup::GetBottom() const {
  return ExtremeOf(
      mGroupList, [](const TGraphBase& m) { return m.GetBottom(); }, false,
      TGraphBase::GetBottom());
}

void TGBExGroup::ChangeP1(const TVector& aP) {
  // Taken before P1 changes, since the members need the same offset. Moving P1 from (0, 0, 0) to
  // (5, 0, 0) takes a member point at x 10 to 15.
  const double dx = double{aP.x()} - P1().x(), dy = double{aP.y()} - P1().y(),
               dz = double{aP.z()} - P1().z();
  const auto moved = [&](const TVector& p) { return TVector(p.x() + dx, p.y() + dy, p.z() + dz); };
  TGraphBase::ChangeP1(aP);
  TGraphBase::ChangeP2(moved(P2()));
  // Both targets first: a nested group moves its own P2 with its P1.
  for (const auto& member : mGroupList) {
    const TVector p1 = moved(member->P1());
    // If it were read after ChangeP1, the P2 of a nested group would already have gone from 10 to
    // 15 and would end at 20.
    const TVector p2 = moved(member->P2());
    member->ChangeP1(p1);
    member->ChangeP2(p2);
  }
}

void TGBExGroup::ChangeP1(double x, double y, double z) {
  ChangeP1(TVector(x, y, z));
}

}  // namespace nelvo::view
