/*
 * Gives a layer its two pens, flags and events, and moves it to and from a binary record and an
 * ini section. The setters from SetID to SetVisible share one template that stores the value,
 * raises the matching event and then OnLayerChanged, which is where an owning list listens.
 * Assign, Clear, Load and ReadIni write the fields directly and raise nothing. Store and Load have
 * to keep the same field order, and Copy is Assign plus the handlers.
 */
#include "view/Layer.h"

#include <string>
#include <utility>

#include "platform/AnsiCodePage.h"
#include "platform/BinaryStream.h"
#include "platform/IniFile.h"

namespace nelvo::view {

namespace {

// Nine bytes a pen: four for the colour, four for the width, one for the style. loadPen reads them
// back in this order.
void storePen(platform::BinaryWriter& s, const TPen& pen) {
  s.WriteUInt32(pen.Color);
  s.WriteInt32(pen.Width);
  s.WriteUInt8(static_cast<uint8_t>(pen.Style));
}

// Tests the ordinal at full 32-bit width before the cast, so neither a stream byte nor an ini
// number outside the styles ends up in a pen; the fallback is used instead.
TPenStyle penStyle(int32_t ordinal, TPenStyle fallback) {
  return IsPenStyle(ordinal) ? static_cast<TPenStyle>(ordinal) : fallback;
}

void loadPen(platform::BinaryReader& s, TPen& pen) {
  pen.Color = s.ReadUInt32();
  pen.Width = s.ReadInt32();
  pen.Style = penStyle(s.ReadUInt8(), TPenStyle::psSolid);
}

template <typename Event, typename... Args>
void raise(const Event& event, Args&&... args) {
  if (event)
    event(std::forward<Args>(args)...);
}

// Every setter: store, raise its own event with the new value, then tell
// the layer's list.
template <typename T, typename Event>
void change(TLayer& layer, T& field, T value, const Event& event) {
  // There is no comparison with the old value, so setting an equal one raises both events too. The
  // event below is passed the field because value has been moved from by then.
  field = std::move(value);
  raise(event, layer, field);
  layer.LayerChanged();
}

}  // namespace

TLayer::TLayer() : TLayer(0, "undefined", clBlue, TPenStyle::psSolid, 1, true, false) {}

TLayer::TLayer(int32_t ID, std::string_view Name, TColor AColor, TPenStyle LineStyle,
               int32_t LineWidth, bool Visible, bool Frozen)
    : mName(Name), mID(ID), mFrozen(Frozen), mVisible(Visible) {
  mPen.Color = AColor;
  mPen.Style = LineStyle;
  mPen.Width = LineWidth;
  mSelPen.Color = AColor;
}

std::unique_ptr<TLayer> TLayer::Copy(const TLayer& Instance) {
  auto layer = std::make_unique<TLayer>();
  layer->Assign(Instance);
  // The copied handlers keep whatever the originals captured. For a layer taken from a list,
  // OnLayerChanged goes on reporting to that list until another list's Add replaces it.
  layer->OnLayerChanged = Instance.OnLayerChanged;
  layer->OnLayerIDChange = Instance.OnLayerIDChange;
  layer->OnPenStyleChange = Instance.OnPenStyleChange;
  layer->OnLayerNameChange = Instance.OnLayerNameChange;
  layer->OnLayerColorChange = Instance.OnLayerColorChange;
  layer->OnLayerWidthChange = Instance.OnLayerWidthChange;
  layer->OnLayerFrozenChange = Instance.OnLayerFrozenChange;
  layer->OnLayerVisibleChange = Instance.OnLayerVisibleChange;
  return layer;
}

std::unique_ptr<TLayer> TLayer::Load(platform::BinaryReader& s) {
  auto layer = std::make_unique<TLayer>();
  layer->mClassID = static_cast<TModellerClassType>(s.ReadUInt8());
  layer->mName = platform::AnsiToUtf8(s.ReadString());
  layer->mID = s.ReadInt32();
  layer->mFrozen = s.ReadBoolean();
  layer->mVisible = s.ReadBoolean();
  loadPen(s, layer->mPen);
  loadPen(s, layer->mSelPen);
  layer->mState = s.ReadUInt16();
  return layer;
}

void TLayer::Store(platform::BinaryWriter& s) const {
  s.WriteUInt8(static_cast<uint8_t>(mClassID));
  s.WriteString(platform::Utf8ToAnsi(mName));
  s.WriteInt32(mID);
  s.WriteBoolean(mFrozen);
  s.WriteBoolean(mVisible);
  storePen(s, mPen);
  storePen(s, mSelPen);
  s.WriteUInt16(mState);
}

void TLayer::Assign(const TLayer& L) {
  mID = L.mID;
  mName = L.mName;
  // Only these three pen fields are carried over, whereas SetPen replaces the whole pen.
  for (auto [to, from] : {std::pair{&mPen, &L.mPen}, std::pair{&mSelPen, &L.mSelPen}}) {
    to->Color = from->Color;
    to->Width = from->Width;
    to->Style = from->Style;
  }
  mFrozen = L.mFrozen;
  mVisible = L.mVisible;
  mState = L.mState;
}

void TLayer::Clear() {
  mID = 0;
  mName = "default";
  mPen.Style = TPenStyle::psSolid;
  mPen.Width = 1;
  mPen.Color = clBlue;
  mFrozen = false;
  mVisible = true;
}

// Several bits may be passed at once and the others keep their value. No event is raised.
void TLayer::SetState(uint16_t State, bool enable) {
  if (enable)
    mState |= State;
  else
    mState &= static_cast<uint16_t>(~State);
}

void TLayer::SetID(int32_t myID) {
  change(*this, mID, myID, OnLayerIDChange);
}

void TLayer::SetName(std::string_view Name) {
  change(*this, mName, std::string(Name), OnLayerNameChange);
}

void TLayer::SetColor(TColor Color) {
  change(*this, mPen.Color, Color, OnLayerColorChange);
}

void TLayer::SetSelColor(TColor Color) {
  change(*this, mSelPen.Color, Color, OnLayerSelColorChange);
}

void TLayer::SetPenStyle(TPenStyle style) {
  change(*this, mPen.Style, style, OnPenStyleChange);
}

void TLayer::SetWidth(int32_t Width) {
  change(*this, mPen.Width, Width, OnLayerWidthChange);
}

void TLayer::SetFrozen(bool Frozen) {
  change(*this, mFrozen, Frozen, OnLayerFrozenChange);
}

void TLayer::SetVisible(bool Visible) {
  change(*this, mVisible, Visible, OnLayerVisibleChange);
}

void TLayer::SetPen(const TPen& Pen) {
  mPen = Pen;
  LayerChanged();
}

void TLayer::LayerChanged() {
  raise(OnLayerChanged, *this);
}

int TLayer::WriteIni(platform::IniFile& Ini, std::string_view OwnerName) const {
  Ini.WriteString(OwnerName, mName + ".Color", ColorToString(mPen.Color));
  Ini.WriteInteger(OwnerName, mName + ".PenStyle", static_cast<int32_t>(mPen.Style));
  Ini.WriteInteger(OwnerName, mName + ".PenWidth", mPen.Width);
  return 0;
}

int TLayer::ReadIni(const platform::IniFile& Ini, std::string_view OwnerName) {
  // The default is white as text, so a missing key takes the same parsing path as a stored colour.
  TryStringToColor(Ini.ReadString(OwnerName, mName + ".Color", ColorToString(clWhite)), mPen.Color);
  // Two fallbacks meet here: a missing key gives ordinal 0, while a number that is no style keeps
  // the pen's present style.
  mPen.Style = penStyle(Ini.ReadInteger(OwnerName, mName + ".PenStyle", 0), mPen.Style);
  mPen.Width = Ini.ReadInteger(OwnerName, mName + ".PenWidth", 1);
  return 0;
}

}  // namespace nelvo::view
