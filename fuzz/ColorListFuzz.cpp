// Colour lists from preferences and documents: validation, look-ups, IDs and screens.
#include "styles/DocumentColorList.h"

#include <cstring>

// Installs the input as the global colour list for a look-up, an ID pass and a screen check, then
// restores the old list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Handle h = NewHandle(Size(size));
    if (!h)
        return 0;
    if (size)
        std::memcpy(*h, data, size);
    ColorListHandle saved = gColorList;
    gColorList = ColorListHandle(h);
    RGBColor rgb;
    // A first byte of 0 or 1 gives a negative index.
    GetColorListRGB(&rgb, size > 0 ? SInt16(data[0]) - 2 : 0);
    AssignColorListIDs(gColorList);
    ValidateColorListScreens(gColorList);
    gColorList = saved;
    DisposeHandle(h);
    return 0;
}
