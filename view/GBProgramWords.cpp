/*
 * Gives each program word its own class, so that clone keeps the exact type and ObjectID marks the
 * kind in the stored record. Nothing here draws or adds to that record, so a word read back from a
 * stream has the value 0 until SetValue is called. TGBExCncWait and TGBExCncW0 derive straight
 * from TGraphBase and carry no value.
 */
#include "view/GBProgramWords.h"

#include "view/ElementStream.h"

namespace nelvo::view {

// Without a layer drawable() is false, so Draw returns at once until one is set.
TGBExCncG::TGBExCncG(int32_t aValue) : TGraphBase(nullptr), mValue(aValue) {}

std::unique_ptr<TGraphBase> TGBExCncG::clone() const {
  return std::make_unique<TGBExCncG>(*this);
}

int32_t TGBExCncG::ObjectID() const {
  return ObjID_ExCncG;
}

std::string_view TGBExCncG::className() const {
  return "TGBExCncG";
}

std::unique_ptr<TGraphBase> TGBExCncWait::clone() const {
  return std::make_unique<TGBExCncWait>(*this);
}

int32_t TGBExCncWait::ObjectID() const {
  return ObjID_ExCncWait;
}

std::string_view TGBExCncWait::className() const {
  return "TGBExCncWait";
}

std::unique_ptr<TGraphBase> TGBExCncM::clone() const {
  return std::make_unique<TGBExCncM>(*this);
}

int32_t TGBExCncM::ObjectID() const {
  return ObjID_ExCncM;
}

std::string_view TGBExCncM::className() const {
  return "TGBExCncM";
}

std::unique_ptr<TGraphBase> TGBExCncS::clone() const {
  return std::make_unique<TGBExCncS>(*this);
}

int32_t TGBExCncS::ObjectID() const {
  return ObjID_ExCncS;
}

std::string_view TGBExCncS::className() const {
  return "TGBExCncS";
}

std::unique_ptr<TGraphBase> TGBExCncF::clone() const {
  return std::make_unique<TGBExCncF>(*this);
}

int32_t TGBExCncF::ObjectID() const {
  return ObjID_ExCncF;
}

std::string_view TGBExCncF::className() const {
  return "TGBExCncF";
}

// Derived from TGBExCncF, so a dynamic_cast to the feed also matches this class and TGBExCncT
// below; ObjectID tells them apart.
std::unique_ptr<TGraphBase> TGBExCncFAux::clone() const {
  return std::make_unique<TGBExCncFAux>(*this);
}

int32_t TGBExCncFAux::ObjectID() const {
  return ObjID_ExCncFAux;
}

std::string_view TGBExCncFAux::className() const {
  return "TGBExCncFAux";
}

std::unique_ptr<TGraphBase> TGBExCncT::clone() const {
  return std::make_unique<TGBExCncT>(*this);
}

int32_t TGBExCncT::ObjectID() const {
  return ObjID_ExCncT;
}

std::string_view TGBExCncT::className() const {
  return "TGBExCncT";
}

std::unique_ptr<TGraphBase> TGBExCncW0::clone() const {
  return std::make_unique<TGBExCncW0>(*this);
}

int32_t TGBExCncW0::ObjectID() const {
  return ObjID_ExCncW0;
}

std::string_view TGBExCncW0::className() const {
  return "TGBExCncW0";
}

}  // namespace nelvo::view
