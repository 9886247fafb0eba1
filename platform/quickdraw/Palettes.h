// Palette Manager stand-in: palettes as lists of colours with a usage and a tolerance.
// Displays are direct colour, so nothing reserves colours for a window: a palette set
// on a window is only remembered, and a palette index drawn with stands for its colour.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

enum : short {
    pmCourteous = 0,
    pmTolerant = 2,
    pmAnimated = 4,
    pmExplicit = 8,
};

#pragma pack(push, 2)
struct PaletteEntry {
    RGBColor ciRGB;
    short ciUsage;
    short ciTolerance;
};
struct Palette {
    short pmEntries;
    PaletteEntry pmInfo[1];
};
#pragma pack(pop)
using PaletteHandle = TypedHandle<Palette>;

// `entries` colours taken from srcColors when given (black otherwise), each with the
// usage and tolerance. Null (memFullErr) when memory is short.
PaletteHandle NewPalette(short entries, CTabHandle srcColors, short srcUsage, short srcTolerance);
void DisposePalette(PaletteHandle palette);
short GetPaletteSize(PaletteHandle palette);
// Entries outside the palette are ignored (GetEntryColor then leaves rgb unchanged).
void GetEntryColor(PaletteHandle palette, short entry, RGBColor* rgb);
void SetEntryColor(PaletteHandle palette, short entry, const RGBColor* rgb);
void GetEntryUsage(PaletteHandle palette, short entry, short* usage, short* tolerance);
void SetEntryUsage(PaletteHandle palette, short entry, short usage, short tolerance);
// Sets the palette to the table's colours (resized to the table's size).
void CTab2Palette(CTabHandle table, PaletteHandle palette, short usage, short tolerance);
