/*
 * Maintains the screen colour table, the palettes built for documents and the library, and the
 * style numbers that point into the table, and routes drawing colours through a palette while part
 * drawing is on. A style slot number above 7 names table entry n - 8, so merging tables also means
 * renumbering styles. Palettes are built by marking what objects or library styles use, counting
 * it, then filling entries in a fixed order that starts with the colour list. The 43-entry part
 * palette is laid out by one function and looked up by another, and the two must agree on
 * positions.
 */
#include "styles/ColorPalettes.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/ObjectKinds.h"
#include "foundation/PictureColorInfo.h"
#include "foundation/ScreenDepth.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleSettingsRules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

// LoadColorTable puts its own copy here; RenumberStyleTableColors swaps in a document's table for
// part of a call.
CTabHandle gScreenColorTable;
SInt16 gScreenColorTableID = 8;
PaletteHandle gTablePalette;
PaletteHandle gDocumentPalette;
UInt8 gColorOutputEnabled = 1;
SInt16 gScreenDepth = 32;
UInt8 gPartPaletteDrawing = 0;
PaletteHandle gPartPalette;
SInt32 gPaletteColorPart = 0;

namespace {

constexpr short kTolerantExplicit = pmTolerant | pmExplicit;

int table_size(CTabHandle t) { return t && *t ? (*t)->ctSize + 1 : 0; }

// Bits run from the high end of each byte, so bit 10 is mask 0x20 in byte 1; set_bit has to use
// the same order.
bool test_bit(const TableColorSet set, int bit) { return (set[bit >> 3] >> (7 - (bit & 7))) & 1; }
void set_bit(TableColorSet set, int bit) { set[bit >> 3] |= UInt8(0x80u >> (bit & 7)); }
int count_bits(const TableColorSet set)
{
    int n = 0;
    for (int i = 0; i < 32; ++i)
        n += __builtin_popcount(set[i]);
    return n;
}

// Step k of n from low to high, per component.
RGBColor blend_step(const RGBColor& low, const RGBColor& high, SInt32 k, SInt32 n)
{
    // The difference is signed, so a component may fall as well as rise. From 0 to 65535, step 8
    // of 16 gives 524280 / 16 = 32767.
    auto mix = [&](UInt16 a, UInt16 b) { return UInt16(SInt32(a) + (SInt32(b) - SInt32(a)) * k / n); };
    return RGBColor { mix(low.red, high.red), mix(low.green, high.green), mix(low.blue, high.blue) };
}

SInt32 component_sum(const RGBColor& a, const RGBColor& b)
{
    return std::abs(SInt32(a.red) - b.red) + std::abs(SInt32(a.green) - b.green) + std::abs(SInt32(a.blue) - b.blue);
}

// Visits the table slots the renumbering covers: like the usage passes, except that the
// shadow pin stripe pair follows its thickness.
template <typename Fn>
void for_each_renumbered_table_slot(StyleRecord* style, Fn fn)
{
    // Pair 0 is visited whatever these values are; a later pair p needs parts[p - 1] to be
    // nonzero, so ShadowFill decides on slots 6 and 7. Slots marked spotColor are passed over and
    // keep their number.
    const SInt16 parts[5] = { style->mainOutline, style->mainPinStripe, style->ShadowFill, style->ShadowOutline,
        style->ShadowPinStripeThickness };
    for (int pair = 0; pair < 6; ++pair) {
        if (pair > 0 && parts[pair - 1] == 0)
            continue;
        for (int slot : { 2 * pair, 2 * pair + 1 })
            if (!style->slotColorInfo(slot).spotColor())
                fn(slot);
    }
}

} // namespace

// ---- Screen colour table ----------------------------------------------------------------

