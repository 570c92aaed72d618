#include "view/ui/PaletteColors.h"

#include <QColor>
#include <QPalette>
#include <array>
#include <utility>

#include "view/Colors.h"
#include "view/SystemColors.h"

namespace nelvo::view {

namespace {

// System colour index and the palette role that stands for it.
constexpr std::array<std::pair<int, QPalette::ColorRole>, 19> kRoles = {{
    {0, QPalette::Window},            // scroll bar
    {1, QPalette::Window},            // desktop
    {2, QPalette::Highlight},         // active caption
    {4, QPalette::Window},            // menu
    {5, QPalette::Base},              // window
    {6, QPalette::Shadow},            // window frame
    {7, QPalette::WindowText},        // menu text
    {8, QPalette::Text},              // window text
    {9, QPalette::HighlightedText},   // caption text
    {13, QPalette::Highlight},        // highlight
    {14, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Button},           // button face
    {16, QPalette::Dark},             // button shadow
    {18, QPalette::ButtonText},       // button text
    {20, QPalette::Light},            // button highlight
    {21, QPalette::Shadow},           // 3D dark shadow
    {22, QPalette::Midlight},         // 3D light
    {23, QPalette::ToolTipText},      // info text
    {24, QPalette::ToolTipBase},      // info background
}};

TColor ToColor(const QColor& c) {
  return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
             static_cast<uint8_t>(c.blue()));
}

}  // namespace

void LoadSystemColors(const QPalette& palette) {
  for (const auto& [index, role] : kRoles)
    SystemColors::Set(index, ToColor(palette.color(QPalette::Active, role)));
  // Grey text is the text colour of a disabled control.
  SystemColors::Set(17, ToColor(palette.color(QPalette::Disabled, QPalette::Text)));
}

}  // namespace nelvo::view
