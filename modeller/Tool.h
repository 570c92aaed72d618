#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "view/Layer.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
}  // namespace nelvo::platform

namespace nelvo::view {
class TLayerList;
}

namespace nelvo::modeller {

class TToolList;
class TTool;

enum class TTooltype : uint8_t {
  tpToolDrill = 0,
  tpToolMillingCutter = 1,
  tpMiddle = 2,
  tpUnknown = 3,
  tpMeasure = 4,
  tpNoTool = 5,
};

using TToolEvent = std::function<void(TTool& sender)>;

// One cutter of the modeller's own tool catalogue, kept apart from the
// machine's tool table: CAM operations name it by its position in the
// project's tool list, tool assignments by its name.
//
// Record, little-endian, 66 bytes plus two per name code unit:
//   u8   class tag (6)            i32  N, then N UTF-16 code units of the name
//   i32  id        f64 width      i32  speed     i32 feed
//   f64  height    f64 diameter   u16  state     f64 depth    f64 zUp
//   u8   tool type                u16  layer state
//   i32  position of the display layer in its layer list
// The layer is stored by position because a loaded tool re-finds it in the
// project's layer list, which is read before the tools.
class TTool {
public:
  // The least a record takes: its fields with an empty name.
  static constexpr size_t kMinRecordSize = 66;

  // "tool not defined", tpUnknown, every number 0, no layer.
  TTool();
  explicit TTool(view::TLayer* Layer);
  // A tool of type tpNoTool is named "no Tool" whatever Name says.
  TTool(int32_t ID, std::string_view Name, TTooltype ToolType, uint16_t LayerState, int32_t Speed,
        int32_t Feed, double Height, double Diameter, view::TLayer* Layer);
  TTool(const TTool&) = delete;
  TTool& operator=(const TTool&) = delete;
  virtual ~TTool() = default;

  // A new tool with Instance's values as Assign takes them.
  static std::unique_ptr<TTool> Copy(const TTool& Instance);
  // Reads a record; no layer, parent or event, the stored layer position
  // kept for SetLayerList. A short or damaged record raises
  // platform::EStreamError.
  static std::unique_ptr<TTool> Load(platform::BinaryReader& s);

  // Refreshes the layer position from the layer's list, then writes the
  // record.
  virtual void Store(platform::BinaryWriter& s);

  // Takes id, name, layer state, speed, feed, height, diameter, tool type
  // and the change event; width, state, depth, zUp, layer, layer position
  // and parent stay.
  void Assign(const TTool& L);
  void SetState(uint8_t Flag, bool Enable);
  // The layer at the stored position, the list's default layer where the
  // list lacks it; nothing without a list.
  void SetLayerList(const view::TLayerList* LayerList);
  // Keeps the tool's own layer: callers offer one, nothing reads it back.
  void SetLayer(view::TLayer* aLayer);

  view::TModellerClassType ClassId() const { return mClassID; }
  const std::string& Name() const { return mName; }
  void SetName(std::string_view name) { mName = name; }
  int32_t ID() const { return mID; }
  void SetID(int32_t id) { mID = id; }
  double Width() const { return mWidth; }
  int32_t Speed() const { return mSpeed; }
  void SetSpeed(int32_t speed) { mSpeed = speed; }
  int32_t Feed() const { return mFeed; }
  void SetFeed(int32_t feed) { mFeed = feed; }
  double Height() const { return mHeight; }
  void SetHeight(double height) { mHeight = height; }
  double Diameter() const { return mDiameter; }
  void SetDiameter(double diameter) { mDiameter = diameter; }
  uint16_t State() const { return mState; }
  double Depth() const { return mDepth; }
  void SetDepth(double depth) { mDepth = depth; }
  double zUp() const { return mZUp; }
  void SetzUp(double zUp) { mZUp = zUp; }
  view::TLayer* Layer() const { return mLayer; }
  int32_t LayerListIndexOf() const { return mLayerListIndexOf; }
  TTooltype ToolType() const { return mToolType; }
  void SetToolType(TTooltype type) { mToolType = type; }
  uint16_t LayerState() const { return mLayerState; }
  void SetLayerState(uint16_t state) { mLayerState = state; }
  // The list that holds the tool, not owned.
  TToolList* Parent() const { return mParent; }
  void SetParent(TToolList* parent) { mParent = parent; }

  TToolEvent OnToolChanged;

private:
  view::TModellerClassType mClassID = view::TModellerClassType::ctTTool;
  std::string mName = "tool not defined";
  int32_t mID = 0;
  double mWidth = 0;
  int32_t mSpeed = 0;
  int32_t mFeed = 0;
  double mHeight = 0;
  double mDiameter = 0;
  uint16_t mState = 0;
  double mDepth = 0;
  double mZUp = 0;
  view::TLayer* mLayer = nullptr;
  int32_t mLayerListIndexOf = 0;
  TTooltype mToolType = TTooltype::tpUnknown;
  uint16_t mLayerState = 0;
  TToolList* mParent = nullptr;
};

}  // namespace nelvo::modeller
