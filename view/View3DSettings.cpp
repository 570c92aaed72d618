#include "view/View3DSettings.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/ErrorReport.h"
#include "platform/IniFile.h"
#include "platform/IntText.h"
#include "platform/InvalidSetting.h"
#include "view/Layer.h"
#include "view/LayerList.h"
#include "view/View3DCore.h"

namespace nelvo::view {

namespace {

// A value the settings may hold but a single cannot is no coordinate.
double readSpace(const platform::IniFile& ini, const std::string& key, double fallback) {
  const double value = ini.ReadFloat(TView3DSettings::kSection, key, fallback);
  if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
    return fallback;
  return value;
}

void readSpaceVector(TVector& v, const platform::IniFile& ini, const std::string& id,
                     const std::array<double, 4>& defaults) {
  v.SetX(readSpace(ini, id + "x", defaults[0]));
  v.SetY(readSpace(ini, id + "y", defaults[1]));
  v.SetZ(readSpace(ini, id + "z", defaults[2]));
  v.SetA(readSpace(ini, id + "a", defaults[3]));
}

// The model list's own default layer shares its name, and so its keys,
// with the system list's, whose colour is the background: the model list
// starts at index 1 so it cannot overwrite the stored background.
void readLayers(const TLayerList* list, size_t first, const platform::IniFile& ini) {
  if (!list)
    return;
  const auto& layers = list->LayerList();
  for (size_t i = first; i < layers.size(); ++i)
    TView3DSettings::ReadLayer(*layers[i], ini);
}

void writeLayers(const TLayerList* list, size_t first, platform::IniFile& ini) {
  if (!list)
    return;
  const auto& layers = list->LayerList();
  for (size_t i = first; i < layers.size(); ++i)
    layers[i]->WriteIni(ini, TView3DSettings::kSection);
}

}  // namespace

void TView3DSettings::ReadLayer(TLayer& layer, const platform::IniFile& Ini) {
  const std::string color = layer.Name() + ".Color";
  const std::string style = layer.Name() + ".PenStyle";
  const std::string width = layer.Name() + ".PenWidth";
  TColor c = layer.ReadPenColor();
  if (Ini.ValueExists(kSection, color) && TryStringToColor(Ini.ReadString(kSection, color, ""), c))
    layer.SetColor(c);
  if (Ini.ValueExists(kSection, style)) {
    const int32_t s = Ini.ReadInteger(kSection, style, 0);
    if (IsPenStyle(s))
      layer.SetPenStyle(static_cast<TPenStyle>(s));
  }
  if (Ini.ValueExists(kSection, width)) {
    // A width the pen cannot take would be refused again at every paint.
    int32_t w = 0;
    if (platform::TryStrToInt(Ini.ReadString(kSection, width, ""), w) && w >= 0 &&
        w <= kMaxPenWidth)
      layer.SetWidth(w);
    else
      platform::ReportInvalidSetting(Ini, kSection, width, std::to_string(layer.ReadWidth()));
  }
}

int TView3DSettings::ReadIni(TView3DCore& view, const platform::IniFile& Ini) {
  try {
    TLayerList& system = *view.mLayerListSystem;
    // The background moves onto the default layer below; without a stored
    // colour of its own that layer takes the background in force.
    if (!Ini.ValueExists(kSection, system.DefaultLayer()->Name() + ".Color"))
      system.DefaultLayer()->SetColor(view.GetBackgroundColor());
    readLayers(&system, 0, Ini);
    readLayers(view.mLayerList, 1, Ini);
    readSpaceVector(view.mViewSpaceMin, Ini, "ViewSpaceMin", {-300, -300, -300, 0});
    readSpaceVector(view.mViewSpaceMax, Ini, "ViewSpaceMax", {500, 400, 200, 0});
    // No layer has this name: the background is the default layer's pen,
    // stored as "Default.Color", from here on.
    view.mBackGroundLayer = system.Get("BackgroundColor");
    view.SetGridPlane(static_cast<TGridPlain>(Ini.ReadInteger(kSection, "GridPlane", 0)));
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
  return 0;
}

int TView3DSettings::WriteIni(const TView3DCore& view, platform::IniFile& Ini) {
  try {
    writeLayers(view.mLayerListSystem.get(), 0, Ini);
    writeLayers(view.mLayerList, 1, Ini);
    view.mViewSpaceMin.WriteIni(Ini, kSection, "ViewSpaceMin");
    view.mViewSpaceMax.WriteIni(Ini, kSection, "ViewSpaceMax");
    Ini.WriteInteger(kSection, "GridPlane", static_cast<int32_t>(view.mGridPlain));
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
  return 0;
}

int TView3DCore::ReadIni(const platform::IniFile& Ini) {
  return TView3DSettings::ReadIni(*this, Ini);
}

int TView3DCore::WriteIni(platform::IniFile& Ini) const {
  return TView3DSettings::WriteIni(*this, Ini);
}

}  // namespace nelvo::view
