/*
 * Enforces the smallest and largest object sizes and creates panel objects from code. Both maximum
 * checks share one limit, percent × 160: one clamps a single rectangle, the other shrinks the
 * target rectangle of a scaling until the largest selected object fits. Path creation packs the
 * path engine's nodes into a record, makes a panel to own it, then styles, transforms and measures
 * that panel, emptying the node list only at the very end. The last two routines form a pair that
 * hands out a locked block by address and frees it from that address.
 */
#include "model/SizeLimits.h"

#include "foundation/AlertRequests.h"
#include "foundation/geometry/FixedPoint.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectNames.h"
#include "model/ObjectRegions.h"
#include "model/PageViewState.h"
#include "model/Undo.h"
#include "paths/PathServices.h"
#include "render/RenderServices.h"
#include "paths/ObjectShapeServices.h"
#include "styles/StyleServices.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Dialogs.h"

#include <algorithm>
#include <cstring>

constexpr SInt16 kAskMaximumSizeAlert = 410;
constexpr SInt16 kToldMaximumSizeAlert = 412;
constexpr SInt16 kToldMinimumSizeAlert = 411;

SInt16 MinimumObjectSize(SInt32 zoomPercent)
{
    // Rounds percent / 100 up, then clamps to 1..8: 100 gives 1, 150 gives 249 / 100 = 2, and 1000
    // gives 8 rather than 10.
    return SInt16(std::clamp<SInt32>((zoomPercent + 99) / 100, 1, 8));
}

Boolean CheckRectMinimumSize(const Rect* r, SInt16 minimum, Boolean alert)
{
    if (SInt32(r->right) - r->left >= minimum && SInt32(r->bottom) - r->top >= minimum)
        return true;
    if (alert)
        ShowAlertDelayed(kToldMinimumSizeAlert, 0);
    return false;
}

SInt16 CheckRectMaximumSize(Rect* r, SInt16 percent, Boolean askUser)
{
    // At 100 percent the limit is 16000. Kept in 32 bits because it passes 32767 from 205 percent
    // on.
    SInt32 max = SInt32(percent) * 160;
    SInt32 width = SInt32(r->right) - r->left, height = SInt32(r->bottom) - r->top;
    if (width <= max && height <= max)
        return 1;
    SInt16 result = 1;
    SetUnitNameParamText();
    if (askUser)
        result = RunModalAlertDialog(kAskMaximumSizeAlert);
    else
        ShowAlertDelayed(kToldMaximumSizeAlert, 0);
    ParamText(nullptr, nullptr, nullptr, nullptr);
    // The clamp happens whatever item was chosen, so a caller that treats the result as a refusal
    // must discard the rectangle. Left and top stay fixed.
    if (width > max)
        r->right = SInt16(r->left + max);
    if (height > max)
        r->bottom = SInt16(r->top + max);
    return result;
}

// Maps the bounds of each active styled object from fromRect to toRect and remembers the widest
// and highest results together with that object's unscaled size, which the shrinking below needs.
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
    SetUnitNameParamText();
    SInt16 item = RunModalAlertDialog(kAskMaximumSizeAlert);
    ParamText(nullptr, nullptr, nullptr, nullptr);
    // Any item but 1 leaves toRect as the caller passed it.
    if (item != 1)
        return item;
    // An object of ownWidth maps to ownWidth × toWidth / fromWidth, so the target width that
    // brings it to the limit is max × fromWidth / ownWidth. With max 16000, fromRect 400 wide and
    // an object 300 wide, toRect becomes 21333 wide.
    if (widest > max)
        toRect->right = SInt16(toRect->left + lv::safe_div(max * (SInt32(fromRect->right) - fromRect->left), ownWidth));
    if (highest > max)
        toRect->bottom = SInt16(toRect->top + lv::safe_div(max * (SInt32(fromRect->bottom) - fromRect->top), ownHeight));
    return 1;
}

UInt8 gKeepStyleStrokeSettings;

