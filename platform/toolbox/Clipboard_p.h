// Desktop data as flavours, shared by the scrap and the drops (Qt types inside the
// toolbox only).
#pragma once

#include "platform/toolbox/DragTypes.h"

#include <string>
#include <vector>

class QMimeData;
class QString;

namespace lv {
// Text as Mac Roman bytes ('?' for characters Mac Roman lacks).
std::string mac_roman_from(const QString& text);
// The items of a desktop drop: each local file, else the PNG image, else the TIFF
// image, else the text.
std::vector<DropItem> drop_items_from_mime(const QMimeData& data, Point global);
}
