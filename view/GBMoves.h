#pragma once

#include "view/GBArc.h"
#include "view/GBLine.h"

namespace nelvo::view {

// The tool path of a program, one element per move, each with a direction
// arrow at its end. The main window gives every element the block number in
// N and the layer of its kind of move, and re-colours executed moves by
// giving them other layers.

// The common part of the straight moves: every constructor sets the arrow.
class TGBMoveLine : public TGBLine {
public:
  explicit TGBMoveLine(const TProjection* Projection);
  TGBMoveLine(double x1, double y1, double z1, double x2, double y2, double z2,
              const TProjection* Projection, TLayer* Layer);
  TGBMoveLine(const TVector& P1, const TVector& P2, const TProjection* Projection, TLayer* Layer);
  // Keeps the stored state.
  explicit TGBMoveLine(platform::BinaryReader& s) : TGBLine(s) {}
  TGBMoveLine(const TGBMoveLine&) = default;
};

// A rapid move; reading it puts the arrow back.
class TGBExG00 : public TGBMoveLine {
public:
  using TGBMoveLine::TGBMoveLine;
  explicit TGBExG00(platform::BinaryReader& s);
  TGBExG00(const TGBExG00&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

// A feed move; reading it keeps the stored state.
class TGBExG01 : public TGBMoveLine {
public:
  using TGBMoveLine::TGBMoveLine;
  TGBExG01(const TGBExG01&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

// A clockwise arc move from P1 to P2, its head on the chord ending at P2.
class TGBExG02 : public TGBArc {
public:
  // The counter-clockwise arc from P2 back to P1 (radius and heights from
  // P2), reversed: it starts with a segment of (nearly) no length at P1.
  TGBExG02(const TVector& P1, const TVector& P2, const TVector& M, const TProjection* Projection,
           TLayer* Layer);
  // Clockwise from the start to the end point with the start's radius and
  // no arrow; equal angles make the full circle.
  TGBExG02(double x1, double y1, double z1, double x2, double y2, double z2, double Mx, double My,
           double Mz, const TProjection* Projection, TLayer* Layer);
  explicit TGBExG02(platform::BinaryReader& s);
  TGBExG02(const TGBExG02&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

private:
  void reverseWithHead();
};

// A counter-clockwise arc move from P1 to P2.
class TGBExG03 : public TGBArc {
public:
  // Radius from P1, one more segment to P2 itself, which carries the head.
  TGBExG03(const TVector& P1, const TVector& P2, const TVector& M, const TProjection* Projection,
           TLayer* Layer);
  // Counter-clockwise from the start to the end point with the start's
  // radius and no arrow; equal angles make the full circle.
  TGBExG03(double x1, double y1, double z1, double x2, double y2, double z2, double Mx, double My,
           double Mz, const TProjection* Projection, TLayer* Layer);
  explicit TGBExG03(platform::BinaryReader& s);
  TGBExG03(const TGBExG03&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;

private:
  void headOnLast();
};

// Moves of the auxiliary axes.
class TGBCncExG00Aux : public TGBExG00 {
public:
  using TGBExG00::TGBExG00;
  TGBCncExG00Aux(const TGBCncExG00Aux&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

class TGBCncExG01Aux : public TGBExG01 {
public:
  using TGBExG01::TGBExG01;
  TGBCncExG01Aux(const TGBCncExG01Aux&) = default;

  std::unique_ptr<TGraphBase> clone() const override;
  int32_t ObjectID() const override;
  std::string_view className() const override;
};

}  // namespace nelvo::view
