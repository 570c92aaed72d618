#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/Geometry.h"
#include "core/MessageLogger.h"

namespace nelvo::interp {

inline constexpr int32_t stdPlungFeed = 50;     // mm/min
inline constexpr int32_t stdContourFeed = 100;  // mm/min
inline constexpr uint8_t cROUGH_STANDARD = 0;
inline constexpr uint8_t cROUGH_SPIRAL_STD = 1;
inline constexpr uint8_t cROUGH_SPIRAL_ONLY = 2;
inline constexpr double cNotSet = -9999;
// A shape's node never holds more objects than this: program text must not
// make a generator allocate without bound.
inline constexpr double cMaxShapeObjects = 1000000;
inline constexpr int32_t ERR_SHAPE_SIZE = 801;

// Rotates (aP.x, aP.y) counter-clockwise by aPhi degrees about the origin and
// moves it by aOfs; aTransVec takes aOfs's z and a. aTransVec may be aP.
void TransformPXY(const core::TCVector& aP, const core::TCVector& aOfs, double aPhi,
                  core::TCVector& aTransVec);
// Places every move and arc of the list (centres too); other objects stay.
int32_t TransformList(core::TCncObjectList& Contour, const core::TCVector& PStart, double aPhi);
void DeleteObjects(core::TCncObjectList& List);
void Setz(double z, core::TCncObjectList& List);
void SetIdxVal(int Index, double Value, core::TCncObjectList& List);
int32_t Abrunden(double x);
// Reverses a path of feed moves and arcs in place, arcs change direction.
void SwapPath(core::TCncObjectList& PathList);
void SwapPathAndMakeList(const core::TCncObjectList& InputList, core::TCncObjectList& OutputList);
// Appends a feed word with its hint.
void AppendFeed(int32_t aN, int32_t aPl, int32_t value, const std::string& hint,
                core::TCncObjectList& list);
// Appends a copy of every element at depth z with the given a axis.
void AppendAtDepth(const core::TCncObjectList& Elements, double z, double a,
                   core::TCncObjectList& Pathlist);
// The corner-relief moves of a rectangle around the origin; PEnd receives
// the last point. -1 without PStart.
int32_t CreateEdgeCutPath(int32_t aN, int32_t aPl, double aL, double aB, double aR, double d,
                          double ds, const core::TCVector* PStart, core::TCVector& PEnd,
                          core::TCncObjectList& List);
// A counter-clockwise helical descent of Depth about PStart.
int32_t CreateHelix(int32_t CurrentN, int32_t aLine, const core::TCVector& PStart,
                    core::TCVector& PEnd, double Depth, double Pitch, double rHelix, double eCircle,
                    core::TCncObjectList& PathList);
// Feed moves of the helix (its entry and exit included) for the object cap.
double HelixMoveCount(double Depth, double Pitch, double rHelix, double eCircle);

// Whether a node of count objects stays within the cap.
bool FitsObjectCap(double count);
// FitsObjectCap, and when it does not, logs "Too many moves for one command"
// as an error of text line aLine (0 the first), which its text names counted
// from 1; a log may be null.
bool WithinObjectCap(core::TMessageLogger* aLog, int32_t aLine, double count);
// The first size fault of a shape (empty when it fits): the allowance, the
// tool plus allowance across (widthOnly: across B alone) and, with radius,
// a corner radius beyond half a side.
std::string_view ShapeSizeFault(double L, double B, double R, double d, double ds, bool widthOnly,
                                bool radius);
// Warnings 124 and 125 (line aPl, block aN) with the standard feeds for
// feeds of 0 or less.
void DefaultFeeds(core::TMessageLogger* aLog, int32_t aPl, int32_t aN, int32_t& Feed,
                  int32_t& PlungFeed);
// The hint of a feed word, "set feed to F" and the value.
std::string FeedHint(int32_t value);
// The contour of a slot along Y, a slot along X or a rounded rectangle
// (counter-clockwise) around the origin; not the circle.
void RoundedOutline(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                    core::TCncObjectList& Contour);
// The display outline of a shape from its contour around the origin: placed
// with P and aPhi, a top copy at P.z - top, the contour at P.z - T and one
// vertical per element. Takes the contour's elements.
void AppendOutline(core::TCncObjectList&& contour, const core::TCVector& P, double aPhi, double top,
                   double T, int32_t aN, int32_t aPl, core::TCncObjectList& GeoList);
// The frame of a shape word: "Set G40 " unless in G40 and the shape's node;
// AppendRestoreG gives the mode back afterwards.
core::TCncFlatShape& AppendShapeNode(int32_t aN, int32_t aPl, const core::TCVector& P, double T,
                                     double L, double B, double R, uint8_t G40Mode,
                                     core::TCncObjectList& PreList);
void AppendRestoreG(int32_t aN, int32_t aPl, uint8_t G40Mode, core::TCncObjectList& PreList);

// Builds a contour element by element, each starting where the last ended.
class TContourBuilder {
public:
  TContourBuilder(int32_t aN, int32_t aPl, core::TCncObjectList& List)
      : mN(aN), mPl(aPl), mList(List) {}
  void MoveTo(double x, double y) {
    mx = x;
    my = y;
  }
  void LineTo(double x, double y);
  void ArcTo(double x, double y, double mxCentre, double myCentre, bool clockwise = false);
  double x() const { return mx; }
  double y() const { return my; }

private:
  int32_t mN;
  int32_t mPl;
  core::TCncObjectList& mList;
  double mx = 0;
  double my = 0;
};

// The generator of G86 and the base of the G88, G87 and G83 generators: it
// appends one shape node with the finished tool path and an outline.
class TMRectangle {
public:
  explicit TMRectangle(core::TMessageLogger* aLog);
  virtual ~TMRectangle() = default;
  TMRectangle(const TMRectangle&) = delete;
  TMRectangle& operator=(const TMRectangle&) = delete;

