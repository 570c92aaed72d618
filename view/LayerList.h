#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "view/Colors.h"
#include "view/Layer.h"
#include "view/ModellerComponent.h"

namespace nelvo::view {

class ELayerListError : public platform::Exception {
public:
  explicit ELayerListError(const std::string& message, int32_t info = 0)
      : platform::Exception(message), myInfo(info) {}
  int32_t myInfo;
};

class TLayerList;

// The list that raises it, and the layer concerned.
using TLayerListEvent = std::function<void(TLayerList& sender, TLayer& layer)>;

// The ordered, owning list of layers that graphic elements refer to by
// index and drawing code looks up by name. Index 0 holds the default layer
// ("Default"), and every index or name the list lacks is answered with it,
// so an element whose layer went missing still draws with a sane pen.
//
// Stored record (also the layer file "DefaultLayer.lay"), little-endian:
//   8 bytes  component header (undo identifier, class tag 5)
//   u16      state word
//   i32      N = Count - 1, then N layer records for indices 1 .. Count - 1
// The layer at index 0 is never stored; reading puts the stored layers
// behind the list's own default layer.
class TLayerList : public TModellerComponent {
public:
  // A list holds at most this many layers: its indices are 16-bit.
  static constexpr int kMaxLayers = 65536;

  // A new list with its default layer at index 0.
  TLayerList();
  explicit TLayerList(UndoHistory* AUndo);
  // Reads a stored record behind the default layer. A damaged record is
  // reported ("Error in load layer list?") and the layers read so far stay.
  TLayerList(platform::BinaryReader& s, UndoHistory* AUndo);
  // A list with a copy of every layer of Instance (handlers included), or
  // with a new default layer when Instance has none.
  static std::unique_ptr<TLayerList> Copy(const TLayerList& Instance, UndoHistory* AUndo);
  ~TLayerList() override;

  uint32_t ClassTag() const override;
  std::string ClassName() const override;

  int Count() const { return static_cast<int>(mLayerList.size()); }
  const std::vector<std::unique_ptr<TLayer>>& LayerList() const { return mLayerList; }

  // The layer at index 0. An emptied list (ClearAll) answers with a spare
  // "Default" layer that it keeps until it is destroyed, so what a lookup
  // returned never dies while the list lives.
  TLayer* DefaultLayer() const;
  // The layer at Index; the default layer for any index the list lacks.
  TLayer* Get(int Index) const;
  // Sets Layer to the layer at Index, or to none for Index >= Count, and
  // returns it. A negative Index raises platform::EListError.
  TLayer* Get(int Index, TLayer*& Layer) const;
  // The first layer, from index 0 on, named exactly Name; else the default.
  TLayer* Get(std::string_view Name) const;
  // Raise ELayerListError "Layer list index out of bounds" for LayerNo >=
  // Count and platform::EListError for a negative one.
  std::string GetName(int LayerNo) const;
  TColor GetColor(int LayerNo) const;
  // The position of layer in the list; -1 when the list does not hold it.
  int IndexOf(const TLayer* layer) const;
  // One more than the largest identifier held; 0 for an empty list.
  int32_t GetFreeID() const;
  // 1 when a layer from index 1 on has exactly this name, else 0.
  int NameReserved(std::string_view LayerName) const;
  // The first free name "Layer k" with k below Count: 0 with LayerName set;
  // 1 with LayerName empty when every k is taken or the list is empty.
  int GetNewName(std::string& LayerName) const;

  // Takes the layer, makes this list its parent and hears its changes,
  // raises OnChange and returns the new index. A missing layer gives -1;
  // a list already holding kMaxLayers raises ELayerListError.
  int Add(std::unique_ptr<TLayer> Layer);
  // Assigns Value's fields to the layer at index (1 .. Count - 1); index 0
  // and indices outside raise ELayerListError.
  void SetItem(int index, const TLayer& Value);
  // Takes out the first layer from index 1 on with this identifier and hands
  // it over, no longer attached to the list; empty when none matches. Graphic
  // elements may still point at it: the caller keeps it alive while they do.
  std::unique_ptr<TLayer> Delete(uint16_t ID);
  // Appends a copy of L named "copy of " + L's name (prefixed again while
  // the name is taken) and returns it; none when L is not in the list.
  TLayer* CopyLayer(const TLayer* L);
  // The same for the layer at Index; none for Index >= Count, and a negative
  // Index raises platform::EListError.
  TLayer* CopyLayer(int Index);
  // Raises ELayerListError "Undefined Method in Layerlist".
  [[noreturn]] void ClearLayer(int Index);
  // Frees every layer but the one at index 0.
  void Clear();
  // Frees every layer; the first time, the default layer is kept aside as
  // the spare the empty list answers with.
  void ClearAll();
  // The default set: 24 layers appended with no parent, no handler and no
  // event, so stored elements record them as index 0.
  void CreateDefaultLayers();
  // When State is true: Clear, then the default set.
  void SetDefaultLayers(bool State);
  bool GenerateDefaultLayers() const { return mDefaultLayers; }
  // Identifiers 1 .. Count - 1 for the layers from index 1 on, raising
  // their events; the default layer keeps its identifier.
  void Reorder();
  void SetState(uint8_t Flag, bool Enable);
  uint16_t State() const { return mState; }
  // The handler of every layer added: raises OnChange.
  void LayerChanged(TLayer& Sender);

  // Writes the record; 0, or -1 after a reported error.
  int Store(platform::BinaryWriter& s) const;
  // Frees every layer but the default one and reads a record behind it;
  // 0, or -1 after a reported error ("Error on loading layer list?"), the
  // layers read so far staying.
  int LoadData(platform::BinaryReader& s);
  // The record as the whole file, written through a temporary file so a
  // failure keeps the old one; 0, or -1 on any error.
  int SaveToFile(const std::string& name) const;
  // 0, or -1 when the file cannot be read or its record is damaged.
  int LoadFromFile(const std::string& name);

  TLayerListEvent OnChange;
  // Declared for callers; the list raises it nowhere.
  TLayerListEvent OnLayerChanged;

private:
  void attach(TLayer& layer);
  void ensureDefaultLayer();
  void readRecord(platform::BinaryReader& s);
  void checkIndex(int index) const;

  std::vector<std::unique_ptr<TLayer>> mLayerList;
  uint16_t mState = 0;
  std::unique_ptr<TLayer> mSpareDefault;
  bool mDefaultLayers = false;
};

}  // namespace nelvo::view
