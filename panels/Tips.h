#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nelvo::panels {

enum class TGlyphStyle { gsLightBulb, gsClown, gsHelp, gsArrow, gsTorch, gsCustom };

// The tip of the day without its window: the tips, the one shown, and what
// the window's buttons do to them. A window class shows them by overriding
// DoShowTip and TipChanged.
class TTips {
public:
  virtual ~TTips() = default;

  std::function<void(TTips* sender)> OnNextTip;
  std::function<void(TTips* sender)> OnCloseDialog;

  int CurrentTip() const { return FCurrentTip; }
  // An index past the last tip becomes 0.
  void SetCurrentTip(int value);
  const std::vector<std::string>& Tips() const { return FTips; }
  // A current index past the new last one becomes the last.
  void SetTips(const std::vector<std::string>& tips);
  // The current tip, empty for a negative index or an empty list.
  std::string TipText() const;

  TGlyphStyle GlyphStyle() const { return FGlyphStyle; }
  void SetGlyphStyle(TGlyphStyle style) { FGlyphStyle = style; }
  bool ShowOnStartup() const { return FShowOnStartup; }
  void SetShowOnStartup(bool value) { FShowOnStartup = value; }
  bool UseRegistry() const { return FUseRegistry; }
  void SetUseRegistry(bool value) { FUseRegistry = value; }
  const std::string& RegParentKey() const { return FRegParentKey; }
  void SetRegParentKey(const std::string& key) { FRegParentKey = key; }
  const std::string& RegSubKey() const { return FRegSubKey; }
  void SetRegSubKey(const std::string& key) { FRegSubKey = key; }

  // This system keeps no registry, so there are never tips to load there.
  virtual void LoadRegTips() {}
  void ShowTip() { DoShowTip(); }

  // The window's Next button: the next tip (after the last the first), then
  // OnNextTip.
  void NextTip();
  // The window's Close button, before the window goes.
  void CloseDialog();

protected:
  virtual void DoShowTip() {}
  // The current tip changed while a window may show it.
  virtual void TipChanged() {}
  // Lets a window class pick its glyph when it sets its own picture.
  void SetCustomGlyph() { FGlyphStyle = TGlyphStyle::gsCustom; }

private:
  int FCurrentTip = -1;
  TGlyphStyle FGlyphStyle = TGlyphStyle::gsLightBulb;
  std::string FRegParentKey;
  std::string FRegSubKey;
  bool FShowOnStartup = true;
  std::vector<std::string> FTips;
  bool FUseRegistry = false;
};

// The main window's tips: the lines of "tips_<language>.txt" in the program
// folder, or the single line telling that file is missing. A language code
// of anything but letters, digits, "_" and "-" names no file.
std::vector<std::string> LoadTipsFile(const std::string& programFolder,
                                      const std::string& language);

}  // namespace nelvo::panels
