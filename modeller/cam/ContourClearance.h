#pragma once

#include <vector>

#include "modeller/cam/CamBase.h"

namespace nelvo::view {
class TGraphBase;
}

namespace nelvo::modeller {

// A line or arc of the XY plane as the distance measures see it. An arc
// runs counter-clockwise from `start` over `sweep` radians (a clockwise
// move is kept as the arc from its end back to its start); its ends are
// the points on its circle at those angles.
struct TPlanarPiece {
  bool arc = false;
  double ax = 0, ay = 0, bx = 0, by = 0;          // ends, mm
  double cx = 0, cy = 0, R = 0;                   // arc: centre and radius, mm
  double start = 0, sweep = 0;                    // arc: radians, sweep in (0, 2 pi]
  double minX = 0, minY = 0, maxX = 0, maxY = 0;  // box around it, mm
};

// The piece of a line (`TGBExG01`) or arc (`TGBExG02`, `TGBExG03`) move;
// false for any other class. An arc whose ends meet is a full turn where
// IsFullCircle says so (as the offset calculation takes it), else the
// point it stands on.
bool PlanarPieceOf(const view::TGraphBase& element, TPlanarPiece& piece);

// The least XY distance between any point of a and any point of b, exact:
// the least of the ends' distances to the other piece, the pairs of points
// facing each other across the centres' line (or a line's foot), and 0
// where the two cross.
double PieceDistance(const TPlanarPiece& a, const TPlanarPiece& b);

// The lines and arcs of a contour, for asking how near a path element
// comes to any of them. Each question costs one box test per contour
// element whose x range lies within reach, and an exact measure for those
// whose box comes within reach: O(m) at worst for m contour elements.
class TContourClearance {
public:
  explicit TContourClearance(const TElementPointers& contour);

  // True when some point of the piece lies closer than `least` to some
  // element of the contour.
  bool ComesCloser(const TPlanarPiece& piece, double least) const;

private:
  std::vector<TPlanarPiece> mPieces;  // sorted by minX
  double mWidest = 0;                 // largest maxX - minX, mm
};

}  // namespace nelvo::modeller