Boolean LoadColorTable(SInt16 id, Boolean disposeOld, WindowRef window)
{
    gScreenColorTableID = id;
    CTabHandle loaded = GetCTable(id);
    if (!loaded)
        return false;
    Handle copy = loaded;
    // HandToHand replaces the handle with one to a fresh copy, so the global table does not depend
    // on the loaded one, which is disposed below. Until the copy succeeds the current table stays
    // in place.
    if (HandToHand(&copy) != noErr) {
        DisposeCTable(loaded);
        return false;
    }
    if (disposeOld && gScreenColorTable)
        DisposeCTable(gScreenColorTable);
    gScreenColorTable = CTabHandle(copy);
    if (window)
        SetWindowPaletteFromTable(gScreenColorTable, window);
    DisposeCTable(loaded);
    return true;
}

// Returns -1 for an empty table or a null colour. The strict comparison keeps the lowest index
// among equally near entries.
SInt16 ScreenColorTableIndex(const RGBColor* rgb)
{
    const int size = table_size(gScreenColorTable);
    if (size == 0 || !rgb)
        return -1;
    // The entry's position is what a stored number names (n - 8), whatever the depth of the
    // screen or of the port: the exact colour when the table has it, else the nearest.
    const ColorSpec* entries = (*gScreenColorTable)->ctTable;
    int best = 0;
    SInt64 bestDistance = INT64_MAX;
    for (int i = 0; i < size; ++i) {
        const RGBColor& c = entries[i].rgb;
        // One squared difference can reach 65535 × 65535, about 4.29 billion, which a signed
        // 32-bit integer cannot hold.
        const SInt64 dr = SInt64(c.red) - rgb->red, dg = SInt64(c.green) - rgb->green, db = SInt64(c.blue) - rgb->blue;
        const SInt64 d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return SInt16(best);
}

SInt16 UpdateScreenDepth()
{
    gScreenDepth = GetMainScreenDepth();
    return 8;
}

void lv::reset_colour_switches()
{
    gColorOutputEnabled = 1;
    gScreenDepth = 32;
}
const lv::RegisterReset g_reset_colour_switches("colour switches", 120, lv::reset_colour_switches);

void SetWindowPaletteFromTable(CTabHandle table, WindowRef window)
{
    if (!gColorOutputEnabled || !table)
        return;
    if (!gTablePalette)
        gTablePalette = NewPalette(0, CTabHandle(), kTolerantExplicit, 0);
    CTab2Palette(table, gTablePalette, kTolerantExplicit, 0);
    SetAndActivatePalette(window, gTablePalette);
}

void SetAndActivatePalette(WindowRef, PaletteHandle)
{
    // Direct-colour displays reserve no colours for a window: nothing to attach.
}

// Brings the document colours that objects use into the screen table, changing screenTable in
// place, then renumbers the object styles to match. The value field of each document entry carries
// the mapping from document index to screen index. With onlyDirty, only dirty objects are
// renumbered.
void MergeDocumentColorTable(CTabHandle documentTable, CTabHandle screenTable, Boolean onlyDirty)
{
    if (!documentTable || !*documentTable || !screenTable || !*screenTable)
        return;
    TableColorSet taken {};
    // Sets each document entry's value to its nearest screen entry, the starting proposal for the
    // loop below.
    GetSubTable(documentTable, 5, screenTable);
    TableColorSet used {};
    MarkObjectTableColors(used, onlyDirty);
    const int docSize = table_size(documentTable);
    const int screenSize = table_size(screenTable);
    for (int b = 0; b < 256 && b < docSize; ++b) {
        if (!test_bit(used, b))
            continue;
        ColorSpec& doc = (*documentTable)->ctTable[b];
        const RGBColor c = doc.rgb;
        const int m = std::clamp<int>(doc.value, 0, 255);
        if (m < screenSize && EqualRGBColors(&c, &(*screenTable)->ctTable[m].rgb))
            continue;
        const bool white = c.red == 0xFFFF && c.green == 0xFFFF && c.blue == 0xFFFF;
        const bool black = c.red == 0 && c.green == 0 && c.blue == 0;
        bool search;
        // Entry 0 is kept for white and 255 for black: a used light grey whose nearest entry is 0
        // moves to a free entry, while there is one, instead of overwriting the white.
        if (m == 0)
            search = !white;
        else if (m == 255)
            search = !black;
        else
            search = test_bit(taken, m);
        int chosen = m;
        if (search) {
            // The highest free entry below 255; entry 0 when none is left.
            chosen = 254;
            while (chosen > 0 && test_bit(taken, chosen))
                --chosen;
            set_bit(taken, chosen);
            doc.value = SInt16(chosen);
        }
        if (chosen < screenSize)
            (*screenTable)->ctTable[chosen].rgb = c;
    }
    (*screenTable)->ctSeed = SInt32(GetCTSeed());
    // Has to follow the loop, because the renumbering reads the final value fields.
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord* s) {
        if (!onlyDirty || (*o)->dirty())
            RenumberStyleTableColors(documentTable, s);
    });
}

