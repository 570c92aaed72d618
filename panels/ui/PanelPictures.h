#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace nelvo::panels {

// A picture of the panels' resources by its name ("ICO_BREAKPOINT"); a null
// image when the resource is missing.
QImage PanelPicture(const QString& name);

// Frame index of an image list stored as a strip of square frames ("imlMCD");
// a null pixmap for -1 or an index past the strip.
QPixmap ImageListFrame(const QString& list, int index);

// A small picture showing a short text, for buttons whose design picture is
// just their function's name.
QPixmap TextPicture(const QString& text, int size = 24);

}  // namespace nelvo::panels
