// The floating toolbar window's toolbar and a text editor window's empty toolbar: their
// delegate handling, the item factory by identifier, the item made from a dropped web
// address, and the toolbar's icons.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/HIToolbar.h"

OSStatus SetUpToolWindowToolbar(WindowRef window);
OSStatus SetUpTextEditorToolbar(WindowRef window);
// The item of an identifier of the toolbar window's toolbar; null for any other.
HIToolbarItemRef CreateToolbarItem(CFStringRef identifier, CFTypeRef configData);
// A web address item from the first dragged item that carries text, when the text is an
// http or https address; null otherwise.
HIToolbarItemRef CreateToolbarItemFromDrag(DragRef drag);
// An item that opens an address (configData: a URL or its text; the help page without).
HIToolbarItemRef CreateCustomURLToolbarItem(CFStringRef identifier, CFTypeRef configData);
// Registers an icon file of the bundle under creator and type; null when it fails.
IconRef RegisterToolbarIcon(OSType creator, OSType type, const char* fileName);
// The first visible popup window of the palettes, in their fixed order; null when none.
WindowRef FindVisiblePopupWindow();

// The address the help item opens when no other is given.
extern const char* const kHelpPageAddress;

namespace lv {
// Whether an address may be opened from the toolbar: http and https only.
bool toolbar_address_allowed(CFURLRef url);
// Opens addresses for the toolbar's web address items: the desktop's browser by
// default; tests put a recorder here. Answers an OSStatus.
using AddressOpener = OSStatus (*)(CFURLRef url);
void set_toolbar_address_opener(AddressOpener opener);
}