  virtual int32_t CreateContour(core::TCncObjectList& GeoList);
  virtual int32_t CreatePath(core::TCVector& C0, core::TCncObjectList& PreList,
                             core::TCncObjectList& Pathlist);
  virtual int32_t GenerateShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                uint8_t EdgeClean, core::TCncObjectList* Contour);
  virtual int32_t GenerateContourShape(int32_t aN, int32_t aPl, double aL, double aB, double aR,
                                       uint8_t EdgeClean, core::TCncObjectList* Contour);
  virtual void Process(int32_t aN, int32_t aPl, core::TCVector& C0, core::TCncObjectList& PreList);

  void mSetPlungFeed(int32_t aFeed) { mPlungFeed = aFeed > 0 ? aFeed : stdPlungFeed; }
  // Raises "not assigned" for null.
  void CopyParams(const TMRectangle* Instance);
  // Signed distance of a placed point from the shape's outline (negative
  // inside).
  virtual double OutlineDistance(double x, double y) const;

  double mL = 0;
  double mR = 0;
  double mB = 0;
  double mPhi = 0;
  double mT = 0;
  double mPitch = 1.0;
  double mds = 0;
  double mdz = 0;
  double mk = cNotSet;
  double md = 0;
  int32_t mPl = 0;
  int32_t mN = 0;
  int32_t mFeed = 0;
  int32_t mPlungFeed = 0;
  core::TCVector mP;
  uint8_t mG40Mode = 40;
  uint8_t mPlungMode = 0;
  uint8_t mRoughMode = 0;
  core::TMessageLogger* mLog = nullptr;
  uint8_t mEdgeClean = 0;

protected:
  void Warn(int32_t aNo, std::string_view aMsg) const;
  void Error(int32_t aNo, std::string_view aMsg) const;
  // The cap on a node's objects; false (with the error) when count exceeds it.
  bool WithinCap(double count) const;
  // The depth step (warning 123), then the size checks.
  bool PathAllowed() const;
  // After the dz check: the outline must hold the tool and allowance (801).
  virtual bool ShapeAcceptable() const;
  // Error 801 unless every check holds; widthOnly for facing.
  bool CheckSize(bool widthOnly, bool radius) const;
  // Warnings 124 and 125 with the standard feeds.
  void DefaultFeeds();
  // The corner relief runs only on rectangles whose corners the tool can
  // reach; otherwise warning 123 (once) when it was asked for.
  bool ReliefApplies() const;
  bool WarnIfNoRelief() const;
};

}  // namespace nelvo::interp
