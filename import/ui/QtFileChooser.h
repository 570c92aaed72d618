#pragma once

#include <QString>
#include <optional>
#include <string>

#include "import/FileChooser.h"

class QWidget;

namespace nelvo::import {

// "HPGL-file|*.plt; *.txt;*.hpgl|all|*.*" as a file dialog's filter list:
// "HPGL-file (*.plt *.txt *.hpgl);;all (*.*)".
QString QtFilter(const std::string& filter);

// The converter dialogs' file choice through the desktop's file dialogs.
class TQtFileChooser : public FileChooser {
public:
  explicit TQtFileChooser(QWidget* parent) : mParent(parent) {}

  std::optional<std::string> ChooseOpen(const std::string& filter) override;
  std::optional<std::string> ChooseSave(const std::string& filter) override;

private:
  QWidget* mParent;
};

}  // namespace nelvo::import
