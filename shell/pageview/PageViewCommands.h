// The commands of a document window's page (zoom steps, rulers on and off, the style
// workshop toggle, the trash) and the clicks in its content view, as the window's event
// handlers receive them.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "shell/pageview/PageViewEvents.h"

constexpr UInt32 kToggleRulersCommand = FOUR_CHAR_CODE("SHHD");
constexpr UInt32 kToggleRulersCommand2 = FOUR_CHAR_CODE("Sbep");
// The page window's button that shows or hides the style workshop.
constexpr UInt32 kToggleWorkshopCommand = FOUR_CHAR_CODE("Spop");
// The trash command, and the command of the ruler views: both play the poof at the mouse.
constexpr UInt32 kTrashCommand = FOUR_CHAR_CODE("trsh");
constexpr UInt32 kRulerViewCommand = FOUR_CHAR_CODE("BEEP");

// The window's command handler: a zoom command zooms the page (keeping the point or
// rectangle the event names in view), the others carry out their command.
OSStatus HandleDocumentWindowCommand(EventHandlerCallRef call, EventRef event, void* userData);
// The content view's click handler: lays out the window's views and passes a click with
// the button down to the page view.
OSStatus HandleContentSubviewClick(EventHandlerCallRef call, EventRef event, void* userData);
