// Converting a TextEdit record's text into the script of the current font.
#pragma once

#include "platform/core/Memory.h"
#include "platform/core/TextEncodings.h"

// The record is named only: this header goes where the toolbox's own text-edit names are
// in scope too.
struct TERec;
using TEHandle = TypedHandle<TERec>;

// The text of `te` converted from encoding `from` into the current font's script
// (gCurrentFontScript), whole: nothing changes and an error is answered when the
// conversion has no path, memory runs out or the result would not fit a text record.
// On success the record's encoding (gTextEditEncoding) becomes the script.
OSStatus ConvertTextToFontScript(TEHandle te, TextEncoding from);
// The encoding of the TextEdit records' text, and whether the display hooks still have to
// convert it from that encoding.
extern TextEncoding gTextEditEncoding;
extern UInt8 gConvertTextOnDisplay;

namespace lv {
// The record's own font and face (those of a plain record, and the defaults of a styled one).
void set_text_record_font(TEHandle te, SInt16 font, SInt16 face);
void reset_text_script_conversion();
}
