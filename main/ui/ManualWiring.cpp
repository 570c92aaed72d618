#include "main/ui/ManualWiring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPolygonF>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include "machine/controller/ui/KeyStateFeeder.h"
#include "machine/pendant/HandWheelDriver.h"
#include "main/CoreObjects.h"
#include "main/HandWheelPendant.h"
#include "main/ui/MainMenus.h"
#include "panels/ui/MachineControlDisplay.h"
#include "platform/Translate.h"
#include "platform/ui/VirtualKey.h"
#include "view/ViewModes.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

namespace {

int shiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) {
    shift |= view::ssShift;
  }
  if (modifiers & Qt::AltModifier) {
    shift |= view::ssAlt;
  }
  if (modifiers & Qt::ControlModifier) {
    shift |= view::ssCtrl;
  }
  return shift;
}

// A red octagon, the stop sign every operator knows.
QIcon stopIcon() {
  constexpr int kSize = 24;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    const double angle = (22.5 + 45.0 * i) * M_PI / 180.0;
    octagon << QPointF(kSize / 2.0 + 11.0 * std::cos(angle), kSize / 2.0 + 11.0 * std::sin(angle));
  }
  painter.setPen(QPen(Qt::white, 1.5));
  painter.setBrush(QColor(200, 0, 0));
  painter.drawPolygon(octagon);
  return QIcon(pixmap);
}

}  // namespace

ManualWiring::ManualWiring(Links links)
    : links_(std::move(links)),
      screen_({links_.window, links_.panel, links_.menus, *links_.core.loader, links_.core.loop,
               links_.core.context.clock, [this] { return links_.core.HWD.get(); },
               links_.windows}),
      manual_({links_.core.mAC, *links_.core.CNCparams, links_.core.context.clock,
               links_.core.panel, *links_.core.modesScreen, links_.core.actions,
               [this] { return pendant(); },
               [this](int key) { return links_.core.keys.IsDown(key); }, links_.toggleDebugWindow}),
      pendantOp_({links_.core.mAC, *links_.core.CNCparams, links_.core.context.clock,
                  links_.core.panel, links_.core.memo, links_.core.commands, manual_, screen_,
                  [this] { return pendant(); }}) {
  CoreObjects& core = links_.core;
  // The view's mouse modes answer the letters the View menu shows, which
  // leaves the function keys to jogging and the feed keys.
  view::TView3DCore& view = links_.view.core();
  view.ShortCutPan = 'Q';
  view.ShortCutZoomWindow = 'W';
  view.ShortCutZoom = 'E';
  view.ShortCutRotate = 'R';

  manual_.Bind();
  core.actions.SetKeyPreview = [this](bool on) { SetKeyPreview(on); };
  addStopButton();
  bindPanel();
  bindMenus();
  core.TMRCursor.SetOnTimer([this](platform::Timer&) { manual_.TMRCursorTimer(); });

  // Qt asks the filter installed last first: the key table sees a press
  // before the preview consumes it.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    app->installEventFilter(this);
    feeder_ = new machine::TKeyStateFeeder(core.keys, this);
    feeder_->Install(*app);
  }

  if (core.HWD) {
    core.HWD->SetDebug(&core.memo);
    pendantOp_.BindPendant();
    pendantOp_.mnuConnectToHandwheelClick();
  }
  manual_.JogChanged();
}

ManualWiring::~ManualWiring() {
  links_.core.TMRCursor.SetOnTimer({});
  links_.core.actions.SetKeyPreview = nullptr;
  // The handlers call into this object; a driver still there drops them.
  if (pendant_ && links_.core.HWD.get() == pendantDriver_) {
    pendant_->SetHandlers({});
  }
}

PendantPort* ManualWiring::pendant() {
  machine::THandWheelDriver* driver = links_.core.HWD.get();
  if (driver == nullptr) {
    return nullptr;
  }
  if (driver != pendantDriver_) {
    pendant_ = std::make_unique<HandWheelPendant>(*driver);
    pendantDriver_ = driver;
  }
  return pendant_.get();
}

