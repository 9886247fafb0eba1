// Small state routines: the system font and highlight-mode settings, a port's pixel depth,
// the largest real size of a font, the default page rectangle, selection and value tests.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"

// The page-setup record whose first eight bytes hold the stored page rectangle, and the
// two resolutions that belong to it.
struct DefaultPageSetup {
    Rect pageRect;
    UInt8 rest[112];
};
extern DefaultPageSetup gDefaultPageSetup;
extern SInt16 gPageHRes;
extern SInt16 gPageVRes;

void SetSystemFont(SInt16 family, SInt16 size);
void GetSystemFont(SInt16* family, SInt16* size);
void ClearHiliteModeBit();
// 1 for a null port, else the pixel size of its pixel map.
SInt16 GetPortPixelDepth(CGrafPtr port);
// The largest size from 144 down to 1 for which RealFont is true, or 0.
SInt16 LargestRealFontSize(SInt16 family);
// Sets both resolutions to 72 and returns the stored page rectangle, or (−4, −4, 724, 580)
// when it is empty.
void GetDefaultPageRect(Rect* r);
// Exactly one object is selected and the active object is a text or panel object.
bool IsSingleStyledSelection();
SInt32 IsNonZero(SInt32 value);
SInt32 IsOdd(SInt32 value);
// Bracket of raw pixel-buffer access; it has no effect in this system.
void SetPixelAccessFlag(SInt16 value);

// The document option the commands set before they ask whether the front document needs
// attention (TestDocumentFileAndContent).
extern Boolean gDocumentOptionFlag;
// For the front document: with the option set, true when it has no file yet or holds
// something (live objects or visualizer images); true as well when the 3D visualizer is
// shown and the document has a file.
bool TestDocumentFileAndContent();
// Sorts the texts of the items after `firstItem` up to the last item in ascending byte
// order (a text that is a prefix of another sorts first). Only the texts move.
void SortMenuItemTexts(MenuRef menu, SInt16 firstItem);
