// Conversions of text held in handles between UTF-8, UTF-16 (host-order units) and
// Mac Roman TextEdit text with its 'styl' style table. Every handle touched comes back in
// the lock state it had on entry.
#pragma once

#include "platform/core/Memory.h"

#include <vector>

// One element of a 'styl' style table: a 16-bit count, then these 20-byte elements.
#pragma pack(push, 2)
struct ScrpSTElement {
    SInt32 scrpStartChar; // offset of the run's first byte in the text
    SInt16 scrpHeight; // line height: ascent + descent + leading
    SInt16 scrpAscent;
    SInt16 scrpFont; // font family number
    UInt8 scrpFace;
    UInt8 scrpFiller;
    SInt16 scrpSize;
    RGBColor scrpColor;
};
#pragma pack(pop)
static_assert(sizeof(ScrpSTElement) == 20);

// The Unicode style stream describes style runs of UTF-16 text. It holds a 24-byte
// header (version u16 at 0, total length in UTF-16 units u32 at 4, two reserved u32 at 8
// and 12, run count u32 at 16, offset of the first run u32 at 20), then run records: run
// length u32 at 0, byte size of the rest of the record u32 at 4, reserved u16 at 8,
// attribute count u32 at 12, two reserved u32 at 16 and 20, attributes from 24. An
// attribute is a tag u32, a value size u32 and the value: 262 size (Fixed), 263 colour
// (RGBColor), 261 font by its name of name code 3, 256-260 face Booleans (one byte, 1).
inline constexpr Size kStyleStreamHeaderSize = 24;
inline constexpr Size kStyleRunHeaderSize = 24;

// The destination receives the UTF-8 form of the UTF-16 source, sized exactly to the
// bytes produced. -50 when either handle is none; a memory error leaves the source as
// it was and the destination empty.
OSStatus ConvertUTF16ToUTF8Handle(Handle utf16Source, Handle utf8Dest);
// The destination receives the UTF-16 form of the UTF-8 source, sized exactly to the
// bytes produced (the style browser relies on it). Malformed UTF-8 becomes U+FFFD.
OSStatus ConvertUTF8ToUTF16Handle(Handle utf8Source, Handle utf16Dest);

// Mac Roman text and its style table from UTF-16 text and a style stream. Without a 'styl'
// destination the text is written as UTF-8; without a stream (or an empty one) one
// default run covers the text. -50 when the text would pass 32000 bytes or the table
// 1600 elements, and for a damaged stream (a run record past its end).
OSStatus ConvertUnicodeStyledToTextEdit(Handle utf16Text, Handle styleStream, Handle textDest, Handle stylDest);
// As above with one run in the application font over the whole text.
OSStatus ConvertUnicodeToTextEditDefault(Handle utf16Text, Handle textDest, Handle stylDest);
// One run of a style stream: its length in UTF-16 units and its style as a 'styl' element
// (font family, face, size and colour; offset and heights 0).
struct UnicodeStyleRun {
    UInt32 length;
    ScrpSTElement style;
};
// The runs of a style stream in order; -50 for a damaged stream (a run record past its
// end), with the runs cleared.
OSStatus ReadUnicodeStyleRuns(Handle styleStream, std::vector<UnicodeStyleRun>* runs);
// Makes the handle an empty style stream: the header alone, no runs.
OSStatus ResetUnicodeStyleStream(Handle styleStream);
// Appends to the stream a run of `runLength` UTF-16 units styled as the element says.
OSStatus AppendUnicodeStyleRun(Handle styleStream, const ScrpSTElement* element, UInt32 runLength);
// UTF-16 text and a stream with one run in the application font and size, plain, black.
OSStatus ConvertUTF8ToUnicodeStyled(Handle utf8Text, Handle utf16Dest, Handle styleStream);
// UTF-16 text and one run per 'styl' element. Text without a style table is taken as
// UTF-8 (as ConvertUnicodeStyledToTextEdit writes unstyled text). A conversion error
// ends the loop with what was converted so far kept.
OSStatus ConvertTextEditToUnicodeStyled(Handle text, Handle styl, Handle utf16Dest, Handle styleStream);
