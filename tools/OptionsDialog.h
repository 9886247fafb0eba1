// The web link of an object (dialog 419): the address it links to, or no link, with the
// default link to recall and to replace. The default link lives in the preferences file
// as 'STR ' 1000 (the program's own resources hold the factory default) and, while the
// program runs, in gDefaultWebLink; the preferences code reads and writes it through
// GetDefaultWebLink and SaveDefaultWebLink.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "platform/toolbox/MacWindows.h"

constexpr SInt16 kWebLinkDialogID = 419;
constexpr ResID kDefaultWebLinkID = 1000;

namespace lv {
void reset_web_link_dialog();
}
