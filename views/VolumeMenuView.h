// The "Volume" menu: a custom menu whose content is a small panel of controls instead of
// items — a volume slider (0-100), a "Mute" check box, three justification radio buttons
// and a "Prefs" button that opens the desktop's sound settings. Start-up makes it; nothing
// shows it yet.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Menus.h"

// The instance record of the menu's content view; every field is a view.
struct VolumeMenuViewData {
    HIViewRef view;
    HIViewRef slider;
    HIViewRef leftJustify;
    HIViewRef centerJustify;
    HIViewRef rightJustify;
    HIViewRef mute;
    HIViewRef prefs;
};

constexpr UInt32 kVolumeMuteCommand = FOUR_CHAR_CODE("MUTC");
constexpr UInt32 kVolumeJustifyCommand = FOUR_CHAR_CODE("JSTC");
constexpr UInt32 kVolumeSliderCommand = FOUR_CHAR_CODE("VOLC");
constexpr UInt32 kVolumePrefsCommand = FOUR_CHAR_CODE("PREF");
// How long after a click on "Mute" the menu closes.
constexpr double kVolumeMuteCloseDelay = 0.15;

extern HIObjectClassRef gVolumeMenuClass;
// The menu the application is tracking, as the last begin-tracking event named it.
extern MenuRef gTrackedMenu;

OSStatus RememberTrackedMenu(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus VolumeMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// The slider's live tracking: the mute box follows a value of 0, and a text object that
// is active is redrawn.
void VolumeSliderAction(ControlRef slider, ControlPartCode part);
void CloseTrackedMenuTimer(EventLoopTimerRef timer, void* userData);

namespace lv {
// Disposes of the menu (the class and the tracking handler stay for the run).
void reset_volume_menu();
}
