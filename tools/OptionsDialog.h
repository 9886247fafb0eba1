// The web link of an object (dialog 419): the address it links to, or no link, with the
// default link to recall and to replace. The default link lives in the preferences file
// as 'STR ' 1000 (the program's own resources hold the factory default) and, while the
// program runs, in gDefaultWebLink; the preferences code reads and writes it through
// GetDefaultWebLink and SaveDefaultWebLink.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/toolbox/MacWindows.h"

constexpr SInt16 kWebLinkDialogID = 419;
constexpr ResID kDefaultWebLinkID = 1000;

extern Str255 gDefaultWebLink;

// Runs the dialog on `text`: the object's link when it has one (an object without a link
// starts empty, on "No link"). 1 on OK with the link typed (empty for no link) in `text`;
// 0 on Cancel, `text` unchanged. OK with "Make this the default link" checked and a link
// typed makes it the default and writes the preferences.
SInt16 RunWebLinkDialog(ObjectRecHandle h, StringPtr text, WindowRef parent);
// The default link: from the current resource file (the preferences file) when the
// preferences are of this version and the factory default is not asked for; else the
// program's own; else a built-in address.
void GetDefaultWebLink(StringPtr dest, Boolean useFactoryDefault);
// Replaces 'STR ' 1000 of the current resource file (the preferences file) with the link;
// an empty link is never written. Errors are shown in the error alert and returned.
OSErr SaveDefaultWebLink(ConstStr255Param link);

namespace lv {
void reset_web_link_dialog();
}
