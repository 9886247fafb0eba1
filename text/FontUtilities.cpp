/*
 * Finds a font family's data, opens font files, tells whether they hold Type 1 fonts, counts
 * installed fonts and draws status text. Family lookups go through a one-entry cache that is
 * replaced whenever another family is asked for. The Type 1 tests open the font's resource file,
 * read its POST resources and put the caller's resource file back; when the first segment points
 * to the data fork, the start of that fork is matched against known marker strings. The resulting
 * kind stays in a global after the call.
 */
#include "text/FontUtilities.h"

#include "foundation/ResetRegistry.h"
#include "foundation/files/FileHelpers.h"
#include "foundation/MemoryRoutines.h"
#include "foundation/QDStateSavers.h"
#include "platform/core/MacErrors.h"
#include "platform/files/Files.h"
#include "platform/files/Resources.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/Fonts.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/Quickdraw.h"
#include "foundation/AlertRequests.h"
#include "foundation/SplashWindow.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The family number and the data are one cache entry and must change together; -1 means nothing is
// cached.
SInt16 gFONDCacheFamily = -1;
FamilyKerning gFONDCacheHandle;
// Set only when a file's data fork has been read and classified, so it keeps its earlier value
// after other calls; -1 means no known kind.
SInt32 gType1FontKind = -1;

namespace {
int gFamilyLoads = 0;

constexpr ResID kType1SignatureListID = 257;
// The largest search window used in classifying, and also how much of the data fork is read for
// it.
constexpr SInt32 kClassifiedBytes = 4096;

// True when the text occurs within the first `window` bytes of the data (never past
// `length`).
bool found_within(const void* data, SInt32 length, SInt32 window, std::string_view text)
{
    return SearchBytesFromStart(data, std::min(length, window), text.data(), SInt32(text.size())) >= 0;
}

// The order of the tests decides the kind when several markers are present. The kinds are not
// unique to one marker: 7 comes from "/AltRT6" as well as from the rmoveto form.
SInt32 classify_signature_markers(const void* data, SInt32 length)
{
    if (found_within(data, length, 1000, "/AltRTD 12"))
        return found_within(data, length, 1000, "CompExec") ? 1 : 0;
    if (found_within(data, length, 1000, "/AltRTD 17"))
        return 2;
    static constexpr std::string_view kAltRT[] = {"/AltRT2", "/AltRT3", "/AltRT4", "/AltRT5", "/AltRT6", "/AltRT7",
        "/AltRT8"};
    // "/AltRT2" gives 3, and so on up to "/AltRT8", which gives 9.
    for (SInt32 i = 0; i < SInt32(std::size(kAltRT)); ++i)
        if (found_within(data, length, 1000, kAltRT[i]))
            return 3 + i;
    if (found_within(data, length, kClassifiedBytes, "/UVec[{moveto}"))
        return 10;
    if (found_within(data, length, kClassifiedBytes, "/UVec[{LXY moveto}"))
        return 11;
    if (found_within(data, length, 1600, "/UVec[{rmoveto}"))
        return 7;
    return -1;
}

bool has_list_signature(const void* data, SInt32 length)
{
    for (SInt16 index = 1;; ++index) {
        Str255 signature;
        GetIndString(signature, kType1SignatureListID, index);
        // GetIndString gives an empty string past the end of the list, or when the list is
        // missing, and that is what ends the loop.
        if (signature[0] == 0)
            return false;
        std::string_view text(reinterpret_cast<const char*>(signature + 1), signature[0]);
        if (found_within(data, length, index == 1 ? 400 : 1600, text))
            return true;
    }
}

// The Type 1 header test of a 'POST' text segment: one of the names in its first 128
// bytes, or "eexec" anywhere in it.
bool post_has_type1_header(Handle post)
{
    // The four names are looked for near the start first; the eexec search runs over the whole
    // segment only when none is there.
    SInt32 size = SInt32(GetHandleSize(post));
    static constexpr std::string_view kHeaders[] = {"Bitstream", "AdobeFont", "FontType1", "FontType 1"};
    for (std::string_view header : kHeaders)
        if (found_within(*post, size, 128, header))
            return true;
    return PostResourceHasEexec(post);
}

// The user's Fonts folder, when there is one.
bool fonts_folder(SInt16* volume, SInt32* folder)
{
    return FindFolder(kOnSystemDisk, kFontsFolderType, kDontCreateFolder, volume, folder) == noErr;
}

// Reads up to `limit` bytes (the whole fork when limit is 0) of the named file's data
// fork into the handle. On a memory failure the out-of-memory alert is shown.
OSErr read_data_fork(const FSSpec& fsSpec, Handle dest, SInt32 limit)
{
    SInt16 refNum = 0;
    OSErr err = FSpOpenDF(&fsSpec, fsRdPerm, &refNum);
    if (err != noErr)
        return err;
    SInt32 length = 0;
    err = GetEOF(refNum, &length);
    if (err == noErr) {
        // A limit above the file's length is cut to that length, so a short file is not an error.
        if (limit > 0)
            length = std::min(length, limit);
        SetHandleSize(dest, length);
        err = MemError();
        if (err != noErr)
            ShowOSErrorAlert(memFullErr);
        else {
            SInt8 state = HGetState(dest);
            // FSRead writes through the bare pointer, so the block must not move during the read;
            // the handle's earlier state is put back afterwards.
            HLock(dest);
            SInt32 count = length;
            err = FSRead(refNum, &count, *dest);
            HSetState(dest, state);
            // A read that ends early counts as a failure, since the handle would hold bytes that
            // were never filled.
            if (err == noErr && count != length)
                err = eofErr;
        }
    }
    FSClose(refNum);
    return err;
}
}

