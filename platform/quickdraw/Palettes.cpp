/*
 * Stores palettes as resizable handles holding a count followed by that many colour entries.
 * NewPalette and CTab2Palette size the block and fill it, and the entry getters and setters go
 * through one bounds check, so a bad index or null palette changes nothing. The count must match
 * the allocated size, because that check relies on it alone.
 */
#include "platform/quickdraw/Palettes.h"

namespace {

PaletteEntry* entry_at(PaletteHandle palette, short entry)
{
    if (!palette || !*palette || entry < 0 || entry >= (*palette)->pmEntries)
        return nullptr;
    return &(*palette)->pmInfo[entry];
}

// Palette declares one entry but is allocated for as many as needed, so the size is the count
// field plus the entries: three entries take 2 + 3 * 10 = 32 bytes.
Size palette_size(short entries) { return Size(sizeof(short) + sizeof(PaletteEntry) * size_t(entries > 0 ? entries : 0)); }

} // namespace

PaletteHandle NewPalette(short entries, CTabHandle srcColors, short srcUsage, short srcTolerance)
{
    if (entries < 0)
        entries = 0;
    PaletteHandle palette(NewHandleClear(palette_size(entries)));
    if (!palette)
        return palette;
    (*palette)->pmEntries = entries;
    for (short i = 0; i < entries; ++i) {
        PaletteEntry& e = (*palette)->pmInfo[i];
        // ctSize is the last index, not the count, hence the <=. Entries past the table's end keep
        // the zeros of the cleared block.
        if (srcColors && *srcColors && i <= (*srcColors)->ctSize)
            e.ciRGB = (*srcColors)->ctTable[i].rgb;
        e.ciUsage = srcUsage;
        e.ciTolerance = srcTolerance;
    }
    return palette;
}

void DisposePalette(PaletteHandle palette)
{
    if (palette)
        DisposeHandle(palette);
}

short GetPaletteSize(PaletteHandle palette) { return palette && *palette ? (*palette)->pmEntries : 0; }

void GetEntryColor(PaletteHandle palette, short entry, RGBColor* rgb)
{
    if (PaletteEntry* e = entry_at(palette, entry))
        *rgb = e->ciRGB;
}

void SetEntryColor(PaletteHandle palette, short entry, const RGBColor* rgb)
{
    if (PaletteEntry* e = entry_at(palette, entry))
        e->ciRGB = *rgb;
}

void GetEntryUsage(PaletteHandle palette, short entry, short* usage, short* tolerance)
{
    if (PaletteEntry* e = entry_at(palette, entry)) {
        *usage = e->ciUsage;
        *tolerance = e->ciTolerance;
    }
}

void SetEntryUsage(PaletteHandle palette, short entry, short usage, short tolerance)
{
    if (PaletteEntry* e = entry_at(palette, entry)) {
        e->ciUsage = usage;
        e->ciTolerance = tolerance;
    }
}

void CTab2Palette(CTabHandle table, PaletteHandle palette, short usage, short tolerance)
{
    if (!table || !*table || !palette)
        return;
    const short entries = short((*table)->ctSize + 1);
    // The resize comes before any write, so on failure the old count and colours stay valid
    // together.
    SetHandleSize(palette, palette_size(entries));
    if (MemError() != noErr)
        return;
    (*palette)->pmEntries = entries;
    for (short i = 0; i < entries; ++i)
        (*palette)->pmInfo[i] = PaletteEntry { (*table)->ctTable[i].rgb, usage, tolerance };
}
