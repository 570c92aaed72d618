#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "main/ManualOperation.h"
#include "main/PendantOperation.h"
#include "main/ui/QtPendantScreen.h"

class QMainWindow;

namespace nelvo::machine {
class THandWheelDriver;
class TKeyStateFeeder;
}  // namespace nelvo::machine
namespace nelvo::panels {
class TMachineControlDisplay;
}
namespace nelvo::view {
class TView3D;
}

namespace nelvo::main {

class WindowSet;

struct CoreObjects;
class HandWheelPendant;
class MainMenus;

// Manual operation at the main window: the key preview (every key to the
// 3D view, then the window's key map while it is the active window), the
// mouse wheel over the view, the panel's manual buttons and sliders, the
// feed-key timer, the stop button, and the pendant with its menu commands, bound and
// connected as the window starts.
class ManualWiring final : public QObject {
public:
  struct Links {
    QMainWindow& window;
    CoreObjects& core;
    view::TView3D& view;
    panels::TMachineControlDisplay& panel;
    MainMenus& menus;
    std::function<void()> toggleDebugWindow;
    // The program's window set, null before it stands.
    std::function<WindowSet*()> windows;
  };

  explicit ManualWiring(Links links);
  ~ManualWiring() override;

  ManualOperation& Manual() { return manual_; }
  PendantOperation& Pendant() { return pendantOp_; }
  QtPendantScreen& Screen() { return screen_; }
  // The key preview is off while the turret dialog takes its own keys.
  void SetKeyPreview(bool on) { keyPreview_ = on; }

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  PendantPort* pendant();
  void addStopButton();
  void bindPanel();
  void bindMenus();
  bool previewKey(const class QKeyEvent& key);
  void wheel(const class QWheelEvent& wheel);

  Links links_;
  std::unique_ptr<HandWheelPendant> pendant_;
  machine::THandWheelDriver* pendantDriver_ = nullptr;
  QtPendantScreen screen_;
  ManualOperation manual_;
  PendantOperation pendantOp_;
  machine::TKeyStateFeeder* feeder_ = nullptr;
  // The last hop a key or wheel event made through the filter.
  const QEvent* lastEvent_ = nullptr;
  QEvent::Type lastType_ = QEvent::None;
  quint64 lastTimestamp_ = 0;
  QPointer<QWidget> lastTarget_;
  bool keyPreview_ = true;
};

}  // namespace nelvo::main
