/*
 * Runs the preferences dialog as a modal loop in which a choice takes effect at once, so closing
 * it has nothing to apply or undo. The tracking choice is one bit of the preferences record in
 * memory, which QuitApplication writes out with the record. The guide colour is held in
 * gGuideColor and copied to the application defaults at each change; LoadGuideColor has to run
 * before guides are first drawn if the stored colour is to show from the start.
 */
#include "shell/prefs/PreferencesWindow.h"

#include "platform/cf/CFArray.h"
#include "platform/cf/CFNumber.h"
#include "platform/cf/CFPreferences.h"
#include "platform/cf/CFString.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "foundation/PreferencesRecord.h"
#include "foundation/ui/UpdateCheckSetting.h"
#include "shell/window/DialogPlacement.h"
#include "model/WindowTable.h"

#include <cstring>

float gGuideColor[4] = { 0.0f, 0.6f, 0.9f, 1.0f };

namespace {

constexpr SInt16 kPreferencesDialog = 1233;
enum : DialogItemIndex { kDoneItem = 1, kHotUpdatesBox, kCheckAtStartupBox, kCheckNowButton, kGuideColorButton };
constexpr std::size_t kFlagsWordOffset = 18;
constexpr UInt16 kHotUpdatesBit = 1u << 10;
const char* const kGuideColorKey = "GuidesColor";
bool g_open = false;

UInt16 flags_word()
{
    // Copied with memcpy because the word is only a position in the record; this needs neither
    // alignment nor a typed pointer into it.
    UInt16 word = 0;
    std::memcpy(&word, gPreferencesRecord + kFlagsWordOffset, sizeof word);
    return word;
}

ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef control = nullptr;
    return GetDialogItemAsControl(dialog, item, &control) == noErr ? control : nullptr;
}

void set_box(DialogRef dialog, DialogItemIndex item, bool on)
{
    if (ControlRef c = item_control(dialog, item))
        SetControlValue(c, on ? 1 : 0);
}

void choose_guide_color()
{
    // The channels must lie in 0 to 1, or the conversion to UInt16 would overflow. It truncates:
    // the built-in blue of 0.9 becomes 58981.
    const RGBColor current { UInt16(gGuideColor[0] * 65535), UInt16(gGuideColor[1] * 65535),
        UInt16(gGuideColor[2] * 65535) };
    RGBColor chosen = current;
    Str255 prompt {};
    lv::set_pstring(prompt, "Guide colour:");
    if (GetColor(Point { -1, -1 }, prompt, &current, &chosen))
        SetGuideColor(chosen);
}

void redraw_documents()
{
    for (auto& block : gWindowTable)
        if (block.wWindow && block.wWindowKind == kDocumentWindowKind)
            InvalidateWindowContent(block.wWindow);
}

}

Boolean HotUpdatesWhileMouseTracking() { return (flags_word() & kHotUpdatesBit) != 0; }

void SetHotUpdatesWhileMouseTracking(Boolean on)
{
    // The whole word is read, changed and put back so that its other bits survive: 0x0003 becomes
    // 0x0403 when on, and 0x0003 again when off.
    UInt16 word = flags_word();
    word = on ? UInt16(word | kHotUpdatesBit) : UInt16(word & ~kHotUpdatesBit);
    std::memcpy(gPreferencesRecord + kFlagsWordOffset, &word, sizeof word);
}

void SetGuideColor(const RGBColor& color)
{
    gGuideColor[0] = color.red / 65535.0f;
    gGuideColor[1] = color.green / 65535.0f;
    gGuideColor[2] = color.blue / 65535.0f;
    gGuideColor[3] = 1.0f;
    // Kept in the defaults at once, so the colour outlives the run.
    CFNumberRef parts[4];
    for (int i = 0; i < 4; ++i) {
        double value = gGuideColor[i];
        parts[i] = CFNumberCreate(nullptr, kCFNumberDoubleType, &value);
    }
    // The type callbacks make the array retain its numbers, so the references from CFNumberCreate
    // can be released at once.
    CFArrayRef array = CFArrayCreate(nullptr, reinterpret_cast<const void**>(parts), 4, &kCFTypeArrayCallBacks);
    for (CFNumberRef n : parts)
        CFRelease(n);
    CFStringRef key = lv::cfstring_create_utf8(kGuideColorKey);
    CFPreferencesSetAppValue(key, array, kCFPreferencesCurrentApplication);
    (void)CFPreferencesAppSynchronize(kCFPreferencesCurrentApplication); // the colour still holds for this run
    CFRelease(key);
    CFRelease(array);
    redraw_documents();
}

