#pragma once

#include <memory>
#include <vector>

#include "view/GraphBase.h"

namespace nelvo::view {

// Member elements, owned, moved, drawn and selected together. The group's
// own points frame it; its layer only decides whether it draws at all, each
// member drawing with its own. Layer, state, Include and ChangeP2 act on
// the group's own fields only.
class TGBExGroup : public TGraphBase {
public:
  explicit TGBExGroup(const TProjection* Projection);
  TGBExGroup(double x1, double y1, double z1, double x2, double y2, double z2,
             const TProjection* Projection, TLayer* Layer);
  TGBExGroup(const TVector& P1, const TVector& P2, const TProjection* Projection, TLayer* Layer);
  // The group record, the group being nested depth deep (1 for a group in
  // a display list); members read through the group reader.
  TGBExGroup(platform::BinaryReader& s, int depth);
  // Copies every member by its own class.
  TGBExGroup(const TGBExGroup& instance);

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  const std::vector<std::unique_ptr<TGraphBase>>& GroupList() const { return mGroupList; }
  // The group owns the member from now on.
  void Add(std::unique_ptr<TGraphBase> obj);

  void Store(platform::BinaryWriter& s) override;
  void SetProjection(const TProjection* p) override;
  void SetLayerList(const TLayerList* LayerList) override;
  void SetZ(double z) override;
  void Draw(TCanvas& Canvas) override;
  // The members only: the group's own points are not projected.
  void Transform() override;
  void Pan(int32_t x, int32_t y) override;
  void Zoom(float f) override;
  // A hit on any member selects every member; a click never deselects.
  bool SelectXY(int32_t x, int32_t y) override;
  void Deselect() override;
  void Select() override;
  TPoint GetPLeft() const override;
  TPoint GetPRight() const override;
  int32_t GetRight() const override;
  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetBottom() const override;
  // Moves the whole group, members included, so that P1 lies at aP. The
  // centres of arcs and circles stay where they were.
  void ChangeP1(const TVector& aP) override;
  virtual void ChangeP1(double x, double y, double z);

protected:
  // Takes a member out and hands it over; none when the group lacks it.
  std::unique_ptr<TGraphBase> takeMember(const TGraphBase* member);

private:
  std::vector<std::unique_ptr<TGraphBase>> mGroupList;
};

}  // namespace nelvo::view
