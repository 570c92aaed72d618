#pragma once

#include <QObject>

#include <functional>
#include <string>

#include "main/PreviewAnimation.h"
#include "main/PreviewBuilder.h"
#include "main/ViewCommands.h"
#include "platform/Timer.h"

class QMainWindow;

namespace nelvo::panels {
class TCncProgramList;
class TTips;
}  // namespace nelvo::panels
namespace nelvo::view {
class TView3D;
}

namespace nelvo::main {

struct CoreObjects;
class MainMenus;
class WindowSet;

// The main window's program preview: the loaded program drawn into the
// view's two lists, their "show" toggles, the animation timer, the
// listing's breakpoints, the board monitors, the window-shown event and the
// speed profile plotted into the timing analyzer after every planned load,
// and the command that shows the analyzer.
class PreviewWiring final : public QObject {
public:
  struct Links {
    QMainWindow& window;
    CoreObjects& core;
    view::TView3D& view;
    MainMenus& menus;
    panels::TCncProgramList& listing;
    panels::TTips& tips;
    // The windows made after the main window; null until they are.
    std::function<WindowSet*()> windows;
    std::function<void(int, const std::string&)> statusPanel;
  };

  explicit PreviewWiring(Links links);
  ~PreviewWiring() override;
  PreviewWiring(const PreviewWiring&) = delete;
  PreviewWiring& operator=(const PreviewWiring&) = delete;

  // After a load's worker ended: both lists rebuilt, the animation cursor
  // back to the start.
  void ShowCncFile();
  // The loaded program's text into the listing.
  void LoadListing();
  void ShowSpeedprofile1Click();
  // The animation timer and the listing's animation follow the setting.
  void UpdateToolbarAnimation();
  void TMRAnimationTimer();

  TPreviewAnimation& Animation() { return animation_; }
  platform::Timer& TMRAnimation() { return TMRAnimation_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TViewCommands::Hooks commandHooks();
  void bindMenus();

  Links links_;
  TPreviewBuilder builder_;
  TPreviewAnimation animation_;
  TViewCommands viewCommands_;
  platform::Timer TMRAnimation_;
  bool shown_ = false;
};

}  // namespace nelvo::main
