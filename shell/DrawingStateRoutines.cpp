#include "shell/DrawingStateRoutines.h"

#include "platform/core/MacRoman.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"
#include "shell/LibraryResourceFiles.h"
#include "shell/PreferencesRecord.h"

SInt16 gOtherFontSize = 36;
SInt16 gDefaultFontSize = 24;
SInt16 gLastLibraryPicture = 0;

namespace {

CGrafPtr s_savedPort = nullptr;
GDHandle s_savedDevice = nullptr;

struct SizeItem {
    SInt16 size, item;
};
constexpr SizeItem kSizeItems[] = { { 9, 5 }, { 10, 6 }, { 11, 7 }, { 12, 8 }, { 13, 9 }, { 14, 10 }, { 18, 11 },
    { 24, 12 }, { 36, 13 }, { 48, 14 }, { 72, 16 }, { 96, 17 }, { 144, 18 }, { 288, 19 } };
constexpr SInt16 kOtherSizeItem = 20;

// Items the size menus read back as sizes (11, 13, 144 and 288 have items but are not
// read back).
constexpr SizeItem kItemSizes[] = { { 9, 5 }, { 10, 6 }, { 12, 8 }, { 14, 10 }, { 18, 11 }, { 24, 12 }, { 36, 13 },
    { 48, 14 }, { 72, 16 }, { 96, 17 } };

// The picture `id` of library `file`, drawn into `frame` by `place`; false when missing.
template <typename Place>
Boolean draw_library_picture(SInt16 file, ResID id, const Rect* r, SInt16 n, Place place)
{
    gLastLibraryPicture = n;
    PicHandle pic = nullptr;
    if (file != -1) {
        const SInt16 saved = CurResFile();
        UseResFile(file);
        pic = PicHandle(Get1Resource(FOUR_CHAR_CODE("PICT"), id));
        UseResFile(saved);
    }
    if (!pic || !*pic) {
        DrawMissingPicture(r);
        return false;
    }
    Rect stored;
    QDGetPictureBounds(pic, &stored); // the stored frame is big-endian
    Rect frame = place(stored);
    DrawPicture(pic, &frame);
    ReleaseResource(Handle(pic));
    return true;
}

}

void SaveCurrentGWorld() { GetGWorld(&s_savedPort, &s_savedDevice); }

void RestoreSavedGWorld()
{
    if (s_savedPort)
        SetGWorld(s_savedPort, s_savedDevice);
}

void ClipToPortBounds(GWorldPtr world)
{
    GetGWorld(&s_savedPort, &s_savedDevice);
    SetGWorld(world, nullptr);
    SetOrigin(0, 0);
    Rect bounds;
    GetPortBounds(world, &bounds);
    ClipRect(&bounds);
    RestoreSavedGWorld();
}

SInt16 FontSizeToMenuItem(SInt16 size)
{
    for (const SizeItem& s : kSizeItems)
        if (s.size == size)
            return s.item;
    return kOtherSizeItem;
}

SInt16 MenuItemToFontSize(SInt16 item, Boolean fromPreferences)
{
    for (const SizeItem& s : kItemSizes)
        if (s.item == item)
            return s.size;
    if (item == kOtherSizeItem)
        return fromPreferences ? SInt16(gPreferencesRecord[1]) : gOtherFontSize;
    return gDefaultFontSize;
}

void DrawMissingPicture(const Rect* r)
{
    FrameRect(r);
    MoveTo(r->left, r->top);
    LineTo(SInt16(r->right - 1), SInt16(r->bottom - 1));
    MoveTo(SInt16(r->right - 1), r->top);
    LineTo(r->left, SInt16(r->bottom - 1));
}

Boolean DrawLibraryPicture(const Rect* r, SInt16 n)
{
    return draw_library_picture(gLibraryRefNum5, ResID(2000 + n), r, n, [r](Rect) { return *r; });
}

Boolean DrawLibraryIllustration(const Rect* r, SInt16 n)
{
    return draw_library_picture(gLibraryRefNum6, ResID(3000 + n), r, n, [r](Rect frame) {
        const SInt16 width = SInt16(frame.right - frame.left), height = SInt16(frame.bottom - frame.top);
        const SInt16 left = SInt16(r->left + (r->right - r->left - width) / 2);
        const SInt16 top = SInt16(r->top + (r->bottom - r->top - height) / 2);
        return Rect { top, left, SInt16(top + height), SInt16(left + width) };
    });
}

void lv::reset_drawing_state_routines()
{
    s_savedPort = nullptr;
    s_savedDevice = nullptr;
    gOtherFontSize = 36;
    gDefaultFontSize = 24;
    gLastLibraryPicture = 0;
}

StringList MergeStringLists(StringList a, StringList b)
{
    StringList merged = NewStringList();
    if (!merged)
        return nullptr;
    const SInt16 countA = CountStringListItems(a), countB = CountStringListItems(b);
    SInt16 i = 1, j = 1;
    Str255 x {}, y {}, last {};
    bool any = false;
    while (i <= countA || j <= countB) {
        if (i <= countA)
            GetStringListItem(a, i, x);
        if (j <= countB)
            GetStringListItem(b, j, y);
        const SInt16 order = i > countA ? 1 : j > countB ? -1 : RelString(x, y, false, true);
        const UInt8* next = order <= 0 ? x : y;
        if (order <= 0)
            ++i;
        if (order >= 0)
            ++j;
        if (any && RelString(next, last, false, true) == 0)
            continue;
        AppendStringListItem(merged, next);
        if (MemError() != noErr) {
            DisposeStringList(merged);
            return nullptr;
        }
        BlockMoveData(next, last, Size(next[0]) + 1);
        any = true;
    }
    return merged;
}
