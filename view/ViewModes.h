#pragma once

#include <cstdint>

namespace nelvo::view {

// Mouse-mode bits of the view. Pan, zoom, rotate, zoom window, select and
// info exclude each other; mark combines with any of them.
inline constexpr uint16_t fncOff = 0;
inline constexpr uint16_t fncPan = 1;
inline constexpr uint16_t fncZoom = 2;
inline constexpr uint16_t fncRotate = 4;
inline constexpr uint16_t fncZoomWindow = 8;
inline constexpr uint16_t fncSelect = 0x10;
inline constexpr uint16_t fncSelectWindow = 0x40;  // declared, never set
inline constexpr uint16_t fncMark = 0x80;
inline constexpr uint16_t fncInfo = 0x100;

// The bits each enabling operation clears.
inline constexpr uint16_t fncPanNot = 0x11E;
inline constexpr uint16_t fncZoomNot = 0x11D;
inline constexpr uint16_t fncRotateNot = 0x11B;
inline constexpr uint16_t fncZoomWindowNot = 0x117;
inline constexpr uint16_t fncSelectNot = 0x10F;
inline constexpr uint16_t fncInfoNot = 0x1F;

// Cursor numbers handed to the host; 0 gives every control its own again.
inline constexpr int crDefault = 0;
inline constexpr int crArrow = -2;
inline constexpr int crCross = -3;
inline constexpr int crSizeNESW = -6;
inline constexpr int crDrag = -12;
inline constexpr int crHelp = -20;
inline constexpr int crHandPoint = -21;
inline constexpr int crSizeAll = -22;

// Mouse buttons of MouseDown and MouseUp.
inline constexpr int mbLeft = 0;
inline constexpr int mbRight = 1;
inline constexpr int mbMiddle = 2;

// Shift-state bits of the mouse and key entry points.
inline constexpr int ssShift = 1;
inline constexpr int ssAlt = 2;
inline constexpr int ssCtrl = 4;
inline constexpr int ssLeft = 8;
inline constexpr int ssRight = 16;
inline constexpr int ssMiddle = 32;

// Virtual key codes the view knows by default.
inline constexpr uint16_t vkShift = 16;
inline constexpr uint16_t vkControl = 17;
inline constexpr uint16_t vkF1 = 112;
inline constexpr uint16_t vkF2 = 113;
inline constexpr uint16_t vkF3 = 114;
inline constexpr uint16_t vkF4 = 115;
inline constexpr uint16_t vkF5 = 116;
inline constexpr uint16_t vkF6 = 117;
inline constexpr uint16_t vkF9 = 120;
inline constexpr uint16_t vkF10 = 121;
inline constexpr uint16_t vkF11 = 122;
inline constexpr uint16_t vkF12 = 123;

}  // namespace nelvo::view
