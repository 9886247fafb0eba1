// The program's own toolbar item classes, subclasses of "com.apple.hitoolbaritem":
// the container item (an icon view and an action code), the glyph tool's item (a glyph
// popup view) and the panel shape chooser (four big segments).
#pragma once

#include "views/IconView.h"

// The panel shape chooser's and the glyph item's views; null until the toolbar asks for
// them, and kept after the item goes.
extern HIViewRef gPanelPaletteView;
extern HIViewRef gGlyphPopupView;

OSStatus RegisterHIViewContainerToolbarItemClass();
OSStatus RegisterGlyphPopupToolbarItemClass();
OSStatus RegisterPanelPaletteToolbarItemClass();

// Null when the item cannot be made.
HIToolbarItemRef CreateHIViewContainerToolbarItem(CFStringRef identifier, CFTypeRef configData, IconRef icon,
    CGImageRef image, MenuRef menu, UInt32 command, UInt32 tracksUntilRelease);
HIToolbarItemRef CreateGlyphPopupToolbarItem(CFStringRef identifier, CFTypeRef configData, IconRef icon,
    CGImageRef image, MenuRef menu, UInt32 command, UInt32 tracksUntilRelease);
HIToolbarItemRef CreatePanelPaletteToolbarItem(CFStringRef identifier, CFTypeRef configData);

OSStatus HIViewContainerToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus GlyphPopupToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus PanelPaletteToolbarItemHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

OSStatus BuildGlyphPopupView(const HIRect* frame, HIViewRef* outView, WindowRef window, IconViewSetup* setup);
OSStatus BuildPanelPaletteView(const HIRect* frame, HIViewRef* outView, WindowRef window);

// The program's words for a localized key of the toolbar (the key itself when it has
// none), as a new string.
CFStringRef CopyToolbarLocalizedString(const char* key);
