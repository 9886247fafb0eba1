// HIToolbar stand-in: a window's toolbar, a strip of items between the title bar and the
// content.
//
// A toolbar asks its delegate (the window it was given with HIToolbarSetDelegate) for
// what it holds through toolbar events sent to the delegate's event target: the default
// identifiers ('tbar' 1, appended to the 'marr' array), the allowed ones ('tbar' 2), an
// item for an identifier ('tbar' 3, the answer under 'tbit') and an item for a drag
// dropped on the strip ('tbar' 4). The default items are made when the toolbar is first
// attached to a window. The separator, space and flexible space identifiers make the
// toolbar's own items.
//
// Items are HIObjects of "com.apple.hitoolbaritem" or a subclass: the base class takes
// the identifier ('tbii') and attributes ('attr') of the initialize event. When an item
// is placed in a shown toolbar, the item is asked once for a custom view ('tbit' 6, the
// view under 'ctrl'), which then sits in the strip and handles its own clicks. Items
// without one show their icon or image; a click on them sends 'tbit' 8 (perform
// action) to the item and, when the item does not handle it, the item's command
// ('cmds' 1) to the window. Every item shows its label below it.
#pragma once

#include "platform/cf/CFArray.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Icons.h"

#include <vector>

struct OpaqueHIToolbarRef;
using HIToolbarRef = OpaqueHIToolbarRef*;
using HIToolbarItemRef = HIObjectRef;

enum : OptionBits {
    kHIToolbarNoAttributes = 0,
    kHIToolbarAutoSavesConfig = 1 << 0,
    kHIToolbarIsConfigurable = 1 << 1,
};

enum : OptionBits {
    kHIToolbarItemNoAttributes = 0,
    kHIToolbarItemAllowDuplicates = 1 << 0,
    kHIToolbarItemCantBeRemoved = 1 << 1,
    kHIToolbarItemAnchoredLeft = 1 << 2,
    kHIToolbarItemIsSeparator = 1 << 3,
    kHIToolbarItemSendCmdToUserFocus = 1 << 4,
    kHIToolbarItemLabelDisabled = 1 << 5,
    kHIToolbarItemDisabled = 1 << 6,
};

enum : UInt32 {
    kEventToolbarGetDefaultIdentifiers = 1,
    kEventToolbarGetAllowedIdentifiers = 2,
    kEventToolbarCreateItemWithIdentifier = 3,
    kEventToolbarCreateItemFromDrag = 4,
    kEventToolbarItemGetPersistentData = 5,
    kEventToolbarItemCreateCustomView = 6,
    kEventToolbarItemPerformAction = 8,
};

enum : OSType {
    kEventParamToolbar = FOUR_CHAR_CODE("tbar"),
    kEventParamToolbarItem = FOUR_CHAR_CODE("tbit"),
    kEventParamToolbarItemIdentifier = FOUR_CHAR_CODE("tbii"),
    kEventParamToolbarItemConfigData = FOUR_CHAR_CODE("tbid"),
    kEventParamMutableArray = FOUR_CHAR_CODE("marr"),
    typeHIToolbarRef = FOUR_CHAR_CODE("tbar"),
    typeHIToolbarItemRef = FOUR_CHAR_CODE("tbit"),
    typeCFMutableArrayRef = FOUR_CHAR_CODE("cfma"),
    typeCFTypeRef = FOUR_CHAR_CODE("cfty"),
};

enum : UInt32 {
    kHICommandFromToolbarItem = 1 << 3,
};

extern const CFStringRef kHIToolbarItemClassID;  // "com.apple.hitoolbaritem"
extern const CFStringRef kHIToolbarViewClassID;  // "com.apple.hitoolbarview"
extern const CFStringRef kHIToolbarSeparatorIdentifier;
extern const CFStringRef kHIToolbarSpaceIdentifier;
extern const CFStringRef kHIToolbarFlexibleSpaceIdentifier;

OSStatus HIToolbarCreate(CFStringRef inIdentifier, OptionBits inAttributes, HIToolbarRef* outToolbar);
OSStatus HIToolbarSetDelegate(HIToolbarRef inToolbar, WindowRef inDelegate);
WindowRef HIToolbarGetDelegate(HIToolbarRef inToolbar);
OSStatus HIToolbarCopyIdentifier(HIToolbarRef inToolbar, CFStringRef* outIdentifier);
OSStatus HIToolbarGetAttributes(HIToolbarRef inToolbar, OptionBits* outAttributes);
// An item for the identifier: the toolbar's own items, else the delegate's answer to
// 'tbar' 3 (errUnknownControl when it gives none). The caller releases it.
OSStatus HIToolbarCreateItemWithIdentifier(HIToolbarRef inToolbar, CFStringRef inIdentifier, CFTypeRef inConfigData,
    HIToolbarItemRef* outItem);
