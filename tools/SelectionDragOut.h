// The selection carried out of its window as a drag of the Drag Manager: to another
// window of the program (which records where it landed; the mover copies the objects
// there) or to another program, which gets the selection's EPS and picture, promised
// and made when it reads them. The object palette's rows drag the same way.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Drag.h"

// Set while the drag-out of the selection is tracked.
extern UInt8 gDragOutActive;

// What a drag of the selection offers besides the program's own 'ZQLR' (which never
// leaves the program): the EPS ('AICB') and the picture ('PICT', with its PNG image for
// the desktop). The clipboard format preference picks them: 0 both, 0x80 the picture,
// 0x100 the EPS; Option held without Command asks for the EPS alone.
struct SelectionDragFlavors {
    bool eps = false;
    bool picture = false;
};
SelectionDragFlavors SelectionDragFlavorsFor(UInt16 formatPreference, bool option, bool command);
// The clipboard format preference: the three-bit field 0x380 of the preference word at 34.
UInt16 GetClipboardFormatPreference();
// Adds the selection's flavours to the item, by the preference and the keys held now.
OSErr AddSelectionDragFlavors(DragRef drag, DragItemRef item);

namespace lv {
// Keeps the promises of a drag of the selection: the picture is made once, when the
// first flavour is read, from the selection as it then is.
struct SelectionDragPromises {
    PicHandle picture = nullptr;
    bool tried = false;
    SelectionDragPromises() = default;
    SelectionDragPromises(const SelectionDragPromises&) = delete;
    SelectionDragPromises& operator=(const SelectionDragPromises&) = delete;
    ~SelectionDragPromises();
};
// The send procedure of such a drag (its reference a SelectionDragPromises).
OSErr send_selection_flavor(FlavorType type, void* promises, DragItemRef item, DragRef drag);
}

// The drag-out of the object drag: `region` (window-local, the dragged objects' outline
// under the pointer) is dragged from `mouse` (window-local). *droppedInside says whether
// it was let go in one of the program's windows, *option whether Option was held when it
// started or ended. `rect` becomes 160 by 160 pixels centred on the mouse. noErr when the
// drag ended (dropped or cancelled); otherwise the Drag Manager's error (dragNotAcceptedErr
// when nothing took it).
OSErr StartSelectionDragOut(RgnHandle region, Boolean* droppedInside, Boolean* option, Point mouse, Rect* rect);

// The reference record of the drag-out, handed to its input procedure.
struct SelectionDragOutRecord {
    WindowRef window = nullptr;
    RgnHandle contentRegion = nullptr; // global
    Point portOrigin {};               // global
    Rect bounds {};                    // the dragged region's, global
    Point startMouse {};               // global
    Point currentPoint {};             // the object drag's last mouse, global
};
// The drag's input procedure: the pointer shifted by (start mouse - current point), so
// the outline keeps its place under the objects the drag has already moved.
OSErr OffsetDragInputMouse(Point* mouse, SInt16* modifiers, void* reference, DragRef drag);
// The send procedure the program's own document flavour asks: noErr for 'ZQDC'; the
// promised EPS and picture are delivered through the reference (a SelectionDragPromises)
// when it is given; cantGetFlavorErr for anything else.
OSErr DragSendOnlyDocumentFlavor(FlavorType type, void* reference, DragItemRef item, DragRef drag);
