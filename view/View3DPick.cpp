/*
 * Finds the elements under the cursor or inside a window and keeps track of what is selected,
 * marked or described. The searches walk the lists in order: those for a point stop at the first
 * hit, the window search visits all selectable elements. The incoming y counts upwards, so each
 * search flips it with mHeight before asking an element. The marked and the described element are
 * remembered between moves as plain pointers, since the lists own them, and this state decides
 * whether a move needs a repaint.
 */
#include <string>
#include <vector>

#include "platform/Format.h"
#include "view/Canvas.h"
#include "view/GBArc.h"
#include "view/GBLine.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/GBPoint.h"
#include "view/Layer.h"
#include "view/View3DCore.h"
#include "view/View3DHost.h"
#include "view/View3DList.h"

namespace nelvo::view {

namespace {

// Lines of the object information, this far apart.
constexpr int kInfoLineHeight = 16;

double real(float v) {
  return static_cast<double>(v);
}

std::string pointsLine(const char* kind, const TGraphBase& e) {
  const TCadVector& a = e.P1();
  const TCadVector& b = e.P2();
  return std::string(kind) + platform::Format("P1 %8.3f %8.3f %8.3f  P2 %8.3f %8.3f %8.3f",
                                              {real(a.x()), real(a.y()), real(a.z()), real(b.x()),
                                               real(b.y()), real(b.z())});
}

// The line of the element's class, the first that matches; and for arcs
// the line of their arc fields.
std::vector<std::string> classLines(const TGraphBase& e) {
  // The more specific classes are tested ahead of TGBArc and TGBLine, because a dynamic_cast to a
  // base class also succeeds for a derived one and would give it the general label.
  std::vector<std::string> lines;
  const auto* arc = dynamic_cast<const TGBArc*>(&e);
  if (dynamic_cast<const TGBPoint*>(&e))
    lines.push_back(platform::Format("Point: %8.3f %8.3f %8.3f ",
                                     {real(e.P1().x()), real(e.P1().y()), real(e.P1().z())}));
  else if (dynamic_cast<const TGBExG01*>(&e))
    lines.push_back(pointsLine("G01: ", e));
  else if (dynamic_cast<const TGBExG02*>(&e))
    lines.push_back(pointsLine("G02: ", e));
  else if (dynamic_cast<const TGBExG03*>(&e))
    lines.push_back(pointsLine("G03: ", e));
  else if (dynamic_cast<const TGBCircle*>(&e))
    lines.push_back(pointsLine("Circle: ", e));
  else if (arc)
    lines.push_back(pointsLine("Arc: ", e));
  else if (dynamic_cast<const TGBLine*>(&e))
    lines.push_back(pointsLine("Line: ", e));
  else if (dynamic_cast<const TGBPLine*>(&e))
    lines.push_back(pointsLine("PLine: ", e));
  else
    lines.push_back("undefined type");
  // Independent of the chain above, so an element labelled as a circle or G02 gets this line too
  // when it is a TGBArc.
  if (arc)
    lines.push_back(platform::Format("radius %8.3f  phi1 %8.3f phi2 %8.3f",
                                     {arc->R(), arc->phi1(), arc->phi2()}));
  return lines;
}

}  // namespace

bool TView3DCore::SelectXY(int x, int y, TGraphBase*& selobj) {
  for (TView3DList* list : mView3DLists) {
    // Only the two selection searches respect this flag. MarkXY and InfoXY look at all lists.
    if (!list->EnableSelect())
      continue;
    for (const auto& e : list->List()) {
      // With mHeight 600 a y of 500 becomes 100. The test itself changes the selection state of
      // the element it hits, so stopping at the first hit keeps a click to one element.
      if (e->SelectXY(x, mHeight - y)) {
        mSelectionChanged = true;
        selobj = e.get();
        return true;
      }
    }
  }
  return false;
}

bool TView3DCore::SelectWindow(int x1, int y1, int x2, int y2, TGraphBase*& selobj) {
  bool any = false;
  for (TView3DList* list : mView3DLists) {
    if (!list->EnableSelect())
      continue;
    for (const auto& e : list->List()) {
      // There is no early return, so selobj ends as the last hit in list order. Without a hit it
      // keeps the value the caller gave it.
      if (e->SelectWindow(x1, mHeight - y1, x2, mHeight - y2)) {
        any = true;
        selobj = e.get();
      }
    }
  }
  return any;
}

void TView3DCore::DeselectAll() {
  forEachElement([this](TView3DList&, TGraphBase& e) {
    // The flag is raised only when something was selected, which spares MouseDown a repaint after
    // a click on empty space.
    if (e.State() & sfSelected) {
      e.Deselect();
      mSelectionChanged = true;
    }
  });
}

void TView3DCore::SelectAll() {
  forEachElement([](TView3DList&, TGraphBase& e) { e.Select(); });
  Paint();
}

void TView3DCore::GetSelect() {
  TView3DList* receiver = nullptr;
  for (TView3DList* list : mView3DLists) {
    // If several lists ask, the last one in order receives the elements.
    if (list->GetSelect())
      receiver = list;
  }
  if (!receiver)
    return;
  // Requests that lost to the receiver are withdrawn as well, so none stays pending for a later
  // call.
  for (TView3DList* list : mView3DLists) {
    if (list->GetSelect())
      list->SetGetSelect(false);
  }
  // Copies: the receiver owns what it holds, as every list does.
  for (TView3DList* list : mView3DLists) {
    // Add may reallocate the vector of the receiver, which would invalidate the loop if that list
    // were walked here.
    if (list == receiver)
      continue;
    for (const auto& e : list->List()) {
      if (e->State() & sfSelected)
        receiver->Add(e->clone());
    }
  }
}

void TView3DCore::MarkXY(int x, int y) {
  const int ey = mHeight - y;
  // Its owner may have freed the marked element since.
  if (mMarkobj && !registered(mMarkobj))
    mMarkobj = nullptr;
  // While an element is marked only that one is tested. When the cursor leaves it the mark is
  // dropped and this call ends, so another element can be marked from the next move on.
  if (mMarkobj) {
    if (!mMarkobj->MarkXY(x, ey)) {
      mMarkobj->SetState(sfMarkedP1 | sfMarkedP2, false);
      mMarkobj = nullptr;
    }
    return;
  }
  for (TView3DList* list : mView3DLists) {
    for (const auto& e : list->List()) {
      if (!e->MarkXY(x, ey))
        continue;
      mMarkobj = e.get();
      // P1 is taken when its bit is set, even if the bit of P2 is set too.
      const TCadVector& p = (e->State() & sfMarkedP1) ? e->P1() : e->P2();
      mCurrentMarked = TVector(p.x(), p.y(), p.z());
      Changed();
      Invalidate();
      return;
    }
  }
}

void TView3DCore::InfoXY(int x, int y) {
  for (TView3DList* list : mView3DLists) {
    for (const auto& e : list->List()) {
      if (!e->SelectXY(x, mHeight - y))
        continue;
      // The test toggled the selection; information never selects.
      e->Deselect();
      // Staying on the same element causes no repaint. The stored pointer is only compared here
      // and not followed, so it does no harm if that element has been freed.
      if (e.get() == mInfoobj)
        return;
      mInfoobj = e.get();
      Changed();
      // The text goes straight onto the canvas, so painting has to come first or it would cover
      // the text.
      Paint();
      writeInfo(*e, *list, x, mHeight - y);
      return;
    }
  }
  // The cursor has left the element, and the repaint removes its text.
  if (mInfoobj) {
    mInfoobj = nullptr;
    Changed();
    Paint();
  }
}

void TView3DCore::writeInfo(TGraphBase& obj, const TView3DList& list, int x, int y) {
  TCanvas& canvas = mHost.canvas();
  canvas.setBrush({clInfoBk, TBrushStyle::bsSolid});
  TFont font = canvas.font();
  font.Color = clBlack;
  canvas.setFont(font);
  std::vector<std::string> lines;
  lines.push_back(platform::Format("Element %u of ", {static_cast<uint32_t>(list.IndexOf(&obj))}) +
                  list.Name());
  // An element without a layer gets only the first line, with its index counted from 0 and the
  // name of the list.
  if (obj.Layer()) {
    lines.push_back("Layer: " + obj.Layer()->Name());
    for (std::string& line : classLines(obj))
      lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) {
    canvas.textOut(x, y, line);
    // The y passed in is already flipped to count downwards, so adding moves down: lines starting
    // at 100 continue at 116 and 132.
    y += kInfoLineHeight;
  }
}

}  // namespace nelvo::view
