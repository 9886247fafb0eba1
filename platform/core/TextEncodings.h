// Text encodings and the Text Encoding Converter: converters between Unicode (16-bit
// units in host order, or UTF-8) and Mac Roman, the script encoding of the program's
// TextEdit text.
#pragma once

#include "platform/core/MacTypes.h"

enum : TextEncoding {
    kTextEncodingMacRoman = 0,
    kTextEncodingUnicodeDefault = 0x0100,
};
enum : UInt32 {
    kTextEncodingDefaultVariant = 0,
    kUnicode16BitFormat = 0,
    kUnicodeUTF8Format = 2,
};
enum : OSStatus {
    kTextUnsupportedEncodingErr = -8738,
    kTextMalformedInputErr = -8739,
    kTECNoConversionPathErr = -8749,
    kTECOutputBufferFullStatus = -8785,
};

using TextEncodingBase = UInt32;
using TextEncodingVariant = UInt32;
using TextEncodingFormat = UInt32;
using ByteCount = UInt32;
using ConstTextPtr = const UInt8*;
using TextPtr = UInt8*;

struct OpaqueTECObjectRef;
using TECObjectRef = OpaqueTECObjectRef*;

// Packs base, variant and format: the format sits in bits 26-31, the variant in 16-25.
TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format);
TextEncodingBase GetTextEncodingBase(TextEncoding encoding);
TextEncodingFormat GetTextEncodingFormat(TextEncoding encoding);

// A converter between two of the supported encodings; kTECNoConversionPathErr otherwise.
OSStatus TECCreateConverter(TECObjectRef* newEncodingConverter, TextEncoding inputEncoding,
    TextEncoding outputEncoding);
OSStatus TECDisposeConverter(TECObjectRef encodingConverter);
// Converts as much of the input as fits in the output; the lengths consumed and
// produced are returned. Only whole characters are written. kTECOutputBufferFullStatus
// when input was left over for lack of room. Malformed input becomes U+FFFD (or '?'
// in Mac Roman); characters Mac Roman lacks become '?'.
OSStatus TECConvertText(TECObjectRef encodingConverter, ConstTextPtr inputBuffer, ByteCount inputBufferLength,
    ByteCount* actualInputLength, TextPtr outputBuffer, ByteCount outputBufferLength, ByteCount* actualOutputLength);
