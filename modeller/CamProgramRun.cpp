/*
 * Runs a machining program: Process reads the template into the export filter, notes where each
 * toolpath starts and ends, recomputes the groups, links the operations with home moves and writes
 * their moves as G-code in list order. The feed check stands between drawing and writing, so a
 * program that fails it has its home moves but no moves in the filter. The item's kind steers the
 * passes: groups are walked member by member, single operations are taken directly, and a
 * workpiece zero changes the offset for what follows. The start and end points kept on the
 * operations are what the home moves are built from.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modeller/CamProgram.h"
#include "modeller/Contour.h"
#include "modeller/Drill.h"
#include "modeller/WorkPieceZero.h"
#include "modeller/cam/CamExportFilter.h"
#include "modeller/cam/CamRounding.h"
#include "platform/Exceptions.h"
#include "view/ElementStream.h"
#include "view/GBArc.h"
#include "view/GBMoves.h"
#include "view/GBProgramWords.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

// The run of a CAM program: toolpaths, order, home moves and G-code.

namespace nelvo::modeller {

namespace {

bool isMove(const view::TGraphBase& e) {
  return dynamic_cast<const view::TGBExG00*>(&e) || dynamic_cast<const view::TGBExG01*>(&e) ||
         dynamic_cast<const view::TGBExG02*>(&e) || dynamic_cast<const view::TGBExG03*>(&e);
}

bool isGroup(const TProcessingBase& op) {
  return op.Kind() == TProcessKind::ContourGroup || op.Kind() == TProcessKind::DrillGroup;
}

bool isSingle(const TProcessingBase& op) {
  return op.Kind() == TProcessKind::Contour || op.Kind() == TProcessKind::Drill;
}

// An arc whose ends print alike is cut by the interpreter as a full turn.
// That is right for an arc that sweeps (nearly) the whole circle, which is
// written with its centre offset; a short one, whose ends merely lie close
// together, is written as its chord. The sweep comes from the element's own
// angles: its end points cannot tell a full turn from no turn at all.
bool isShortArcWithCoincidentEnds(const view::TGBArc& arc) {
  // Only X and Y count here. With ends 0.01 apart, a sweep of 359.9 degrees stays an arc, while
  // one of 0.5 degrees is reported as short. Ends 0.03 apart in X are never short, whatever the
  // sweep.
  const double dx = double{arc.P2().x()} - arc.P1().x(), dy = double{arc.P2().y()} - arc.P1().y();
  if (std::fabs(dx) > 0.02 || std::fabs(dy) > 0.02)
    return false;
  return arc.phi2() - arc.phi1() < 180;
}

// The operations whose toolpath would be written with a feed of 0 or less,
// which the interpreter refuses to run, each named once.
std::vector<std::string> operationsWithoutFeed(const TProcessingBase::TItemList& items) {
  std::vector<const TProcessingBase*> sources;
  auto check = [&sources](const TProcessingBase& op) {
    const auto* contour = dynamic_cast<const TContour*>(&op);
    // A contour without path elements writes no lines, so its missing feed must not stop the run.
    // Drills fail the cast and are not checked.
    if (!contour || !contour->PathList() || contour->PathList()->GetCount() == 0)
      return;
    const TProcessingBase& source = contour->ValueSource();
    // The test uses the rounded feed because that is the value the toolpath is given; a feed of
    // 0.3 rounds to 0 and counts as missing. Sources are compared by address, so three contours
    // inheriting from one group report that group once, while two operations that share a name are
    // both reported.
    if (RoundToInt32(source.Feed()) <= 0 && std::ranges::find(sources, &source) == sources.end())
      sources.push_back(&source);
  };
  for (const auto& item : items) {
    if (item->Kind() == TProcessKind::Contour)
      check(*item);
    else if (item->Kind() == TProcessKind::ContourGroup)
      for (const auto& contour : item->ItemList())
        check(*contour);
  }
  std::vector<std::string> names;
  for (const TProcessingBase* source : sources)
    names.push_back(source->Name());
  return names;
}

}  // namespace

void TCamProgram::Process() {
  view::TVector W0;
  TCamExportFilter& filter = *mCamExportFilter;
  filter.Clear();
  // What the read reported about the template is the program's news too.
  const size_t reported = filter.Log().size();
  if (filter.ReadTemplate("template.txt") != 0) {
    const auto news = filter.Log().begin() + static_cast<std::ptrdiff_t>(reported);
    InfoText().insert(InfoText().end(), news, filter.Log().end());
  }
  filter.SetOffsett(&W0);
  // An empty program ends here, with the template read but no moves and no M30 written.
  if (mItemList.empty())
    return;
  view::TVector CurrentPos;
  CalculatePStartPEndTotal();
  // Only groups are recomputed. A contour or drill placed directly in the program is exported with
  // the toolpath of its own last Process.
  for (auto& item : mItemList) {
    if (item->Kind() == TProcessKind::ContourGroup) {
      item->Process();
    } else if (item->Kind() == TProcessKind::DrillGroup) {
      item->Process();
      item->Optimize();
    }
  }
  CalculateMhomeTotal(&CurrentPos);
  // Leaves before the first move is written, since a program with some operations missing would be
  // worse than none for the machine. The home moves are already drawn by now, and Changed
  // announces them.
  if (const std::vector<std::string> unfed = operationsWithoutFeed(mItemList); !unfed.empty()) {
    for (const std::string& name : unfed)
      InfoText().push_back("no feed set for " + name);
    Changed(this);
    return;
  }
  bool W0Changed = false;
  // The offset must be known before the opening rapid is written, so a workpiece zero ahead of the
  // first move is looked up here, before the loop reaches it.
  const view::TGraphBase* FirstMove = GetFirst(&W0, W0Changed);
  if (W0Changed)
    filter.SetOffsett(&W0);
  // ProcessContour and ProcessDrill write only the end point of each move, so the point where the
  // first move begins has to be written here.
  if (FirstMove)
    filter.Process_G00(FirstMove->P1().x(), FirstMove->P1().y(), FirstMove->P1().z());
  for (auto& item : mItemList) {
    switch (item->Kind()) {
      case TProcessKind::Contour:
        ProcessContour(CurrentPos, item.get(), filter);
        break;
      case TProcessKind::ContourGroup:
        item->Optimize();
        for (const auto& contour : item->ItemList())
          ProcessContour(CurrentPos, contour.get(), filter);
        break;
      case TProcessKind::DrillGroup:
        for (const auto& drill : item->ItemList())
          ProcessDrill(CurrentPos, drill.get(), filter);
        break;
      case TProcessKind::Drill:
        ProcessDrill(CurrentPos, item.get(), filter);
        break;
      // Takes effect from its place in the list: operations before it were written with the
      // earlier offset, those after it use this one.
      case TProcessKind::WorkPieceZero:
        W0 = static_cast<const TWorkPieceZero&>(*item).GetW0();
        filter.SetOffsett(&W0);
        break;
      default:
        break;
    }
  }
  filter.Process_M30();
}

void TCamProgram::ProcessContour(view::TVector& CurrentPos, const TProcessingBase* Contour,
                                 TCamExportFilter& CaEx) const {
  // A contour without working elements writes nothing and leaves CurrentPos as it was.
  const auto* contour = dynamic_cast<const TContour*>(Contour);
  if (!contour || contour->WorkingElements().empty())
    return;
  // The lines start with the toolpath's own first move: a rapid to the
  // contour line itself would go down to the work surface on the uncut
  // side of the offset.
  const view::TView3DList* path = contour->PathList();
  if (path) {
    for (const auto& e : path->List()) {
      const view::TCadVector& p2 = e->P2();
      switch (e->ObjectID()) {
        case view::ObjID_ExG00:
          CaEx.Process_G00(p2.x(), p2.y(), p2.z());
          break;
        case view::ObjID_ExG01:
          CaEx.Process_G01(p2.x(), p2.y(), p2.z());
          break;
        case view::ObjID_ExG02:
        case view::ObjID_ExG03: {
          const auto& arc = static_cast<const view::TGBArc&>(*e);
          if (isShortArcWithCoincidentEnds(arc)) {
            CaEx.Process_G01(p2.x(), p2.y(), p2.z());
            break;
          }
          const bool cw = e->ObjectID() == view::ObjID_ExG02;
          // The centre is written relative to the arc's start, not as a position: a start at (10,
          // 0) and a centre at (0, 0) give i = -10 and j = 0.
          const double i = double{arc.M().x()} - arc.P1().x();
          const double j = double{arc.M().y()} - arc.P1().y();
          if (cw)
            CaEx.Process_G02(p2.x(), p2.y(), p2.z(), i, j);
          else
            CaEx.Process_G03(p2.x(), p2.y(), p2.z(), i, j);
          break;
        }
        case view::ObjID_ExCncF:
          // Feed words are elements of the path themselves, so their place among the moves decides
          // which moves they apply to.
          CaEx.Process_F(static_cast<const view::TGBExCncF&>(*e).Value());
          break;
        default:
          break;
      }
    }
  }
  if (path && path->GetCount() > 0)
    CurrentPos.Copy(path->List().back()->P2());
  else
    CurrentPos.Copy(contour->WorkingElements().front()->P2());
}

void TCamProgram::ProcessDrill(view::TVector& CurrentPos, const TProcessingBase* Drill,
                               TCamExportFilter& CaEx) const {
  const auto* drill = dynamic_cast<const TDrill*>(Drill);
  if (!drill || drill->Holes().empty())
    return;
  // Rapids and straight moves are written; an element of another type in a drill's path is passed
  // over.
  if (const view::TView3DList* path = drill->PathList()) {
    for (const auto& e : path->List()) {
      const view::TCadVector& p2 = e->P2();
      if (dynamic_cast<const view::TGBExG00*>(e.get()))
        CaEx.Process_G00(p2.x(), p2.y(), p2.z());
      else if (dynamic_cast<const view::TGBExG01*>(e.get()))
        CaEx.Process_G01(p2.x(), p2.y(), p2.z());
    }
  }
  CurrentPos.Copy(*drill->PEnd());
}

view::TGraphBase* TCamProgram::GetFirst(view::TVector* W0, bool& W0Changed) {
  W0Changed = false;
  // Zeros met before the first move overwrite each other, so the last one counts. W0Changed can be
  // true although no move is found and the result is null. Without a W0 to fill, the search ends
  // at the first zero.
  for (const auto& item : mItemList) {
    if (item->Kind() == TProcessKind::WorkPieceZero) {
      if (!W0)
        return nullptr;
      *W0 = static_cast<const TWorkPieceZero&>(*item).GetW0();
      W0Changed = true;
    }
    if (view::TGraphBase* first = item->First())
      return first;
  }
  return nullptr;
}

void TCamProgram::CalculatePStartPEndContour(TProcessingBase* Contour) {
  if (!Contour)
    throw platform::Exception("Camprogram CalcultePStart of Contour Contour = nil");
  const view::TView3DList* path = Contour->PathList();
  // Without a path list the points keep their old values; with a list that holds no moves they end
  // up cleared.
  if (!path)
    return;
  Contour->SetPStart();
  Contour->SetPEnd();
  const auto& list = path->List();
  // Elements such as feed words have no place in the start and end, so the first real move is
  // searched from the front and the last from the back. For a feed word, a rapid (0,0) to (5,0)
  // and a cut (5,0) to (5,9), the start is (0,0) and the end (5,9).
  for (const auto& e : list)
    if (isMove(*e)) {
      Contour->SetPStart(&e->P1());
      Contour->SetPEnd(&e->P2());
      break;
    }
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (isMove(**it)) {
      Contour->SetPEnd(&(*it)->P2());
      break;
    }
}

void TCamProgram::CalculatePStartPEndTotal() {
  for (auto& item : mItemList) {
    if (isGroup(*item)) {
      for (auto& member : item->ItemList())
        CalculatePStartPEndContour(member.get());
    } else if (isSingle(*item)) {
      CalculatePStartPEndContour(item.get());
    }
  }
}

void TCamProgram::CalculateMhomeElement(const view::TVector*& PLast,
                                        TProcessingBase* Contour) const {
  view::TView3DList* home = Contour->HomeList();
  // Cleared before the start point is tested, so an operation that has lost its toolpath does not
  // keep an old home move.
  if (home)
    home->Clear();
  // PLast stays as it was here, so the next home move spans the skipped operation: if A ends at
  // (5,9), B has no start and C starts at (20,0), C's home move runs from (5,9) to (20,0).
  if (!Contour->PStart())
    return;
  if (!PLast)
    throw platform::Exception("PLast is nil");
  if (home) {
    home->SetActive(true);
    home->SetChanged(true);
    const view::TProjection3D* projection = View3D() ? &View3D()->Projection3D() : nullptr;
    home->Add(std::make_unique<view::TGBExG00>(*PLast, *Contour->PStart(), projection, mLayerG00));
  }
  // PLast now points at a point of this operation, which must therefore stay in place until the
  // next one has been linked.
  PLast = Contour->PEnd() ? Contour->PEnd() : Contour->PStart();
}

void TCamProgram::CalculateMhomeTotal(const view::TVector* PStart) {
  if (mItemList.empty())
    return;
  const view::TVector* Last = PStart;
  // Without a given start the chain begins at the end point of the program's first move; if there
  // is no move at all, nothing is linked and old home lists stay untouched.
  if (!Last) {
    const view::TGraphBase* first = GetFirstGeometryTotal();
    if (!first)
      return;
    Last = &first->P2();
  }
  for (auto& item : mItemList) {
    if (isGroup(*item)) {
      for (auto& member : item->ItemList())
        CalculateMhomeElement(Last, member.get());
    } else if (isSingle(*item)) {
      // A workpiece zero has no toolpath and leaves Last alone. Any other kind that is neither
      // group nor single operation stops the run with an exception.
      CalculateMhomeElement(Last, item.get());
    } else if (item->Kind() != TProcessKind::WorkPieceZero) {
      throw platform::Exception("unknown element");
    }
  }
}

view::TGraphBase* TCamProgram::GetFirstGeometryFromPathList(const TProcessingBase* Contour) {
  if (!Contour || !Contour->PathList())
    return nullptr;
  for (const auto& e : Contour->PathList()->List())
    if (isMove(*e))
      return e.get();
  return nullptr;
}

// Follows list order, and member order inside a group, passing over operations whose path holds no
// move.
view::TGraphBase* TCamProgram::GetFirstGeometryTotal() const {
  for (const auto& item : mItemList) {
    if (isSingle(*item)) {
      if (view::TGraphBase* e = GetFirstGeometryFromPathList(item.get()))
        return e;
    } else if (isGroup(*item)) {
      for (const auto& member : item->ItemList())
        if (view::TGraphBase* e = GetFirstGeometryFromPathList(member.get()))
          return e;
    }
  }
  return nullptr;
}

}  // namespace nelvo::modeller
