#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "view/Vector.h"

namespace nelvo::platform {
class BinaryReader;
}

namespace nelvo::view {

class TGraphBase;

// Element records, little-endian, no padding. Every record starts with the
// base record of 34 bytes:
//   i32 object id   3 x f32 P1   3 x f32 P2   u16 state   i32 layer index
// followed by the extension of its kind:
//   polyline  i32 N, then N points (3 x f32), the end of each segment
//   arc       3 x f32 centre, f64 radius, f64 start and f64 end angle
//   group     i32 N, then N complete member records
// Nothing else is stored: labels, font, block number, values, the fields of
// cylinders, tools, the spindle model and markers are lost. Segments and
// chords are rebuilt on reading with the reader's arc resolution.

// The object ids: the stream code of each exact class.
inline constexpr int32_t ObjID_GraphBase = 1;
inline constexpr int32_t ObjID_Point = 2;
inline constexpr int32_t ObjID_Line = 3;
inline constexpr int32_t ObjID_PLine = 4;
inline constexpr int32_t ObjID_Arc = 5;
inline constexpr int32_t ObjID_Circle = 6;
inline constexpr int32_t ObjID_PolyLine = 7;
inline constexpr int32_t ObjID_ExGroup = 101;
inline constexpr int32_t ObjID_ExG00 = 102;
inline constexpr int32_t ObjID_ExG01 = 103;
inline constexpr int32_t ObjID_ExG02 = 104;
inline constexpr int32_t ObjID_ExG03 = 105;
inline constexpr int32_t ObjID_ExCncG = 106;
inline constexpr int32_t ObjID_ExCncWait = 107;
inline constexpr int32_t ObjID_ExCncM = 108;
inline constexpr int32_t ObjID_ExCncS = 109;
inline constexpr int32_t ObjID_ExCncF = 110;
inline constexpr int32_t ObjID_ExCncFAux = 111;
inline constexpr int32_t ObjID_ExCncT = 112;
inline constexpr int32_t ObjID_ExCncW0 = 113;
inline constexpr int32_t ObjID_ExG00Aux = 114;
inline constexpr int32_t ObjID_ExG01Aux = 115;
inline constexpr int32_t ObjID_ExTool = 116;
inline constexpr int32_t ObjID_ExCylinder = 117;
inline constexpr int32_t ObjID_ExSim = 118;
inline constexpr int32_t ObjID_ExCenter = 119;
inline constexpr int32_t ObjID_ExMaschineZero = 120;
inline constexpr int32_t ObjID_ExWorkPieceZero = 121;
inline constexpr int32_t ObjID_ExReference = 122;
inline constexpr int32_t ObjID_ExChangeToolPosition = 123;
inline constexpr int32_t ObjID_ExCurrentSpindlePosition = 124;
inline constexpr int32_t ObjID_ExPStart = 125;
inline constexpr int32_t ObjID_ExPEnd = 126;
inline constexpr int32_t ObjID_ScanLine = 127;

// The least bytes of one element record, and of one stored polyline point;
// counts are checked against them before anything is built.
inline constexpr size_t kMinElementRecord = 34;
inline constexpr size_t kPointRecord = 12;
// Groups nest at most this deep; a deeper record is refused.
inline constexpr int kMaxGroupDepth = 32;

// A stored point; a coordinate that is not a finite number raises
// platform::EStreamError.
TVector ReadElementPoint(platform::BinaryReader& s);
// A stored radius or angle (f64), refused the same way.
double ReadElementReal(platform::BinaryReader& s);

// One element of a display list: its object id, then its record. An id the
// list does not know raises platform::Exception "Detect unknown obj id >>
// '<id>' << in TView3DList.Load routine!".
std::unique_ptr<TGraphBase> ReadListElement(platform::BinaryReader& s);
// One member of a group at nesting depth depth (1 for a group in a list).
// Program words, auxiliary moves, spindle models, the marker kinds 120 to
// 124 and scan lines are refused with "Detect unknown obj id >> <id> << in
// TGBExGroup.Load routine!".
std::unique_ptr<TGraphBase> ReadGroupMember(platform::BinaryReader& s, int depth);

}  // namespace nelvo::view
