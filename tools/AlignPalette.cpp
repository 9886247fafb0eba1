#include "tools/AlignPalette.h"

#include "model/CurrentObject.h"
#include "palettes/PaletteServices.h"
#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "shell/WindowTable.h"
#include "tools/AlignObjects.h"

WindowRef gAlignPaletteWindow = nullptr;

namespace {

constexpr UInt32 kHorizontalCommand = FOUR_CHAR_CODE("ALGH");
constexpr UInt32 kVerticalCommand = FOUR_CHAR_CODE("ALGV");
constexpr Rect kContent { 0, 0, 132, 260 };

ControlRef s_horizontal = nullptr;
ControlRef s_vertical = nullptr;

SInt32 popup_item(ControlRef popup) { return popup ? GetControl32BitValue(popup) : 1; }

OSStatus palette_event(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventClass(event) == kEventClassWindow) {
        // Closing the palette only hides it: it keeps its choices for the next time.
        HideWindow(gAlignPaletteWindow);
        return noErr;
    }
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command)
        != noErr)
        return eventNotHandledErr;
    switch (command.commandID) {
    case kAlignApplyCommand: ApplyAlignPalette(); return noErr;
    case kHorizontalCommand:
    case kVerticalCommand: return noErr; // the popup shows its choice; Apply uses it
    default: return eventNotHandledErr;
    }
}

ControlRef make_apply_button(WindowRef window, HIViewRef pane)
{
    const Rect frame { 98, 170, 118, 246 };
    ControlRef button = nullptr;
    if (CreatePushButtonControl(window, &frame, CFSTR("Apply"), &button) != noErr || !button)
        return nullptr;
    SetControlCommandID(button, kAlignApplyCommand);
    if (pane) {
        HIViewRemoveFromSuperview(button);
        HIViewAddSubview(pane, button);
    }
    return button;
}

}

OSStatus CreateAlignPalette()
{
    if (gAlignPaletteWindow)
        return noErr;
    Rect bounds = kContent;
    OffsetRect(&bounds, 180, 110); // beside the tool palette
    WindowRef window = nullptr;
    OSStatus err = CreateNewWindow(kFloatingWindowClass,
        kWindowCompositingAttribute | kWindowStandardHandlerAttribute | kWindowCloseBoxAttribute, &bounds, &window);
    if (err != noErr || !window)
        return err != noErr ? err : memFullErr;
    gAlignPaletteWindow = window;
    SetWindowTitleWithCFString(window, CFSTR("Align and Distribute"));
    // The palette does not take the focus from the document it aligns.
    (void)ChangeWindowAttributes(window, kWindowNoActivatesAttribute, kWindowHideOnSuspendAttribute); // a window that keeps them still works
    HIViewRef pane = MakeWorkshopPane(window, nullptr, kContent);
    MakeWorkshopText(window, pane, { 14, 12, 30, 84 }, "Horizontal:");
    s_horizontal = MakeWorkshopPopup(window, pane, { 12, 86, 32, 248 }, kAlignHorizontalMenuID, kHorizontalCommand, 1);
    MakeWorkshopText(window, pane, { 52, 12, 68, 84 }, "Vertical:");
    s_vertical = MakeWorkshopPopup(window, pane, { 50, 86, 70, 248 }, kAlignVerticalMenuID, kVerticalCommand, 1);
    make_apply_button(window, pane);
    static const EventTypeSpec kEvents[] = { { kEventClassCommand, kEventCommandProcess },
        { kEventClassWindow, kEventWindowClose } };
    err = InstallWindowEventHandler(window, palette_event, 2, kEvents, nullptr, nullptr);
    return err;
}

void ShowAlignPalette()
{
    if (CreateAlignPalette() != noErr || !gAlignPaletteWindow)
        return;
    ShowWindow(gAlignPaletteWindow);
    BringToFront(gAlignPaletteWindow);
}

SInt32 AlignPaletteHorizontalCode() { return popup_item(s_horizontal) - 1; }
SInt32 AlignPaletteVerticalCode() { return popup_item(s_vertical) + 7; }

void SetAlignPaletteItems(SInt32 horizontalItem, SInt32 verticalItem)
{
    SetWorkshopValue(s_horizontal, horizontalItem);
    SetWorkshopValue(s_vertical, verticalItem);
}

void ApplyAlignPalette()
{
    WindowControlBlock* block = gCurDocControlBlock;
    WindowRef document = block ? WindowOfBlock(block) : nullptr;
    if (!document)
        return;
    AlignSelectedObjects(false, AlignPaletteHorizontalCode(), AlignPaletteVerticalCode());
    InvalidateWindowContent(document);
}

void lv::reset_align_palette()
{
    if (gAlignPaletteWindow)
        DisposeWindow(gAlignPaletteWindow);
    gAlignPaletteWindow = nullptr;
    s_horizontal = s_vertical = nullptr;
}
