// TextEdit stand-in: the text record that text objects keep. It holds the characters and
// the font, size, face, justification and a few metrics. Text objects are laid out and
// drawn by the program's own text engine; plain records that show text as it is (a text
// window, a printed text) are broken into lines and drawn by platform/toolbox/TextEditDrawing.h,
// which keeps the line starts here.
//
// A styled record (TEStyleNew; its txSize is -1) also keeps a style run table: runs of
// characters, each with its font, face, size and colour, and a style for the next typed
// characters at an empty selection. txFont and txFace keep their plain meaning there
// too (the record's defaults); the runs live in the table the style handle refers to.
#pragma once

#include "platform/core/Memory.h"

enum : SInt16 {
    teFlushDefault = 0,
    teCenter = 1,
    teFlushRight = -1,
    teFlushLeft = -2,
};

struct TERec {
    Rect destRect;
    Rect viewRect;
    SInt16 lineHeight;
    SInt16 fontAscent;
    SInt16 teLength;
    Handle hText;
    SInt16 crOnly; // -1: lines break at carriage returns only
    SInt16 just;
    SInt16 txFont;
    SInt16 txFace;
    SInt16 txMode;
    SInt16 txSize; // -1: a styled record
    SInt16 selStart;
    SInt16 selEnd;
    Handle styleHandle; // TEStyleHandle of a styled record, else null
    SInt16 nLines;      // lines as TECalText last broke the text (0 before it ran)
    Handle lineStarts;  // nLines + 1 SInt16 offsets, the last one the text length; or null
};

using TEHandle = TypedHandle<TERec>;

#pragma pack(push, 2)

struct TextStyle {
    SInt16 tsFont;
    UInt8 tsFace; // QuickDraw face bits
    UInt8 filler;
    SInt16 tsSize;
    RGBColor tsColor;
};
static_assert(sizeof(TextStyle) == 12);

// One run: the characters from startChar up to the next run's startChar.
struct TERunStyle {
    SInt16 startChar;
    TextStyle style;
};
static_assert(sizeof(TERunStyle) == 14);

// The style run table: nRuns runs in ascending startChar, the first at 0, followed by a
// closing entry whose startChar is the text length. nullStyle is what TEContinuousStyle
// and typing take at an empty selection after TESetStyle changed it there
// (hasNullStyle set).
struct TEStyleRec {
    SInt16 nRuns;
    SInt16 hasNullStyle;
    TextStyle nullStyle;
    TERunStyle runs[1];
};

#pragma pack(pop)

using TEStyleHandle = TypedHandle<TEStyleRec>;

// TESetStyle and TEContinuousStyle modes.
enum : SInt16 {
    doFont = 1,
    doFace = 2,
    doSize = 4,
    doColor = 8,
    doAll = 15,
    addSize = 16,
    doToggle = 32,
};

// A new record with the rectangles and an empty text; null (MemError memFullErr) when
// memory runs out.
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
// A new styled record: one run in font 0, plain, 12 points, black.
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);
// Replaces the text with a copy of the bytes; on memFullErr the text is left unchanged.
// The selection becomes an insertion point at the end; a styled record keeps one run
// in the style of its first character.
void TESetText(const void* text, SInt32 length, TEHandle te);
// The record's text handle (owned by the record).
Handle TEGetText(TEHandle te);
// The style run table of a styled record; null for a plain one.
TEStyleHandle TEGetStyleHandle(TEHandle te);
// Selects start..end (put in order and clamped to the text).
void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle te);
// Applies the parts of the style that `mode` names to the selection (an empty selection
// keeps them for the next typed characters). doFace sets the face; with doToggle the
// face bits are removed when every selected character has them all, else added;
// addSize adds tsSize to the sizes (at least 1 point results). Plain records ignore it.
// Nothing is redrawn.
void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle te);
// The style of the character at `offset` (clamped to the text; the text end takes the
// last run's style). A plain record answers its own font, face and size, in black.
// lineHeight and fontAscent are estimates from the size (may be null).
void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle te);
// The style over the whole selection: on return `mode` keeps only the parts that are the
// same for every selected character (tsFace holds the face bits they all have),
// and the answer is whether all asked parts were. An empty selection answers the style
// at the insertion point (the null style, else the character before it).
Boolean TEContinuousStyle(SInt16* mode, TextStyle* aStyle, TEHandle te);
