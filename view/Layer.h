#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "view/Colors.h"
#include "view/Pen.h"

namespace nelvo::platform {
class BinaryReader;
class BinaryWriter;
class IniFile;
}  // namespace nelvo::platform

namespace nelvo::view {

class TLayerList;

// The class tags of stored modeller records.
enum class TModellerClassType : uint8_t {
  ctNil = 0,
  ctTModellerComponent = 1,
  ctTModellerProjectManager = 2,
  ctTModellerProject = 3,
  ctTLayer = 4,
  ctTLayerList = 5,
  ctTTool = 6,
  ctTToolList = 7,
  ctTToolAssignmentList = 8,
  ctTLayerAssignmentList = 9,
  ctTUndo = 10,
  ctTCadModel = 11,
  ctTGBase = 12,
  ctTGLine = 13,
  ctTGCircle = 14,
  ctTGArc = 15,
};

// Bits of TLayer::State.
constexpr uint16_t sfActive = 1;
constexpr uint16_t sfImport = 2;

class TLayer;

// Every event gets the layer as its sender and is raised only when set.
using TLayerEvent = std::function<void(TLayer& sender)>;
using TLayerIdEvent = std::function<void(TLayer& sender, int32_t id)>;
using TPenStyleEvent = std::function<void(TLayer& sender, TPenStyle style)>;
using TLayerNameEvent = std::function<void(TLayer& sender, const std::string& name)>;
using TLayerColorEvent = std::function<void(TLayer& sender, TColor color)>;
using TLayerWidthEvent = std::function<void(TLayer& sender, int32_t width)>;
using TLayerFrozenEvent = std::function<void(TLayer& sender, bool frozen)>;
using TLayerVisibleEvent = std::function<void(TLayer& sender, bool visible)>;

// A named drawing style: graphic elements draw with its pen, or with its
// selection pen while selected. Layers live in a TLayerList, which owns
// them and hears of every change through OnLayerChanged.
//
// Stream record, little-endian, 31 + N bytes:
//   u8   class tag (4)          i32  N, then N name bytes in code page 1252
//   i32  identifier             u8   frozen, u8 visible
//   u32  pen colour             i32  pen width        u8 pen style
//   u32  selection pen colour   i32  its width        u8 its style
//   u16  state
class TLayer {
public:
  // Identifier 0, "undefined", clBlue, solid, width 1, visible.
  TLayer();
  // The selection pen gets the same colour with width 1 and solid style.
  // No event is set and the layer is not active.
  TLayer(int32_t ID, std::string_view Name, TColor AColor, TPenStyle LineStyle, int32_t LineWidth,
         bool Visible, bool Frozen);
  TLayer(const TLayer&) = delete;
  TLayer& operator=(const TLayer&) = delete;
  virtual ~TLayer() = default;

  // A new layer with Instance's fields and every handler but
  // OnLayerSelColorChange; it has no parent.
  static std::unique_ptr<TLayer> Copy(const TLayer& Instance);
  // Reads a stream record; a damaged one raises platform::EStreamError. A
  // pen style ordinal outside the canvas's styles reads as solid.
  static std::unique_ptr<TLayer> Load(platform::BinaryReader& s);

  virtual void Store(platform::BinaryWriter& s) const;

  // Takes over identifier, name, both pens' colour, width and style, the
  // flags and the state; events and parent stay, nothing is raised.
  void Assign(const TLayer& L);
  // Identifier 0, "default", clBlue, solid, width 1, visible, not frozen;
  // selection pen, state and events stay; nothing is raised.
  void Clear();

  TModellerClassType ClassId() const { return mClassID; }
  // UTF-8.
  const std::string& Name() const { return mName; }
  int32_t ID() const { return mID; }
  bool Frozen() const { return mFrozen; }
  bool Visible() const { return mVisible; }
  uint16_t State() const { return mState; }
  TColor Color() const { return mPen.Color; }
  TColor SelColor() const { return mSelPen.Color; }
  TPenStyle PenStyle() const { return mPen.Style; }
  int32_t Width() const { return mPen.Width; }

  // For direct changes such as the main window's XOR mode; no event.
  TPen& Pen() { return mPen; }
  const TPen& Pen() const { return mPen; }
  TPen& SelPen() { return mSelPen; }
  const TPen& SelPen() const { return mSelPen; }

  // The list that holds the layer, not owned; none for a layer outside a
  // list or made by a list's default set.
  TLayerList* Parent() const { return mParent; }
  void SetParent(TLayerList* parent) { mParent = parent; }

  void SetState(uint16_t State, bool enable);
  bool isActive() const { return (mState & sfActive) != 0; }

  // Each raises its own event, then OnLayerChanged.
  void SetID(int32_t myID);
  void SetName(std::string_view Name);
  void SetColor(TColor Color);
  void SetSelColor(TColor Color);
  void SetPenStyle(TPenStyle style);
  void SetWidth(int32_t Width);
  void SetFrozen(bool Frozen);
  void SetVisible(bool Visible);
  // Copies the pen and raises OnLayerChanged only.
  void SetPen(const TPen& Pen);
  // Copies the pen and raises nothing.
  void SetSelPen(const TPen& Pen) { mSelPen = Pen; }
  void LayerChanged();

  // A layer always has its pens, so these give the pen's values.
  TColor ReadPenColor() const { return mPen.Color; }
  TColor ReadSelPenColor() const { return mSelPen.Color; }
  int32_t ReadWidth() const { return mPen.Width; }
  TPenStyle ReadPenStyle() const { return mPen.Style; }

  // The keys Name + ".Color" (colour text), ".PenStyle" (ordinal) and
  // ".PenWidth" in the section OwnerName. Both return 0.
  int WriteIni(platform::IniFile& Ini, std::string_view OwnerName) const;
  // Missing keys give white, solid, width 1. A colour text that does not
  // read, or a style outside the canvas's styles, keeps what the pen had;
  // the other keys are still read.
  int ReadIni(const platform::IniFile& Ini, std::string_view OwnerName);

  TLayerEvent OnLayerChanged;
  TLayerIdEvent OnLayerIDChange;
  TPenStyleEvent OnPenStyleChange;
  TLayerNameEvent OnLayerNameChange;
  TLayerColorEvent OnLayerColorChange;
  TLayerColorEvent OnLayerSelColorChange;
  TLayerWidthEvent OnLayerWidthChange;
  TLayerFrozenEvent OnLayerFrozenChange;
  TLayerVisibleEvent OnLayerVisibleChange;

private:
  TModellerClassType mClassID = TModellerClassType::ctTLayer;
  std::string mName;
  int32_t mID = 0;
  bool mFrozen = false;
  bool mVisible = true;
  TPen mPen;
  TPen mSelPen;
  uint16_t mState = 0;
  TLayerList* mParent = nullptr;
};

}  // namespace nelvo::view
