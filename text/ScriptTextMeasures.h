// Counting characters of script text and measuring the width of styled runs of text.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/QDTextStyle.h"

enum : SInt16 {
    smRoman = 0,
    smJapanese = 1,
    smTradChinese = 2,
    smKorean = 3,
    smSimpChinese = 25,
};

// Characters in the bytes of a script's text: a two-byte character (a lead byte of the
// script's double-byte encoding followed by its second byte) counts once. A lead byte
// at the very end counts as one character.
SInt32 CountScriptCharacters(const UInt8* text, SInt32 byteLength, SInt16 script);

// One run of styled text: bytes start..end in one font, size and face.
struct StyledTextRun {
    SInt32 start;
    SInt16 font;
    SInt16 size;
    Style face;
    SInt32 end;
};
// The total width of the runs, each measured in its own font, size and face in the
// current port (whose text state is restored afterwards). Runs outside the text are
// clipped to it.
Fixed MeasureStyledTextWidth(const UInt8* text, SInt32 byteLength, const StyledTextRun* runs, SInt32 runCount);
