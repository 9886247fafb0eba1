#include "model/SizeLimits.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/PageViewState.h"
#include "shell/WindowTable.h"

constexpr SInt16 kAskMaximumSizeAlert = 410;
constexpr SInt16 kToldMaximumSizeAlert = 412;

SInt16 CheckRectMaximumSize(Rect* r, SInt16 percent, Boolean askUser)
{
    SInt32 max = SInt32(percent) * 160;
    SInt32 width = SInt32(r->right) - r->left, height = SInt32(r->bottom) - r->top;
    if (width <= max && height <= max)
        return 1;
    SInt16 result = 1;
    if (askUser)
        result = RunModalAlertDialog(kAskMaximumSizeAlert);
    else
        ShowAlertDelayed(kToldMaximumSizeAlert, 0);
    if (width > max)
        r->right = SInt16(r->left + max);
    if (height > max)
        r->bottom = SInt16(r->top + max);
    return result;
}

SInt16 CheckScaledSelectionMaximumSize(const Rect* fromRect, Rect* toRect)
{
    SInt32 max = gZoomPercent * 160;
    SInt32 widest = 0, highest = 0, ownWidth = 1, ownHeight = 1;
    for (ObjectRecHandle h = GetLastObject(); h; h = (*h)->PrevObjectRecH) {
        if (!(*h)->active() || !IsStyledKind((*h)->type()))
            continue;
        Rect own = (*h)->totalImageRect, mapped = own;
        MapRect(&mapped, fromRect, toRect);
        SInt32 w = SInt32(mapped.right) - mapped.left, hgt = SInt32(mapped.bottom) - mapped.top;
        if (w > widest) {
            widest = w;
            ownWidth = SInt32(own.right) - own.left;
        }
        if (hgt > highest) {
            highest = hgt;
            ownHeight = SInt32(own.bottom) - own.top;
        }
    }
    if (widest <= max && highest <= max)
        return 1;
    SInt16 item = RunModalAlertDialog(kAskMaximumSizeAlert);
    if (item != 1)
        return item;
    if (widest > max)
        toRect->right = SInt16(toRect->left + lv::safe_div(max * (SInt32(fromRect->right) - fromRect->left), ownWidth));
    if (highest > max)
        toRect->bottom = SInt16(toRect->top + lv::safe_div(max * (SInt32(fromRect->bottom) - fromRect->top), ownHeight));
    return 1;
}
