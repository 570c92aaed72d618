#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "view/CadVector.h"
#include "view/Point.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {

class TCanvas;
class TIntersectionPoint;
class TLayer;
class TLayerList;
class TProjection;
struct TFont;

// Drawing settings shared by every element, in screen pixels unless said.
inline constexpr double MarkSnapDefault = 8;
inline constexpr double SelectSnapDefault = 10;
inline constexpr double ArrowLengthDefault = 10.0;
inline constexpr double ArrowWidthDefault = 3.0;
inline constexpr double ViewResolutionDefault = 0.1;
inline constexpr int32_t FontSizeDefault = 10;

// Pick distance for marking an end point.
inline constexpr double MarkSnap = MarkSnapDefault;
// Pick distance for selecting.
inline constexpr double SelectSnap = SelectSnapDefault;
// Arcs are chains of chords 1 / ViewResolution degrees apart.
inline constexpr double ViewResolution = ViewResolutionDefault;
// Points of element labels, whatever font the element carries.
inline constexpr int32_t FontSize = FontSizeDefault;

// The head of a direction arrow: its length and half width. The view's
// arrow-size setting is the only thing that changes them.
double ArrowLength();
double ArrowWidth();
void SetArrowLength(double Length);
void SetArrowWidth(double Width);

// A selection rectangle dragged from left to right selects what lies wholly
// inside it; dragged the other way, what it touches.
bool SelectWindowInside(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Element constructors accept coordinates within these limits, both ends
// included.
inline constexpr double MAXCOORD = 1e10;
inline constexpr double MINCOORD = -1e10;

// Bits of the element state word.
inline constexpr uint16_t sfNull = 0;
inline constexpr uint16_t sfVisible = 1;
inline constexpr uint16_t sfSelected = 2;
inline constexpr uint16_t sfMarkedP1Enable = 4;  // small red circle at P1
inline constexpr uint16_t sfMarkedP2Enable = 0x10;
inline constexpr uint16_t sfMarkedP1 = 0x20;  // large red circle at P1
inline constexpr uint16_t sfMarkedP2 = 0x40;
inline constexpr uint16_t sfArrow = 0x80;   // lines: arrow head at P2
inline constexpr uint16_t sfConst = 0x100;  // lines: constant screen length
inline constexpr uint16_t sfTextP1 = 0x200;
inline constexpr uint16_t sfTextP2 = 0x400;
inline constexpr uint16_t sfTextM = 0x800;
inline constexpr uint16_t sfTransparent = 0x1000;  // kept and stored only
inline constexpr uint16_t sfOrthoXY = 0x2000;      // lines: hidden in that view
inline constexpr uint16_t sfOrthoXZ = 0x4000;
inline constexpr uint16_t sfOrthoYZ = 0x8000;
inline constexpr uint16_t sfError = 0;
// The bits the view clears when it leaves its mark and info modes.
inline constexpr uint16_t sfMarkBits =
    sfMarkedP1Enable | sfMarkedP2Enable | sfMarkedP1 | sfMarkedP2;

// The pass marks of the modeller's tool paths (second state word).
inline constexpr uint16_t cmNull = 0;
inline constexpr uint16_t cmScrub = 1;      // roughing
inline constexpr uint16_t cmArbitrate = 2;  // finishing

// The cutter side of a tool outline.
enum class TCorrection : uint8_t {
  correction_center = 0,
  correction_left = 1,
  correction_right = 2
};

// The circle of radius r around centre, as the ellipse whose corners are
// centre + (r, r) and centre - (r, r).
void DrawCircle(TCanvas& Canvas, const TPoint& centre, int32_t r);

// A coordinate beyond MINCOORD .. MAXCOORD handed to an element.
class ECoordError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Raises ECoordError "<name>=<value> over  <MAXCOORD>" or "... under
// <MINCOORD>" (two decimals) for a value beyond the limits; NaN counts as
// over. Constructors check their values one by one in order.
void CheckCoord(double value, std::string_view name);

// The base of every drawable element: two world points P1 and P2, the layer
// whose pen it draws with, a state word and three labels.
//
// Screen pipeline, run by the display list on every repaint:
//   Transform (project each point), Zoom(view factor), Pan(view offset)
// after which every drawing and hit test works on the points' Id pixels.
// None of the three, nor Draw, allocates.
//
// The object id is the stream code of the element's exact class; code that
// must tell exact classes apart compares it. Elements are used on the
// user-interface thread only.
class TGraphBase {
public:
  // P1 = P2 = (0, 0, 0), no layer.
  explicit TGraphBase(const TProjection* Projection);
  // Raises ECoordError for the first of x1, y1, z1, x2, y2, z2 beyond the
  // limits.
  TGraphBase(double x1, double y1, double z1, double x2, double y2, double z2,
             const TProjection* Projection, TLayer* Layer);
  // The same with "P1.x" ... "P2.z" in the message; the points are copied.
  TGraphBase(const TVector& P1, const TVector& P2, const TProjection* Projection, TLayer* Layer);
  // Reads the record after its object id (P1, P2, state, layer index); the
  // element has no projection and no layer until its list gives them.
  explicit TGraphBase(platform::BinaryReader& s);
  // The copy an element's clone makes: new points on the same projection,
  // layer, index, state, CAM state, block number, font, InfoPtr, and the
  // three labels, which also set their flags. No intersection points.
  TGraphBase(const TGraphBase& instance);
  TGraphBase& operator=(const TGraphBase&) = delete;
  virtual ~TGraphBase();

  virtual std::unique_ptr<TGraphBase> clone() const;
  virtual int32_t ObjectID() const;
  // The declared class name, as undo labels show it.
  virtual std::string_view className() const;

  TCadVector& P1() { return mP1; }
  const TCadVector& P1() const { return mP1; }
  TCadVector& P2() { return mP2; }
  const TCadVector& P2() const { return mP2; }

  TLayer* Layer() const { return mLayer; }
  void SetLayer(TLayer* Layer) { mSetLayer(Layer); }
  int32_t LayerListIndexOf() const { return mLayerListIndexOf; }
  void SetLayerListIndexOf(int32_t index) { mLayerListIndexOf = index; }
  uint16_t State() const { return mState; }
  uint16_t CAMState() const { return mCAMState; }
  // The program block the element shows.
  int32_t N() const { return mN; }
  void SetN(int32_t n) { mN = n; }
  const std::string& TextP1() const { return mTextP1; }
  const std::string& TextP2() const { return mTextP2; }
  const std::string& TextM() const { return mTextM; }
  // Each sets the label and its flag.
  void SetTextP1(std::string_view aText);
  void SetTextP2(std::string_view aText);
  void SetTextM(std::string_view aText);
  // The last zoom and pan the view gave.
  float ZoomFactor() const { return mZoom; }
  int32_t XPan() const { return mXPan; }
  int32_t YPan() const { return mYPan; }
  // Held, not owned; labels are drawn with its name and style.
  const TFont* Font() const { return mFont; }
  void SetFont(const TFont* font) { mFont = font; }
  bool changedP1P2() const { return mchangedP1P2; }
  // Free for the owner's use; carried by copies.
  void* InfoPtr() const { return mInfoPtr; }
  void SetInfoPtr(void* info) { mInfoPtr = info; }
  std::vector<std::shared_ptr<TIntersectionPoint>>& IntersectionPointList() {
    return mIntersectionPoints;
  }
  const std::vector<std::shared_ptr<TIntersectionPoint>>& IntersectionPointList() const {
    return mIntersectionPoints;
  }

  // Takes effect at the next Draw; polylines pass it to their segments.
  virtual void mSetLayer(TLayer* Layer);
  // Writes the element record and keeps the layer index it wrote.
  virtual void Store(platform::BinaryWriter& s);
  virtual void SetProjection(const TProjection* p);
  // Takes the layer at LayerListIndexOf (the list's default layer for an
  // index it lacks); no list changes nothing.
  virtual void SetLayerList(const TLayerList* LayerList);
  virtual void SetZ(double z);
  // Sets (enable) or clears exactly the given bits.
  virtual void SetState(uint16_t NewState, bool enable);
  virtual void SetCAMState(uint16_t NewCAMState, bool enable);
  // The base draws the mark circles and the labels only.
  virtual void Draw(TCanvas& Canvas);
  virtual void Transform();
  virtual void Pan(int32_t x, int32_t y);
  virtual void Zoom(float f);
  // A hit toggles the selection and answers true.
  virtual bool SelectXY(int32_t x, int32_t y);
  virtual bool SelectWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Marks P1, else P2, when enabled and near; never clears a mark.
  virtual bool MarkXY(int32_t x, int32_t y);
  virtual void Deselect();
  virtual void Select();
  // Exchanges the two point objects whole.
  virtual void ChangeP12();
  virtual TPoint GetPLeft() const;
  virtual TPoint GetPRight() const;
  // Nothing asks for it; a fixed rectangle.
  virtual TRect GetExtent() const;
  // Screen extent: left and right x, top (the larger y) and bottom.
  virtual int32_t GetRight() const;
  virtual int32_t GetLeft() const;
  virtual int32_t GetTop() const;
  virtual int32_t GetBottom() const;
  // World y range.
  virtual double GetMaxY() const;
  virtual double GetMinY() const;
  // The screen extent lies within the rectangle, edges included.
  virtual bool Inside(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // P1's screen point lies within the rectangle, edges included.
  virtual bool Include(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // Exchanges the coordinates only; the point objects and their screen
  // points stay.
  virtual void SwapP1P2();
  virtual void ChangeP1(const TVector& aP);
  virtual void ChangeP2(const TVector& aP);
  // Orders the element's intersection points along it, P1 first.
  virtual void SortByLambda();
  // Lines answer with neighbours on the scan line; other elements with none.
  std::shared_ptr<TIntersectionPoint> GetNextIsp(const TIntersectionPoint* Isp) const;
  std::shared_ptr<TIntersectionPoint> GetPreviousIsp(const TIntersectionPoint* Isp) const;

  // |SP - P1| / |P2 - P1|; 0 when P1 and P2 coincide.
  double GetLambda(const TVector& SP) const;

protected:
  bool drawable() const;
  // The mark circles at P1 and P2, in red, width 2.
  void drawMarks(TCanvas& Canvas) const;
  // The labels that are flagged; TextM at the rounded middle of a and b.
  void drawLabels(TCanvas& Canvas, const TPoint& a, const TPoint& b) const;
  // The filled head at to for the screen segment from -> to.
  void drawArrow(TCanvas& Canvas, const TPoint& from, const TPoint& to) const;
  void toggleSelected();

private:
  void prepareLabelFont(TCanvas& Canvas) const;

  TCadVector mP1;
  TCadVector mP2;
  TLayer* mLayer = nullptr;
  int32_t mLayerListIndexOf = 0;
  uint16_t mState = sfVisible;
  uint16_t mCAMState = cmNull;
  int32_t mN = 0;
  std::string mTextP1;
  std::string mTextP2;
  std::string mTextM;
  float mZoom = 0;
  int32_t mXPan = 0;
  int32_t mYPan = 0;
  const TFont* mFont = nullptr;
  bool mchangedP1P2 = false;
  void* mInfoPtr = nullptr;
  std::vector<std::shared_ptr<TIntersectionPoint>> mIntersectionPoints;
};

}  // namespace nelvo::view
