#include "export/PictureImportOptions.h"

#include "foundation/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "model/CurrentObject.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/PreferencesRecord.h"

#include <cstring>

UInt32 gPictureImportOptions = 0;

namespace {

constexpr SInt16 kDialogID = 308;
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kFirstModeRadio = 4,
    kLastModeRadio = 8,
    kTransparentBox = 9,
    kOptionBox = 10,
    kGroupFrame = 11,
};
constexpr std::size_t kPictureFlagsOffset = 10;
constexpr UInt32 kOptionFieldShift = 23;

DialogRef s_dialog = nullptr;
Rect s_groupRect {};

ControlRef control(DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(s_dialog, item, &c) == noErr ? c : nullptr;
}

void set_value(DialogItemIndex item, bool on)
{
    if (ControlRef c = control(item))
        SetControlValue(c, on ? 1 : 0);
}

void set_active(DialogItemIndex item, bool active)
{
    if (ControlRef c = control(item))
        HiliteControl(c, active ? 0 : 255);
}

void show_choice(SInt16 mode, bool transparent, bool optionOn)
{
    for (DialogItemIndex item = kFirstModeRadio; item <= kOptionBox; ++item)
        set_value(item, false);
    set_value(DialogItemIndex(mode + 3), true);
    set_value(kTransparentBox, transparent);
    set_value(kOptionBox, optionOn);
}

OSStatus frame_group(EventHandlerCallRef, EventRef, void*)
{
    if (s_dialog) {
        StSaveGWorld saved;
        SetPort(GetWindowPort(GetDialogWindow(s_dialog)));
        FrameRect(&s_groupRect);
    }
    return noErr;
}

Boolean options_filter(DialogRef, EventRecord*, DialogItemIndex*)
{
    InitCursor();
    return false;
}

}

Boolean RunPictureImportOptionsDialog(UInt32* options, Boolean pictureAvailable, Boolean pathPanelPossible,
    Boolean transparent, Boolean fromActiveObject)
{
    if (!options || (!pictureAvailable && !pathPanelPossible) || s_dialog)
        return false;
    SInt16 mode = lv::placement_mode(*options);
    bool convert = (*options & kConvertToPanelBit) != 0;
    bool optionOn = ((*options & kImportOptionFieldMask) >> kOptionFieldShift) < 2;
    bool isTransparent = transparent;
    StSaveGWorld saved;
    s_dialog = GetNewDialog(kDialogID, nullptr, WindowRef(-1));
    if (!s_dialog)
        return false;
    WindowRef window = GetDialogWindow(s_dialog);
    SetPort(GetWindowPort(window));
    GetDialogItemRectByNumber(s_dialog, kGroupFrame, &s_groupRect);
    if (ControlRef pane = control(kGroupFrame)) {
        HIViewSetZOrder(pane, kHIViewZOrderBelow, nullptr);
        const EventTypeSpec draw {kEventClassControl, kEventControlDraw};
        InstallControlEventHandler(pane, frame_group, 1, &draw, nullptr, nullptr);
    }
    ObjectRecHandle active = gCurObjectHandle;
    if (!fromActiveObject) {
        for (DialogItemIndex item : {DialogItemIndex(4), DialogItemIndex(5), DialogItemIndex(7), DialogItemIndex(8)})
            set_active(item, pictureAvailable);
        if (!pathPanelPossible) {
            set_active(6, false);
            mode = kPlaceAsPanel;
            convert = true;
        } else {
            set_active(6, true);
            mode = kKeepConvertedPanel;
            convert = false;
        }
    } else if (active && *active) {
        const bool pathPanel = (*active)->convertedPictObject() && (*active)->customPathHandle;
        if (!pathPanel) {
            mode = kPlaceAsPanel;
            convert = true;
            set_active(6, false);
            set_active(5, true);
        } else {
            mode = kKeepConvertedPanel;
            convert = false;
            set_active(6, true);
            set_active(5, false);
        }
        set_active(4, false);
    }
    set_active(7, false);
    set_active(8, false);
    show_choice(mode, isTransparent, optionOn);
    ShowWindow(window);
    DrawDialog(s_dialog);

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(options_filter, &hit);
        switch (hit) {
        case 4: mode = kPlaceAsPicture; convert = false; break;
        case 5: mode = kPlaceAsPanel; convert = true; break;
        case 6: mode = kKeepConvertedPanel; break;
        case 7: mode = kHandBackPicture; break;
        case 8: mode = kHandBackPictureAtSize; break;
        case kTransparentBox: isTransparent = !isTransparent; break;
        case kOptionBox: optionOn = !optionOn; break;
        default: break;
        }
        if (hit >= kFirstModeRadio && hit <= kOptionBox)
            show_choice(mode, isTransparent, optionOn);
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);
    DisposeDialog(s_dialog);
    s_dialog = nullptr;
    if (hit != kOK)
        return false;
    lv::set_picture_preference_flag(kPrefsTransparentPictures, isTransparent);
    *options = isTransparent ? (*options | kTransparentPictureBit) : (*options & ~kTransparentPictureBit);
    lv::set_import_option_field(options, optionOn ? 0 : 2);
    *options = convert ? (*options | kConvertToPanelBit) : (*options & ~kConvertToPanelBit);
    lv::set_placement_mode(options, mode);
    return true;
}

SInt16 lv::placement_mode(UInt32 options) { return SInt16(options >> 28); }

void lv::set_placement_mode(UInt32* options, SInt16 mode)
{
    *options = (*options & ~kPlacementModeMask) | (UInt32(mode & 0xF) << 28);
}

void lv::set_import_option_field(UInt32* options, UInt32 value)
{
    *options = (*options & ~kImportOptionFieldMask) | ((value << kOptionFieldShift) & kImportOptionFieldMask);
}

UInt16 lv::picture_preference_flags()
{
    UInt16 flags;
    std::memcpy(&flags, gPreferencesRecord + kPictureFlagsOffset, sizeof flags);
    return flags;
}

void lv::set_picture_preference_flag(UInt16 bit, bool on)
{
    UInt16 flags = picture_preference_flags();
    flags = on ? UInt16(flags | bit) : UInt16(flags & ~bit);
    std::memcpy(gPreferencesRecord + kPictureFlagsOffset, &flags, sizeof flags);
}

void lv::copy_convert_to_panel_preference(UInt32 options)
{
    set_picture_preference_flag(kPrefsPicturesBecomePanels, (options & kConvertToPanelBit) != 0);
}

void lv::reset_picture_import_options()
{
    gPictureImportOptions = 0;
    s_dialog = nullptr;
}
