#pragma once

#include <QDialog>
#include <QSize>
#include <string>
#include <vector>

namespace nelvo::import {

// A fixed help window: a disabled memo of lines above a "Close" button.
void BuildHelpWindow(QDialog& window, const char* caption, const std::vector<std::string>& lines,
                     QSize size);

}  // namespace nelvo::import