// Rewrites the table numbers in one style from document positions to the positions in the table's
// value fields. With entry 12 holding value 254, slot number 20 becomes 262. A second run on the
// same style would take the new number for a document position and map it again.
void RenumberStyleTableColors(CTabHandle documentTable, StyleRecord* style)
{
    CTabHandle screen = gScreenColorTable;
    // The style's numbers still refer to the document's table, so that table stands in as the
    // screen table while the style is loaded and stored back. The real one must be put back before
    // returning.
    gScreenColorTable = documentTable;
    MakeStyleRecordCurrent(style);
    StoreCurrentStyleInRecord(style);
    gScreenColorTable = screen;
    const int docSize = table_size(documentTable);
    for_each_renumbered_table_slot(style, [&](int slot) {
        SInt16& n = style->slotColorIndex(slot);
        if (n > 7 && n - 8 < docSize)
            n = SInt16((*documentTable)->ctTable[n - 8].value + 8);
    });
}

void RenumberLibraryTableColors(CTabHandle documentTable, Boolean withLeading)
{
    lv::for_each_library_style(withLeading, [&](StyleRecord* s) { RenumberStyleTableColors(documentTable, s); });
}

// MergeDocumentColorTable ends with this same walk, so calling this after it would map the object
// numbers twice.
void RenumberObjectTableColors(CTabHandle documentTable, Boolean onlyDirty)
{
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord* s) {
        if (!onlyDirty || (*o)->dirty())
            RenumberStyleTableColors(documentTable, s);
    });
}

// Clears the dirty flag of the visited objects first, so that afterwards it marks those with a
// differing table colour; earlier marks are lost. The onlyDirty arguments of the merge and
// renumber functions can then pick out these objects.
void MarkObjectsWithChangedTableColors(CTabHandle oldTable, CTabHandle newTable)
{
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord*) { (*o)->set_dirty(0); });
    lv::for_each_styled_object([&](ObjectRecHandle o, StyleRecord* s) {
        TableColorSet used {};
        MarkStyleTableColors(s, used);
        for (int slot = 0; slot < 12; ++slot) {
            if (s->slotColorInfo(slot).spotColor())
                continue;
            const SInt16 n = s->slotColorIndex(slot);
            const int e = n > 7 ? n - 8 : n;
            if (e < 0 || e >= table_size(oldTable) || e >= table_size(newTable) || !test_bit(used, n > 7 ? e : 255))
                continue;
            if (!EqualRGBColors(&(*oldTable)->ctTable[e].rgb, &(*newTable)->ctTable[e].rgb))
                (*o)->set_dirty(1);
        }
    });
}

// ---- Palettes from the colour list -------------------------------------------------------

void AddColorListToPalette(PaletteHandle palette, short usage, SInt16* next, Boolean onlyInUse)
{
    // Colours go in from *next onwards, and paletteIndex records where each one went. With
    // onlyInUse, skipped entries take no position and keep their old paletteIndex: if only entries
    // 0 and 2 are in use and *next is 0, they land at 0 and 1.
    const SInt16 count = ColorListCount(gColorList);
    for (SInt16 i = 0; i < count; ++i) {
        if (onlyInUse && !(*gColorList)->entries[i].inUse())
            continue;
        RGBColor rgb;
        GetColorListRGB(&rgb, i);
        SetEntryColor(palette, *next, &rgb);
        SetEntryUsage(palette, *next, usage, 0);
        (*gColorList)->entries[i].paletteIndex = UInt8(*next);
        ++*next;
    }
}

