/*
 * Provides the path elements for straight and circular moves, which differ mainly in how the
 * direction arrow gets onto them. Straight moves set sfArrow on themselves, and the line's Draw
 * turns that flag into a head. Arcs are lists of chords, so the head belongs to the last chord
 * alone. Clockwise arcs built from vectors or read from a stream are first made in the opposite
 * sense and then reversed, so the arrow has to be placed after the reversal.
 */
#include "view/GBMoves.h"

#include "view/ElementStream.h"

namespace nelvo::view {

// ---------------------------------------------------------------- straight moves

TGBMoveLine::TGBMoveLine(const TProjection* Projection) : TGBLine(Projection) {
  SetState(sfArrow, true);
}

TGBMoveLine::TGBMoveLine(double x1, double y1, double z1, double x2, double y2, double z2,
                         const TProjection* Projection, TLayer* Layer)
    : TGBLine(x1, y1, z1, x2, y2, z2, Projection, Layer) {
  SetState(sfArrow, true);
}

TGBMoveLine::TGBMoveLine(const TVector& P1, const TVector& P2, const TProjection* Projection,
                         TLayer* Layer)
    : TGBLine(P1, P2, Projection, Layer) {
  SetState(sfArrow, true);
}

// Takes the place of the inherited reading constructor. The base has read the stored state by the
// time the flag is set, so a rapid move stored without an arrow still gets one.
TGBExG00::TGBExG00(platform::BinaryReader& s) : TGBMoveLine(s) {
  SetState(sfArrow, true);
}

std::unique_ptr<TGraphBase> TGBExG00::clone() const {
  return std::make_unique<TGBExG00>(*this);
}

int32_t TGBExG00::ObjectID() const {
  return ObjID_ExG00;
}

std::string_view TGBExG00::className() const {
  return "TGBExG00";
}

std::unique_ptr<TGraphBase> TGBExG01::clone() const {
  return std::make_unique<TGBExG01>(*this);
}

int32_t TGBExG01::ObjectID() const {
  return ObjID_ExG01;
}

std::string_view TGBExG01::className() const {
  return "TGBExG01";
}

// ---------------------------------------------------------------- TGBExG02

TGBExG02::TGBExG02(const TVector& P1, const TVector& P2, const TVector& M,
                   const TProjection* Projection, TLayer* Layer)
    : TGBArc(P2, P1, M, Projection, Layer) {
  // The base was given P2 and P1 in exchanged order, so its chords must be turned round before the
  // move runs from P1 to P2.
  reverseWithHead();
}

TGBExG02::TGBExG02(double x1, double y1, double z1, double x2, double y2, double z2, double Mx,
                   double My, double Mz, const TProjection* Projection, TLayer* Layer)
    : TGBArc(Mx, My, Mz, Projection, Layer, CentreOnly{}) {
  // Starts from an arc with only its centre set and lets buildMove make the chords. The last
  // argument selects the clockwise sense; TGBExG03 passes false. No head is set on this path.
  buildMove(x1, y1, z1, x2, y2, z2, true);
}

TGBExG02::TGBExG02(platform::BinaryReader& s) : TGBArc(s) {
  reverseWithHead();
}

// The chords run from the end back to the start: turn them round and put
// the head on the one that now ends at P2.
void TGBExG02::reverseWithHead() {
  // An arc without chords has no last element, and back() on an empty list is undefined.
  if (LineList().empty())
    return;
  // The old head must go before the swap. Chords P2-a, a-b, b-P1 become P1-b, b-a, a-P2: a flag
  // left on the old last chord would show a second head at the start. With a single chord the flag
  // is cleared and set again on the same one.
  LineList().back()->SetState(sfArrow, false);
  SwapPoly();
  LineList().back()->SetState(sfArrow, true);
}

// The defaulted copy constructor does not call reverseWithHead, so a copy is not turned round a
// second time.
std::unique_ptr<TGraphBase> TGBExG02::clone() const {
  return std::make_unique<TGBExG02>(*this);
}

int32_t TGBExG02::ObjectID() const {
  return ObjID_ExG02;
}

std::string_view TGBExG02::className() const {
  return "TGBExG02";
}

// ---------------------------------------------------------------- TGBExG03

TGBExG03::TGBExG03(const TVector& P1, const TVector& P2, const TVector& M,
                   const TProjection* Projection, TLayer* Layer)
    : TGBArc(P1, P2, M, Projection, Layer) {
  headOnLast();
}

TGBExG03::TGBExG03(double x1, double y1, double z1, double x2, double y2, double z2, double Mx,
                   double My, double Mz, const TProjection* Projection, TLayer* Layer)
    : TGBArc(Mx, My, Mz, Projection, Layer, CentreOnly{}) {
  buildMove(x1, y1, z1, x2, y2, z2, false);
}

TGBExG03::TGBExG03(platform::BinaryReader& s) : TGBArc(s) {
  headOnLast();
}

// The chords already run from P1 to P2, so no reversal is needed. An empty list is left alone.
void TGBExG03::headOnLast() {
  if (!LineList().empty())
    LineList().back()->SetState(sfArrow, true);
}

std::unique_ptr<TGraphBase> TGBExG03::clone() const {
  return std::make_unique<TGBExG03>(*this);
}

int32_t TGBExG03::ObjectID() const {
  return ObjID_ExG03;
}

std::string_view TGBExG03::className() const {
  return "TGBExG03";
}

// ---------------------------------------------------------------- auxiliary axes

std::unique_ptr<TGraphBase> TGBCncExG00Aux::clone() const {
  // The constructors are inherited from TGBExG00, including the reading one, so a read auxiliary
  // rapid move gets its arrow back too.
  return std::make_unique<TGBCncExG00Aux>(*this);
}

int32_t TGBCncExG00Aux::ObjectID() const {
  return ObjID_ExG00Aux;
}

std::string_view TGBCncExG00Aux::className() const {
  return "TGBCncExG00Aux";
}

// Inherits the reading constructor that keeps the stored state, so here an arrow missing from the
// stream stays missing.
std::unique_ptr<TGraphBase> TGBCncExG01Aux::clone() const {
  return std::make_unique<TGBCncExG01Aux>(*this);
}

int32_t TGBCncExG01Aux::ObjectID() const {
  return ObjID_ExG01Aux;
}

std::string_view TGBCncExG01Aux::className() const {
  return "TGBCncExG01Aux";
}

}  // namespace nelvo::view
