/*
 * Hooks user items up to a drawing handler and gives that handler its body: the item number
 * travels as the handler's data, and draw_dialog_item turns it back before calling the drawer.
 * draw_world_fitted places a picture within an item's rectangle.
 */
#include "export/ui/ExportDialogItems.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/QDStateSavers.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RectInterpolation.h"
#include "render/RectUtilities.h"

#include <cstdint>

void lv::install_user_item_drawing(DialogRef dialog, DialogItemIndex first, DialogItemIndex last, Rect* rects,
    EventHandlerProcPtr draw)
{
    for (DialogItemIndex item = first; item <= last; ++item) {
        // The index is the item number itself, so rects needs last + 1 entries.
        GetDialogItemRectByNumber(dialog, item, &rects[item]);
        DialogItemType kind = 0;
        GetDialogItemKind(dialog, item, &kind);
        // The disable bit is masked off so that disabled user items are drawn too.
        if ((kind & ~kItemDisableBit) == kUserDialogItem)
            InstallDialogItemDrawing(dialog, item, draw);
    }
}

OSStatus lv::draw_dialog_item(DialogRef dialog, void* handlerData, void (*draw)(DialogItemIndex, CGrafPtr))
{
    StSaveGWorld saved;
    CGrafPtr port = GetWindowPort(GetDialogWindow(dialog));
    SetPort(port);
    draw(DialogItemIndex(reinterpret_cast<intptr_t>(handlerData)), port);
    return noErr;
}

void lv::draw_world_fitted(GWorldPtr world, const Rect& cell, CGrafPtr port)
{
    if (!world)
        return;
    Rect src {};
    GetPortBounds(world, &src);
    Rect dst = src;
    OffsetRect(&dst, SInt16(-dst.left), SInt16(-dst.top));
    Rect inner = cell;
    InsetRect(&inner, 2, 2);
    // A 200 by 100 picture in a 100 by 100 cell gets 96 by 48; a smaller one keeps its size.
    if (dst.right > inner.right - inner.left || dst.bottom > inner.bottom - inner.top)
        FitRectProportionallyInRect(&dst, &inner);
    CenterRectOnRect(&dst, &inner);
    CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(port), &src, &dst, ditherCopy, nullptr);
}
