#include "styles/ui/FontSizeEntryDialog.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "styles/ui/FlipDialogs.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kSizeField = 3,
    kLabel = 4, // a key the field must not see is answered as a hit on this static text
    kRule = 7,
};

// The field opens fully selected: the first key that reaches it replaces its text. (The
// toolbox focuses the field but keeps no selection range, so the dialog does this.)
bool s_wholeFieldSelected = false;

SInt32 field_number(DialogRef dialog)
{
    Str255 text;
    GetDialogItemTextByNumber(dialog, kSizeField, text);
    const std::string digits(reinterpret_cast<const char*>(text + 1), text[0]);
    return digits.empty() ? 0 : SInt32(std::min<long>(std::strtol(digits.c_str(), nullptr, 10), 100000));
}

void show_number(DialogRef dialog, SInt32 value)
{
    Str255 text;
    text[0] = UInt8(std::snprintf(reinterpret_cast<char*>(text + 1), 250, "%d", int(value)));
    SetDialogItemTextByNumber(dialog, kSizeField, text);
}

// Item 7 is a black rule.
OSStatus paint_rule(EventHandlerCallRef, EventRef, void* control)
{
    Rect r;
    GetControlBounds(static_cast<ControlRef>(control), &r);
    ForeColor(blackColor);
    PaintRect(&r);
    return noErr;
}

} // namespace

Boolean NumericKeyFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit)
{
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char c = char(event->message & charCodeMask);
    if (c == '\r' || c == 3) {
        *itemHit = kOK;
        return true;
    }
    if (event->modifiers & cmdKey)
        return false;
    if ((c >= '0' && c <= '9') || c == 8) {
        if (s_wholeFieldSelected && dialog) {
            s_wholeFieldSelected = false;
            const UInt8 empty[1] = { 0 };
            SetDialogItemTextByNumber(dialog, kSizeField, empty);
        }
        return false;
    }
    // Anything else is swallowed: the field never sees it.
    *itemHit = kLabel;
    return true;
}

SInt16 RunFontSizeEntryDialog(SInt16 dialogID, SInt16 current)
{
    StSaveGWorld saved;
    DialogRef dialog = GetNewDialog(dialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return current;
    InitCursor();
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    show_number(dialog, current);
    ControlRef rule = nullptr;
    if (GetDialogItemAsControl(dialog, kRule, &rule) == noErr && rule) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(rule, paint_rule, 1, &draw, rule, nullptr);
    }
    ShowWindow(GetDialogWindow(dialog));
    DrawDialog(dialog);
    SelectDialogItemText(dialog, kSizeField, 0, 32767);
    s_wholeFieldSelected = true;

    DialogItemIndex hit = 0;
    do {
        hit = 0;
        ModalDialog(NumericKeyFilter, &hit);
        if (hit == kSizeField) {
            // After each accepted key the field shows its number held within 1..200.
            const SInt32 typed = field_number(dialog);
            if (typed > 200 || (typed < 1 && typed != 0))
                show_number(dialog, std::clamp<SInt32>(typed, 1, 200));
        }
        // A script that runs dry answers no item: that closes as Cancel does.
    } while (hit != kOK && hit != kCancel && hit != kNoItem);
    s_wholeFieldSelected = false;
    const SInt16 result = hit == kOK ? SInt16(std::clamp<SInt32>(field_number(dialog), 6, 200)) : current;
    DisposeDialog(dialog);
    return result;
}
