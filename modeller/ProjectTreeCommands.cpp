// The project tree's editing commands on CAM items: delete, copy and
// paste of programs, and drag and drop of groups and contours.

#include "modeller/CadModel.h"
#include "modeller/CamModel.h"
#include "modeller/CamProgram.h"
#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/Undo.h"
#include "platform/BinaryStream.h"
#include "view/UndoHistory.h"
#include "view/View3DList.h"

namespace nelvo::modeller {

namespace {

// Casts by dynamic_cast, so a class derived from T is accepted, while null or an unrelated object
// raises the invalid-cast error. Callers can use the reference without a check.
template <typename T>
T& as(view::TModellerComponent* c) {
  auto* t = dynamic_cast<T*>(c);
  if (!t)
    ThrowInvalidCast();
  return *t;
}

// Matches the exact kind and is false for null. The static_casts further down rely on such a test
// having passed first.
bool is(const view::TModellerComponent* c, TProcessKind kind) {
  return IsKind(c, kind);
}

bool isProgram(const view::TModellerComponent* c) {
  return is(c, TProcessKind::CamProgram);
}
bool isGroup(const view::TModellerComponent* c) {
  return is(c, TProcessKind::ContourGroup);
}
bool isContour(const view::TModellerComponent* c) {
  return is(c, TProcessKind::Contour);
}

// Takes source out of its old container and appends it to the new one,
// which becomes its parent before anything reads it.
TProcessingBase& move(view::TModellerComponent* source, view::TModellerComponent* parent,
                      view::TModellerComponent* oldParent) {
  // Both containers are cast before Remove runs, so a wrong class raises while the item is still
  // in its old place.
  auto& from = as<TProcessingBase>(oldParent);
  auto& to = as<TProcessingBase>(parent);
  std::unique_ptr<TProcessingBase> item = from.Remove(&as<TProcessingBase>(source));
  if (!item)
    ThrowInvalidCast();
  item->SetParent(&to);
  return *to.Append(std::move(item));
}

}  // namespace

// The parent's class picks the branch. A known parent with a child of the wrong class raises; -1
// only means that the parent is no container handled here.
int TModellerProjectManager::Delete(view::TModellerComponent* MCParent,
                                    view::TModellerComponent* MC) {
  if (auto* cad = dynamic_cast<TCADModel*>(MCParent)) {
    cad->DeleteGeoList(&as<view::TView3DList>(MC));
    return 1;
  }
  if (auto* cam = dynamic_cast<TCAMModel*>(MCParent)) {
    const TCamProgram& program = as<TCamProgram>(MC);
    // Cleared before the deletion so the active pointer is not left on a deleted program.
    if (mActiveCAMProgram == &program)
      mActiveCAMProgram = nullptr;
    cam->Delete(&program);
    return 1;
  }
  if (isProgram(MCParent) || isGroup(MCParent) || is(MCParent, TProcessKind::DrillGroup)) {
    as<TProcessingBase>(MCParent).Delete(&as<TProcessingBase>(MC));
    return 1;
  }
  return -1;
}

void TModellerProjectManager::dropCopy() {
  // The source is a raw pointer, so it is used only while its token shows the model still exists.
  // The model lets go of the copy before the copy is freed.
  if (mCopySource && !mCopySourceAlive.expired())
    mCopySource->HoldCopy(nullptr);
  mCopyItem.reset();
  mCopySource = nullptr;
  mCopySourceAlive.reset();
}

// Returns 0 in either case; anything but a program leaves the previously held copy in place.
int TModellerProjectManager::CopyItem(view::TModellerComponent* MC) {
  if (!isProgram(MC))
    return 0;
  auto& program = static_cast<TCamProgram&>(*MC);
  dropCopy();
  mCopyItem = TCamProgram::Copy(program);
  // A program whose parent is no CAM model leaves the source null, and PasteItem then refuses the
  // copy, since its target is never null at that test.
  mCopySource = dynamic_cast<TCAMModel*>(program.Parent());
  if (mCopySource) {
    // PasteItem checks this token as well as the pointer, because a later model could occupy the
    // same address.
    mCopySourceAlive = mCopySource->Alive();
    mCopySource->HoldCopy(mCopyItem.get());
  }
  return 0;
}

int TModellerProjectManager::PasteItem(view::TModellerComponent* MC) {
  if (!mCopyItem)
    return -1;
  TCAMModel* target = dynamic_cast<TCAMModel*>(MC);
  if (!target && isProgram(MC))
    target = dynamic_cast<TCAMModel*>(MC->Parent());
  if (!target)
    return -1;
  // The copy's geometry lives in the CAD model it was copied from; in any
  // other project it would be stored under wrong indexes.
  if (target != mCopySource || mCopySourceAlive.expired())
    return -1;
  // Pastes a copy of the held copy, so the held one stays available for further pastes.
  std::unique_ptr<TCamProgram> fresh = TCamProgram::Copy(*mCopyItem);
  fresh->SetParent(target);
  SetUndoAll(*fresh, target->UndoForOperations());
  TCamProgram* added = target->AddCamProgram(std::move(fresh));
  added->Process();
  return 1;
}

bool TModellerProjectManager::DragAllowed(const view::TModellerComponent* MC) {
  return isGroup(MC) || isContour(MC);
}

// Judges by kind alone. EndDragMove is stricter: a contour dropped on a contour is accepted only
// when both belong to the same group.
bool TModellerProjectManager::DragOver(const view::TModellerComponent* MCSource,
                                       const view::TModellerComponent* MCTarget) {
  if (isGroup(MCSource))
    return isProgram(MCTarget);
  if (isContour(MCSource))
    return isProgram(MCTarget) || isGroup(MCTarget) || isContour(MCTarget);
  return false;
}

bool TModellerProjectManager::EndDragMove(view::TModellerComponent* MCSource,
                                          view::TModellerComponent* MCParent,
                                          view::TModellerComponent* MCOldParent) {
  if (isGroup(MCSource) && isProgram(MCParent) && isProgram(MCOldParent)) {
    view::UndoHistory* undo = mUndoHistory;
    if (undo) {
      const auto& group = static_cast<const TProcessingBase&>(*MCSource);
      // Both programs are stored before the move, so the records hold the state to return to. The
      // prefix takes 13 bytes of the 255, leaving 242 for the group's name.
      platform::BinaryWriter& s = undo->Start(("Move Process " + group.Name()).substr(0, 255));
      undo->CreateHeader(MCOldParent);
      static_cast<const TCamProgram&>(*MCOldParent).Store(s);
      undo->CreateHeader(MCParent);
      static_cast<const TCamProgram&>(*MCParent).Store(s);
    }
    // Appending puts the group last: with items A, B, C, dropping A on its own program gives B, C,
    // A.
    move(MCSource, MCParent, MCOldParent);
    if (undo)
      undo->NotifyChanged();
    return true;
  }
  if (!isContour(MCSource))
    return false;
  if (isProgram(MCParent) && isProgram(MCOldParent)) {
    move(MCSource, MCParent, MCOldParent);
    return true;
  }
  if (isProgram(MCParent) && isGroup(MCOldParent)) {
    // The inherit flag follows the container: off directly under a program, on inside a group.
    // Moves between containers of the same kind leave it alone.
    move(MCSource, MCParent, MCOldParent).SetInherit(false);
    return true;
  }
  if (isGroup(MCParent) && isProgram(MCOldParent)) {
    move(MCSource, MCParent, MCOldParent).SetInherit(true);
    return true;
  }
  if (isGroup(MCParent) && isGroup(MCOldParent)) {
    move(MCSource, MCParent, MCOldParent);
    return true;
  }
  // Here MCParent is the contour dropped on, not a container. The parent checks ensure both
  // contours belong to this group before their indexes are used.
  if (isContour(MCParent) && isGroup(MCOldParent) && MCParent->Parent() == MCOldParent &&
      MCSource->Parent() == MCOldParent) {
    auto& group = static_cast<TProcessingBase&>(*MCOldParent);
    const int a = group.GetIndex(MCSource), b = group.GetIndex(MCParent);
    // Swaps the two places rather than inserting: in A, B, C, D, dropping D on A gives D, B, C, A.
    std::swap(group.ItemList()[static_cast<size_t>(a)], group.ItemList()[static_cast<size_t>(b)]);
    if (isProgram(group.Parent()))
      static_cast<TCamProgram&>(*group.Parent()).Process();
    return true;
  }
  return false;
}

bool TModellerProjectManager::EndDragCopy(view::TModellerComponent* MCSource,
                                          view::TModellerComponent* MCParent,
                                          view::TModellerComponent* MCOldParent) {
  // The old parent is only tested; the source group stays where it is.
  if (!(isGroup(MCSource) && isProgram(MCParent) && isProgram(MCOldParent)))
    return false;
  const auto& group = static_cast<const TContourGroup&>(*MCSource);
  std::unique_ptr<TContourGroup> copy = TContourGroup::Copy(group);
  copy->SetName("copy of " + group.Name());
  auto& program = static_cast<TCamProgram&>(*MCParent);
  program.Adopt(std::move(copy));
  return true;
}

}  // namespace nelvo::modeller
