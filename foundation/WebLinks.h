// The program's web addresses (STR# 273) and the opening of one in the user's browser.
// The address opener is the shell's; while it is not linked nothing is opened.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/core/MacTypes.h"

// The web address slots (STR# 273 items 1-14, item 11 unused), 63 characters at most.
constexpr SInt16 kWebLinkCount = 14;
extern Str63 gWebLinks[kWebLinkCount];
// Fills gWebLinks from STR# 273 (item 11 stays empty).
void LoadWebLinkStrings();
// Opens the address through a connection under 'ZQLR'; 1 (0 while no opener is linked).
SInt16 OpenWebLink(ConstStr255Param address);

namespace lv {
extern UpwardCall<SInt16(ConstStr255Param address)> open_web_link_call;
}
