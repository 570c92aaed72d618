/*
 * Builds the settings dialog, a tree beside a stack of nine pages, and moves values between its
 * widgets and Properties. LoadFields must be called once the opener has set Properties: it loads
 * mFields, and Show spreads them over the widgets. Gather goes the other way, copying mFields and
 * overwriting the copy with what the widgets hold; Apply and Set default values both start from
 * that copy. Edits stay in the widgets until Apply, except the two port choices, which go straight
 * into CncParams. Most change handlers run OnBtnApplyEnable, which enables Apply and refreshes the
 * jog step summaries.
 */
#include "panels/ui/frmProgramProperties.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QVBoxLayout>
#include <exception>

#include "machine/settings/CncParams.h"
#include "panels/SimulatorStart.h"
#include "panels/ui/DialogTr.h"
#include "panels/ui/dlgRS232Settings.h"
#include "platform/ErrorReport.h"
#include "platform/NativePath.h"

namespace nelvo::panels {

namespace {

// Red sits in the lowest byte, then green, then blue: 0x204080 gives red 0x80, green 0x40 and blue
// 0x20. Bits above the low 24 are ignored.
QColor ToQColor(view::TColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// The inverse of ToQColor. Alpha is dropped, so a colour that goes there and back keeps only its
// low 24 bits. Each component is widened before its shift.
view::TColor FromQColor(const QColor& c) {
  return static_cast<view::TColor>(c.red()) | static_cast<view::TColor>(c.green()) << 8 |
         static_cast<view::TColor>(c.blue()) << 16;
}

// A page: its caption on top, the rows below.
QWidget* NewPage(const char* caption, QGridLayout*& grid) {
  // The page has no parent yet; Pages takes ownership when the constructor adds it. The caller
  // passes the untranslated caption, since DTr is applied here, and gets the empty grid back
  // through the reference.
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  auto* title = new QLabel(DTr(caption), page);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title->setFont(bold);
  column->addWidget(title);
  grid = new QGridLayout();
  column->addLayout(grid);
  column->addStretch();
  return page;
}

}  // namespace

TColorSwatch::TColorSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFixedSize(40, 20);
  // Without this the Window colour set in SetColor would not be painted as the background of the
  // swatch.
  setAutoFillBackground(true);
  SetColor(0);
}

// Only stores and paints: OnClick is not called and Apply is not enabled, so Show can set the
// swatches freely.
void TColorSwatch::SetColor(view::TColor color) {
  mColor = color;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color));
  setPalette(p);
}

void TColorSwatch::mousePressEvent(QMouseEvent* event) {
  if (OnClick) {
    OnClick(this);
  }
  QFrame::mousePressEvent(event);
}

