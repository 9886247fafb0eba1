// The Cocoa layer of the user interface: its start and end, over the shared controller
// of the text system. The layer starts once, late in start-up; before that every bridge
// call that needs the controller's panels does nothing.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "cocoa/text/ZQController.h"

SInt32 InitializeCocoaController(CocoaCallBackProc callBack);
SInt32 HandleCocoaCallBack(SInt32 code);
SInt32 ShutdownCocoaLayer();

// The page guides' colour (red, green, blue, alpha).
extern float gGuidesColor[4];
extern UInt8 gPendingFontPanelAction;

namespace lv {
}
