// What earlier folders may call in cocoa/. A folder earlier in the subsystem order
// includes this header (or CocoaTypes.h for record types), never the inner headers.
#pragma once

#include "cocoa/AboutBoxCredits.h"
#include "cocoa/CocoaController.h"
#include "cocoa/CocoaCursors.h"
#include "cocoa/ColorPanelBridge.h"
#include "cocoa/text/CocoaTypes.h"
#include "cocoa/DelayedAlerts.h"
#include "cocoa/FontMenus.h"
#include "cocoa/GlyphToolRenderer.h"
#include "cocoa/PhotoLibraryImport.h"
#include "cocoa/PrinterPopupMenus.h"
#include "cocoa/TextEditorWindow.h"
#include "cocoa/TypesettingPalette.h"
