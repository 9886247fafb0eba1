/*
 * Converts text between Mac Roman, UTF-8 and 16-bit Unicode one character at a time, with a
 * Unicode code point as the middle step. form_of reduces a packed TextEncoding to one of the forms
 * the decoder and encoder handle, and TECCreateConverter refuses a pair it cannot map. A converter
 * holds just its two encodings and no position, so a caller continuing a conversion advances its
 * own buffers by the returned lengths.
 */
#include "platform/core/TextEncodings.h"

#include "platform/core/MacErrors.h"
#include "platform/core/MacRoman.h"

#include <cstring>
#include <string>

struct OpaqueTECObjectRef {
    TextEncoding from;
    TextEncoding to;
};

namespace {
enum class Form { utf16, utf8, macRoman, none };

// The variant bits are ignored, and the format counts only for Unicode.
Form form_of(TextEncoding encoding)
{
    TextEncodingBase base = GetTextEncodingBase(encoding);
    if (base == kTextEncodingMacRoman)
        return Form::macRoman;
    if (base == kTextEncodingUnicodeDefault) {
        switch (GetTextEncodingFormat(encoding)) {
        case kUnicode16BitFormat: return Form::utf16;
        case kUnicodeUTF8Format: return Form::utf8;
        default: return Form::none;
        }
    }
    return Form::none;
}

// Decodes one character from the input; `used` receives its byte length.
char32_t decode_one(Form form, const UInt8* p, ByteCount left, ByteCount* used)
{
    switch (form) {
    case Form::macRoman:
        *used = 1;
        return lv::mac_roman_to_unicode(p[0]);
    case Form::utf16: {
        // Copied with memcpy because p need not be aligned; the caller ensures that 2 bytes are
        // there.
        char16_t u;
        std::memcpy(&u, p, 2);
        *used = 2;
        if (u >= 0xD800 && u < 0xDC00 && left >= 4) {
            char16_t v;
            std::memcpy(&v, p + 2, 2);
            if (v >= 0xDC00 && v < 0xE000) {
                *used = 4;
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (v - 0xDC00);
            }
        }
        // An unpaired surrogate uses up only its own 2 bytes, so the unit after it is decoded on
        // its own.
        return (u >= 0xD800 && u < 0xE000) ? 0xFFFD : u;
    }
    case Form::utf8: {
        UInt8 b = p[0];
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character. The used length stays 1 until the whole sequence has passed, so after
        // a malformed one decoding resumes at the very next byte.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        *used = 1;
        if (extra < 0)
            return 0xFFFD;
        if (extra == 0)
            return b;
        if (ByteCount(extra) >= left)
            return 0xFFFD;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation
        // bytes. E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        char32_t c = b & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return 0xFFFD;
            c = (c << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 would give 0, below the least value 0x80), values beyond
        // Unicode and encoded surrogates.
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            return 0xFFFD;
        *used = ByteCount(extra + 1);
        return c;
    }
    case Form::none: break;
    }
    *used = 1;
    return 0xFFFD;
}

// Encodes one character; returns the byte length (at most 4).
ByteCount encode_one(Form form, char32_t c, UInt8* out)
{
    switch (form) {
    case Form::macRoman:
        out[0] = lv::unicode_to_mac_roman(c);
        return 1;
    case Form::utf16: {
        if (c < 0x10000) {
            char16_t u = char16_t(c);
            std::memcpy(out, &u, 2);
            return 2;
        }
        // The reverse of the decoder's sum: 0x1F600 less 0x10000 is 0xF600, which splits into 0x3D
        // and 0x200, giving D83D DE00.
        char16_t pair[2] = {char16_t(0xD800 + ((c - 0x10000) >> 10)), char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        std::memcpy(out, pair, 4);
        return 4;
    }
    case Form::utf8:
        if (c < 0x80) {
            out[0] = UInt8(c);
            return 1;
        }
        if (c < 0x800) {
            out[0] = UInt8(0xC0 | (c >> 6));
            out[1] = UInt8(0x80 | (c & 0x3F));
            return 2;
        }
        if (c < 0x10000) {
            out[0] = UInt8(0xE0 | (c >> 12));
            out[1] = UInt8(0x80 | ((c >> 6) & 0x3F));
            out[2] = UInt8(0x80 | (c & 0x3F));
            return 3;
        }
        out[0] = UInt8(0xF0 | (c >> 18));
        out[1] = UInt8(0x80 | ((c >> 12) & 0x3F));
        out[2] = UInt8(0x80 | ((c >> 6) & 0x3F));
        out[3] = UInt8(0x80 | (c & 0x3F));
        return 4;
    case Form::none: break;
    }
    return 0;
}
}

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format)
{
    // The masks keep an oversized field from spilling into its neighbour. Unicode with the UTF-8
    // format packs to 0x08000100.
    return (base & 0xFFFF) | ((variant & 0x3FF) << 16) | ((format & 0x3F) << 26);
}