void ManualWiring::addStopButton() {
  auto* stop = new QToolButton(&links_.window);
  stop->setObjectName("btnEmergency");
  stop->setToolTip(QString::fromStdString(platform::tr("Press Esc to stop machine")));
  stop->setIcon(stopIcon());
  stop->setAutoRaise(true);
  stop->setFocusPolicy(Qt::NoFocus);
  links_.window.menuBar()->setCornerWidget(stop, Qt::TopRightCorner);
  QObject::connect(stop, &QToolButton::clicked, this, [this] { manual_.btnEmergencyClick(); });
}

void ManualWiring::bindPanel() {
  panels::TMachineControlDisplay& p = links_.panel;
  p.onFeedChanged = [this](QObject*) { manual_.FeedOnChange(); };
  p.onSpeedChanged = [this](QObject*) { manual_.sbSpeedChange(); };
  p.OnJogModeChanged = [this](QObject*) { manual_.OnJogModeChanged(); };
  p.onBtnM03 = [this](QObject*) { manual_.btnM03Click(); };
  p.onBtnM04 = [this](QObject*) { manual_.btnM04Click(); };
  p.onBtnM10 = [this](QObject*) { manual_.btnM10Click(); };
  // The switch's state belongs to the connection modes, which show it again
  // whenever the automatic mode starts.
  p.onBtnFastFeedBack = [this](QObject*) {
    if (links_.core.modes) {
      links_.core.modes->btnFastFeedbackPauseClick();
    }
  };
}

void ManualWiring::bindMenus() {
  MainMenus& m = links_.menus;
  const auto connect = [this] { pendantOp_.mnuConnectToHandwheelClick(); };
  m.SetHandler("mnuConnectToHandwheel", connect);
  m.SetHandler("tbConnectHandwheel", connect);
  m.SetHandler("EnableBuzzer1", [this] { pendantOp_.EnableBuzzer1Click(); });
  m.SetHandler("mnuTestHandwheel", [this] { pendantOp_.mnuTestHandwheelClick(); });
  m.SetHandler("mnuAboutHandwheel", [this] { pendantOp_.mnuHandwheelAboutClick(); });
}

// Every key goes to the view first; while the main window is the active
// one its key map runs and the press goes no further, so no control of the
// window types letters. A modal dialog is its own active window.
bool ManualWiring::previewKey(const QKeyEvent& key) {
  uint16_t code = platform::vkFromQtKey(key.key());
  const int shift = shiftState(key.modifiers());
  view::TView3DCore& view = links_.view.core();
  if (key.type() == QEvent::KeyRelease) {
    if (!key.isAutoRepeat()) {
      view.OnKeyUp(code, shift);
    }
    return false;
  }
  view.OnKeyDown(code, shift);
  // An open menu or drop-down list keeps its own keys, as a native one does.
  if (QApplication::activeWindow() != &links_.window || QApplication::activePopupWidget()) {
    return false;
  }
  manual_.FormKeyDown(code);
  return true;
}

void ManualWiring::wheel(const QWheelEvent& event) {
  view::TView3D& v = links_.view;
  if (!v.isVisible() || !v.rect().contains(v.mapFromGlobal(event.globalPosition().toPoint()))) {
    return;
  }
  view::TView3DCore& core = v.core();
  core.SetZoomFactor(ManualOperation::WheelZoom(core.ZoomFactor(), event.angleDelta().y()));
  core.Zoom();
  v.requestRepaint();
}

// A key or wheel event a widget passes over goes on to its parent through
// this filter again; it counts once, where it was sent. Qt builds each new
// event where it built the last one, so the address alone cannot tell a new
// press from the last one travelling on: only a hop to the parent of the
// widget the same event reached last is the same event.
bool ManualWiring::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel) {
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) {
    return false;
  }
  const auto timestamp = static_cast<const QInputEvent*>(event)->timestamp();
  const bool travelling = event == lastEvent_ && type == lastType_ &&
                          timestamp == lastTimestamp_ && lastTarget_ &&
                          lastTarget_->parentWidget() == widget;
  lastEvent_ = event;
  lastType_ = type;
  lastTimestamp_ = timestamp;
  lastTarget_ = widget;
  if (travelling) {
    return false;
  }
  if (type == QEvent::Wheel) {
    if (widget->window() == &links_.window) {
      wheel(static_cast<const QWheelEvent&>(*event));
    }
    return false;
  }
  return keyPreview_ && previewKey(static_cast<const QKeyEvent&>(*event));
}

}  // namespace nelvo::main
