#pragma once

#include <QIcon>

#include <string>

class QStyle;

namespace nelvo::main {

// The toolbar's pictures, our own: the style's standard icons where one
// fits, else a small drawn badge with the button's letters.
QIcon ToolbarIcon(const std::string& button, const QStyle& style);

// "Real time animation": on (image 29) or off (image 30).
QIcon AnimationIcon(bool on, const QStyle& style);

}  // namespace nelvo::main