void LoadGuideColor()
{
    CFStringRef key = lv::cfstring_create_utf8(kGuideColorKey);
    CFPropertyListRef value = CFPreferencesCopyAppValue(key, kCFPreferencesCurrentApplication);
    CFRelease(key);
    if (!value)
        return;
    // The default may hold any property list type, so the type is tested before the count is asked
    // for.
    if (CFGetTypeID(value) == CFArrayGetTypeID() && CFArrayGetCount(CFArrayRef(value)) == 4) {
        float color[4];
        bool ok = true;
        for (CFIndex i = 0; i < 4 && ok; ++i) {
            const void* part = CFArrayGetValueAtIndex(CFArrayRef(value), i);
            double d = 0;
            // One part that is no number or lies outside 0 to 1 rejects the whole colour; a NaN
            // fails the range test too. The parts gather in a local array, so gGuideColor is never
            // left half changed.
            ok = part && CFGetTypeID(part) == CFNumberGetTypeID() && CFNumberGetValue(CFNumberRef(part), kCFNumberDoubleType, &d)
                && d >= 0 && d <= 1;
            color[i] = float(d);
        }
        if (ok)
            std::memcpy(gGuideColor, color, sizeof color);
    }
    CFRelease(value);
}

void TogglePreferencesFloater()
{
    // A command handled inside the loop below could lead back here; the flag keeps a second dialog
    // from opening. A call while the window is open does not close it.
    if (g_open)
        return;
    DialogRef dialog = GetNewDialog(kPreferencesDialog, nullptr, WindowRef(kFirstWindowOfClass));
    if (!dialog)
        return;
    CenterWindowOnScreen(GetWindowPort(GetDialogWindow(dialog)));
    g_open = true;
    set_box(dialog, kHotUpdatesBox, HotUpdatesWhileMouseTracking());
    set_box(dialog, kCheckAtStartupBox, UpdateCheckAtStartup());
    ShowWindow(GetDialogWindow(dialog));
    for (;;) {
        DialogItemIndex hit = kNoItem;
        ModalDialog(nullptr, &hit);
        // A return with no item hit ends the loop as Done does; the choices already made still
        // hold.
        if (hit == kNoItem || hit == kDoneItem)
            break;
        switch (hit) {
        case kHotUpdatesBox:
            SetHotUpdatesWhileMouseTracking(!HotUpdatesWhileMouseTracking());
            set_box(dialog, kHotUpdatesBox, HotUpdatesWhileMouseTracking());
            break;
        case kCheckAtStartupBox:
            SetUpdateCheckAtStartup(!UpdateCheckAtStartup());
            set_box(dialog, kCheckAtStartupBox, UpdateCheckAtStartup());
            break;
        case kCheckNowButton: {
            HICommand command {};
            command.commandID = FOUR_CHAR_CODE("sCUP");
            ProcessHICommand(&command);
            break;
        }
        case kGuideColorButton:
            choose_guide_color();
            break;
        default:
            break;
        }
    }
    DisposeDialog(dialog);
    g_open = false;
}

void ClosePreferencesFloaterIfOpen() { }

void lv::reset_preferences_window()
{
    // These values repeat the initialiser of gGuideColor and must change with it; the stored
    // default is not touched.
    g_open = false;
    gGuideColor[0] = 0.0f;
    gGuideColor[1] = 0.6f;
    gGuideColor[2] = 0.9f;
    gGuideColor[3] = 1.0f;
}
