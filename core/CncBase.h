#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/CVector.h"
#include "core/HintText.h"
#include "core/ObjectArena.h"
#include "core/OwnedPoint.h"
#include "platform/Exceptions.h"

namespace nelvo::view {
class TGraphBase;
}

namespace nelvo::core {

// State flags of a program object (bits of mFlags). Other bits belong to the
// users of the field.
enum TCncStateFlag : uint16_t {
  sfBreakpoint = 1,
  sfBreakpointIgnore = 2,
  sfIgnoreToolHeightCorrectionZ = 4,  // z goes out without the tool-height correction
  sfSpeedRamp = 8,
  sfIgnoreCAM = 16,  // lies before the start block of a partial run
};

// One tag per class of the program model. Consumers tell kinds apart by
// exact class: a TCncExG00 derives from TCncExG01 to share its fields, but it
// is a rapid move and must never pass for a feed move, so they compare tags
// and never test with dynamic_cast.
enum class TCncKind : uint8_t {
  Base,
  Pop,
  G,
  G04,
  G92,
  G10,
  M,
  Mex,
  N,
  S,
  F,
  FAux,
  T,
  W0,
  ExG01,
  ExG00,
  ExG01Aux,
  ExG00Aux,
  ExG02,
  ExG03,
  Zylinder,
  List,
  ToolChange,
  AutoToolMeasurement,
  R0Move,
  Geometry,
  Shape,
  FlatShape,
};

class TCncBase;

// A list that owns its program objects, and one that only refers to them.
using TCncObjectList = std::vector<std::unique_ptr<TCncBase>>;
using TCncRefList = std::vector<TCncBase*>;

// Declares what every class of the family answers for itself: its tag, its
// declared name and a copy of its own exact class, made by the constructor
// that takes a pointer to the source. A class whose copies follow other
// rules writes the three by hand.
#define NELVO_CNC_KIND(ClassName, KindTag)            \
public:                                               \
  static constexpr TCncKind Kind = TCncKind::KindTag; \
  TCncKind kind() const override {                    \
    return Kind;                                      \
  }                                                   \
  std::string_view className() const override {       \
    return #ClassName;                                \
  }                                                   \
  std::unique_ptr<TCncBase> clone() const override {  \
    return std::make_unique<ClassName>(this);         \
  }                                                   \
  size_t ObjectSize() const override {                \
    return sizeof(ClassName);                         \
  }

// Root of the program objects: one object per executable word, move, arc,
// drilled hole or compound node. Copies are made with the constructor that
// takes a pointer to the source (a null source raises "Instance is nil") or
// with clone(); C++ copying is disabled so that a copy always follows the
// model's rules (id 0, no preview element, only the base part of a move).
class TCncBase {
public:
  static constexpr TCncKind Kind = TCncKind::Base;
  static constexpr size_t HintLength = 30;  // characters kept of a hint

  TCncBase(int32_t aN, int32_t aPL, std::string_view aHint);
  explicit TCncBase(const TCncBase* instance);
  virtual ~TCncBase();
  TCncBase(const TCncBase&) = delete;
  TCncBase& operator=(const TCncBase&) = delete;

  // Every program object, of whatever class, lives in the object arena.
  static void* operator new(size_t size) { return TObjectArena::Allocate(size); }
  // What a constructor that raised leaves behind.
  static void operator delete(void* object, size_t size) noexcept {
    TObjectArena::Release(object, size);
  }
  // Deleting through an owner: an object a second owner still holds (a
  // move shared by a contour's program and its path) only loses this one;
  // any other is destroyed and its memory goes back to the arena.
  static void operator delete(TCncBase* object, std::destroying_delete_t) noexcept;

  virtual TCncKind kind() const { return Kind; }
  // The class name as declared ("TCncExG01"), for listings and error texts.
  virtual std::string_view className() const { return "TCncBase"; }
  virtual std::unique_ptr<TCncBase> clone() const;
  // sizeof the object's exact class.
  virtual size_t ObjectSize() const { return sizeof(TCncBase); }

  // Moves P1 and P2, where present, by the offset.
  virtual void AddOfs(const TCVector& Offsett);
  // Base: the distance from P1 to P2.
  virtual double ExecutionTime(double Param) const;
  virtual void SetState(uint16_t aFlag, bool Enable);
  // Byte length of the object's encoded controller instruction.
  virtual int32_t mGetCommandLen() const { return 0; }
  int32_t CommandLen() const { return mGetCommandLen(); }
  virtual void Setz(double z);
  virtual void Seta(double a);
  // Sets axis Index (0..3) of P1 and P2 where present.
  virtual void SetIdxVal(int Index, double Value);
  // The listing line; the parser regression check compares it byte for byte.
  virtual std::string GetCommandStr() const;
  // Computes the path length into the profile fields; nothing to do here.
  virtual void CalcS() {}
  // XY direction from P1 to P2 in degrees 0..360.
  virtual double CalcPhiXY() const;

  std::string Hint() const { return mHint.Str(); }
  // Keeps the first 30 characters (UTF-8, never half a character).
  void SetHint(std::string_view aHint);
  int32_t ObjectID() const { return mObjectId; }

  // Laid out for size, not in the order of the model's field list: a program
  // holds two million of these. The small fields fill the padding behind
  // each point (static_assert in CncBase.cpp); id and command length keep
  // the only values they ever take in a byte.
  [[no_unique_address]] TOwnedPoint mP1;  // start point, or the point a word carries
private:
  int8_t mObjectId;  // -1 when built, 0 in a copy; for diagnostics only
public:
  uint16_t mFlags = 0;  // TCncStateFlag bits
  int32_t mN;           // block number in force; -1 without one
  [[no_unique_address]] TOwnedPoint mP2;  // end point
  int8_t mCommandLen = 2;                 // carried by copies, read by nobody
  uint16_t LocalFlag = 0;                 // free for the owner
  int32_t mPL;                            // index of the source line; -1 without one
  // The preview's drawing element for this object; set by the main window,
  // never owned and never dereferenced here.
  view::TGraphBase* mAnimationObj = nullptr;

protected:
  // Drops one of two owners; false when the caller is the only one.
  virtual bool DropSharedOwner() { return false; }
  // What a copy starts with in place of the source's: id 0, no local
  // flags, no preview element.
  void ForgetIdentity();
  // The listing's common start: "Idx: ", PL, " N", N as "#00000".
  std::string ListingPrefix() const;
  // Both points, or "Vector not initialized".
  void RequirePoints() const;
  // The four-axis distance from P1 to P2; both must be present.
  double PointDistance() const;

private:
  THintText mHint;
};

static_assert(alignof(TCncBase) <= TObjectArena::Alignment);

// The source of a copy, or the exception "Instance is nil" (or the text a
// class gives) when there is none.
template <class T>
const T* RequireInstance(const T* instance, const char* text = "Instance is nil") {
  if (instance == nullptr) {
    throw platform::Exception(text);
  }
  return instance;
}

// True when the object is of exactly class T, not of a class derived from T.
template <class T>
bool IsExactly(const TCncBase* object) {
  return object != nullptr && object->kind() == T::Kind;
}

// The object as a T when it is of exactly class T, otherwise null.
template <class T>
T* ExactCast(TCncBase* object) {
  return IsExactly<T>(object) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* ExactCast(const TCncBase* object) {
  return IsExactly<T>(object) ? static_cast<const T*>(object) : nullptr;
}

// The copy of a point that may be absent.
std::unique_ptr<TCVector> CopyPoint(const TCVector* point);

}  // namespace nelvo::core
