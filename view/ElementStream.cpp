/*
 * Turns stored element records back into objects. ReadListElement and ReadGroupMember read an
 * object id, look it up in one table and call the factory of that row, which builds the class from
 * the bytes after the id. A group's constructor calls ReadGroupMember for its members, so reading
 * recurses, and the depth handed along bounds that recursion. The two value readers refuse NaN and
 * infinity on behalf of the constructors that call them.
 */
#include "view/ElementStream.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/BinaryStream.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "view/GBArc.h"
#include "view/GBExCylinder.h"
#include "view/GBExGroup.h"
#include "view/GBExSim.h"
#include "view/GBExTool.h"
#include "view/GBLine.h"
#include "view/GBMarkers.h"
#include "view/GBMoves.h"
#include "view/GBPLine.h"
#include "view/GBPoint.h"
#include "view/GBProgramWords.h"
#include "view/ScanLine.h"

namespace nelvo::view {

namespace {

[[noreturn]] void refuseNonFinite() {
  throw platform::EStreamError("Damaged element record: a value is not a finite number");
}

using Factory = std::unique_ptr<TGraphBase> (*)(platform::BinaryReader& s, int depth);

// Adapts a constructor that needs only the reader to the common Factory signature, which is why
// the depth is dropped.
template <typename T>
std::unique_ptr<TGraphBase> plain(platform::BinaryReader& s, int /*depth*/) {
  return std::make_unique<T>(s);
}

template <typename T>
std::unique_ptr<TGraphBase> grouped(platform::BinaryReader& s, int depth) {
  // Tested before the constructor runs, so a refused group goes no deeper on the stack. A group in
  // a list has depth 1 and its members depth 2, so level 32 is still built and level 33 raises.
  if (depth > kMaxGroupDepth)
    throw platform::EStreamError(platform::Format(
        "Damaged element record: groups nested deeper than %d levels", {kMaxGroupDepth}));
  return std::make_unique<T>(s, depth);
}

struct Reader {
  int32_t id;
  Factory make;
  bool inGroup;  // the group reader accepts it
};

// Which class each id stands for. Kinds that add nothing to the base record
// are read as the base; the auxiliary moves as their straight moves.
constexpr std::array<Reader, 34> kReaders = {{
    {ObjID_GraphBase, plain<TGraphBase>, true},
    {ObjID_Point, plain<TGBPoint>, true},
    {ObjID_Line, plain<TGBLine>, true},
    {ObjID_PLine, plain<TGBPLine>, true},
    {ObjID_Arc, plain<TGBArc>, true},
    {ObjID_Circle, plain<TGBCircle>, true},
    {ObjID_PolyLine, plain<TGBPolyLine>, true},
    {ObjID_ExGroup, grouped<TGBExGroup>, true},
    {ObjID_ExG00, plain<TGBExG00>, true},
    {ObjID_ExG01, plain<TGBExG01>, true},
    {ObjID_ExG02, plain<TGBExG02>, true},
    {ObjID_ExG03, plain<TGBExG03>, true},
    {ObjID_ExCncG, plain<TGBExCncG>, false},
    {ObjID_ExCncWait, plain<TGBExCncWait>, false},
    {ObjID_ExCncM, plain<TGBExCncM>, false},
    {ObjID_ExCncS, plain<TGBExCncS>, false},
    {ObjID_ExCncF, plain<TGBExCncF>, false},
    {ObjID_ExCncFAux, plain<TGBExCncFAux>, false},
    {ObjID_ExCncT, plain<TGBExCncT>, false},
    {ObjID_ExCncW0, plain<TGBExCncW0>, false},
    {ObjID_ExG00Aux, plain<TGBCncExG00Aux>, false},
    {ObjID_ExG01Aux, plain<TGBCncExG01Aux>, false},
    {ObjID_ExTool, grouped<TGBExTool>, true},
    {ObjID_ExCylinder, grouped<TGBExCylinder>, true},
    {ObjID_ExSim, grouped<TGBExSim>, false},
    {ObjID_ExCenter, plain<TGBExCenter>, true},
    {ObjID_ExMaschineZero, plain<TGBExMaschineZero>, false},
    {ObjID_ExWorkPieceZero, plain<TGBExWorkPieceZero>, false},
    {ObjID_ExReference, plain<TGBExReference>, false},
    {ObjID_ExChangeToolPosition, plain<TGBExChangeToolPosition>, false},
    {ObjID_ExCurrentSpindlePosition, plain<TGBExCurrentSpindlePosition>, false},
    {ObjID_ExPStart, plain<TGBExPStart>, true},
    {ObjID_ExPEnd, plain<TGBExPEnd>, true},
    {ObjID_ScanLine, plain<TScanLine>, false},
}};

const Reader* readerOf(int32_t id) {
  const auto at =
      std::find_if(kReaders.begin(), kReaders.end(), [id](const Reader& r) { return r.id == id; });
  // The pointer refers into the constant table, so it stays valid and must not be freed. Null
  // means that no row has the id, and both callers test for it.
  return at == kReaders.end() ? nullptr : &*at;
}

}  // namespace

std::unique_ptr<TGraphBase> ReadListElement(platform::BinaryReader& s) {
  const int32_t id = s.ReadInt32();
  const Reader* reader = readerOf(id);
  if (!reader)
    throw platform::Exception(
        platform::Format("Detect unknown obj id >> '%d' << in TView3DList.Load routine!", {id}));
  return reader->make(s, 1);
}

std::unique_ptr<TGraphBase> ReadGroupMember(platform::BinaryReader& s, int depth) {
  const int32_t id = s.ReadInt32();
  const Reader* reader = readerOf(id);
  // A known kind that groups do not accept gets the same message as an unknown id.
  if (!reader || !reader->inGroup)
    throw platform::Exception(
        platform::Format("Detect unknown obj id >> %d << in TGBExGroup.Load routine!", {id}));
  // The depth passed in is that of the enclosing group, so a group found here sits one level
  // further in.
  return reader->make(s, depth + 1);
}

TVector ReadElementPoint(platform::BinaryReader& s) {
  const TVector p(s);
  if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
    refuseNonFinite();
  return p;
}

double ReadElementReal(platform::BinaryReader& s) {
  // Checked right after reading, because ordered comparisons with NaN are false: a NaN would pass
  // a limit such as the sweep test in buildChords unnoticed.
  const double value = s.ReadDouble();
  if (!std::isfinite(value))
    refuseNonFinite();
  return value;
}

}  // namespace nelvo::view