TfrmProgramProperties::TfrmProgramProperties(QWidget* parent, PortLister ports)
    : QDialog(parent),
      ProgramDir(platform::ExecutableDir()),
      TreeView6(new QTreeWidget(this)),
      Pages(new QStackedWidget(this)),
      btnApply(new QPushButton(DTr("Apply"), this)),
      btnSetDefault(new QPushButton(DTr("Set default values"), this)),
      btnClose(new QPushButton(DTr("Close"), this)),
      mPorts(std::move(ports)) {
  setWindowTitle(DTr("NelvoDesk Settings"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(773, 527);
  MessageBox = [this](const QString& caption, const QString& text) {
    QMessageBox::information(this, caption, text);
  };
  PickColor = [this](view::TColor& color) {
    const QColor chosen = QColorDialog::getColor(ToQColor(color), this);
    if (!chosen.isValid()) {
      return false;
    }
    color = FromQColor(chosen);
    return true;
  };
  // Goes through the MessageBox member at the time of the call, so a box replaced later is used
  // here too. Assigning a whole new object to Properties would lose this handler.
  Properties.ShowMessage = [this](const std::string& text) {
    MessageBox(windowTitle(), QString::fromStdString(text));
  };

  TreeView6->setHeaderHidden(true);
  TreeView6->setRootIsDecorated(false);
  TreeView6->setFixedWidth(200);
  // The order here must match the page list below and TPropertyPage: the index of a tree item
  // picks the page in ShowPage, and the page index is cast to TPropertyPage for Apply and
  // SetDefaults. A new page therefore needs its entry at the same place in all three.
  for (const char* text :
       {"Menu settings", "Colors", "Simulator", "Machine coordinates", "Auto tool measurement",
        "Look ahead functionality", "Jog", "Referncing", "Tangential mode"}) {
    TreeView6->addTopLevelItem(new QTreeWidgetItem({DTr(text)}));
  }
  for (QWidget* page : {BuildMenuPage(), BuildColorsPage(), BuildSimulatorPage(),
                        BuildMachinePage(), BuildToolMeasurePage(), BuildLookAheadPage(),
                        BuildJogPage(), BuildReferencingPage(), BuildTangentialPage()}) {
    Pages->addWidget(page);
  }
  auto* grid = new QGridLayout(this);
  grid->addWidget(TreeView6, 0, 0);
  grid->addWidget(Pages, 0, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(btnApply);
  buttons->addWidget(btnSetDefault);
  buttons->addWidget(btnClose);
  grid->addLayout(buttons, 1, 0, 1, 2);
  connect(TreeView6, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item != nullptr) {
      ShowPage(TreeView6->indexOfTopLevelItem(item));
    }
  });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(btnSetDefault, &QPushButton::clicked, this, [this] { btnSetDefaultClick(); });
  // Closing only rejects: edits not applied are not written, but port choices made meanwhile are
  // already in CncParams.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  ShowPage(0);
}

// Makes an edit for a real number kept as text, whose keys the event filter passes through
// RealKeyPress. textEdited fires for typing but not for setText, so Show can fill the edit without
// running OnBtnApplyEnable, while eventFilter, which changes the text with setText, must call it
// itself.
QLineEdit* TfrmProgramProperties::RealEdit(QWidget* page) {
  auto* edit = new QLineEdit(page);
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(100);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textEdited, this, [this] { OnBtnApplyEnable(); });
  return edit;
}

// Sets the limits to 0 and 10000. With changeEvent false the edit is not connected to
// OnBtnApplyEnable, so changing it does not enable Apply by itself. textChanged also fires when
// code sets a different text, so Show reaches OnBtnApplyEnable through the connected edits.
TFloatEdit* TfrmProgramProperties::FloatEdit(QWidget* page, bool changeEvent) {
  auto* edit = new TFloatEdit(page);
  edit->SetMinValue(0);
  edit->SetMaxValue(10000);
  edit->setFixedWidth(100);
  if (changeEvent) {
    // After the edit's own handler, so its value is the new one.
    connect(edit, &QLineEdit::textChanged, this, [this] { OnBtnApplyEnable(); });
  }
  return edit;
}

QWidget* TfrmProgramProperties::BuildMenuPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Common settings", grid);
  chkCloseCamDialogAfterProcessing =
      new QCheckBox(DTr("Close CAM-processing dialog after successful processing"), page);
  chkAutoConnectOnStartup = new QCheckBox(DTr("Automatic connect on startup"), page);
  grid->addWidget(chkCloseCamDialogAfterProcessing, 0, 0);
  grid->addWidget(chkAutoConnectOnStartup, 1, 0);
  for (QCheckBox* box : {chkCloseCamDialogAfterProcessing, chkAutoConnectOnStartup}) {
    connect(box, &QCheckBox::toggled, this, [this] { OnBtnApplyEnable(); });
  }
  return page;
}

