#pragma once

#include <cstdint>
#include <memory>

#include "core/CncList.h"

namespace nelvo::core {

// A contour: the geometry list holds the programmed moves and arcs, the path
// list (inherited) the tool path that radius compensation computes from them.
// The node owns the members of both lists; freeing it frees the geometry
// list first, then the path list, then its own points.
class TGeometry : public TCncList {
  NELVO_CNC_KIND(TGeometry, Geometry)
public:
  static constexpr double stdMaxPointDistance = 0.1;  // mm

  // Hint "Geometry", for shapes as well.
  TGeometry(int32_t aN, int32_t aPL, uint8_t aGMode, int32_t aToolNo);
  // The base part and the snap distance only: no members, mode and tool 0.
  explicit TGeometry(const TGeometry* instance);

  // Moves the node's own points and every rapid, feed and arc member of the
  // geometry list; the tool path is left where it is.
  void AddOfs(const TCVector& Offsett) override;

  // The members of the geometry list.
  int32_t Count() const { return static_cast<int32_t>(mGeoList.size()); }

  // Appends El to the geometry list, which takes it over; result 0. A null
  // El raises "Element not Assinged".
  int Add(std::unique_ptr<TCncBase> El);
  // Moves every entry of Geometry to the end of the geometry list and leaves
  // Geometry empty, so that no entry has two owners; result 0. A null list
  // raises "Geometry not Assinged", a null entry "Element not Assinged"
  // (and nothing moves).
  int Add(TCncObjectList* Geometry);
  // Empties the geometry list and hands its entries to the caller.
  TCncObjectList Clear();
  // Removes entry Index from the geometry list and hands it to the caller; an
  // Index outside 0..Count-1 raises "index in mGeoList out of bounds".
  std::unique_ptr<TCncBase> Delete(int32_t Index);

  // Closes gaps up to mMaxPointDistance in x and y between consecutive
  // motions of the geometry list, and between the last and the first, by
  // moving the later start point onto the earlier end point; result 0.
  virtual int ConnectPoints();
  // The last member that is exactly a feed move or an arc (a trailing rapid
  // is passed over), and the first that is exactly a rapid, a feed move or an
  // arc. Null when there is none.
  virtual TCncExG01* GetLastGeo() const;
  virtual TCncExG01* GetFirstGeo() const;
  // True when the start of the first element and the end of the last lie
  // within 0.01 in x and y; a contour of one element is never closed.
  bool Closed() const;

  // The tool path of a contour without compensation: its program as it
  // stands. The members the path list does not hold yet are appended, so
  // the path can follow the program member by member as a load adds them;
  // such a path is built by nothing else. Each exact feed or rapid move is
  // held by both lists at once (ShareAsCopy), so a million-line program
  // does not keep every move twice; any other member is copied (OCopy). The
  // two lists then show the same move until UnsharePath.
  void SharePathWithProgram();
  // Gives the geometry list copies of the moves it shares with the path
  // list, which keeps the moves themselves, so pointers into the path stay
  // valid. Whatever is about to change a point, flag or field of a path
  // move that the program must not show calls this first; nothing to do
  // for a contour that shares nothing.
  void UnsharePath();
  // UnsharePath for one path move only: the program gets a copy of it, the
  // path keeps it. The repairs bend a point or two at a contour's ends and
  // need not copy the rest.
  void UnshareMove(const TCncBase& pathMove);

  TCncObjectList mGeoList;                         // the programmed contour
  static constexpr uint8_t NoCompensation = 40;    // mGMode of a contour without it
  uint8_t mGMode = 0;                              // radius compensation: 40, 41 or 42
  int32_t mToolNo = 0;                             // the tool of the contour
  double mMaxPointDistance = stdMaxPointDistance;  // snap distance of ConnectPoints, mm

private:
  bool mSharesPath = false;  // some geometry member is also a path member
};

// The tool path (path list) and preview outline (geometry list) of a cycle
// or generator. Its path is finished and is never offset again; its first
// and last elements are the drilled holes of the outline.
class TCncShape : public TGeometry {
  NELVO_CNC_KIND(TCncShape, Shape)
public:
  using TGeometry::TGeometry;
  explicit TCncShape(const TCncShape* instance) : TGeometry(instance) {}

  // The last (first) member of the geometry list that is exactly a hole.
  TCncExG01* GetLastGeo() const override;
  TCncExG01* GetFirstGeo() const override;
};

// The shape of a rectangle or pocket cycle, with P1 at its reference point.
class TCncFlatShape : public TCncShape {
  NELVO_CNC_KIND(TCncFlatShape, FlatShape)
public:
  // Mode 40, tool 1; length, width and radius are set by the generator.
  TCncFlatShape(int32_t aN, int32_t aPL, const TCVector& aP, double aThickness);
  // As a contour's copy: the sizes start at 0.
  explicit TCncFlatShape(const TCncFlatShape* instance) : TCncShape(instance) {}

  double mL = 0;          // length, mm
  double mB = 0;          // width, mm
  double mR = 0;          // corner radius, mm
  double mThickness = 0;  // mm
};

}  // namespace nelvo::core
