/*
 * Builds the window the converter dialogs share and turns what the operator does into calls of the
 * virtual actions a derived dialog supplies. The constructor creates and lays out the controls,
 * then connects them; from there clicks, menu choices and mouse events on the names and pictures
 * reach those actions through Guarded. The Show functions carry results the other way, from a
 * dialog's model into the fields and memos.
 */
#include "import/ui/ConverterDialog.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "import/ui/OptionRows.h"
#include "import/ui/QtFileChooser.h"
#include "import/ui/QtText.h"

namespace nelvo::import {

namespace {

// A label emits no clicked signal, so presses on the picture arrive through the event filter the
// constructor installs.
QLabel* Picture(QWidget* parent, const char* name) {
  auto* image = new QLabel(parent);
  image->setObjectName(name);
  image->setPixmap(parent->style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(20, 20));
  image->setCursor(Qt::PointingHandCursor);
  return image;
}

}  // namespace

TConverterDialog::TConverterDialog(const TConverterFrameTexts& texts, FileChooser* chooser,
                                   QWidget* parent)
    : QDialog(parent) {
  // mChooser is never null after this: a passed chooser is borrowed and must outlive the dialog,
  // while the fallback belongs to mOwnChooser.
  if (chooser == nullptr) {
    mOwnChooser = std::make_unique<TQtFileChooser>(this);
    chooser = mOwnChooser.get();
  }
  mChooser = chooser;
  setWindowTitle(Tr(texts.caption));
  // CustomizeWindowHint drops the default title bar buttons, so only the listed ones are requested
  // and there is no maximize button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* root = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  root->setMenuBar(menuBar);
  mFileMenu = menuBar->addMenu(Tr("File"));
  QMenu* file = mFileMenu;
  file->setObjectName("File1");
  QAction* open = file->addAction(Tr(texts.openItem));
  open->setObjectName("OpenExcellonfile1");
  mOpenItem = open;
  QAction* convert = file->addAction(Tr("C&onvert"));
  convert->setObjectName("Convert1");
  mConvertItem = convert;
  // This item gets no handler in the constructor, nor do the Info menu's items and the Info
  // button; a derived dialog reaches them through the accessors.
  mCancelItem = file->addAction(Tr("&Cancel"));
  mCancelItem->setObjectName("Close1");
  mInfoMenu = menuBar->addMenu(Tr("Info"));
  mInfoMenu->setObjectName("Info1");
  mShowParameters = mInfoMenu->addAction(Tr("Show parameters"));
  mShowParameters->setObjectName("ShowParameters1");
  mHelp = mInfoMenu->addAction(Tr("Help"));
  mHelp->setObjectName("mnuHelp");

  auto* names = new QGridLayout;
  names->addWidget(new QLabel(Tr(texts.inputLabel), this), 0, 0);
  mInFileName = new QLineEdit(Tr("specify input file"), this);
  mInFileName->setObjectName("meInFileName");
  names->addWidget(mInFileName, 0, 1);
  mImage1 = Picture(this, "Image1");
  names->addWidget(mImage1, 0, 2);
  names->addWidget(new QLabel(Tr(texts.outputLabel), this), 1, 0);
  mOutFileName = new QLineEdit(Tr(texts.outputHint), this);
  mOutFileName->setObjectName("meOutfilename");
  names->addWidget(mOutFileName, 1, 1);
  mImage2 = Picture(this, "Image2");
  names->addWidget(mImage2, 1, 2);
  root->addLayout(names);

  auto* middle = new QHBoxLayout;
  mOptions = new QVBoxLayout;
  middle->addLayout(mOptions);
  auto* inColumn = new QVBoxLayout;
  inColumn->addWidget(new QLabel(Tr("Input file:"), this));
  mInFile = NewMemo(this, "meInFile");
  inColumn->addWidget(mInFile);
  // Both memo columns have stretch 1 and the option column has none, so the memos share the spare
  // width equally.
  middle->addLayout(inColumn, 1);
  auto* outColumn = new QVBoxLayout;
  outColumn->addWidget(new QLabel(Tr("Output file:"), this));
  mOutFile = NewMemo(this, "meOutfile");
  outColumn->addWidget(mOutFile);
  middle->addLayout(outColumn, 1);
  root->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  mInfo = new QPlainTextEdit(this);
  mInfo->setObjectName("meInfo");
  mInfo->setReadOnly(true);
  mInfo->setMaximumHeight(110);
  bottom->addWidget(mInfo, 1);
  auto* buttons = new QGridLayout;
  mButtons = buttons;
  QPushButton* closeAndOpen = NewButton(this, "btnCloseAndOpen", texts.closeAndOpen);
  mCloseAndOpenButton = closeAndOpen;
  QPushButton* convertButton = NewButton(this, "btnConvert", "Convert");
  mConvertButton = convertButton;
  QPushButton* cancel = NewButton(this, texts.cancelName, "Cancel");
  mInfoButton = NewButton(this, "btnInfo", "Info");
  buttons->addWidget(closeAndOpen, 0, 0);
  buttons->addWidget(convertButton, 0, 1);
  buttons->addWidget(cancel, 1, 0);
  buttons->addWidget(mInfoButton, 1, 1);
  bottom->addLayout(buttons);
  root->addLayout(bottom);

  for (QObject* watched : {static_cast<QObject*>(mInFileName), static_cast<QObject*>(mOutFileName),
                           static_cast<QObject*>(mImage1), static_cast<QObject*>(mImage2)}) {
    watched->installEventFilter(this);
  }
  // The virtual calls sit inside lambdas that run on a later signal, when the derived dialog is
  // complete; made directly here they would hit pure virtuals. Passing this as context lets
  // DetachHandlers find the connections.
  connect(open, &QAction::triggered, this, [this] { Guarded([this] { ChooseInput(); }); });
  connect(convert, &QAction::triggered, this, [this] { Guarded([this] { Convert(); }); });
  connect(convertButton, &QPushButton::clicked, this, [this] { Guarded([this] { Convert(); }); });
  connect(closeAndOpen, &QPushButton::clicked, this,
          [this] { Guarded([this] { CloseAndOpen(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(mInFileName, &QLineEdit::editingFinished, this,
          [this] { Guarded([this] { InputTyped(); }); });
}

TConverterDialog::~TConverterDialog() = default;

// A name field reacts to a double click, so a single click still places the cursor for typing; a
// picture reacts to the first press. Returning true consumes the event, so the field does not also
// select a word.
bool TConverterDialog::eventFilter(QObject* watched, QEvent* event) {
  const bool onName = event->type() == QEvent::MouseButtonDblClick &&
                      (watched == mInFileName || watched == mOutFileName);
  const bool onImage =
      event->type() == QEvent::MouseButtonPress && (watched == mImage1 || watched == mImage2);
  if (onName || onImage) {
    if (watched == mInFileName || watched == mImage1) {
      Guarded([this] { ChooseInput(); });
    } else {
      Guarded([this] { ChooseOutput(); });
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The size must be set before the move, because rect() supplies half of it. On a free area of 1920
// x 1040 at the origin, an 800 x 600 dialog goes to (959, 519) - (399, 299) = (560, 220).
void TConverterDialog::FixAndCentre(QSize size) {
  setFixedSize(size);
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

// The child controls are destroyed by the Qt base class, after the derived dialog's part is gone,
// so a late signal such as editingFinished would call an action that no longer exists. The search
// is recursive and also cuts lambdas that have this dialog as context.
void TConverterDialog::DetachHandlers() {
  for (QObject* child : findChildren<QObject*>()) {
    child->disconnect(this);
  }
}

std::string TConverterDialog::NameText(const QLineEdit& edit) {
  return edit.text().toStdString();
}

// setText does not emit editingFinished, so showing names from within InputTyped does not start it
// again.
void TConverterDialog::ShowNames(const std::string& inFileName, const std::string& outFileName) {
  mInFileName->setText(Q(inFileName));
  mOutFileName->setText(Q(outFileName));
}

void TConverterDialog::ShowInput(const std::vector<std::string>& lines) {
  ShowLines(*mInFile, lines);
}

void TConverterDialog::ShowOutput(const std::vector<std::string>& lines) {
  ShowLines(*mOutFile, lines);
}

void TConverterDialog::ShowInfo(const std::vector<std::string>& lines) {
  ShowLines(*mInfo, lines);
}

void TConverterDialog::AddInfo(const std::string& line) {
  mInfo->appendPlainText(Q(line));
}

}  // namespace nelvo::import
