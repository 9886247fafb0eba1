/*
 * Reads and changes small pieces of program-wide state: the low-memory font and highlight
 * settings, the page defaults, and tests on the current selection and document. The routines are
 * largely independent and meet mainly in the globals defined below. Sorting menu texts is the
 * longest job, done in place through the Menu Manager with a byte-wise comparison.
 */
#include "foundation/SmallStateRoutines.h"

#include "cocoa/text/CocoaTypes.h"
#include "model/ModelServices.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/LowMem.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <algorithm>
#include <cstring>

DefaultPageSetup gDefaultPageSetup = {};
SInt16 gPageHRes = 72;
SInt16 gPageVRes = 72;
Boolean gDocumentOptionFlag = false;

void SetSystemFont(SInt16 family, SInt16 size)
{
    if (LMGetSysFontFam() == family && LMGetSysFontSize() == size)
        return;
    LMSetSysFontFam(family);
    LMSetSysFontSize(size);
    LMSetLastSPExtra(-1);
}

void GetSystemFont(SInt16* family, SInt16* size)
{
    *family = LMGetSysFontFam();
    *size = LMGetSysFontSize();
}

// Clears just the top bit and keeps the other seven, so 0xFF becomes 0x7F. QuickDraw then uses the
// highlight colour for the next inversion.
void ClearHiliteModeBit() { LMSetHiliteMode(UInt8(LMGetHiliteMode() & 0x7F)); }

SInt16 GetPortPixelDepth(CGrafPtr port)
{
    if (!port)
        return 1;
    PixMapHandle pm = GetPortPixMap(port);
    return pm ? (*pm)->pixelSize : 1;
}

SInt16 LargestRealFontSize(SInt16 family)
{
    for (SInt16 size = 144; size >= 1; --size)
        if (RealFont(family, size))
            return size;
    return 0;
}

void GetDefaultPageRect(Rect* r)
{
    gPageHRes = 72;
    gPageVRes = 72;
    *r = gDefaultPageSetup.pageRect;
    // SetRect takes left, top, right, bottom, so the fallback page is 584 wide and 728 high.
    if (EmptyRect(r))
        SetRect(r, -4, -4, 580, 724);
}

bool IsSingleStyledSelection() { return CountSelectedObjects() == 1 && IsStyledObject(gCurObjectHandle); }

SInt32 IsNonZero(SInt32 value) { return value != 0 ? 1 : 0; }

SInt32 IsOdd(SInt32 value) { return value & 1; }

void SetPixelAccessFlag(SInt16) { }

bool TestDocumentFileAndContent()
{
    Str255 name;
    bool hasFile = GetDocumentFileName(gCurDocControlBlock, name) == noErr;
    bool empty = CountLiveObjects() == 0 && !VisualizerSettingsUseImages(gCurDocControlBlock);
    if (gDocumentOptionFlag && (!hasFile || !empty))
        return true;
    return GetVisualizerVisibility() && hasFile;
}

namespace {

// Byte order over the common length; on a tie the shorter text first.
bool menu_text_after(const Str255 a, const Str255 b)
{
    int common = std::min(a[0], b[0]);
    int order = std::memcmp(a + 1, b + 1, std::size_t(common));
    return order > 0 || (order == 0 && a[0] > b[0]);
}

}

// Each pass carries the greatest remaining text to position end. With firstItem 2 and five items,
// the first pass compares items 3 with 4 and 4 with 5, the second only 3 with 4.
void SortMenuItemTexts(MenuRef menu, SInt16 firstItem)
{
    if (!menu)
        return;
    SInt32 last = CountMenuItems(menu);
    // A bubble sort swapping texts in place: menus are short and the item order is the
    // only thing that changes.
    for (SInt32 end = last; end > firstItem + 1; --end) {
        bool swapped = false;
        for (SInt32 i = firstItem + 1; i < end; ++i) {
            Str255 a, b;
            GetMenuItemText(menu, MenuItemIndex(i), a);
            GetMenuItemText(menu, MenuItemIndex(i + 1), b);
            if (menu_text_after(a, b)) {
                SetMenuItemText(menu, MenuItemIndex(i), b);
                SetMenuItemText(menu, MenuItemIndex(i + 1), a);
                swapped = true;
            }
        }
        // A pass without a swap means the texts are already in order.
        if (!swapped)
            break;
    }
}
