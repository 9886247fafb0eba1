// The flavours the program's clipboard and drags carry, and the PNG image of a picture
// that both hand to other programs. The PNG rendering is the shell's clipboard code;
// while it is not linked a picture gives no PNG (empty bytes).
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Scrap.h"

#include <string>

constexpr ScrapFlavorType kOwnObjectsFlavor = FOUR_CHAR_CODE("ZQLR");
constexpr ScrapFlavorType kPictureFlavor = FOUR_CHAR_CODE("PICT");
constexpr ScrapFlavorType kPNGFlavor = FOUR_CHAR_CODE("PNGf");
constexpr ScrapFlavorType kUTF8Flavor = FOUR_CHAR_CODE("utf8");
constexpr ScrapFlavorType kTextFlavor = FOUR_CHAR_CODE("TEXT");

namespace lv {
// Renders a picture as PNG bytes (empty on failure).
std::string picture_png_bytes(PicHandle picture);
extern UpwardCall<std::string(PicHandle picture)> picture_png_bytes_call;
}