QWidget* TfrmProgramProperties::BuildColorsPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Colors", grid);
  const auto swatch = [&](const char* label, int row, int col) {
    auto* s = new TColorSwatch(page);
    // The handler works on a copy: PickColor changes it in place, and the swatch takes it only on
    // true. Apply is enabled directly, which leaves the jog summaries as they are.
    s->OnClick = [this](TColorSwatch* clicked) {
      view::TColor color = clicked->Color();
      if (PickColor(color)) {
        clicked->SetColor(color);
        btnApply->setEnabled(true);
      }
    };
    grid->addWidget(s, row, col * 2);
    grid->addWidget(new QLabel(DTr(label), page), row, col * 2 + 1);
    return s;
  };
  shpViewerBackground = swatch("Background color", 0, 0);
  shpGRidXYMajorColor = swatch("major grid line color", 1, 0);
  shpGridXYMinorColor = swatch("minor grid line color", 2, 0);
  static constexpr const char* panelLabels[kPanelColorCount] = {"xValue color",
                                                                "yValue color",
                                                                "zValue color",
                                                                "aValue color",
                                                                "spee value color",
                                                                "feed Value color",
                                                                "speed Value background color",
                                                                "feed Value background color",
                                                                "xValue background color",
                                                                "yValue background color",
                                                                "zValue background color",
                                                                "aValue background color"};
  for (int i = 0; i < kPanelColorCount; ++i) {
    // The first six panel colours go below the three swatches on the left, the rest into the right
    // half: index 5 lands in row 8 on the left, index 6 in row 0 on the right. The index is also
    // that of mFields.Panel, so the labels and that array must keep one order.
    shpPanel[static_cast<size_t>(i)] = swatch(panelLabels[i], i < 6 ? 3 + i : i - 6, i < 6 ? 0 : 1);
  }
  return page;
}

QWidget* TfrmProgramProperties::BuildSimulatorPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Communication Nelvo Simulator", grid);
  cbComPorts = new QComboBox(page);
  cbComPortsNelvoDesk = new QComboBox(page);
  cbComPortsNelvoDesk->setToolTip(
      DTr("This port ist used for connection to Nelvo Simulator as well as Nelvo CNC controller"));
  btnRefresh = new QPushButton(DTr("Refresh ports"), page);
  btnStartSimulator = new QPushButton(DTr("Start Nelvo CNC controller simulator"), page);
  lblVirtualComportLink = new TLinkLabel(QString::fromUtf8(kPortPairToolUrl), page);
  grid->addWidget(new QLabel(DTr("(Virtual) Com port of simulator"), page), 0, 0);
  grid->addWidget(cbComPorts, 0, 1);
  grid->addWidget(new QLabel(DTr("(Virtual)Com port of NelvoDesk"), page), 1, 0);
  grid->addWidget(cbComPortsNelvoDesk, 1, 1);
  grid->addWidget(btnRefresh, 2, 1);
  grid->addWidget(btnStartSimulator, 3, 0, 1, 2);
  grid->addWidget(new QLabel(DTr("Virtual com port driver"), page), 4, 0);
  grid->addWidget(lblVirtualComportLink, 4, 1);
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
  connect(btnStartSimulator, &QPushButton::clicked, this, [this] { btnStartSimulatorClick(); });
  // activated fires only when the user picks an entry, so refilling the box in FillPortBoxes does
  // not write to CncParams.
  connect(cbComPorts, &QComboBox::activated, this, [this] {
    if (Properties.CncParams != nullptr) {
      Properties.CncParams->SimulatorInfo().Port = cbComPorts->currentText().toStdString();
    }
  });
  connect(cbComPortsNelvoDesk, &QComboBox::activated, this, [this] {
    if (Properties.CncParams != nullptr) {
      Properties.CncParams->ComSettings().ComPort =
          cbComPortsNelvoDesk->currentText().toStdString();
    }
  });
  return page;
}

QWidget* TfrmProgramProperties::BuildMachinePage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Common Machine coordinates", grid);
  static constexpr const char* labels[6] = {"MinX", "MaxX", "MinY", "MaxY", "MinZ", "MaxZ"};
  // Each row holds a minimum and a maximum, both with label, edit and unit: index 3, MaxY, goes to
  // row 1, grid columns 3 to 5. FieldWidget uses the same index as the field number, so the order
  // matters.
  for (int i = 0; i < 6; ++i) {
    edViewSpace[static_cast<size_t>(i)] = RealEdit(page);
    grid->addWidget(new QLabel(labels[i], page), i / 2, (i % 2) * 3);
    grid->addWidget(edViewSpace[static_cast<size_t>(i)], i / 2, (i % 2) * 3 + 1);
    grid->addWidget(new QLabel(DTr("mm"), page), i / 2, (i % 2) * 3 + 2);
  }
  return page;
}

