/*
 * Fills the pattern table from built-in values and pattern list resources, tells whether the table
 * in use differs from the factory one, and draws and tracks a popup box. A load first gives the
 * preferences file any user list it lacks, then fills solid entries, grey ramp and user lists in
 * that order. Resource calls work on the current resource file, so the loader switches it
 * repeatedly and puts the caller's back at the end.
 */
#include "styles/PatternTables.h"

#include "foundation/PreferencesRecord.h"
#include "platform/files/Resources.h"
#include "platform/fonts/QuickDrawText.h"
#include "render/RenderServices.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "foundation/files/LibraryFiles.h"

#include <cstring>

namespace {

constexpr ResType kPatternListType = FOUR_CHAR_CODE("PAT#");

SInt16 application_file() { return gAppResFile > 0 ? gAppResFile : lv::application_resource_file(); }

// The preferences file receives the program's copy of a user list it lacks, so later
// loads read the user's own.
void copy_list_into_preferences(ResID id)
{
    if (gPreferencesRefNum <= 0)
        return;
    UseResFile(gPreferencesRefNum);
    // Get1Resource searches the current file alone, so a list found in another open file does not
    // pass for the user's own.
    if (Handle own = Get1Resource(kPatternListType, id)) {
        ReleaseResource(own);
        return;
    }
    UseResFile(application_file());
    Handle shipped = Get1Resource(kPatternListType, id);
    UseResFile(gPreferencesRefNum);
    if (!shipped)
        return;
    // Adding a resource writes to whichever file is current, so the copy is dropped if the switch
    // back to the preferences did not take.
    if (CurResFile() != gPreferencesRefNum) {
        ReleaseResource(shipped);
        return;
    }
    // AddResource refuses a handle that is still a resource. Once detached it is a plain handle,
    // hence DisposeHandle on failure but ReleaseResource after a successful add.
    DetachResource(shipped);
    AddResource(shipped, kPatternListType, id, reinterpret_cast<const UInt8*>("\0"));
    if (ResError() != noErr) {
        DisposeHandle(shipped);
        return;
    }
    WriteResource(shipped);
    ReleaseResource(shipped);
}

void read_list(Pattern* table, int first, ResID id, SInt16 file)
{
    for (SInt16 i = 1; i <= kPatternsPerList; ++i) {
        if (file)
            UseResFile(file);
        GetIndPattern(&table[first + i - 1], id, i);
    }
}

}

void LoadPatternTables(Pattern* table, UInt8 factory)
{
    // Unless `factory` is set, the user lists are read starting from this file, so the caller
    // makes the file holding them current beforehand.
    const SInt16 saved = CurResFile();
    if (!factory) {
        copy_list_into_preferences(kFirstUserPatternList);
        copy_list_into_preferences(kSecondUserPatternList);
        UseResFile(saved);
    }
    // Entry 0 stays all clear bits and entry 1 becomes all set bits.
    std::memset(table, 0, sizeof(Pattern) * kPatternTableEntries);
    std::memset(table[1].pat, 0xFF, 8);
    // A list the files lack leaves its patterns as the renderer's own defaults give them.
    for (SInt32 level = 0; level < kGreyRampLevels; ++level)
        table[kGreyRampFirstEntry + level] = *GreyRampPattern(level);
    for (SInt16 i = 1; i <= kPatternsPerList; ++i) {
        UseResFile(application_file());
        GetIndPattern(&table[kGreyRampFirstEntry + i - 1], kGreyRampPatternList, i);
        if (!factory)
            UseResFile(saved);
    }
    const SInt16 userFile = factory ? application_file() : saved;
    read_list(table, kUserPatternFirstEntry, kFirstUserPatternList, userFile);
    read_list(table, kUserPatternFirstEntry + kPatternsPerList, kSecondUserPatternList, userFile);
    UseResFile(saved);
    FlushOpenResourceFiles();
}

Boolean PatternTablesDiffer()
{
    if (!gPatternTable)
        return false;
    // Loading with `factory` set skips the copy into the preferences, so comparing adds nothing to
    // that file.
    Pattern factory[kPatternTableEntries];
    LoadPatternTables(factory, 1);
    return !EqualLongArrays(reinterpret_cast<const SInt32*>(gPatternTable), reinterpret_cast<const SInt32*>(factory),
        SInt32(sizeof factory / 4));
}

// `n` counts elements, not bytes; zero or less compares equal.
Boolean EqualLongArrays(const SInt32* a, const SInt32* b, SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        if (std::memcmp(a + i, b + i, 4) != 0)
            return false;
    return true;
}

Boolean EqualShortArrays(const SInt16* a, const SInt16* b, SInt32 n)
{
    for (SInt32 i = 0; i < n; ++i)
        if (std::memcmp(a + i, b + i, 2) != 0)
            return false;
    return true;
}

void DrawPopupBox(const Rect* r)
{
    // The two pixels taken off leave room for a drop shadow. With a one-pixel pen and a 100 wide,
    // 20 high box at the origin, the frame ends at column 97 and row 17, and the shadow runs along
    // column 98 and row 18.
    Rect box = *r;
    box.right -= 2;
    box.bottom -= 2;
    FrameRect(&box);
    MoveTo(box.right, SInt16(box.top + 1));
    LineTo(box.right, box.bottom);
    MoveTo(SInt16(box.left + 1), box.bottom);
    LineTo(box.right, box.bottom);
}

void DrawPopupBoxLabel(ConstStr255Param label, const Rect* r)
{
    TextFont(0);
    TextSize(12);
    TextFace(0);
    Str255 shown;
    std::memcpy(shown, label, std::size_t(label[0]) + 1);
    // Lowering the length byte of the local copy cuts characters off the end until the text fits,
    // leaving the caller's label intact.
    while (shown[0] > 0 && StringWidth(shown) > r->right - r->left - 4)
        --shown[0];
    Rect inside = *r;
    InsetRect(&inside, 1, 1);
    inside.right -= 2;
    inside.bottom -= 2;
    EraseRect(&inside);
    FontInfo info;
    GetFontInfo(&info);
    const SInt16 width = StringWidth(shown);
    // Centres the text on its ascent and descent: top 1, bottom 17, ascent 12 and descent 3 put
    // the baseline at 13.
    MoveTo(SInt16((inside.left + inside.right - width) / 2), SInt16((inside.top + inside.bottom + info.ascent - info.descent) / 2));
    DrawString(shown);
}

SInt16 PopUpMenuAtRect(MenuRef menu, SInt16 item, Rect r, SInt16 labelWidth)
{
    CheckMenuItem(menu, item, true);
    Rect label = { r.top, SInt16(r.left - labelWidth), r.bottom, r.left };
    Rect inside = { SInt16(r.top + 1), SInt16(r.left + 1), SInt16(r.bottom - 3), SInt16(r.right - 3) };
    // Inverting twice restores the pixels, so the same two rectangles are inverted again after
    // tracking.
    InvertRect(&label);
    InvertRect(&inside);
    Point corner = { r.top, r.left };
    LocalToGlobal(&corner);
    const SInt32 chosen = PopUpMenuSelect(menu, corner.v, corner.h, item);
    InvertRect(&inside);
    InvertRect(&label);
    // The low word is the chosen item, 0 when nothing was chosen; the menu ID in the high word is
    // dropped.
    return SInt16(chosen & 0xFFFF);
}
