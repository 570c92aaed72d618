#pragma once

#include <cstdint>
#include <vector>

namespace nelvo::view {

// One remembered view: zoom, pan and the camera's angles (degrees).
struct TViewParam {
  double zoom = 1.0;
  int32_t xPan = 0;
  int32_t yPan = 0;
  double alpha = 0;
  double betha = 0;

  bool operator==(const TViewParam&) const = default;
};

// The views a user went through, oldest first, and the one shown. Whoever
// attaches it to a view owns it; the view only appends and moves through it.
class TViewList {
public:
  int Count() const { return static_cast<int>(mItems.size()); }
  bool Empty() const { return mItems.empty(); }
  const TViewParam& operator[](int index) const { return mItems.at(static_cast<size_t>(index)); }
  const TViewParam& Last() const { return mItems.back(); }
  // Appends and returns the new index.
  int Add(const TViewParam& view) {
    mItems.push_back(view);
    return Count() - 1;
  }
  void Clear() {
    mItems.clear();
    CurrentView = -1;
  }

  int CurrentView = -1;

private:
  std::vector<TViewParam> mItems;
};

}  // namespace nelvo::view
