// TextEdit stand-in: the text record that text objects keep. It holds the characters and
// the font, size, face, justification and a few metrics; it draws nothing (the program
// lays out and draws text through its own text engine).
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
    SInt16 txSize;
};

using TEHandle = TypedHandle<TERec>;

// A new record with the rectangles and an empty text; null (MemError memFullErr) when
// memory runs out.
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);
// Replaces the text with a copy of the bytes; on memFullErr the text is left unchanged.
void TESetText(const void* text, SInt32 length, TEHandle te);
// The record's text handle (owned by the record).
Handle TEGetText(TEHandle te);