// The previous value of *palette is overwritten without being disposed, unlike in build_palette.
// When no palette can be made, the colour list is left as it was.
void NewPaletteFromColorList(PaletteHandle* palette)
{
    *palette = NewPalette(ColorListCount(gColorList), CTabHandle(), pmTolerant, 0x1000);
    SInt16 next = 0;
    if (*palette)
        AddColorListToPalette(*palette, pmTolerant, &next, false);
}

void SyncPalettesToColorList()
{
    if (gScreenDepth != 8)
        return;
    BuildDocumentPalette(&gDocumentPalette);
    MakeITable(CTabHandle(), Handle(), 5);
}

// Allocates the count alone; cleared memory makes it 0, and AddUniqueBlendPair grows the handle
// one pair at a time.
BlendPairListHandle NewBlendPairList() { return BlendPairListHandle(NewHandleClear(sizeof(SInt16))); }

// Returns true only when a pair was added; a null list, a repeated pair or a failed resize gives
// false. The order of the two colours counts in the comparison, so callers sort them first.
Boolean AddUniqueBlendPair(BlendPairListHandle list, const RGBColor* low, const RGBColor* high)
{
    if (!list)
        return false;
    const SInt16 count = (*list)->count;
    for (SInt16 i = 0; i < count; ++i)
        if (EqualRGBColors(&(*list)->pairs[i].low, low) && EqualRGBColors(&(*list)->pairs[i].high, high))
            return false;
    SetHandleSize(list, Size(sizeof(SInt16) + sizeof(BlendPair) * size_t(count + 1)));
    if (MemError() != noErr)
        return false;
    // The packed record leaves the distance unaligned: measure into a local first.
    SInt32 distance = 0;
    RGBColorDistance(low, high, &distance);
    (*list)->pairs[count] = BlendPair { *low, *high, distance, 0 };
    (*list)->count = SInt16(count + 1);
    return true;
}

void CollectStyleBlendPairs(BlendPairListHandle list, const StyleRecord* style)
{
    // Resolving slots rewrites classic slots in the record it is given: work on a copy so
    // that building a palette never changes a document or a library entry.
    StyleRecord copy = *style;
    // The colours read below come from gCurrentStyleSettings once the slots are loaded. Loading is
    // put off until a blend needs it and done at most once for a style.
    bool resolved = false;
    auto resolve = [&] {
        if (!resolved)
            LoadStyleColorSlots(&copy);
        resolved = true;
    };
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (copy.mainFillType() != 1) {
        resolve();
        const RGBColor& f = s.parts[kPartMainFill].fore.rgb;
        const RGBColor& b = s.parts[kPartMainFill].back.rgb;
        // Sorting by red makes a fade and its reverse the same pair. On equal reds the fore colour
        // goes first here, the back colour in the shadow case below.
        if (f.red <= b.red)
            AddUniqueBlendPair(list, &f, &b);
        else
            AddUniqueBlendPair(list, &b, &f);
    }
    const SInt32 t = copy.ShadowFillType();
    const SInt32 d = copy.auxInfo.threeDKind();
    // Shadow types from 5 up add no pair with threeDKind 1 or 4: type 6 with kind 1 is skipped,
    // with kind 2 it is collected.
    if (t != 0 && t != 1 && !(t >= 5 && (d == 1 || d == 4))) {
        resolve();
        const RGBColor& f = s.parts[kPartShadowFill].fore.rgb;
        const RGBColor& b = s.parts[kPartShadowFill].back.rgb;
        if (b.red <= f.red)
            AddUniqueBlendPair(list, &b, &f);
        else
            AddUniqueBlendPair(list, &f, &b);
    }
}

void CollectObjectBlendPairs(BlendPairListHandle list)
{
    lv::for_each_styled_object([&](ObjectRecHandle, StyleRecord* s) { CollectStyleBlendPairs(list, s); });
}