QWidget* TfrmProgramProperties::BuildToolMeasurePage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Auto Tool Measurement", grid);
  edV0z = RealEdit(page);
  grid->addWidget(new QLabel(DTr(" Tool height reference sensor "), page), 0, 0);
  grid->addWidget(edV0z, 0, 1);
  grid->addWidget(new QLabel(DTr("[mm]"), page), 0, 2);
  return page;
}

QWidget* TfrmProgramProperties::BuildLookAheadPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Look ahead functionality", grid);
  static constexpr const char* axes[4] = {
      "Maximum speed change in edge x-Axis", "Maximum speed change in edge y-Axis",
      "Maximum speed change in edge z-Axis", "Maximum speed change in edge a-Axis"};
  for (int i = 0; i < 4; ++i) {
    eddvMax[static_cast<size_t>(i)] = FloatEdit(page);
    grid->addWidget(new QLabel(DTr(axes[i]), page), i, 0);
    grid->addWidget(eddvMax[static_cast<size_t>(i)], i, 1);
    grid->addWidget(new QLabel(DTr("mm//min"), page), i, 2);
  }
  tbLAHDepth = new QSlider(Qt::Horizontal, page);
  tbLAHDepth->setRange(1, 150);
  lblLahBufferDepth = new QLabel(page);
  grid->addWidget(new QLabel(DTr("Look ahead buffer depht"), page), 4, 0);
  grid->addWidget(tbLAHDepth, 4, 1);
  grid->addWidget(lblLahBufferDepth, 4, 2);
  connect(tbLAHDepth, &QSlider::valueChanged, this, [this](int position) {
    lblLahBufferDepth->setText(QString::number(position));
    OnBtnApplyEnable();
  });
  return page;
}

QWidget* TfrmProgramProperties::BuildJogPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Jog settings", grid);
  static constexpr const char* rows[4] = {"Axis X", "Axis Y", "Axis Z", "AxisA"};
  static constexpr const char* modes[3] = {"Jog minimum", "Jog medium", "Jog maximum"};
  for (int m = 0; m < 3; ++m) {
    grid->addWidget(new QLabel(DTr(modes[m]), page), 0, 1 + m);
  }
  grid->addWidget(new QLabel(DTr("um"), page), 0, 4);
  // Axes run down and modes across, offset by one for the headings: edJog[2][1] is the medium step
  // of axis Z, in row 3, column 2. Show and Gather use the same indices for JogSteps.
  for (int a = 0; a < 4; ++a) {
    grid->addWidget(new QLabel(DTr(rows[a]), page), 1 + a, 0);
    for (int m = 0; m < 3; ++m) {
      auto* edit = new TLongEdit(page);
      edit->SetMinValue(0);
      edit->SetMaxValue(100000);
      edit->setMaxLength(5);
      edit->setFixedWidth(80);
      connect(edit, &QLineEdit::textChanged, this, [this] { OnBtnApplyEnable(); });
      edJog[static_cast<size_t>(a)][static_cast<size_t>(m)] = edit;
      grid->addWidget(edit, 1 + a, 1 + m);
    }
  }
  grid->addWidget(new QLabel(DTr("Jog text"), page), 5, 0);
  for (int m = 0; m < 3; ++m) {
    edJogTxt[static_cast<size_t>(m)] = new QLineEdit(page);
    grid->addWidget(edJogTxt[static_cast<size_t>(m)], 5, 1 + m);
  }
  static constexpr const char* steps[4] = {
      "Jog step X:", "Jog step Y:", "Jog step Z:", "Jog step A:"};
  for (int a = 0; a < 4; ++a) {
    lblJogStepVal[static_cast<size_t>(a)] = new QLabel("000", page);
    grid->addWidget(new QLabel(DTr(steps[a]), page), 6 + a, 0);
    grid->addWidget(lblJogStepVal[static_cast<size_t>(a)], 6 + a, 1, 1, 4);
  }
  return page;
}

