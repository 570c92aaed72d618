/*
 * Keeps the item list of a machining program: fills it from a stored record or by single items,
 * copies it, stores it and passes shared settings down to the members. LoadData builds each item
 * by its kind and hands it to Adopt, which gives it parent, undo history and layers, and only then
 * lets it compute its toolpath. The layer setters keep the layer in the program as well as in the
 * items, so that Adopt can give it to an item that arrives later.
 */
#include "modeller/CamProgram.h"

#include "modeller/Contour.h"
#include "modeller/ContourGroup.h"
#include "modeller/Drill.h"
#include "modeller/DrillGroup.h"
#include "modeller/cam/CamExportFilter.h"
#include "platform/BinaryStream.h"
#include "platform/Format.h"

namespace nelvo::modeller {

// Goes down through the members as well, so a group that arrives already filled brings its
// contours or drills under the same history.
void SetUndoAll(TProcessingBase& op, view::UndoHistory* undo) {
  op.SetUndo(undo);
  for (auto& item : op.ItemList())
    SetUndoAll(*item, undo);
}

TCamProgram::TCamProgram(view::TView3DCore* View3D, TCADModel* CADModel, TToolList* ToolList)
    : TProcessingBase(View3D, CADModel, ToolList),
      mCamExportFilter(std::make_unique<TCamExportFilter>()) {
  setObjID(kObjCamProgram);
}

TCamProgram::~TCamProgram() = default;

uint32_t TCamProgram::ClassTag() const {
  return 108;
}

std::string TCamProgram::ClassName() const {
  return "TCamProgram";
}

std::unique_ptr<TCamProgram> TCamProgram::Copy(const TCamProgram& instance) {
  auto copy = copyAs(instance);
  // Kind decides which class the item is cast to, so a group class must report its own kind. An
  // item of another kind leaves c empty and is passed over: a list of one contour group and one
  // single drill gives a copy with one item.
  for (const auto& item : instance.mItemList) {
    std::unique_ptr<TProcessingBase> c;
    if (item->Kind() == TProcessKind::ContourGroup)
      c = TContourGroup::Copy(static_cast<const TContourGroup&>(*item));
    else if (item->Kind() == TProcessKind::DrillGroup)
      c = TDrillGroup::Copy(static_cast<const TDrillGroup&>(*item));
    if (c) {
      c->SetParent(copy.get());
      copy->Append(std::move(c));
    }
  }
  return copy;
}

void TCamProgram::Store(platform::BinaryWriter& s) const {
  TProcessingBase::Store(s);
  storeItems(s);
}

TProcessingBase* TCamProgram::Adopt(std::unique_ptr<TProcessingBase> item) {
  // The item must exist, and its settings go in before the move, after which this pointer is
  // empty. Callers go on with the pointer that comes back.
  item->SetParent(this);
  SetUndoAll(*item, Undo());
  item->SetLayerG00(mLayerG00);
  item->SetLayerG01A(mLayerG01A);
  item->SetLayerG01S(mLayerG01S);
  return Append(std::move(item));
}

int TCamProgram::LoadData(platform::BinaryReader& s) {
  s.ReadInt32();  // the kind, which the caller chose the class by
  readRecord(s);
  if (!mItemList.empty())
    Clear();
  const size_t count = readItemCount(s);
  for (size_t i = 0; i < count; ++i) {
    // The kind is consumed here, so the Load functions begin at the field behind it. A 4, for
    // example, leads to TDrillGroup::Load.
    const int32_t kind = s.ReadInt32();
    std::unique_ptr<TProcessingBase> item;
    switch (kind) {
      case kObjContour:
        item = TContour::Load(s, View3D(), CADModel(), ToolList());
        break;
      case kObjContourGroup:
        item = TContourGroup::Load(s, View3D(), CADModel(), ToolList());
        break;
      case kObjDrillGroup:
        item = TDrillGroup::Load(s, View3D(), CADModel(), ToolList());
        break;
      case kObjDrill:
        item = TDrill::Load(s, View3D(), CADModel(), ToolList());
        break;
      default:
        // An item record carries no length to skip by, so reading cannot go on behind an unknown
        // kind.
        throw platform::Exception(platform::Format(
            "Detect unknown obj id  >> '%d' << in TCAMProgram.Load routine!", {kind}));
    }
    item->SetView3D(View3D());
    item->SetCADModel(CADModel());
    item->SetToolList(ToolList());
    TProcessingBase* adopted = Adopt(std::move(item));
    // Processing waits until Adopt has set the layers, because the toolpath elements are drawn on
    // them.
    adopted->Process();
  }
  Changed(this);
  return 0;
}

TProcessingBase* TCamProgram::Get(int Index) const {
  if (Index < 0 || Index >= static_cast<int>(mItemList.size()))
    return nullptr;
  return mItemList[static_cast<size_t>(Index)].get();
}

std::unique_ptr<TProcessingBase> TCamProgram::SetItem(int index,
                                                      std::unique_ptr<TProcessingBase> Value) {
  if (index < 0 || index >= static_cast<int>(mItemList.size()))
    return Value;
  std::swap(mItemList[static_cast<size_t>(index)], Value);
  return Value;
}

int32_t TCamProgram::GetIndex(const view::TModellerComponent* Instance) const {
  // A null Instance fails this cast too and raises the same error.
  if (!dynamic_cast<const TProcessingBase*>(Instance))
    throw TCAMProgramError("Wrong Instance Type");
  return TProcessingBase::GetIndex(Instance);
}

int TCamProgram::SetTemplateFilename(const std::string& S) {
  if (!mCamExportFilter)
    throw TCAMProgramError("Camexportfilter not assigned");
  mCamExportFilter->SetTemplateFileName(S);
  return 1;
}

void TCamProgram::SetLayerG00(view::TLayer* layer) {
  mLayerG00 = layer;
  for (auto& item : mItemList)
    item->SetLayerG00(layer);
}

void TCamProgram::SetLayerG01A(view::TLayer* layer) {
  mLayerG01A = layer;
  for (auto& item : mItemList)
    item->SetLayerG01A(layer);
}

void TCamProgram::SetLayerG01S(view::TLayer* layer) {
  mLayerG01S = layer;
  for (auto& item : mItemList)
    item->SetLayerG01S(layer);
}

}  // namespace nelvo::modeller