void CollectLibraryBlendPairs(BlendPairListHandle list, Boolean withLeading)
{
    lv::for_each_library_style(withLeading, [&](StyleRecord* s) { CollectStyleBlendPairs(list, s); });
}

namespace {

// The colours of the placed pictures (objects that are not texts or panels), from a survey
// of up to 256 colours through the colour reducer; none when the survey cannot be made.
struct PictureColors {
    // Owned by this object and disposed with it, so the object has to outlive the palette building
    // that reads the table.
    CTabHandle table = nullptr;
    int count = 0;
    PictureColors()
    {
        PictInfoID survey = 0;
        if (NewPictureInfo(&survey, returnColorTable, 256, popularMethod, 0) != noErr) {
            // The record may stand although its reducer could not be made.
            if (survey)
                (void)DisposePictureInfo(survey); // nothing else to undo
            return;
        }
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
            const PicHandle picture = PicHandle((*h)->thePicHandle);
            if (!IsStyledKind((*h)->type()) && picture && *picture)
                (void)RecordPictureInfo(survey, picture); // a picture that cannot be drawn adds no colours
        }
        PictInfo info {};
        if (RetrievePictureInfo(survey, &info, 256) == noErr && info.theColorTable) {
            table = info.theColorTable;
            count = std::clamp<int>(info.uniqueColors, 0, (*table)->ctSize + 1);
        }
        (void)DisposePictureInfo(survey); // the survey was made above
    }
    ~PictureColors()
    {
        if (table)
            DisposeCTable(table);
    }
    // A copy would dispose the same table a second time.
    PictureColors(const PictureColors&) = delete;
    PictureColors& operator=(const PictureColors&) = delete;
};

// The palette of counted colours: list colours in use, tints, table colours, blend steps,
// then the picture colours when there are any.
void build_palette(PaletteHandle* palette, const TableColorSet tableColors, TintedColorListHandle tints,
    BlendPairListHandle blends, SInt32 stepDivisor, const PictureColors* pictures = nullptr)
{
    // Counting comes first because the palette is created at its full size; whoever adds a source
    // of colours must extend both the count and the filling.
    const int P = pictures ? pictures->count : 0;
    const int T = count_bits(tableColors);
    SInt16 L = 0;
    for (SInt16 i = 0; i < ColorListCount(gColorList); ++i)
        L += (*gColorList)->entries[i].inUse() ? 1 : 0;
    const int N = tints ? (*tints)->count : 0;
    int B = 0;
    const SInt16 pairs = blends ? (*blends)->count : 0;
    for (SInt16 i = 0; i < pairs; ++i) {
        BlendPair& p = (*blends)->pairs[i];
        // A larger divisor gives fewer steps: distance 30720 makes 15 with the document's 2048 and
        // 10 with the library's 3072.
        p.steps = SInt16(std::min<SInt32>(p.distance / stepDivisor, 32767));
        B += p.steps;
    }
    if (*palette)
        DisposePalette(*palette);
    *palette = NewPalette(short(std::min(L + T + N + B + P, 32767)), CTabHandle(), pmTolerant, 0x1000);
    if (!*palette)
        return;
    SInt16 next = 0;
    AddColorListToPalette(*palette, pmTolerant, &next, true);
    auto add = [&](const RGBColor& c) {
        SetEntryColor(*palette, next, &c);
        SetEntryUsage(*palette, next, pmTolerant, 0);
        ++next;
    };
    for (int i = 0; i < N; ++i)
        add((*tints)->colors[i]);
    for (int b = 0; b < 256; ++b) {
        RGBColor c {};
        if (test_bit(tableColors, b)) {
            // A marked number beyond the table still gets an entry, in black, which keeps the
            // filling in step with the count T.
            if (b < table_size(gScreenColorTable))
                c = (*gScreenColorTable)->ctTable[b].rgb;
            add(c);
        }
    }
    for (SInt16 i = 0; i < pairs; ++i) {
        const BlendPair p = (*blends)->pairs[i];
        // The end colours are left out: s = 3 cuts the blend into four and adds the colours at
        // 1/4, 2/4 and 3/4. At most 15 are added for a pair.
        const SInt32 s = std::min<SInt32>(p.steps, 15);
        for (SInt32 k = 1; k <= s; ++k)
            add(blend_step(p.low, p.high, k, s + 1));
    }
    // Picture colours stand for many near ones: they match within a tolerance.
    for (int i = 0; i < P && next < GetPaletteSize(*palette); ++i) {
        SetEntryColor(*palette, next, &(*pictures->table)->ctTable[i].rgb);
        SetEntryUsage(*palette, next, pmTolerant, 0x1000);
        ++next;
    }
}

} // namespace