double FamilyKerning::pair_kerning_em(char32_t left, char32_t right) const
{
    if (!font)
        return 0;
    int unitsPerEm = font->metrics().unitsPerEm;
    // Converts font units to a fraction of the em: -100 units in a 1000-unit font give -0.1.
    // Without a font or a usable em size the kerning is 0.
    return unitsPerEm > 0 ? double(font->pair_kerning(left, right)) / unitsPerEm : 0;
}

OSStatus LoadFamilyFOND(SInt16 family, FamilyKerning* out)
{
    // Counts attempts, so a failed load is counted too.
    ++gFamilyLoads;
    Str255 name;
    OSStatus status = FMGetFontFamilyName(family, name);
    if (status != noErr)
        return status;
    std::shared_ptr<const lv::Font> font = lv::font_for_number(family, 0);
    if (!font)
        return fmInvalidFontFamilyErr;
    // Written only on success; after an error the caller's value is as it was.
    if (out)
        *out = FamilyKerning {family, std::move(font)};
    return noErr;
}

FamilyKerning GetFontFamilyFOND(SInt16 family, Boolean* mustRelease)
{
    if (family != gFONDCacheFamily) {
        // Emptied first because a failed load writes nothing: otherwise the previous family's font
        // would be returned under the new number.
        gFONDCacheHandle = FamilyKerning {};
        LoadFamilyFOND(family, &gFONDCacheHandle);
        // Noted even when the load failed, so asking again for a missing family returns the empty
        // entry without another attempt.
        gFONDCacheFamily = family;
    }
    // The result shares ownership of its font, so the caller has nothing to release.
    if (mustRelease)
        *mustRelease = false;
    return gFONDCacheHandle;
}

FamilyKerning GetFamilyFONDUncached(SInt16 family, Boolean* mustRelease)
{
    // Loads afresh and leaves the cache alone; a failed load gives an empty result.
    FamilyKerning loaded;
    LoadFamilyFOND(family, &loaded);
    if (mustRelease)
        *mustRelease = false;
    return loaded;
}

SInt16 GetFontOutlineKind(ConstStr255Param)
{
    return 8;
}

SInt32 ClassifyType1FontData(const void* data, SInt32 length)
{
    if (!data || length <= 0)
        return -1;
    // A listed signature settles the matter: if no marker follows from it, the answer is -1 and
    // the foundry names below are not tried.
    if (has_list_signature(data, length))
        return classify_signature_markers(data, length);
    // A foundry name alone is not enough; it has to be backed by a marker in the first 1000 bytes,
    // or the data stays unclassified.
    if (found_within(data, length, 400, "IKARUS")) {
        if (!found_within(data, length, 1000, "/URWFont"))
            return -1;
        return found_within(data, length, 1000, "ea 16#0E ") ? 13 : 12;
    }
    if (found_within(data, length, 400, "Bitstream"))
        return found_within(data, length, 1000, "/bsd") ? 14 : -1;
    if (found_within(data, length, 400, "Monotype")) {
        for (std::string_view marker : {"/mf4zqt", "/mf5zqt", "/mf6zqt"})
            if (found_within(data, length, 1000, marker))
                return 15;
    }
    return -1;
}

