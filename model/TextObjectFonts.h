// The fonts of text objects: the used-font table a document stores (fonts by name), the
// remapping of those names to the running system's fonts after a document is read
// (through the substitution list and a default font), and the port's text state.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "model/ObjectKinds.h"

// The table (a DocumentFontList in a handle); the empty table is 270 bytes with count 0.
extern Handle gUsedFontTable;
// The font that stands in when a font of an old document is missing.
extern SInt16 gDefaultFontNumber;

constexpr SInt16 kFontSubstitutionListID = 300;
constexpr Size kEmptyUsedFontTableSize = kDocumentFontListHeaderSize + kDocumentFontListEntrySize;

// The QuickDraw face derived from the style words in a font name.
SInt16 FontStyleFromName(const UInt8* text, SInt32 length);
// Adds the fonts of the (selected) text objects to the table; `reset` empties it first.
void CollectUsedFonts(Handle table, Boolean selectedOnly, Boolean reset);
// Maps every table entry to an installed font and rewrites the text objects; returns 1.
SInt16 RemapDocumentFonts(SInt32 documentVersion);
SInt16 RemapFontEntry(SInt16 entryIndex);
// True when the substitution list names a replacement for the name that is installed.
Boolean LookupFontSubstitute(SInt16* fontNumber, ConstStr255Param name);
void ApplyQuickDrawFontToAllTexts();
void GetPortTextState(SInt16* font, SInt16* size, SInt16* face);
void SetPortTextFaceSizeFont(SInt16 face, SInt16 size, SInt16 font);
void SetPortTextState(SInt16 font, SInt16 size, SInt16 face);
void ResetPortTextState();
// The number of the entry named exactly `name`, or -1.
SInt16 FindUsedFontNumber(ConstStr255Param name);
// Appends an entry unless one of that name with a number other than -1 exists.
void AddUsedFont(Handle table, ConstStr255Param name, SInt16 fontNumber);

// The metrics of the current text settings (gCurTextFont, gCurTextSize, gCurTextFace) at
// scale 1 to 1, kept by LoadCurrentFontMetrics.
extern Fixed gCurFontAscent;
extern Fixed gCurFontDescent;
extern Fixed gCurFontWidMax;
extern Fixed gCurFontLeading;
extern Fixed gCurFontScale;
void LoadCurrentFontMetrics();
// The QuickDraw width of line `line` (0-based) of the text record in its own font, size
// and face; lines end at carriage returns. 0 for a line the text does not have.
SInt16 GetTextLineWidth(Handle teHandle, SInt16 line);