TextEncodingBase GetTextEncodingBase(TextEncoding encoding)
{
    return encoding & 0xFFFF;
}

TextEncodingFormat GetTextEncodingFormat(TextEncoding encoding)
{
    return (encoding >> 26) & 0x3F;
}

OSStatus TECCreateConverter(TECObjectRef* newEncodingConverter, TextEncoding inputEncoding,
    TextEncoding outputEncoding)
{
    if (!newEncodingConverter)
        return paramErr;
    *newEncodingConverter = nullptr;
    // The result is already null here, so a refused pair leaves no stale pointer. On success the
    // caller owns the converter and releases it with TECDisposeConverter.
    if (form_of(inputEncoding) == Form::none || form_of(outputEncoding) == Form::none)
        return kTECNoConversionPathErr;
    *newEncodingConverter = new OpaqueTECObjectRef{inputEncoding, outputEncoding};
    return noErr;
}

OSStatus TECDisposeConverter(TECObjectRef encodingConverter)
{
    if (!encodingConverter)
        return paramErr;
    delete encodingConverter;
    return noErr;
}

OSStatus TECConvertText(TECObjectRef encodingConverter, ConstTextPtr inputBuffer, ByteCount inputBufferLength,
    ByteCount* actualInputLength, TextPtr outputBuffer, ByteCount outputBufferLength, ByteCount* actualOutputLength)
{
    // Zeroed before the arguments are checked, so the lengths are defined on paramErr too.
    if (actualInputLength)
        *actualInputLength = 0;
    if (actualOutputLength)
        *actualOutputLength = 0;
    if (!encodingConverter || (!inputBuffer && inputBufferLength) || (!outputBuffer && outputBufferLength))
        return paramErr;
    Form from = form_of(encodingConverter->from);
    Form to = form_of(encodingConverter->to);
    ByteCount unit = from == Form::utf16 ? 2 : 1;
    ByteCount in = 0;
    ByteCount out = 0;
    OSStatus status = noErr;
    // Stops when less than one unit is left: of 5 bytes of UTF-16, 4 are consumed and the status
    // stays noErr. Since in never passes the input length, the unsigned subtraction cannot wrap.
    while (inputBufferLength - in >= unit) {
        ByteCount used = 0;
        char32_t c = decode_one(from, inputBuffer + in, inputBufferLength - in, &used);
        UInt8 bytes[4];
        ByteCount n = encode_one(to, c, bytes);
        // The character is encoded into a local buffer first, so one that does not fit is neither
        // written in part nor counted as consumed, and a later call can start with it.
        if (n > outputBufferLength - out) {
            status = kTECOutputBufferFullStatus;
            break;
        }
        std::memcpy(outputBuffer + out, bytes, n);
        out += n;
        in += used;
    }
    if (actualInputLength)
        *actualInputLength = in;
    if (actualOutputLength)
        *actualOutputLength = out;
    return status;
}
