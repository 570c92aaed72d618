/*
 * Supplies the surroundings in which the settings dialog's logic can run without windows or a
 * machine. Real parameter, planner and processor objects are joined to a test driver, while the
 * view and the panel are simple recorders whose fields a test reads directly. Whatever the dialog
 * announces ends up in a counter or one of two lists: messages for its own texts, reports for
 * those sent to the error handler.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/settings/CncParams.h"
#include "panels/ProgramProperties.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/EventLoop.h"
#include "tests/machine/controller/TestDriver.h"

namespace nelvo::panels {

// A view that records what the settings dialog does to it.
class RecordingView : public ViewSettings {
public:
  view::TColor BackgroundColor() const override { return background; }
  void SetBackgroundColor(view::TColor c) override { background = c; }
  view::TColor LayerPenColor(std::string_view layer) const override {
    const auto found = pens.find(std::string(layer));
    // A layer that was never set reads as 0; find is used because operator[] would add an entry
    // and is not allowed in a const method.
    return found == pens.end() ? 0 : found->second;
  }
  void SetLayerPenColor(std::string_view layer, view::TColor c) override {
    pens[std::string(layer)] = c;
  }
  core::TCVector ViewSpaceMin() const override { return min; }
  core::TCVector ViewSpaceMax() const override { return max; }
  void SetViewSpaceMin(const core::TCVector& v) override { min = v; }
  void SetViewSpaceMax(const core::TCVector& v) override { max = v; }
  void SetDefaultStyles() override { ++defaultStyles; }

  view::TColor background = 0xFFFFFF;
  std::map<std::string, view::TColor> pens;
  core::TCVector min{0, 0, 0, 0};
  core::TCVector max{250, 350, 100, 100};
  int defaultStyles = 0;
};

class RecordingPanel : public PanelColors {
public:
  // The enum value serves as the array index, so it must stay below kPanelColorCount.
  view::TColor Color(TPanelColor which) const override { return colors[static_cast<size_t>(which)]; }
  void SetColor(TPanelColor which, view::TColor c) override { colors[static_cast<size_t>(which)] = c; }
  std::array<view::TColor, kPanelColorCount> colors{};
};

// The objects the settings dialog edits, wired as the main window wires them.
struct PropertiesFixture {
  PropertiesFixture() {
    params.SetLahbuffer(&lah);
    params.Proc = &proc;
    props.CncParams = &params;
    props.AC = &driver;
    props.View = &view;
    props.Panel = &panel;
    props.OnParamChanged = [this] { ++changed; };
    props.ShowMessage = [this](const std::string& t) { messages.push_back(t); };
    // The handler is global and captures this fixture, so the previous one is kept and the
    // destructor puts it back; otherwise a later report would reach a destroyed object.
    previous = platform::SetErrorReportHandler([this](const std::string& t) { reports.push_back(t); });
  }
  ~PropertiesFixture() { platform::SetErrorReportHandler(previous); }

  // The order of these members matters: the loop is built on the clock and the driver on the loop,
  // and destruction runs in reverse. props comes after the objects it points to and is therefore
  // destroyed before them.
  platform::ManualClock clock{0};
  platform::EventLoop loop{clock};
  test::TestDriver driver{loop};
  interp::TLAHBuffer lah{50};
  interp::TCncProcessor proc{"", 4};
  machine::TCncParams params;
  RecordingView view;
  RecordingPanel panel;
  TProgramProperties props;
  int changed = 0;
  std::vector<std::string> messages;
  std::vector<std::string> reports;
  platform::ErrorReportHandler previous;
};

}  // namespace nelvo::panels