void BuildDocumentPalette(PaletteHandle* palette)
{
    TableColorSet tableColors {};
    MarkObjectTableColors(tableColors, false);
    TintedColorListHandle tints = NewTintedColorList();
    // build_palette reads the list's inUse bits and the tints, so the usage pass has to come
    // before it.
    MarkColorListUsage(tints, false);
    BlendPairListHandle blends = NewBlendPairList();
    CollectObjectBlendPairs(blends);
    // The colours of placed pictures join the palette only on 8-bit screens, where they
    // would otherwise be drawn in the nearest colours of the others.
    std::optional<PictureColors> pictures;
    if (gScreenDepth == 8)
        pictures.emplace();
    build_palette(palette, tableColors, tints, blends, 2048, pictures ? &*pictures : nullptr);
    DisposeHandle(tints);
    DisposeHandle(blends);
}

void BuildLibraryPalette(PaletteHandle* palette, Boolean withLeading)
{
    TableColorSet tableColors {};
    MarkLibraryTableColors(tableColors, withLeading);
    TintedColorListHandle tints = NewTintedColorList();
    MarkLibraryColorUsage(withLeading, tints);
    BlendPairListHandle blends = NewBlendPairList();
    CollectLibraryBlendPairs(blends, withLeading);
    build_palette(palette, tableColors, tints, blends, 3072);
    DisposeHandle(tints);
    DisposeHandle(blends);
}

void SetForeColorThroughPalette(WindowRef, PaletteHandle palette, short index, const RGBColor* rgb)
{
    // The entry is written only when its colour differs, and drawing then uses the colour read
    // back from the palette.
    RGBColor current {};
    GetEntryColor(palette, index, &current);
    if (!EqualRGBColors(&current, rgb))
        SetEntryColor(palette, index, rgb);
    GetEntryColor(palette, index, &current);
    RGBForeColor(&current);
}

// ---- Output colours ----------------------------------------------------------------------

SInt16 PartPaletteEntryForColor(const RGBColor* rgb)
{
    // Nearest means the smallest sum of component differences, the lower entry winning a tie;
    // entry 0 is returned when no sum is below 96000.
    auto nearest = [&](SInt16 first, SInt16 last) -> SInt16 {
        SInt16 best = 0;
        SInt32 bestSum = 96000;
        for (SInt16 e = first; e <= last; ++e) {
            RGBColor c {};
            GetEntryColor(gPartPalette, e, &c);
            const SInt32 sum = component_sum(c, *rgb);
            if (sum < bestSum) {
                bestSum = sum;
                best = e;
            }
        }
        return best;
    };
    // The positions follow the layout that AnimatePartPalette writes, so a change there has to be
    // made here too. Part 5 gives entry 19, the main pin stripe's fore colour, and part 14 gives
    // 42, the current list colour. Parts 1 and 8 search a whole fill blend.
    const SInt32 part = gPaletteColorPart;
    if (part == 0)
        return 0;
    if (part == 1)
        return nearest(0, 16);
    if (part >= 2 && part <= 7)
        return SInt16(part + 14);
    if (part == 8)
        return nearest(21, 37);
    if (part >= 9 && part <= 14)
        return SInt16(part + 28);
    return -1;
}

