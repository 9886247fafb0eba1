/*
 * Drags the selected objects out of the window as a Drag Manager drag with one item. The flavors
 * are added as promises without data, chosen from the clipboard preference and the keys held; when
 * a receiver asks for one, the send callback produces the bytes. The callbacks work on a record
 * and a promise keeper that are locals of StartSelectionDragOut, so the drag has to be disposed of
 * before that function returns. Afterwards the caller learns whether the drop landed inside this
 * program and whether Option was held.
 */
#include "tools/SelectionDragOut.h"

#include "documents/DocumentServices.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/PaletteNotices.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "render/output/ClipboardPicture.h"
#include "foundation/ClipboardFlavors.h"
#include "foundation/Keyboard.h"
#include "foundation/PreferencesRecord.h"
#include "model/WindowTable.h"

#include <cstring>
#include <string>

// Set from just before the control redraw until TrackDrag returns.
UInt8 gDragOutActive;

namespace {

constexpr FlavorType kEPSFlavor = FOUR_CHAR_CODE("AICB");
constexpr FlavorType kDocumentFlavor = FOUR_CHAR_CODE("ZQDC");
constexpr DragItemRef kSelectionItem = 1;
constexpr SInt16 kDragOutSide = 160;

}

// The field 0 offers both EPS and picture, 0x80 the picture alone and 0x100 EPS alone; other
// values offer neither. Option without Command overrides them all with EPS alone, while Option
// with Command leaves the preference in force.
SelectionDragFlavors SelectionDragFlavorsFor(UInt16 formatPreference, bool option, bool command)
{
    const UInt16 field = formatPreference & 0x380;
    const bool epsAlone = option && !command;
    return { field == 0 || field == 0x100 || epsAlone, (field == 0 || field == 0x80) && !epsAlone };
}

UInt16 GetClipboardFormatPreference()
{
    UInt16 word = 0;
    // Copying the bytes avoids reading a 16-bit word through a pointer that may not be aligned for
    // it.
    std::memcpy(&word, gPreferencesRecord + 34, sizeof word);
    return word & 0x380;
}

// A null pointer with size 0 makes a flavor a promise. The keys are read here, before tracking
// starts, so pressing Option later does not change what is offered. The first error stops the
// adding and is returned.
OSErr AddSelectionDragFlavors(DragRef drag, DragItemRef item)
{
    const SelectionDragFlavors flavors
        = SelectionDragFlavorsFor(GetClipboardFormatPreference(), IsKeyDown(kVK_Option), IsKeyDown(kVK_Command));
    // flavorSenderOnly hides this flavor from other programs.
    if (OSErr err = AddDragItemFlavor(drag, item, kOwnObjectsFlavor, nullptr, 0, flavorSenderOnly))
        return err;
    if (flavors.eps)
        if (OSErr err = AddDragItemFlavor(drag, item, kEPSFlavor, nullptr, 0, 0))
            return err;
    if (flavors.picture) {
        if (OSErr err = AddDragItemFlavor(drag, item, kPictureFlavor, nullptr, 0, 0))
            return err;
        // The desktop's programs read pictures as PNG images.
        if (OSErr err = AddDragItemFlavor(drag, item, kPNGFlavor, nullptr, 0, 0))
            return err;
    }
    return noErr;
}

// The keeper owns the picture, which has to live as long as a receiver may still ask for it.
lv::SelectionDragPromises::~SelectionDragPromises()
{
    if (picture)
        KillPicture(picture);
}

// EPS is made afresh at each request, while the PICT and PNG flavors share one picture kept in the
// keeper. An empty result is reported as cantGetFlavorErr, so a receiver is not handed zero bytes
// as if they were data.
OSErr lv::send_selection_flavor(FlavorType type, void* promises, DragItemRef item, DragRef drag)
{
    auto* keeper = static_cast<SelectionDragPromises*>(promises);
    if (!keeper)
        return cantGetFlavorErr;
    if (type == kEPSFlavor) {
        const std::string eps = lv::selection_eps_bytes();
        if (eps.empty())
            return cantGetFlavorErr;
        return SetDragItemFlavorData(drag, item, type, eps.data(), Size(eps.size()), 0);
    }
    if (type != kPictureFlavor && type != kPNGFlavor)
        return badDragFlavorErr;
    if (!keeper->tried) {
        // Set before the attempt, so a failure is remembered too and a request for the other
        // picture flavor does not repeat the work.
        keeper->tried = true;
        // The output picture of the selected objects, as Copy gives the clipboard.
        if (!CopySelectionToScrap(&keeper->picture, 0, 0, 100, 0, false, false, 0, 100, false))
            keeper->picture = nullptr;
    }
    PicHandle picture = keeper->picture;
    if (!picture || !*picture)
        return cantGetFlavorErr;
    if (type == kPictureFlavor)
        return SetDragItemFlavorData(drag, item, type, *picture, GetHandleSize(Handle(picture)), 0);
    const std::string png = lv::picture_png_bytes(picture);
    if (png.empty())
        return cantGetFlavorErr;
    return SetDragItemFlavorData(drag, item, type, png.data(), Size(png.size()), 0);
}

