/*
 * Builds a window of three tabs and runs the upload tools from its last one. Button2 and
 * btnRunUpdate lead to RunTool, which starts a program through mRun; its output and its end come
 * back later through the two handlers set in the constructor. The port list is filled by SelectCom
 * alone, on Refresh or when the owner calls it, so it is empty until then.
 */
#include "machine/firmware/ui/Form1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "core/AppDataDir.h"
#include "machine/controller/ui/FormWidgets.h"
#include "machine/controller/ui/HardwarePicture.h"
#include "machine/serial/EnumPorts.h"

namespace nelvo::machine {
namespace {

using ui::Q;
using ui::Tr;

}  // namespace

TForm1::TForm1(platform::TimerScheduler& scheduler, std::string programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), mProgramFolder(std::move(programFolder)), mRun(scheduler) {
  setWindowTitle(Tr("ARM7 Firmware Updater"));
  // The default source of port names, which SetPortList can replace. SelectCom calls it anew each
  // time, so a refresh picks up the ports present at that moment.
  mPortList = [] {
    std::vector<std::string> ports;
    EnumPorts(&ports, core::AppDataDir());
    return ports;
  };
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  // The pages are made without a parent; addTab hands each one to the tab widget, which then owns
  // it.
  auto* select = new QWidget;
  auto* selectLayout = new QHBoxLayout(select);
  selectLayout->addWidget(new QLabel(Tr("Com Port"), select));
  cbComPorts = new QComboBox(select);
  cbComPorts->setMinimumWidth(160);
  selectLayout->addWidget(cbComPorts);
  btnRefresh = new QPushButton(Tr("Refresh"), select);
  selectLayout->addWidget(btnRefresh);
  selectLayout->addStretch();
  PageControl1->addTab(select, Tr("Select COM port"));
  auto* activate = new QWidget;
  auto* activateLayout = new QHBoxLayout(activate);
  auto* board = new ui::THardwarePicture(ui::THardwarePicture::TKind::Buttons, activate);
  board->setMinimumSize(240, 160);
  activateLayout->addWidget(board, 0, Qt::AlignCenter);
  PageControl1->addTab(activate, Tr("Activate Hardware"));
  auto* run = new QWidget;
  auto* runLayout = new QVBoxLayout(run);
  Button2 =
      new QPushButton(Tr("Write RS232-Version of NELVO CNC-Controller with NELVO Handwheel"), run);
  Button1 =
      new QPushButton(Tr("Write USB-Version of NELVO CNC-Controller with Turret control"), run);
  btnRunUpdate = new QPushButton(Tr("Run firmware update for turret controller"), run);
  Memo1 = new QPlainTextEdit(run);
  Memo1->setReadOnly(true);
  // The casts give the braced list a single element type, without which the loop would not
  // compile.
  for (QWidget* w : {static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button1),
                     static_cast<QWidget*>(btnRunUpdate), static_cast<QWidget*>(Memo1)}) {
    runLayout->addWidget(w);
  }
  PageControl1->addTab(run, Tr("Run Firmware Update"));
  layout->addWidget(PageControl1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnPrev = new QPushButton(Tr("&Previous"), this);
  btnNext = new QPushButton(Tr("&Next"), this);
  btnCancel = new QPushButton(Tr("Cancel"), this);
  buttons->addWidget(btnPrev);
  buttons->addWidget(btnNext);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Both handlers use child widgets through this. That holds during destruction as well, since the
  // member mRun goes before QWidget deletes its children.
  mRun.SetOnLine([this](const std::string& line) { Memo1->appendPlainText(Q(line)); });
  // The buttons come back however the program ended; its exit code is not looked at.
  mRun.SetOnEnd([this](bool, int) {
    Button2->setEnabled(true);
    btnRunUpdate->setEnabled(true);
  });
  // The current text is copied into a string first, so the clear() in SelectCom cannot take away
  // the name it is to select again.
  connect(btnRefresh, &QPushButton::clicked, this,
          [this] { SelectCom(cbComPorts->currentText().toStdString()); });
  connect(Button2, &QPushButton::clicked, this, [this] { RunTool("Firmware/Upload_Nelvo_V1_1"); });
  connect(btnRunUpdate, &QPushButton::clicked, this, [this] { RunTool("Plendor"); });
  // Closing does not end a running tool: RunTool gives no time limit, so the tool is left to
  // finish.
  connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TForm1::SelectCom(const std::string& port) {
  cbComPorts->clear();
  for (const std::string& name : mPortList()) {
    cbComPorts->addItem(Q(name));
  }
  // findText gives -1 for a name not in the list. The first entry is then taken, or -1, no
  // selection, when the list is empty.
  const int match = cbComPorts->findText(Q(port));
  cbComPorts->setCurrentIndex(match >= 0 ? match : (cbComPorts->count() > 0 ? 0 : -1));
}

void TForm1::RunTool(const std::string& relativePath) {
  const std::string program = (std::filesystem::path(mProgramFolder) / relativePath).string();
  // Start fails when a run is still on or the program cannot be launched, and the buttons then
  // stay as they are. On success they are off until the end event, which comes from a later timer
  // tick and so cannot overtake these lines.
  if (mRun.Start(program, {})) {
    Button2->setEnabled(false);
    btnRunUpdate->setEnabled(false);
  }
}

}  // namespace nelvo::machine
