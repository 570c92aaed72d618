#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panels/ViewSettings.h"

namespace nelvo::machine {
class TCncParams;
class TNelvoController;
}  // namespace nelvo::machine

namespace nelvo::panels {

// The pages of the settings dialog, in tree order.
enum TPropertyPage {
  ppMenu,
  ppColors,
  ppSimulator,
  ppMachineCoordinates,
  ppAutoToolMeasure,
  ppLookAhead,
  ppJog,
  ppReferencing,
  ppTangential,
  ppPageCount
};

// What the dialog's fields hold; the window shows and edits these.
struct TPropertyFields {
  bool CloseAfterProcessing = false;
  bool AutoConnectOnStartup = false;
  view::TColor Background = 0;
  view::TColor GridMajor = 0;
  view::TColor GridMinor = 0;
  std::array<view::TColor, kPanelColorCount> Panel{};
  // MinX, MaxX, MinY, MaxY, MinZ, MaxZ as typed.
  std::array<std::string, 6> ViewSpace;
  std::string V0Z;
  std::array<double, 4> dvMaxPerMin{};  // mm/min
  int32_t LAHDepth = 50;
  int32_t LAHMaxDepth = 150;
  std::array<std::array<int64_t, 3>, 4> JogSteps{};  // [axis][mode]
  std::array<std::string, 3> JogCaptions;
  std::array<std::string, 4> R0;  // x, y, z, a as typed
  std::string R0Program;          // the text of "R0.txt"
  // phiMax, MinXYChange, aFactor, dzUp, dzDn, FeedDn, Feeda.
  std::array<double, 7> Tangential{};
};

// Field indices the dialog focuses after a bad number.
inline constexpr int kFieldV0Z = 6;
inline constexpr int kFieldR0 = 7;  // + axis

// Fills and applies the settings dialog's pages into the objects the
// opener sets; none is owned. Applying a page writes only that page.
class TProgramProperties {
public:
  machine::TCncParams* CncParams = nullptr;
  machine::TNelvoController* AC = nullptr;
  ViewSettings* View = nullptr;
  PanelColors* Panel = nullptr;
  std::function<void()> OnParamChanged;
  // The confirmation message of page 3 (an OK box).
  std::function<void(const std::string& text)> ShowMessage;
  // Where "R0.txt" lives: AppDataDir().
  std::string DataDir;

  TProgramProperties();

  // The fields as the dialog opens; a missing "R0.txt" is created by the
  // controller first.
  TPropertyFields Load() const;
  void LoadPanelColors(TPropertyFields& fields) const;

  // Apply of the shown page. The field the operator must mend (a number
  // that does not convert, reported once) or -1 when it ran through; a
  // stop at a check leaves the fields before it applied.
  struct ApplyResult {
    bool Completed = true;
    int BadField = -1;
  };
  ApplyResult Apply(TPropertyPage page, const TPropertyFields& fields);
  void SetDefaults(TPropertyPage page, TPropertyFields& fields);

  // "minimum: 0.0050 mm medium: ..." for one axis; empty without controller.
  std::string JogSummary(const TPropertyFields& fields, int axis) const;

  std::string R0FileName() const { return DataDir + "R0.txt"; }

private:
  ApplyResult ApplyViewSpace(const TPropertyFields& fields);
  void Raise() const {
    if (OnParamChanged) {
      OnParamChanged();
    }
  }
};

// The key filter of the number edits: Backspace, Enter, Escape, signs,
// digits and "." pass; a sign replaces the text's sign in front and moves
// the caret right by one; Escape empties.
struct TKeyResult {
  std::string Text;
  int Caret = 0;
  bool Consumed = false;  // the key does not reach the edit
};
TKeyResult RealKeyPress(const std::string& text, int caret, char32_t key);

}  // namespace nelvo::panels