QWidget* TfrmProgramProperties::BuildReferencingPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("Referencing", grid);
  static constexpr const char* labels[4] = {"R0.X", "R0.Y", "R0.Z", "R0.A"};
  for (int i = 0; i < 4; ++i) {
    edR0[static_cast<size_t>(i)] = RealEdit(page);
    grid->addWidget(new QLabel(labels[i], page), i, 0);
    grid->addWidget(edR0[static_cast<size_t>(i)], i, 1);
    grid->addWidget(new QLabel(DTr("mm"), page), i, 2);
  }
  meR0 = new QPlainTextEdit(page);
  meR0->setMinimumHeight(220);
  grid->addWidget(meR0, 4, 0, 1, 4);
  connect(meR0, &QPlainTextEdit::textChanged, this, [this] { OnBtnApplyEnable(); });
  return page;
}

QWidget* TfrmProgramProperties::BuildTangentialPage() {
  QGridLayout* grid = nullptr;
  QWidget* page = NewPage("tabTangentialKnife", grid);
  static constexpr std::pair<const char*, const char*> rows[7] = {
      {"Maximum angle for moving knife up and down", "\u00b0"},
      {"minimum XY-Change", "mm"},
      {"Multiplier a-axis", "mm/rotation of 360\u00b0"},
      {"Value move knife up from contour", "mm"},
      {"Value move knife down from contour", "mm"},
      {"Feed for moving knife dwon", "mm//min"},
      {"Feed for roatating knife", "mm//min"}};
  for (int i = 0; i < 7; ++i) {
    // The angle has no change event of its own.
    edTAN[static_cast<size_t>(i)] = FloatEdit(page, i != 0);
    grid->addWidget(new QLabel(DTr(rows[i].first), page), i, 0);
    grid->addWidget(edTAN[static_cast<size_t>(i)], i, 1);
    grid->addWidget(new QLabel(DTr(rows[i].second), page), i, 2);
  }
  return page;
}

void TfrmProgramProperties::LoadFields() {
  mFields = Properties.Load();
  Show(mFields);
  btnApply->setEnabled(true);
}

// Reads the colours into mFields as well as the swatches, so a panel colour picked but not yet
// applied is replaced, while the other widgets keep their edits.
void TfrmProgramProperties::UpdateColors() {
  Properties.LoadPanelColors(mFields);
  for (size_t i = 0; i < shpPanel.size(); ++i) {
    shpPanel[i]->SetColor(mFields.Panel[i]);
  }
}

// Writes the fields into the widgets and does not touch mFields, so btnSetDefaultClick can show
// values that are not yet applied.
void TfrmProgramProperties::Show(const TPropertyFields& f) {
  chkCloseCamDialogAfterProcessing->setChecked(f.CloseAfterProcessing);
  chkAutoConnectOnStartup->setChecked(f.AutoConnectOnStartup);
  shpViewerBackground->SetColor(f.Background);
  shpGRidXYMajorColor->SetColor(f.GridMajor);
  shpGridXYMinorColor->SetColor(f.GridMinor);
  for (size_t i = 0; i < shpPanel.size(); ++i) {
    shpPanel[i]->SetColor(f.Panel[i]);
  }
  for (size_t i = 0; i < 6; ++i) {
    edViewSpace[i]->setText(QString::fromStdString(f.ViewSpace[i]));
  }
  edV0z->setText(QString::fromStdString(f.V0Z));
  for (size_t i = 0; i < 4; ++i) {
    eddvMax[i]->SetValue(f.dvMaxPerMin[i]);
  }
  // The maximum must come first, since a slider clamps its value: a depth of 180 with a limit of
  // 200 would be cut to 150 while the range set in BuildLookAheadPage still holds.
  tbLAHDepth->setMaximum(f.LAHMaxDepth);
  tbLAHDepth->setValue(f.LAHDepth);
  // setValue sends no signal when the position stays the same, such as a depth of 1 on a new
  // slider whose range starts at 1, so the label is written here too.
  lblLahBufferDepth->setText(QString::number(f.LAHDepth));
  for (size_t a = 0; a < 4; ++a) {
    for (size_t m = 0; m < 3; ++m) {
      edJog[a][m]->SetValue(static_cast<int32_t>(f.JogSteps[a][m]));
    }
  }
  for (size_t m = 0; m < 3; ++m) {
    edJogTxt[m]->setText(QString::fromStdString(f.JogCaptions[m]));
  }
  for (size_t i = 0; i < 4; ++i) {
    edR0[i]->setText(QString::fromStdString(f.R0[i]));
  }
  {
    // Without the blocker, setPlainText would run OnBtnApplyEnable as though the user had edited
    // the program.
    const QSignalBlocker quiet(meR0);
    meR0->setPlainText(QString::fromStdString(f.R0Program));
  }
  for (size_t i = 0; i < 7; ++i) {
    edTAN[i]->SetValue(f.Tangential[i]);
  }
}

