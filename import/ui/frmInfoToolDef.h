#pragma once

#include <QDialog>

namespace nelvo::import {

// "Tool definition": how a drill file's tool header is written, as a fixed
// help text.
class TfrmInfoToolDef : public QDialog {
  Q_OBJECT
public:
  explicit TfrmInfoToolDef(QWidget* parent = nullptr);
};

}  // namespace nelvo::import
