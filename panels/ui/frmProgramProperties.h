#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>
#include <array>
#include <functional>

#include "panels/ComPortChoice.h"
#include "panels/ProgramProperties.h"
#include "panels/WebAddress.h"
#include "panels/ui/LinkLabel.h"
#include "panels/ui/controls/FloatEdit.h"
#include "panels/ui/controls/LongEdit.h"

namespace nelvo::panels {

// A colour swatch: a click asks for a new colour.
class TColorSwatch : public QFrame {
  Q_OBJECT
public:
  explicit TColorSwatch(QWidget* parent = nullptr);
  view::TColor Color() const { return mColor; }
  void SetColor(view::TColor color);
  std::function<void(TColorSwatch*)> OnClick;

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  view::TColor mColor = 0;
};

// "NelvoDesk Settings": a tree of pages over what the opener sets in
// Properties; Apply writes the page shown.
class TfrmProgramProperties : public QDialog {
  Q_OBJECT
public:
  explicit TfrmProgramProperties(QWidget* parent = nullptr, PortLister ports = ListSerialPorts);

  // After the opener has set Properties: fills every page.
  void LoadFields();
  // The twelve panel swatches take the panel's colours.
  void UpdateColors();
  void ShowPage(int page);
  int CurrentPage() const { return Pages->currentIndex(); }
  void btnApplyClick();
  void btnSetDefaultClick();
  void btnRefreshClick();
  void btnStartSimulatorClick();

  TProgramProperties Properties;
  // The folder NelvoSim lies below; the main window passes its own.
  std::string ProgramDir;
  ProcessStarter Start = platform::StartProcess;
  // Replaced by tests: the message box (caption, text) and the colour dialog.
  std::function<void(const QString& caption, const QString& text)> MessageBox;
  std::function<bool(view::TColor& color)> PickColor;

  QTreeWidget* TreeView6;
  QStackedWidget* Pages;
  QPushButton* btnApply;
  QPushButton* btnSetDefault;
  QPushButton* btnClose;
  QCheckBox* chkCloseCamDialogAfterProcessing;
  QCheckBox* chkAutoConnectOnStartup;
  TColorSwatch* shpViewerBackground;
  TColorSwatch* shpGRidXYMajorColor;
  TColorSwatch* shpGridXYMinorColor;
  std::array<TColorSwatch*, kPanelColorCount> shpPanel{};
  QComboBox* cbComPorts;
  QComboBox* cbComPortsNelvoDesk;
  QPushButton* btnRefresh;
  QPushButton* btnStartSimulator;
  TLinkLabel* lblVirtualComportLink;
  std::array<QLineEdit*, 6> edViewSpace{};  // MinX, MaxX, MinY, MaxY, MinZ, MaxZ
  QLineEdit* edV0z;
  std::array<TFloatEdit*, 4> eddvMax{};
  QSlider* tbLAHDepth;
  QLabel* lblLahBufferDepth;
  std::array<std::array<TLongEdit*, 3>, 4> edJog{};
  std::array<QLineEdit*, 3> edJogTxt{};
  std::array<QLabel*, 4> lblJogStepVal{};
  std::array<QLineEdit*, 4> edR0{};
  QPlainTextEdit* meR0;
  std::array<TFloatEdit*, 7> edTAN{};

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildMenuPage();
  QWidget* BuildColorsPage();
  QWidget* BuildSimulatorPage();
  QWidget* BuildMachinePage();
  QWidget* BuildToolMeasurePage();
  QWidget* BuildLookAheadPage();
  QWidget* BuildJogPage();
  QWidget* BuildReferencingPage();
  QWidget* BuildTangentialPage();
  QLineEdit* RealEdit(QWidget* page);
  TFloatEdit* FloatEdit(QWidget* page, bool changeEvent = true);
  void OnBtnApplyEnable();
  void Show(const TPropertyFields& f);
  TPropertyFields Gather() const;
  QWidget* FieldWidget(int field) const;
  // Both port boxes from the ports that can be opened, each with its port
  // selected.
  void FillPortBoxes(const std::string& simulatorPort, const std::string& deskPort);

  TPropertyFields mFields;
  PortLister mPorts;
};

}  // namespace nelvo::panels
