#pragma once

#include <QDialog>

namespace nelvo::import {

// "Excellon to G-Code-converter help": how the zero formats read numbers.
class TfrmHelp : public QDialog {
  Q_OBJECT
public:
  explicit TfrmHelp(QWidget* parent = nullptr);
};

}  // namespace nelvo::import
