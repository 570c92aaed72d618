#pragma once

#include "view/GBPLine.h"

namespace nelvo::view {

// A circular arc around an axis through the centre M parallel to Z, drawn as
// a chain of chords 1 / ViewResolution degrees apart (the last one possibly
// shorter), whatever the radius. It runs counter-clockwise from phi1 to
// phi2 (degrees from +X; phi2 may exceed 360) at the centre's height,
// except for the helices built from two end points at different heights.
// The chords are made when the arc is built, by SetRadius and on reading;
// later changes of the centre, angles or end points leave them alone.
class TGBArc : public TGBPLine {
public:
  // Centre (0, 0, 0), radius and angles 0, no chords.
  explicit TGBArc(const TProjection* Projection);
  // Both angles normalised into [0, 360]; a start after the end runs on
  // through 360, phi2 keeping its normalised value.
  TGBArc(double Mx, double My, double Mz, double R, double phi1, double phi2,
         const TProjection* Projection, TLayer* Layer);
  // The angles as given; a start after the end stores phi2 + 360.
  TGBArc(const TVector& M, double R, double phi1, double phi2, const TProjection* Projection,
         TLayer* Layer);
  // From start to end point around the centre, the radius that of the start
  // point. Heights run from Mz by z2 - z1. Equal angles give no chord.
  TGBArc(double x1, double y1, double z1, double x2, double y2, double z2, double Mx, double My,
         double Mz, const TProjection* Projection, TLayer* Layer);
  // The same from vectors, heights from aP1.z to aP2.z, and one more
  // segment to aP2 itself, so the arc ends exactly there.
  TGBArc(const TVector& aP1, const TVector& aP2, const TVector& aM, const TProjection* Projection,
         TLayer* Layer);
  // The arc record; the chords are rebuilt flat at the centre's height.
  explicit TGBArc(platform::BinaryReader& s);
  TGBArc(const TGBArc& instance);

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

  TCadVector& M() { return mM; }
  const TCadVector& M() const { return mM; }
  double R() const { return mR; }
  double phi1() const { return mphi1; }
  double phi2() const { return mphi2; }

  // Rebuilds the chords with the new radius around the centre, flat.
  virtual void SetRadius(double aR);

  void Store(platform::BinaryWriter& s) override;
  void SetProjection(const TProjection* p) override;
  void SetZ(double z) override;
  void Transform() override;
  void Pan(int32_t x, int32_t y) override;
  void Zoom(float f) override;

protected:
  // z(a) = start + rise * (a - a1) / (a2 - a1) along a chord chain.
  struct Height {
    double start = 0;
    double rise = 0;
  };
  // P1 = P2 = the centre, radius and angles 0, no chords: the moves fill
  // in their own arc.
  struct CentreOnly {};
  TGBArc(double Mx, double My, double Mz, const TProjection* Projection, TLayer* Layer, CentreOnly);

  void setArc(double R, double phi1, double phi2);
  // P1 on the circle at a1, then chords to a2 (degrees, a1 <= a2). A point
  // beyond the limits, or a chain of more than two turns, is refused.
  void buildChords(double a1, double a2, Height height);
  // The arc of a program move from start to end point around the centre,
  // the radius that of the start point, heights from the centre's by
  // z2 - z1; equal angles mean the full turn. A clockwise move is kept as
  // the counter-clockwise arc from the end back to the start (phi1 the end
  // angle), reversed, so the arc record rebuilds the same chords.
  void buildMove(double x1, double y1, double z1, double x2, double y2, double z2, bool clockwise);

private:
  TCadVector mM;
  double mR = 0;
  double mphi1 = 0;
  double mphi2 = 0;
};

// A full circle, the arc from 0 to 360 degrees, with P1 and P2 both at the
// centre (a circle read back has them on the circle at 0 degrees).
class TGBCircle : public TGBArc {
public:
  // Radius 0 around the origin, no layer: 36 zero-length chords.
  explicit TGBCircle(const TProjection* Projection);
  TGBCircle(double Mx, double My, double Mz, double R, const TProjection* Projection,
            TLayer* Layer);
  TGBCircle(const TVector& M, double R, const TProjection* Projection, TLayer* Layer);
  explicit TGBCircle(platform::BinaryReader& s) : TGBArc(s) {}
  TGBCircle(const TGBCircle&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

private:
  void centreEnds();
};

}  // namespace nelvo::view