void SetForeColorForOutput(const RGBColor* rgb)
{
    // Outside part drawing, or for a part number without an entry, e is -1 and the given colour is
    // used unchanged.
    const SInt16 e = gPartPaletteDrawing ? PartPaletteEntryForColor(rgb) : -1;
    RGBColor c = *rgb;
    if (e >= 0)
        GetEntryColor(gPartPalette, e, &c);
    RGBForeColor(&c);
}

void SetBackColorForOutput(const RGBColor* rgb)
{
    const SInt16 e = gPartPaletteDrawing ? PartPaletteEntryForColor(rgb) : -1;
    RGBColor c = *rgb;
    if (e >= 0)
        GetEntryColor(gPartPalette, e, &c);
    RGBBackColor(&c);
}

long ColorToOutputIndex(const RGBColor* rgb)
{
    const SInt16 e = gPartPaletteDrawing ? PartPaletteEntryForColor(rgb) : -1;
    // The offset 10000 marks a part palette entry: entry 19 travels as 10019 and GetIndexedRGB
    // turns it back, which works only while part drawing is on.
    return e >= 0 ? 10000 + e : Color2Index(rgb);
}

void GetIndexedRGB(RGBColor* rgb, long index)
{
    if (gPartPaletteDrawing && index >= 10000)
        GetEntryColor(gPartPalette, short(index - 10000), rgb);
    else
        Index2Color(index, rgb);
}

// Only the handle is stored, so the palette has to exist until EndPartPaletteDrawing.
void BeginPartPaletteDrawing(PaletteHandle palette)
{
    gPartPalette = palette;
    gPartPaletteDrawing = 1;
}

void EndPartPaletteDrawing() { gPartPaletteDrawing = 0; }

void AnimatePartPalette(PaletteHandle palette)
{
    if (!palette)
        return;
    // The palette is brought to 43 entries whatever size it had; without the memory for that, no
    // colours are written.
    SetHandleSize(palette, Size(sizeof(short) + sizeof(PaletteEntry) * 43));
    if (MemError() != noErr)
        return;
    (*palette)->pmEntries = 43;
    const auto& p = gCurrentStyleSettings.parts;
    RGBColor colours[43];
    // Entries 0 to 16 run from the main fill's fore colour to its back colour, while 21 to 37 run
    // the other way, from the shadow's back to its fore. Both have fixed ends and 15 steps
    // between.
    colours[0] = p[kPartMainFill].fore.rgb;
    colours[16] = p[kPartMainFill].back.rgb;
    for (int k = 1; k < 16; ++k)
        colours[k] = blend_step(colours[0], colours[16], k, 16);
    colours[17] = p[kPartMainOutline].fore.rgb;
    colours[18] = p[kPartMainOutline].back.rgb;
    colours[19] = p[kPartMainPinStripe].fore.rgb;
    colours[20] = p[kPartMainPinStripe].back.rgb;
    colours[21] = p[kPartShadowFill].back.rgb;
    colours[37] = p[kPartShadowFill].fore.rgb;
    for (int k = 1; k < 16; ++k)
        colours[21 + k] = blend_step(colours[21], colours[37], k, 16);
    colours[38] = p[kPartShadowOutline].fore.rgb;
    colours[39] = p[kPartShadowOutline].back.rgb;
    colours[40] = p[kPartShadowPinStripe].fore.rgb;
    colours[41] = p[kPartShadowPinStripe].back.rgb;
    GetColorListRGB(&colours[42], gCurColorListIndex);
    for (short i = 0; i < 43; ++i)
        (*palette)->pmInfo[i] = PaletteEntry { colours[i], pmAnimated, 0 };
}

// Input other than the six listed values gives 1. Results stay within 1 to 7, below the numbers
// from 8 up that name table entries.
SInt16 ClassicColorToColorNumber(SInt16 qdColor)
{
    switch (qdColor) {
    case 205:
        return 5;
    case 69:
        return 7;
    case 137:
        return 2;
    case 341:
        return 3;
    case 409:
        return 6;
    case 273:
        return 4;
    default:
        return 1;
    }
}
