/*
 * Orders up to Maxpoints points into a short closed tour by heuristics, so the result need not be
 * the shortest. Calculate fills a matrix of whole-number distances, builds a tour by inserting the
 * farthest remaining point where it adds least, then exchanges three edges at a time until no
 * exchange gains. Both stages work on successor links between node numbers from 1 and write the
 * tour to the shared route array. The route getters turn these into list positions from 0 and
 * answer only after Calculate has run.
 */
#include "import/TsmAlgorithm.h"

#include <cmath>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/FloatText.h"

namespace nelvo::import {

namespace {

// Above every insertion cost, which is at most twice the largest distance.
constexpr int64_t INF = std::numeric_limits<int64_t>::max() / 4;
constexpr double kMaxDistance = 2147483648.0;  // hundredths; 2^31 no longer fits

// The distance matrix of one calculation, indexed by node numbers 1 to N
// (row and column 0 unused).
class TDistances {
public:
  explicit TDistances(int n) : stride_(static_cast<size_t>(n) + 1), w_(stride_ * stride_, 0) {}
  int64_t operator()(int i, int j) const { return row(i)[j]; }
  const int32_t* row(int i) const { return w_.data() + static_cast<size_t>(i) * stride_; }
  void set(int i, int j, int32_t d) {
    w_[static_cast<size_t>(i) * stride_ + static_cast<size_t>(j)] = d;
    w_[static_cast<size_t>(j) * stride_ + static_cast<size_t>(i)] = d;
  }

private:
  size_t stride_;
  std::vector<int32_t> w_;
};

std::string pointText(const TTsmVector& p) {
  return "(" + platform::FloatToStr(p.x(), '.') + "/" + platform::FloatToStr(p.y(), '.') + "/" +
         platform::FloatToStr(p.z(), '.') + ")";
}

void Init(const std::vector<std::unique_ptr<TTsmRouteNode>>& nodes, TDistances& w) {
  const int n = static_cast<int>(nodes.size());
  for (int i = 1; i <= n; ++i) {
    if (nodes[static_cast<size_t>(i - 1)]->P() == nullptr) {
      throw platform::Exception("mPStart not initialized");
    }
  }
  for (int i = 1; i <= n; ++i) {
    const TTsmVector& p1 = *nodes[static_cast<size_t>(i - 1)]->P();
    for (int j = i + 1; j <= n; ++j) {
      const TTsmVector& p2 = *nodes[static_cast<size_t>(j - 1)]->P();
      const double dx = p1.x() - p2.x();
      const double dy = p1.y() - p2.y();
      const double dz = p1.z() - p2.z();
      const double d = 100.0 * std::sqrt(dx * dx + dy * dy + dz * dz);
      // Written so that a NaN distance is refused as well.
      if (!(d < kMaxDistance)) {
        throw platform::Exception("invalid coordinates for path calculation \r P1 (x/y/z)= " +
                                  pointText(p1) + "\r" + " P2 (x/y/z)= " + pointText(p2));
      }
      // The fraction is cut: points 1 apart in both x and y give 141.42, stored as 141.
      w.set(i, j, static_cast<int32_t>(d));
    }
  }
}

// Farthest insertion from node s; the route gets the tour from s.
void FITSP(int n, int s, const TDistances& w, std::array<int, Maxpoints>& route) {
  // cycle[k] is the node after k, or 0 while k is outside the tour; dist[k] is the distance from k
  // to its nearest tour node.
  std::vector<int> cycle(static_cast<size_t>(n) + 1, 0);
  std::vector<int64_t> dist(static_cast<size_t>(n) + 1, 0);
  // A tour of one node points to itself, so the first insertion costs w(s, f) twice.
  cycle[static_cast<size_t>(s)] = s;
  for (int k = 1; k <= n; ++k) {
    dist[static_cast<size_t>(k)] = w(s, k);
  }
  for (int step = 1; step < n; ++step) {
    // Starting below zero lets a point at distance 0, a duplicate of a tour node, still be picked;
    // f would otherwise stay 0.
    int64_t maxDist = -INF;
    int f = 0;
    for (int k = 1; k <= n; ++k) {
      if (cycle[static_cast<size_t>(k)] == 0 && dist[static_cast<size_t>(k)] > maxDist) {
        maxDist = dist[static_cast<size_t>(k)];
        f = k;
      }
    }
    int64_t insCost = INF;
    int index = s;
    int end1 = s;
    int end2 = cycle[static_cast<size_t>(s)];
    for (int t = 0; t < step; ++t) {
      const int next = cycle[static_cast<size_t>(index)];
      // The detour through f: with distances 300 and 400 replacing an edge of 500, the cost is
      // 200.
      const int64_t newCost = w(index, f) + w(f, next) - w(index, next);
      if (newCost < insCost) {
        insCost = newCost;
        end1 = index;
        end2 = next;
      }
      index = next;
    }
    cycle[static_cast<size_t>(f)] = end2;
    cycle[static_cast<size_t>(end1)] = f;
    // Only f is new in the tour, so comparing with f alone keeps dist right.
    for (int k = 1; k <= n; ++k) {
      if (cycle[static_cast<size_t>(k)] == 0 && w(f, k) < dist[static_cast<size_t>(k)]) {
        dist[static_cast<size_t>(k)] = w(f, k);
      }
    }
  }
  int node = s;
  for (int i = 0; i < n; ++i) {
    route[static_cast<size_t>(i)] = node;
    node = cycle[static_cast<size_t>(node)];
  }
}

enum SWAPTYPE { ASYMMETRIC = 0, SYMMETRIC = 1 };

// A GAIN of 0 means that no improving exchange was found.
struct SWAPRECORD {
  int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
  int64_t GAIN = 0;
  SWAPTYPE CHOICE = ASYMMETRIC;
};

// Turns the links on the path from start to finish: 4, 5, 6 becomes 6, 5, 4. The link of start is
// left for the caller to set, and the old link out of finish is lost. finish must be reachable
// from start, or the loop does not end.
void REVERSE(int start, int finish, std::vector<int>& ptr) {
  if (start == finish) {
    return;
  }
  int last = start;
  int next = ptr[static_cast<size_t>(last)];
  do {
    const int ahead = ptr[static_cast<size_t>(next)];
    ptr[static_cast<size_t>(next)] = last;
    last = next;
    next = ahead;
  } while (last != finish);
}

// One pass: the best of all exchanges of the three tour edges (X1, X2),
// (Y1, Y2), (Z1, Z2). Each exchange is checked by its gain, removed
// weight minus added weight, the asymmetric reconnection first, the
// symmetric one only when strictly better; ties keep the exchange found
// first. The matrix is symmetric, so the terms fixed while Z runs are read
// once outside its loop.
SWAPRECORD bestSwap(int n, const TDistances& w, const std::vector<int>& ptr) {
  SWAPRECORD best;
  int x1 = 1;
  for (int i = 1; i <= n; ++i) {
    const int x2 = ptr[static_cast<size_t>(x1)];
    const int32_t* rowX1 = w.row(x1);
    const int32_t* rowX2 = w.row(x2);
    const int64_t wX1X2 = rowX1[x2];
    int y1 = x2;
    // Counting x1 as position 1, y1 stands at j and z1 at k. The bounds keep y2 before z1 and z2
    // before x1; with fewer than five nodes there is no turn and the tour stays as inserted.
    for (int j = 2; j <= n - 3; ++j) {
      const int y2 = ptr[static_cast<size_t>(y1)];
      const int32_t* rowY1 = w.row(y1);
      const int32_t* rowY2 = w.row(y2);
      const int64_t removedXY = wX1X2 + rowY1[y2];
      const int64_t addedAsymmetric = rowY1[x1];  // W[Y1, X1]
      const int64_t addedSymmetric = rowX1[y2];   // W[X1, Y2]
      int z1 = ptr[static_cast<size_t>(y2)];
      for (int k = j + 2; k <= n - 1; ++k) {
        const int z2 = ptr[static_cast<size_t>(z1)];
        const int64_t removed = removedXY + w.row(z1)[z2];
        const int64_t wZ1X2 = rowX2[z1];
        const int64_t asymmetric = removed - (addedAsymmetric + wZ1X2 + rowY2[z2]);
        const int64_t symmetric = removed - (addedSymmetric + wZ1X2 + rowY1[z2]);
        int64_t gain = 0;
        SWAPTYPE choice = ASYMMETRIC;
        if (asymmetric > gain) {
          gain = asymmetric;
        }
        if (symmetric > gain) {
          gain = symmetric;
          choice = SYMMETRIC;
        }
        if (gain > best.GAIN) {
          best = {x1, x2, y1, y2, z1, z2, gain, choice};
        }
        z1 = z2;
      }
      y1 = y2;
    }
    x1 = x2;
  }
  return best;
}

void THREEOPT(int n, const TDistances& w, std::array<int, Maxpoints>& route) {
  std::vector<int> ptr(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i + 1 < n; ++i) {
    ptr[static_cast<size_t>(route[static_cast<size_t>(i)])] = route[static_cast<size_t>(i + 1)];
  }
  ptr[static_cast<size_t>(route[static_cast<size_t>(n - 1)])] = route[0];
  // Each exchange shortens the whole-number tour length by at least 1, so the loop ends.
  for (;;) {
    const SWAPRECORD best = bestSwap(n, w, ptr);
    if (best.GAIN <= 0) {
      break;
    }
    if (best.CHOICE == SYMMETRIC) {
      // Joins X1 to Y2, Y1 to Z2 and, below, Z1 to X2; the three pieces keep their direction.
      ptr[static_cast<size_t>(best.X1)] = best.Y2;
      ptr[static_cast<size_t>(best.Y1)] = best.Z2;
    } else {
      // Reverses the piece from Z2 to X1, so the tour runs X2..Y1, X1..Z2, Y2..Z1 and back to X2.
      // This must come first: it follows the link of Z2, which is overwritten two lines on.
      REVERSE(best.Z2, best.X1, ptr);
      ptr[static_cast<size_t>(best.Y1)] = best.X1;
      ptr[static_cast<size_t>(best.Z2)] = best.Y2;
    }
    ptr[static_cast<size_t>(best.Z1)] = best.X2;
  }
  int node = 1;
  for (int i = 0; i < n; ++i) {
    route[static_cast<size_t>(i)] = node;
    node = ptr[static_cast<size_t>(node)];
  }
}

}  // namespace

bool TTsmAlgorithm::AddNode(double x, double y, double z, void* aClsInfo) {
  // The route array holds Maxpoints entries, so a further point is refused.
  if (PathList.size() >= static_cast<size_t>(Maxpoints)) {
    return false;
  }
  PathList.push_back(std::make_unique<TTsmRouteNode>(x, y, z, aClsInfo));
  return true;
}

const std::vector<std::unique_ptr<TTsmRouteNode>>& TTsmAlgorithm::Calculate() {
  ShortesPathCalculated = false;
  const int n = static_cast<int>(PathList.size());
  // When Init throws, the exception leaves Calculate and this order of adding remains as the
  // route.
  for (int i = 0; i < n; ++i) {
    myRoute[static_cast<size_t>(i)] = i + 1;
  }
  if (n == 0) {
    return PathList;
  }
  // Marked calculated even when a step fails: the route then holds what
  // that step left.
  struct MarkCalculated {
    bool& flag;
    ~MarkCalculated() { flag = true; }
  } mark{ShortesPathCalculated};
  TDistances w(n);
  Init(PathList, w);
  FITSP(n, 1, w, myRoute);
  THREEOPT(n, w, myRoute);
  // The list itself stays in the order of adding; the tour is read through GetRouteIdx or
  // GetRoute.
  return PathList;
}

int TTsmAlgorithm::GetRouteIdx(int Index) const {
  // The result is -1 before a calculation, -3 above Maxpoints and -2 for other indexes outside the
  // list, Maxpoints itself included.
  if (!ShortesPathCalculated) {
    return -1;
  }
  if (Index > Maxpoints) {
    return -3;
  }
  if (Index < 0 || Index >= static_cast<int>(PathList.size())) {
    return -2;
  }
  return myRoute[static_cast<size_t>(Index)] - 1;
}

void* TTsmAlgorithm::GetRoute(int Index) const {
  const int idx = GetRouteIdx(Index);
  return idx < 0 ? nullptr : PathList[static_cast<size_t>(idx)]->ClsInfo();
}

void TTsmAlgorithm::Reset() {
  // Old numbers stay in myRoute; the cleared flag keeps the getters from reading them.
  PathList.clear();
  ShortesPathCalculated = false;
}

}  // namespace nelvo::import