OSStatus HIToolbarAppendItem(HIToolbarRef inToolbar, HIToolbarItemRef inItem);
OSStatus HIToolbarInsertItemAtIndex(HIToolbarRef inToolbar, HIToolbarItemRef inItem, CFIndex inIndex);
OSStatus HIToolbarRemoveItemAtIndex(HIToolbarRef inToolbar, CFIndex inIndex);
// A new array of the items (the caller releases the array, not the items).
OSStatus HIToolbarCopyItems(HIToolbarRef inToolbar, CFArrayRef* outItems);
HIToolbarItemRef HIToolbarGetItemAtIndex(HIToolbarRef inToolbar, CFIndex inIndex);
CFIndex HIToolbarGetItemCount(HIToolbarRef inToolbar);

// The toolbar and the items keep reference counts: a toolbar attached to a window and
// an item in a toolbar are retained there.
CFTypeRef CFRetain(HIToolbarRef inToolbar);
void CFRelease(HIToolbarRef inToolbar);
CFTypeRef CFRetain(HIToolbarItemRef inItem);
void CFRelease(HIToolbarItemRef inItem);

OSStatus HIToolbarItemCreate(CFStringRef inIdentifier, OptionBits inOptions, HIToolbarItemRef* outItem);
OSStatus HIToolbarItemCopyIdentifier(HIToolbarItemRef inItem, CFStringRef* outIdentifier);
OSStatus HIToolbarItemGetAttributes(HIToolbarItemRef inItem, OptionBits* outAttributes);
OSStatus HIToolbarItemChangeAttributes(HIToolbarItemRef inItem, OptionBits inAttrsToSet, OptionBits inAttrsToClear);
OSStatus HIToolbarItemSetLabel(HIToolbarItemRef inItem, CFStringRef inLabel);
OSStatus HIToolbarItemCopyLabel(HIToolbarItemRef inItem, CFStringRef* outLabel);
OSStatus HIToolbarItemSetHelpText(HIToolbarItemRef inItem, CFStringRef inShortText, CFStringRef inLongText);
OSStatus HIToolbarItemCopyHelpText(HIToolbarItemRef inItem, CFStringRef* outShortText, CFStringRef* outLongText);
OSStatus HIToolbarItemSetCommandID(HIToolbarItemRef inItem, MenuCommand inCommandID);
OSStatus HIToolbarItemGetCommandID(HIToolbarItemRef inItem, MenuCommand* outCommandID);
// The item keeps its own reference to the icon or image.
OSStatus HIToolbarItemSetIconRef(HIToolbarItemRef inItem, IconRef inIcon);
OSStatus HIToolbarItemSetImage(HIToolbarItemRef inItem, CGImageRef inImage);
OSStatus HIToolbarItemSetEnabled(HIToolbarItemRef inItem, Boolean inEnabled);
Boolean HIToolbarItemIsEnabled(HIToolbarItemRef inItem);
HIToolbarRef HIToolbarItemGetToolbar(HIToolbarItemRef inItem);
// The item's custom view, null while it has none.
HIViewRef HIToolbarItemGetView(HIToolbarItemRef inItem);
// The item's configuration to save ('tbit' 5), a new reference; null when it has none.
CFTypeRef HIToolbarItemCopyPersistentData(HIToolbarItemRef inItem);

// Attaching retains the toolbar (and detaches an earlier one); null detaches. Showing
// the strip keeps the window's top edge and moves the content down by the strip's
// height; hiding it moves the content back up.
OSStatus SetWindowToolbar(WindowRef inWindow, HIToolbarRef inToolbar);
OSStatus GetWindowToolbar(WindowRef inWindow, HIToolbarRef* outToolbar);
OSStatus ShowHideWindowToolbar(WindowRef inWindow, Boolean inShow, Boolean inAnimate);
Boolean IsWindowToolbarVisible(WindowRef inWindow);

namespace lv {
// The identifiers the delegate allows beside its defaults ('tbar' 2), as a new array.
CFArrayRef toolbar_copy_allowed_identifiers(HIToolbarRef toolbar);
// A drag dropped on the strip: the delegate's item for it ('tbar' 4) is appended.
// errUnknownControl when the delegate makes none.
OSStatus toolbar_receive_drag(HIToolbarRef toolbar, DragRef drag);
// Where an item sits in the window: its cell in window-local coordinates (the strip lies
// above the content, at negative v). False for an item outside a shown toolbar.
bool toolbar_item_cell(HIToolbarItemRef item, HIRect* outCell);
// The strip's pixels as the window shows them, the labels included (no Qt needed for the
// strip itself; the labels need a Qt application and are left out without one).
bool render_window_toolbar_pixels(WindowRef w, std::vector<UInt32>& pixels, int& width, int& height);
}