TPropertyFields TfrmProgramProperties::Gather() const {
  // Starting from mFields keeps values that no widget gives back, such as LAHMaxDepth, which Show
  // uses only as the slider's limit.
  TPropertyFields f = mFields;
  f.CloseAfterProcessing = chkCloseCamDialogAfterProcessing->isChecked();
  f.AutoConnectOnStartup = chkAutoConnectOnStartup->isChecked();
  f.Background = shpViewerBackground->Color();
  f.GridMajor = shpGRidXYMajorColor->Color();
  f.GridMinor = shpGridXYMinorColor->Color();
  for (size_t i = 0; i < shpPanel.size(); ++i) {
    f.Panel[i] = shpPanel[i]->Color();
  }
  for (size_t i = 0; i < 6; ++i) {
    f.ViewSpace[i] = edViewSpace[i]->text().toStdString();
  }
  f.V0Z = edV0z->text().toStdString();
  for (size_t i = 0; i < 4; ++i) {
    f.dvMaxPerMin[i] = eddvMax[i]->Value();
  }
  f.LAHDepth = tbLAHDepth->value();
  for (size_t a = 0; a < 4; ++a) {
    for (size_t m = 0; m < 3; ++m) {
      f.JogSteps[a][m] = edJog[a][m]->Value();
    }
  }
  for (size_t m = 0; m < 3; ++m) {
    f.JogCaptions[m] = edJogTxt[m]->text().toStdString();
  }
  for (size_t i = 0; i < 4; ++i) {
    f.R0[i] = edR0[i]->text().toStdString();
  }
  f.R0Program = meR0->toPlainText().toStdString();
  for (size_t i = 0; i < 7; ++i) {
    f.Tangential[i] = edTAN[i]->Value();
  }
  return f;
}

// Turns a BadField number into the edit to focus: 0 to 5 are the view space edits, kFieldV0Z is
// the sensor height, and the four numbers from kFieldR0 are the R0 edits. Other numbers give null,
// and btnApplyClick then leaves the focus alone.
QWidget* TfrmProgramProperties::FieldWidget(int field) const {
  if (field >= 0 && field < 6) {
    return edViewSpace[static_cast<size_t>(field)];
  }
  if (field == kFieldV0Z) {
    return edV0z;
  }
  if (field >= kFieldR0 && field < kFieldR0 + 4) {
    return edR0[static_cast<size_t>(field - kFieldR0)];
  }
  return nullptr;
}

void TfrmProgramProperties::ShowPage(int page) {
  if (page < 0 || page >= Pages->count()) {
    return;
  }
  Pages->setCurrentIndex(page);
  for (int i = 0; i < Pages->count(); ++i) {
    Pages->widget(i)->setEnabled(i == page);
  }
  {
    // ShowPage may itself come from currentItemChanged; blocking the signal keeps the selection
    // made here from calling it again.
    const QSignalBlocker quiet(TreeView6);
    TreeView6->setCurrentItem(TreeView6->topLevelItem(page));
  }
  // The port choices take effect at once: no Apply on their page.
  btnApply->setVisible(page != ppSimulator);
  // The ports are listed afresh each time this page is shown, and the ones stored in CncParams are
  // selected. Without CncParams the boxes stay as they are.
  if (page == ppSimulator && Properties.CncParams != nullptr) {
    FillPortBoxes(Properties.CncParams->SimulatorInfo().Port,
                  Properties.CncParams->ComSettings().ComPort);
  }
}

