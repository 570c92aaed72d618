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

// The distance matrix of one calculation, node numbers 1 to N.
class TDistances {
public:
  explicit TDistances(int n) : n_(n), w_(static_cast<size_t>(n) * static_cast<size_t>(n), 0) {}
  int64_t operator()(int i, int j) const {
    return w_[static_cast<size_t>(i - 1) * static_cast<size_t>(n_) + static_cast<size_t>(j - 1)];
  }
  void set(int i, int j, int32_t d) {
    w_[static_cast<size_t>(i - 1) * static_cast<size_t>(n_) + static_cast<size_t>(j - 1)] = d;
    w_[static_cast<size_t>(j - 1) * static_cast<size_t>(n_) + static_cast<size_t>(i - 1)] = d;
  }

private:
  int n_;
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
      w.set(i, j, static_cast<int32_t>(d));
    }
  }
}

// Farthest insertion from node s; the route gets the tour from s.
void FITSP(int n, int s, const TDistances& w, std::array<int, Maxpoints>& route) {
  std::vector<int> cycle(static_cast<size_t>(n) + 1, 0);
  std::vector<int64_t> dist(static_cast<size_t>(n) + 1, 0);
  cycle[static_cast<size_t>(s)] = s;
  for (int k = 1; k <= n; ++k) {
    dist[static_cast<size_t>(k)] = w(s, k);
  }
  for (int step = 1; step < n; ++step) {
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

struct SWAPRECORD {
  int X1 = 0, X2 = 0, Y1 = 0, Y2 = 0, Z1 = 0, Z2 = 0;
  int64_t GAIN = 0;
  SWAPTYPE CHOICE = ASYMMETRIC;
};

void SWAPCHECK(SWAPRECORD& swap, const TDistances& w) {
  swap.GAIN = 0;
  const int64_t delWeight = w(swap.X1, swap.X2) + w(swap.Y1, swap.Y2) + w(swap.Z1, swap.Z2);
  int64_t max = delWeight - (w(swap.Y1, swap.X1) + w(swap.Z1, swap.X2) + w(swap.Z2, swap.Y2));
  if (max > swap.GAIN) {
    swap.GAIN = max;
    swap.CHOICE = ASYMMETRIC;
  }
  max = delWeight - (w(swap.X1, swap.Y2) + w(swap.Z1, swap.X2) + w(swap.Y1, swap.Z2));
  if (max > swap.GAIN) {
    swap.GAIN = max;
    swap.CHOICE = SYMMETRIC;
  }
}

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

// One pass: the best of all exchanges of three tour edges.
SWAPRECORD bestSwap(int n, const TDistances& w, const std::vector<int>& ptr) {
  SWAPRECORD best;
  SWAPRECORD swap;
  swap.X1 = 1;
  for (int i = 1; i <= n; ++i) {
    swap.X2 = ptr[static_cast<size_t>(swap.X1)];
    swap.Y1 = swap.X2;
    for (int j = 2; j <= n - 3; ++j) {
      swap.Y2 = ptr[static_cast<size_t>(swap.Y1)];
      swap.Z1 = ptr[static_cast<size_t>(swap.Y2)];
      for (int k = j + 2; k <= n - 1; ++k) {
        swap.Z2 = ptr[static_cast<size_t>(swap.Z1)];
        SWAPCHECK(swap, w);
        if (swap.GAIN > best.GAIN) {
          best = swap;
        }
        swap.Z1 = swap.Z2;
      }
      swap.Y1 = swap.Y2;
    }
    swap.X1 = swap.X2;
  }
  return best;
}

void THREEOPT(int n, const TDistances& w, std::array<int, Maxpoints>& route) {
  std::vector<int> ptr(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i + 1 < n; ++i) {
    ptr[static_cast<size_t>(route[static_cast<size_t>(i)])] = route[static_cast<size_t>(i + 1)];
  }
  ptr[static_cast<size_t>(route[static_cast<size_t>(n - 1)])] = route[0];
  for (;;) {
    const SWAPRECORD best = bestSwap(n, w, ptr);
    if (best.GAIN <= 0) {
      break;
    }
    if (best.CHOICE == SYMMETRIC) {
      ptr[static_cast<size_t>(best.X1)] = best.Y2;
      ptr[static_cast<size_t>(best.Y1)] = best.Z2;
    } else {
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
  if (PathList.size() >= static_cast<size_t>(Maxpoints)) {
    return false;
  }
  PathList.push_back(std::make_unique<TTsmRouteNode>(x, y, z, aClsInfo));
  return true;
}

const std::vector<std::unique_ptr<TTsmRouteNode>>& TTsmAlgorithm::Calculate() {
  ShortesPathCalculated = false;
  const int n = static_cast<int>(PathList.size());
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
  return PathList;
}

int TTsmAlgorithm::GetRouteIdx(int Index) const {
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
  PathList.clear();
  ShortesPathCalculated = false;
}

}  // namespace nelvo::import
