#pragma once

#include <memory>
#include <vector>

#include "view/GBLine.h"
#include "view/GraphBase.h"

namespace nelvo::view {

// A chain of line segments, owned, in drawing order. As PLineTo builds it,
// each segment starts where the one before ends, P1 is the start of the
// first and P2 the end of the last. Segments take the polyline's layer,
// layer index and state when they are added and follow later changes of
// layer, projection, state, z and selection.
class TGBPLine : public TGraphBase {
public:
  // No segments, P1 = P2 = (0, 0, 0).
  explicit TGBPLine(const TProjection* Projection);
  // No segments, P1 = P2 = the start point.
  TGBPLine(double x0, double y0, double z0, const TProjection* Projection, TLayer* Layer);
  TGBPLine(const TVector& P0, const TProjection* Projection, TLayer* Layer);
  // The polyline record: one segment per stored end point, from P1 on.
  explicit TGBPLine(platform::BinaryReader& s);
  // Copies every segment.
  TGBPLine(const TGBPLine& instance);

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  const std::vector<std::unique_ptr<TGBLine>>& LineList() const { return mLineList; }
  // Hands the segments over and leaves the polyline without any.
  std::vector<std::unique_ptr<TGBLine>> TakeLineList();

  // A segment from the current end to the point, which becomes P2. A point
  // beyond the limits raises ECoordError ("x2=..." and so on) and changes
  // nothing.
  void PLineTo(double x, double y, double z);
  void PLineTo(const TVector& p);
  // Frees the segments; P1 and P2 keep their values.
  virtual void ClearLineList();
  // Reverses the direction of travel.
  void SwapPoly();
  // The last segment ends where the first starts (within 0.001).
  bool GetClosed() const;

  void mSetLayer(TLayer* Layer) override;
  void Store(platform::BinaryWriter& s) override;
  void SetProjection(const TProjection* p) override;
  void SetLayerList(const TLayerList* LayerList) override;
  void SetZ(double z) override;
  // Also on every segment; a polyline with sfArrow keeps the head on its
  // last segment.
  void SetState(uint16_t NewState, bool enable) override;
  void SetCAMState(uint16_t NewCAMState, bool enable) override;
  // The segments, then the polyline's marks and labels (TextM at the middle
  // of the middle segment). Nothing without segments.
  void Draw(TCanvas& Canvas) override;
  void Transform() override;
  void Pan(int32_t x, int32_t y) override;
  void Zoom(float f) override;
  // The first segment hit toggles the polyline's selection, which every
  // segment then takes.
  bool SelectXY(int32_t x, int32_t y) override;
  void Deselect() override;
  void Select() override;
  TPoint GetPLeft() const override;
  TPoint GetPRight() const override;
  int32_t GetRight() const override;
  int32_t GetLeft() const override;
  int32_t GetTop() const override;
  int32_t GetBottom() const override;
  bool Include(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const override;
  // Moves P1 and the start of every segment by the same offset.
  void ChangeP1(const TVector& aP) override;
  // Moves P2 and the end of every segment by the same offset.
  void ChangeP2(const TVector& aP) override;

protected:
  // Arcs read their own extension behind the base record.
  struct BaseRecordOnly {};
  TGBPLine(platform::BinaryReader& s, BaseRecordOnly) : TGraphBase(s) {}

private:
  // Moves own to aP and the chosen end of every segment by the same offset.
  template <typename End>
  void moveEnd(TCadVector& own, const TVector& aP, End end);

  std::vector<std::unique_ptr<TGBLine>> mLineList;
};

// An imported polyline; the modeller tells it apart by its class.
class TGBPolyLine : public TGBPLine {
public:
  using TGBPLine::TGBPLine;
  TGBPolyLine(const TGBPolyLine&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

}  // namespace nelvo::view
