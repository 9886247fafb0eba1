#include "foundation/SmallStateRoutines.h"

#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "platform/fonts/Fonts.h"
#include "platform/quickdraw/LowMem.h"
#include "platform/quickdraw/QDOffscreen.h"

DefaultPageSetup gDefaultPageSetup = {};
SInt16 gPageHRes = 72;
SInt16 gPageVRes = 72;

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
    if (EmptyRect(r))
        SetRect(r, -4, -4, 580, 724);
}

bool IsSingleStyledSelection() { return CountSelectedObjects() == 1 && IsStyledObject(gCurObjectHandle); }

SInt32 IsNonZero(SInt32 value) { return value != 0 ? 1 : 0; }

SInt32 IsOdd(SInt32 value) { return value & 1; }

void SetPixelAccessFlag(SInt16) { }
