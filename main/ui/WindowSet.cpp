/*
 * Builds the program's long-lived windows in one fixed order and owns them until the set is
 * destroyed. ClassNames gives the order, a table of makers gives each name its constructor call,
 * and a name without a maker gets a hidden PendingWindow in its place. Once all are made, Find
 * looks up the ones that have accessors, and their pointers are kept so that later access needs no
 * search.
 */
#include "main/ui/WindowSet.h"

#include <functional>
#include <map>
#include <string_view>

#include "core/AppDataDir.h"
#include "import/ui/frmShowCncFile.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/controller/ui/LSMonitor.h"
#include "machine/firmware/ui/Form1.h"
#include "machine/firmware/ui/LpcProg.h"
#include "machine/pendant/ui/FrmHandwheel.h"
#include "machine/vesko/ui/VeskoMonitor.h"
#include "main/ui/FrmW0xMulti.h"
#include "platform/MemoSink.h"
#include "main/ui/FrmLineNumber.h"
#include "main/ui/FrmParserOutputCompare.h"
#include "main/ui/dlgToolChange.h"
#include "panels/ui/DlgMessageLine.h"
#include "panels/ui/FrmDebug.h"
#include "panels/ui/FrmMessage.h"
#include "panels/ui/dlgNextCancel.h"
#include "panels/ui/dlgTimingMonitor.h"
#include "panels/ui/dlgToolSel.h"
#include "panels/ui/frmToolParameterize.h"
#include "panels/ui/update/UpdateDialog.h"
#include "platform/EventLoop.h"

namespace nelvo::main {

namespace {

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Wraps a constructor call so that it runs only when the maker is called. The arguments are
// captured by reference and passed on as lvalues, which lets a window take the loop or clock by
// reference. Whatever is passed in must still exist when the maker runs.
template <typename Window, typename... Args>
WindowMaker maker(Args&&... args) {
  return [&args...] { return std::make_unique<Window>(args...); };
}

// The program's usual update settings, but with the caller's clock. Only its address is stored, so
// the clock must outlive the environment and its copies.
panels::TUpdateEnvironment updateEnvironment(platform::Clock& clock) {
  panels::TUpdateEnvironment environment = panels::TUpdateEnvironment::Program();
  environment.TickClock = &clock;
  return environment;
}

// Where no memo is given the picker's notes go nowhere.
class DiscardMemo final : public platform::TMemoSink {
public:
  void addLine(const std::string&) override {}
};

}  // namespace

PendingWindow::PendingWindow(const char* className) {
  setObjectName(className);
}

// The order here is the order of creation. A name must match its key in the constructor's table
// exactly, or a PendingWindow is made instead.
const std::vector<const char*>& WindowSet::ClassNames() {
  static const std::vector<const char*> names{"TfrmHandwheel",
                                              "TForm1",
                                              "TfrmParserOutputCompare",
                                              "TdlgTimingMonitor",
                                              "TfrmShowCncFile",
                                              "TfrmMessage",
                                              "TfrmVeskoMonitor",
                                              "TfrmLpcMonitor",
                                              "TfrmLpcProg",
                                              "TfrmW0xMulti",
                                              "TfrmLSMonitor",
                                              "TdlgNextCancel",
                                              "TfrmToolParameterize",
                                              "TdlgMessageLine",
                                              "TFrmUpdate",
                                              "TfrmDebug",
                                              "TdlgToolChange",
                                              "TfrmLineNumber",
                                              "TdlgToolSel"};
  return names;
}

WindowSet::WindowSet(WindowEnvironment env) : settings_(env.settingsFile) {
  const machine::THandWheelTimeouts timeouts;
  const std::string appDataDir = core::AppDataDir();
  const machine::TfrmLpcProg::TVersionTexts version =
      machine::TfrmLpcProg::TVersionTexts::OfProgram();
  const panels::TUpdateEnvironment update = updateEnvironment(env.clock);
  // Static, so it still exists for a window that keeps the reference after this constructor has
  // returned.
  static DiscardMemo discard;
  platform::TMemoSink& memo = env.memo != nullptr ? *env.memo : discard;
  // Joined without adding a separator, so appDataDir has to end in one.
  const std::string imagesDir = appDataDir + "images/";
  // The makers refer to the locals above and to env, so they may be called only inside this
  // constructor.
  const std::map<std::string_view, WindowMaker> makers{
      {"TfrmHandwheel", maker<machine::TfrmHandwheel>(env.loop, env.clock, timeouts, appDataDir)},
      {"TForm1", maker<machine::TForm1>(env.loop, env.programFolder)},
      {"TfrmParserOutputCompare", maker<TfrmParserOutputCompare>()},
      {"TdlgTimingMonitor", maker<panels::TdlgTimingMonitor>()},
      {"TfrmShowCncFile", maker<import::TfrmShowCncFile>()},
      {"TfrmMessage", maker<panels::TfrmMessage>()},
      {"TfrmVeskoMonitor", maker<machine::TfrmVeskoMonitor>(env.clock)},
      {"TfrmLpcMonitor", maker<machine::TfrmLpcMonitor>(env.clock)},
      {"TfrmW0xMulti", maker<TfrmW0xMulti>(imagesDir, memo)},
      {"TfrmLpcProg", maker<machine::TfrmLpcProg>(env.loop, settings_, env.programFolder, version)},
      {"TfrmLSMonitor", maker<machine::TfrmLSMonitor>()},
      {"TdlgNextCancel", maker<panels::TdlgNextCancel>()},
      {"TfrmToolParameterize", maker<panels::TfrmToolParameterize>()},
      {"TdlgMessageLine", maker<panels::TdlgMessageLine>()},
      {"TFrmUpdate", maker<panels::TFrmUpdate>(update)},
      {"TfrmDebug", maker<panels::TfrmDebug>()},
      {"TdlgToolChange", maker<TdlgToolChange>()},
      {"TfrmLineNumber", maker<TfrmLineNumber>()},
      {"TdlgToolSel", maker<panels::TdlgToolSel>()}};
  // Walks the name list, not the map, because the map is sorted by key and would make TFrmUpdate
  // and TForm1 first. The lookup compares the text of the names, not their addresses.
  for (const char* name : ClassNames()) {
    const auto found = makers.find(name);
    windows_.push_back(found != makers.end() ? found->second()
                                             : std::make_unique<PendingWindow>(name));
  }
  // Borrowed pointers into windows_. The accessors dereference them unchecked, so each class
  // looked up here needs both its name in ClassNames and its maker; a PendingWindow would leave
  // the pointer null.
  lineNumber_ = Find<TfrmLineNumber>();
  message_ = Find<panels::TfrmMessage>();
  debug_ = Find<panels::TfrmDebug>();
  messageLine_ = Find<panels::TdlgMessageLine>();
  showCncFile_ = Find<import::TfrmShowCncFile>();
  parserOutputCompare_ = Find<TfrmParserOutputCompare>();
  timingMonitor_ = Find<panels::TdlgTimingMonitor>();
  lpcMonitor_ = Find<machine::TfrmLpcMonitor>();
  veskoMonitor_ = Find<machine::TfrmVeskoMonitor>();
  w0xMulti_ = Find<TfrmW0xMulti>();
  lsMonitor_ = Find<machine::TfrmLSMonitor>();
  update_ = Find<panels::TFrmUpdate>();
  toolChange_ = Find<TdlgToolChange>();
}

// Members go in reverse order of declaration: windows_ is destroyed before settings_, which the
// TfrmLpcProg window was given.
WindowSet::~WindowSet() = default;

}  // namespace nelvo::main