Boolean PostResourceHasEexec(Handle postResource)
{
    if (!postResource)
        return false;
    SInt32 size = SInt32(GetHandleSize(postResource));
    // The first byte of a POST resource is its segment type, and 1 is text. The size is tested
    // first so that an empty resource is not read.
    if (size < 1 || UInt8((*postResource)[0]) != 1)
        return false;
    return found_within(*postResource, size, size, "eexec");
}

ResFileRefNum OpenFontResourceFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, FSSpec* fsSpec,
    Boolean useCurrentFont)
{
    if (!fileName || fileName[0] == 0)
        return -1;
    // Fills the caller's file spec only when the file really opened, so after a failure it keeps
    // its earlier contents.
    auto open_in = [&](SInt16 volume, SInt32 folder) -> ResFileRefNum {
        FSSpec candidate {};
        if (FSMakeFSSpec(volume, folder, fileName, &candidate) != noErr)
            return -1;
        const ResFileRefNum refNum = FSpOpenResFile(&candidate, fsRdPerm);
        if (refNum != -1 && fsSpec)
            *fsSpec = candidate;
        return refNum;
    };
    if (useCurrentFont) {
        GrafPtr port = nullptr;
        GetPort(&port);
        const auto font = port ? lv::font_for_number(GetPortTextFont(port)) : nullptr;
        const std::string folder = font ? font->file().substr(0, font->file().rfind('/')) : std::string();
        // A path without a slash leaves folder equal to the whole file name, and a file at the
        // root leaves it empty; neither names a folder to search.
        if (!folder.empty() && folder != font->file()) {
            const ResFileRefNum refNum = open_in(kLVVolumeRefNum, lv::directory_id_of_path(folder));
            if (refNum != -1)
                return refNum;
        }
    }
    // The given folder comes after the current font's own folder, and the Fonts folder is the last
    // resort. The caller closes whatever file is returned.
    ResFileRefNum refNum = open_in(vRefNum, dirID);
    SInt16 fontsVolume = 0;
    SInt32 fontsFolder = 0;
    if (refNum == -1 && fonts_folder(&fontsVolume, &fontsFolder))
        refNum = open_in(fontsVolume, fontsFolder);
    return refNum;
}

Boolean FontFileHasType1Posts(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, Boolean openOnly)
{
    // Opening a resource file makes it the current one, so the caller's is noted beforehand.
    const ResFileRefNum savedResFile = CurResFile();
    const ResFileRefNum fontFile = OpenFontResourceFile(fileName, vRefNum, dirID, nullptr, true);
    if (fontFile == -1)
        return false;
    bool answer = openOnly;
    if (!openOnly) {
        UseResFile(fontFile);
        for (ResID id : { ResID(501), ResID(502) }) {
            Handle post = Get1Resource(FOUR_CHAR_CODE("POST"), id);
            const SInt32 size = post ? SInt32(GetHandleSize(post)) : 0;
            // The first segment that is missing, empty or not text ends the search, so 502 is
            // looked at only when 501 was text without a header. A missing resource has size 0,
            // which keeps the dereference from being reached.
            if (size < 1 || UInt8((*post)[0]) != 1) {
                if (post)
                    ReleaseResource(post);
                break;
            }
            static constexpr std::string_view kHeaders[] = { "AdobeFont", "FontType1", "FontType 1" };
            answer = std::any_of(std::begin(kHeaders), std::end(kHeaders),
                         [&](std::string_view h) { return found_within(*post, size, 128, h); })
                || found_within(*post, size, size, "/FontType 1");
            ReleaseResource(post);
            if (answer)
                break;
        }
    }
    // Closed before the caller's file is made current again, so the closing cannot disturb that
    // choice.
    CloseResFile(fontFile);
    UseResFile(savedResFile);
    return answer;
}