// Shifts the reported mouse by the fixed gap between the live mouse at the start and the given
// click. With startMouse.h 500 and currentPoint.h 480, a mouse at 530 is reported as 550.
OSErr OffsetDragInputMouse(Point* mouse, SInt16*, void* reference, DragRef)
{
    const auto* record = static_cast<const SelectionDragOutRecord*>(reference);
    if (mouse && record) {
        mouse->v = SInt16(mouse->v + record->startMouse.v - record->currentPoint.v);
        mouse->h = SInt16(mouse->h + record->startMouse.h - record->currentPoint.h);
    }
    return noErr;
}

// Whatever error the making of a promised flavor gives, the Drag Manager is told cantGetFlavorErr.
// The same answer goes to flavors not named here and to a call without the keeper.
OSErr DragSendOnlyDocumentFlavor(FlavorType type, void* reference, DragItemRef item, DragRef drag)
{
    if (type == kDocumentFlavor)
        return noErr;
    // The promises are kept: another program reading the EPS or the picture gets them.
    if (reference && (type == kEPSFlavor || type == kPictureFlavor || type == kPNGFlavor))
        return lv::send_selection_flavor(type, reference, item, drag) == noErr ? OSErr(noErr) : OSErr(cantGetFlavorErr);
    return cantGetFlavorErr;
}

// droppedInside, option, region and rect may each be null. Both flags are cleared first, so they
// are defined on the error paths too. A cancelled drag returns noErr.
OSErr StartSelectionDragOut(RgnHandle region, Boolean* droppedInside, Boolean* option, Point mouse, Rect* rect)
{
    if (droppedInside)
        *droppedInside = false;
    if (option)
        *option = false;
    DragRef drag = nullptr;
    if (OSErr err = NewDrag(&drag))
        return err;
    WindowControlBlock* block = gCurDocControlBlock;
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    Rect content {};
    if (window)
        GetWindowBounds(window, kWindowContentRgn, &content);
    SelectionDragOutRecord record;
    record.window = window;
    record.portOrigin = { content.top, content.left };
    Rect bounds {};
    if (region) {
        // The drag works in screen coordinates, so the caller's own region is moved there from
        // window coordinates and stays moved.
        OffsetRgn(region, content.left, content.top);
        GetRegionBounds(region, &bounds);
    }
    record.bounds = bounds;
    record.contentRegion = NewRgn();
    if (record.contentRegion)
        RectRgn(record.contentRegion, &content);
    lv::SelectionDragPromises promises;
    // Serves the errors before tracking. After TrackDrag the drag is still needed for its
    // attributes and modifiers, so the cleanup there is written out separately.
    auto fail = [&](OSErr err) {
        (void)DisposeDrag(drag); // the error being reported is the one that counts
        if (record.contentRegion)
            DisposeRgn(record.contentRegion);
        return err;
    };
    if (OSErr err = SetDragInputProc(drag, OffsetDragInputMouse, &record))
        return fail(err);
    if (OSErr err = SetDragSendProc(drag, DragSendOnlyDocumentFlavor, &promises))
        return fail(err);
    if (OSErr err = AddSelectionDragFlavors(drag, kSelectionItem))
        return fail(err);
    if (OSErr err = SetDragItemBounds(drag, kSelectionItem, &bounds))
        return fail(err);
    EventRecord event {};
    GetGlobalMouse(&event.where);
    event.modifiers = EventModifiers(GetCurrentKeyModifiers());
    // Both points are in screen coordinates, and the input callback uses their difference; they
    // must be filled in before TrackDrag starts calling it.
    record.startMouse = event.where;
    record.currentPoint = { SInt16(mouse.v + content.top), SInt16(mouse.h + content.left) };
    // This square stays in window coordinates: a mouse at h 300, v 200 gives 220 to 380 across and
    // 120 to 280 down.
    if (rect)
        SetRect(rect, SInt16(mouse.h - kDragOutSide / 2), SInt16(mouse.v - kDragOutSide / 2),
            SInt16(mouse.h + kDragOutSide / 2), SInt16(mouse.v + kDragOutSide / 2));
    gDragOutActive = 1;
    SendControlRedrawEvent(false);
    const OSErr tracked = TrackDrag(drag, &event, region);
    gDragOutActive = 0;
    if (record.contentRegion)
        DisposeRgn(record.contentRegion);
    DragAttributes attributes = 0;
    (void)GetDragAttributes(drag, &attributes); // the drag is valid until disposed of below
    const bool inside = (attributes & kDragInsideSenderApplication) != 0;
    if (droppedInside)
        *droppedInside = inside;
    // Option is looked up only for a drag that ended outside this program; it counts if held at
    // either the press or the release of the button.
    if ((tracked == noErr || tracked == userCanceledErr) && !inside && option) {
        SInt16 now = 0, down = 0, up = 0;
        (void)GetDragModifiers(drag, &now, &down, &up); // the drag is valid
        *option = ((down | up) & optionKey) != 0;
    }
    (void)DisposeDrag(drag); // made here, disposed of once
    return tracked == noErr || tracked == userCanceledErr ? OSErr(noErr) : tracked;
}
