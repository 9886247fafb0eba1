// The font panel's side that other panels of the toolbox share.
#pragma once

#include "platform/quickdraw/QDTextStyle.h"

#include <QString>

#include <string>

namespace lv {

// The name the desktop's font list gives the family (with bold and italic of `face`
// picking among the faces a classic name stands for).
QString listed_font_family(const std::string& family, Style face);

}