Boolean IsType1FontFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID)
{
    FSSpec fsSpec {};
    const ResFileRefNum savedResFile = CurResFile();
    const ResFileRefNum fontFile = OpenFontResourceFile(fileName, vRefNum, dirID, &fsSpec, true);
    if (fontFile == -1)
        return false;
    UseResFile(fontFile);
    Handle post = Get1Resource(FOUR_CHAR_CODE("POST"), 501);
    // Taken now because the resource is released before the type is tested again; 0 stands for a
    // missing or empty resource.
    SInt32 segmentType = post && GetHandleSize(post) > 0 ? UInt8((*post)[0]) : 0;
    bool answer = segmentType == 1 && post_has_type1_header(post);
    if (post)
        ReleaseResource(post);
    CloseResFile(fontFile);
    UseResFile(savedResFile);
    // Type 4 means that the font program is in the data fork, so only then is there more to read.
    if (segmentType != 4)
        return answer;

    Handle head = NewHandle(0);
    if (!head)
        return false;
    bool read = read_data_fork(fsSpec, head, kClassifiedBytes) == noErr;
    if (read) {
        HLock(head);
        gType1FontKind = ClassifyType1FontData(*head, SInt32(GetHandleSize(head)));
    }
    DisposeHandle(head);
    // Kinds 0 and 1 are recognised by the classifier but refused here, as is -1.
    return read && gType1FontKind >= 2 && gType1FontKind <= 15;
}

Boolean ReadFontsFolderFile(ConstStr255Param fileName, SInt16 vRefNum, SInt32 dirID, Handle dest)
{
    if (!fileName || fileName[0] == 0 || !dest)
        return false;
    FSSpec fsSpec {};
    SInt16 fontsVolume = 0;
    SInt32 fontsFolder = 0;
    // The Fonts folder is tried before the given one, the reverse of OpenFontResourceFile. A
    // failed read there also moves on to the given folder, and the next read sizes the handle
    // anew.
    if (fonts_folder(&fontsVolume, &fontsFolder) && FSMakeFSSpec(fontsVolume, fontsFolder, fileName, &fsSpec) == noErr
        && read_data_fork(fsSpec, dest, 0) == noErr)
        return true;
    if (FSMakeFSSpec(vRefNum, dirID, fileName, &fsSpec) != noErr)
        return false;
    return read_data_fork(fsSpec, dest, 0) == noErr;
}

ItemCount WalkAllFonts()
{
    ItemCount faces = 0;
    for (const std::string& family : lv::installed_families())
        for (Style face : {Style(0), Style(bold), Style(italic), Style(bold | italic)}) {
            const auto font = lv::font_for_name(family, face);
            // A style the family lacks is synthesised from another face, so it is not counted: a
            // family with only plain and bold faces adds 2.
            if (font && !font->synthetic_bold() && !font->synthetic_italic() && !font->postscript_name().empty()
                && !font->file().empty())
                ++faces;
        }
    return faces;
}

ItemCount WalkAllFontFamilies()
{
    ItemCount families = 0;
    for (const std::string& family : lv::installed_families()) {
        Str255 name;
        if (lv::font_number(family) != kInvalidFontFamily
            && FMGetFontFamilyName(lv::font_number(family), name) == noErr)
            ++families;
    }
    return families;
}

void DrawStatusTextInPort(ConstStr255Param text, Boolean leftColumn, Boolean)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port || !text)
        return;
    // The port's face, size and font are left changed; a caller that needs them must save them.
    TextFace(0);
    TextSize(9);
    // Every family here is of the Roman script, whose status lines use font 3 whether or
    // not the text names a font.
    TextFont(3);
    // Either column is 200 wide and 12 high: 14 to 214 on the left, 116 to 316 on the right. The
    // text starts 2 in from the edge, and erasing first removes the previous message.
    Rect status {303, SInt16(leftColumn ? 14 : 116), 315, SInt16(leftColumn ? 214 : 316)};
    EraseRect(&status);
    MoveTo(SInt16(leftColumn ? 16 : 118), 313);
    DrawString(text);
    // Flushes just the status area so that the text shows at once, without waiting for the next
    // event.
    StRegion flushed(status);
    QDFlushPortBuffer(port, flushed.Get());
}

void DrawSplashStatusText(ConstStr255Param text, Boolean leftColumn, Boolean fontScript)
{
    if (!gSplashWindow || !IsWindowVisible(gSplashWindow))
        return;
    // The drawing routine uses whichever port is current, so the saver must stay in scope until it
    // returns.
    StSaveGWorld saved(GetWindowPort(gSplashWindow));
    DrawStatusTextInPort(text, leftColumn, fontScript);
}

namespace lv {
int family_fond_loads()
{
    return gFamilyLoads;
}

void reset_font_utility_globals()
{
    // The number and the data are cleared together; clearing only the data would make the next
    // request for that family return an empty entry.
    gFONDCacheFamily = -1;
    gFONDCacheHandle = FamilyKerning {};
    gType1FontKind = -1;
    gFamilyLoads = 0;
}
const lv::RegisterReset g_reset_font_utilities("font utilities", 60, reset_font_utility_globals);
}