namespace {

// Builds a Pascal string, length byte first and no terminator, so the text may hold at most 255
// bytes.
void set_name(ObjectRecHandle h, const char* text)
{
    Str255 name;
    size_t n = std::strlen(text);
    name[0] = UInt8(n);
    std::memcpy(name + 1, text, n);
    SetObjectName(h, name);
}

SInt16 new_page_object(const lv::PageObjectKind& k, Boolean putAtBack)
{
    ObjectRecHandle h = lv::new_page_object(k);
    if (!h)
        return 0;
    ObjectRecHandle next = (*h)->NextObjectRecH;
    // The relinking takes the new object to be the head of the list: its successor becomes the
    // head and it goes behind the old tail. Without a successor it is already last.
    if (putAtBack && next) {
        ObjectRecHandle last = GetLastObject();
        (*next)->PrevObjectRecH = nullptr;
        gTopObjectHandle = next;
        (*last)->NextObjectRecH = h;
        (*h)->PrevObjectRecH = last;
        (*h)->NextObjectRecH = nullptr;
        StoreListInControlBlock();
    }
    return 1;
}

}

Boolean NewPathObject()
{
    if (gPathNodeCount <= 0)
        return false;
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return false;
    if (!StoreNodeListInCustomPath(record)) {
        // The record belongs to this routine until it is attached to the object, so each failure
        // up to then must dispose of it.
        DisposeHandle(record);
        return false;
    }
    MyFixedRect bounds = (*record)->bounds;
    Rect r;
    FixedRectToRect(&bounds, &r);
    gSelectionRect = r;
    ClearObjectMarks();
    SelectAllObjects(false);
    if (!NewObject(r, kPanelObject, nullptr, true, 0) || !gCurObjectHandle) {
        DisposeHandle(record);
        return false;
    }
    ObjectRecHandle h = gCurObjectHandle;
    // A path record the new object already has is freed before being replaced; from here the
    // object owns the new record.
    if ((*h)->customPathHandle)
        DisposeHandle((*h)->customPathHandle);
    (*h)->customPathHandle = record;
    gCurPanelShapeKind = 10;
    if (PanelObjectData* p = lv::panel_data(h))
        p->panelShapeKind = 10;
    set_name(h, "Path Object");
    lv::copy_library_style(h, gCurStyleIndex, !gKeepStyleStrokeSettings);
    // Stays set while the undo record, the transform and the bounds are made, and must be cleared
    // again on the way out.
    gObjectCreationInProgress = 1;
    PrepareUndo(21, 0, 0, 0);
    ApplyObjectTransformToSelection(gCurShapeIndex, true);
    RecalcObjectBounds(h);
    gObjectCreationInProgress = 0;
    // Reached only on success, so after a failure the nodes are still there.
    ResetPathNodeList();
    return true;
}

SInt16 NewPageSizeDummyObject(Boolean putAtBack)
{
    static const lv::PageObjectKind kind { 1, 10, "Page Size Dummy Object", &gPageSizeDummyExists };
    return new_page_object(kind, putAtBack);
}

SInt16 NewDocTemplateObject(Boolean putAtBack)
{
    static const lv::PageObjectKind kind { 3, 50, "ZQX Document Template", &gDocTemplateObjectExists };
    return new_page_object(kind, putAtBack);
}

Ptr NewLockedHandleHi(Size size, UInt8* isTemporary)
{
    *isTemporary = 0;
    Handle h = NewHandle(size);
    if (!h)
        return nullptr;
    // The block is moved before it is locked, since a locked block cannot move. The returned
    // address is good only while the lock holds.
    MoveHHi(h);
    HLock(h);
    return *h;
}

void DisposeRecoveredHandle(Ptr address, Boolean isTemporary)
{
    if (!address)
        return;
    Handle h = RecoverHandle(address);
    if (!h)
        return;
    // The flag must match the allocator that made the block, as the two kinds are released by
    // different calls.
    if (isTemporary) {
        OSErr err;
        TempDisposeHandle(h, &err);
    } else {
        DisposeHandle(h);
    }
}
