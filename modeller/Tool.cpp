/*
 * Holds one tool's values and moves them between memory, a binary record and another tool. A
 * record refers to the display layer by its position: Store looks that position up, Load only
 * keeps it, and SetLayerList later turns it back into a layer.
 */
#include "modeller/Tool.h"

#include "platform/BinaryStream.h"
#include "view/LayerList.h"

namespace nelvo::modeller {

TTool::TTool() = default;

TTool::TTool(view::TLayer* Layer) : mLayer(Layer) {}

TTool::TTool(int32_t ID, std::string_view Name, TTooltype ToolType, uint16_t LayerState,
             int32_t Speed, int32_t Feed, double Height, double Diameter, view::TLayer* Layer)
    : mName(ToolType == TTooltype::tpNoTool ? std::string_view("no Tool") : Name),
      mID(ID),
      mSpeed(Speed),
      mFeed(Feed),
      mHeight(Height),
      mDiameter(Diameter),
      mLayer(Layer),
      mToolType(ToolType),
      mLayerState(LayerState) {}

std::unique_ptr<TTool> TTool::Copy(const TTool& Instance) {
  auto tool = std::make_unique<TTool>();
  tool->Assign(Instance);
  return tool;
}

std::unique_ptr<TTool> TTool::Load(platform::BinaryReader& s) {
  auto tool = std::make_unique<TTool>();
  s.ReadUInt8();  // the class tag, always ctTTool
  // The reads must keep the order of the writes in Store: the record has no field names, so one
  // read moved shifts those after it.
  tool->mName = s.ReadWideString();
  tool->mID = s.ReadInt32();
  tool->mWidth = s.ReadDouble();
  tool->mSpeed = s.ReadInt32();
  tool->mFeed = s.ReadInt32();
  tool->mHeight = s.ReadDouble();
  tool->mDiameter = s.ReadDouble();
  tool->mState = s.ReadUInt16();
  tool->mDepth = s.ReadDouble();
  tool->mZUp = s.ReadDouble();
  tool->mToolType = static_cast<TTooltype>(s.ReadUInt8());
  tool->mLayerState = s.ReadUInt16();
  tool->mLayerListIndexOf = s.ReadInt32();
  return tool;
}

void TTool::Store(platform::BinaryWriter& s) {
  // A tool without a layer, or whose layer has no parent, is stored with position 0.
  mLayerListIndexOf = 0;
  if (mLayer && mLayer->Parent())
    mLayerListIndexOf = mLayer->Parent()->IndexOf(mLayer);
  s.WriteUInt8(static_cast<uint8_t>(mClassID));
  s.WriteWideString(mName);
  s.WriteInt32(mID);
  s.WriteDouble(mWidth);
  s.WriteInt32(mSpeed);
  s.WriteInt32(mFeed);
  s.WriteDouble(mHeight);
  s.WriteDouble(mDiameter);
  s.WriteUInt16(mState);
  s.WriteDouble(mDepth);
  s.WriteDouble(mZUp);
  s.WriteUInt8(static_cast<uint8_t>(mToolType));
  s.WriteUInt16(mLayerState);
  s.WriteInt32(mLayerListIndexOf);
}

void TTool::Assign(const TTool& L) {
  mID = L.mID;
  mName = L.mName;
  mLayerState = L.mLayerState;
  mSpeed = L.mSpeed;
  mFeed = L.mFeed;
  mHeight = L.mHeight;
  mDiameter = L.mDiameter;
  mToolType = L.mToolType;
  // The event comes along with the values, so a list assigning into a tool it holds must hook that
  // tool again.
  OnToolChanged = L.OnToolChanged;
}

// Flag has eight bits, so the high byte of the state stays: clearing 1 in 0x0101 masks with 0xFFFE
// and leaves 0x0100.
void TTool::SetState(uint8_t Flag, bool Enable) {
  if (Enable)
    mState |= Flag;
  else
    mState &= static_cast<uint16_t>(~Flag);
}

void TTool::SetLayerList(const view::TLayerList* LayerList) {
  if (LayerList)
    mLayer = LayerList->Get(mLayerListIndexOf);
}

void TTool::SetLayer(view::TLayer* /*aLayer*/) {}

}  // namespace nelvo::modeller