void TfrmProgramProperties::btnRefreshClick() {
  FillPortBoxes(cbComPorts->currentText().toStdString(),
                cbComPortsNelvoDesk->currentText().toStdString());
}

void TfrmProgramProperties::FillPortBoxes(const std::string& simulatorPort,
                                          const std::string& deskPort) {
  // While connected both ports are open and so not listed; each box keeps
  // its own, or the page would show (and start the simulator on) another.
  const std::vector<std::string> ports = mPorts();
  FillPortBox(*cbComPorts, PortsWith(ports, simulatorPort), simulatorPort);
  FillPortBox(*cbComPortsNelvoDesk, PortsWith(ports, deskPort), deskPort);
}

void TfrmProgramProperties::btnStartSimulatorClick() {
  const auto error = StartSimulator(ProgramDir, cbComPorts->currentText().toStdString(), Start);
  if (error) {
    MessageBox(DTr("Error"), QString::fromStdString(*error));
  }
}

void TfrmProgramProperties::btnApplyClick() {
  try {
    const TPropertyFields fields = Gather();
    const auto result = Properties.Apply(static_cast<TPropertyPage>(CurrentPage()), fields);
    if (QWidget* bad = FieldWidget(result.BadField)) {
      bad->setFocus();
    }
    // Only a completed apply makes the gathered fields the new base in mFields. Otherwise the
    // button keeps its state, so the user can correct the entry and press it again.
    if (result.Completed) {
      mFields = fields;
      btnApply->setEnabled(false);
    }
  } catch (const std::exception& e) {
    // Nothing an edit holds may reach the application's handler, which
    // would disconnect the machine.
    platform::ReportError(e.what());
  }
}

// Defaults are laid over what the widgets hold now, so edits that SetDefaults leaves alone
// survive. mFields is not changed here; the values shown reach it only through a later Apply.
void TfrmProgramProperties::btnSetDefaultClick() {
  TPropertyFields fields = Gather();
  Properties.SetDefaults(static_cast<TPropertyPage>(CurrentPage()), fields);
  Show(fields);
  btnApply->setEnabled(true);
}

void TfrmProgramProperties::OnBtnApplyEnable() {
  btnApply->setEnabled(true);
  if (Properties.AC == nullptr) {
    return;
  }
  // The summaries come from the values now in the widgets rather than from mFields, so they follow
  // an edit before it is applied. Without Properties.AC the method has already returned and the
  // labels keep their text.
  const TPropertyFields fields = Gather();
  for (int axis = 0; axis < 4; ++axis) {
    lblJogStepVal[static_cast<size_t>(axis)]->setText(
        QString::fromStdString(Properties.JogSummary(fields, axis)));
  }
}

// Handles the keys of the edits made by RealEdit, which installs this filter. Each key press
// becomes one character code, and RealKeyPress returns the new text and caret and whether the key
// is used up. Keys it does not consume go on to the edit as usual.
bool TfrmProgramProperties::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit == nullptr || event->type() != QEvent::KeyPress) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  char32_t code = 0;
  switch (key->key()) {
    case Qt::Key_Backspace:
      code = 8;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      code = 13;
      break;
    case Qt::Key_Escape:
      code = 27;
      break;
    default:
      if (key->text().isEmpty()) {
        return QDialog::eventFilter(watched, event);  // arrows, Delete, Home ...
      }
      code = key->text().toUcs4().value(0);
  }
  const TKeyResult r = RealKeyPress(edit->text().toStdString(), edit->cursorPosition(), code);
  if (!r.Consumed) {
    return QDialog::eventFilter(watched, event);
  }
  // An unchanged text means the key was simply swallowed: the caret stays and Apply is not
  // enabled.
  if (r.Text != edit->text().toStdString()) {
    edit->setText(QString::fromStdString(r.Text));
    // setText moves the caret to the end, so the caret has to be placed after it.
    edit->setCursorPosition(r.Caret);
    OnBtnApplyEnable();
  }
  // True stops the event before the edit sees it, or a consumed character would be entered a
  // second time.
  return true;
}

}  // namespace nelvo::panels
