/*
 * Finds the neighbouring element that moves in x/y, skipping null entries and objects without such
 * a move. Negative results are codes, not indices, so callers must test the sign before using one.
 */
#include "interpreter/ContourSearch.h"

#include <algorithm>

#include "interpreter/ContourElement.h"

namespace nelvo::interp {

namespace {

int Size(const TCncObjectList& L) {
  return static_cast<int>(L.size());
}

int FirstMoving(const TCncObjectList& L, int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (L[i] != nullptr && MovesInXY(*L[i])) {
      return i;
    }
  }
  return -1;
}

}  // namespace

int SearchNextIndex(const TCncObjectList& L, int StartIdx) {
  if (L.empty()) {
    return -2;
  }
  if (StartIdx >= Size(L)) {
    return -1;
  }
  return FirstMoving(L, StartIdx < 0 ? 0 : StartIdx, Size(L) - 1);
}

int SearchPreviousIndex(const TCncObjectList& L, int /*StartIdx*/) {
  if (L.size() < 2) {
    return -2;
  }
  for (int i = Size(L) - 1; i >= 0; --i) {
    if (L[i] != nullptr && MovesInXY(*L[i])) {
      return i;
    }
  }
  return -1;
}

int SearchFullNextIndex(const TCncObjectList& L, int StartIdx, const TCncObjectList* /*PathList*/) {
  if (L.size() < 2) {
    return -2;
  }
  const int from = StartIdx < 0 ? 0 : StartIdx;
  const int found = from < Size(L) ? FirstMoving(L, from, Size(L) - 1) : -1;
  // A start at or below 0 has already covered the whole list, so a second scan would find nothing.
  if (found >= 0 || StartIdx <= 0) {
    return found;
  }
  // The cap keeps a start beyond the end inside the list: with 5 objects and StartIdx 7 it scans 0
  // to 4.
  return FirstMoving(L, 0, std::min(StartIdx, Size(L) - 1));
}

}  // namespace nelvo::interp
