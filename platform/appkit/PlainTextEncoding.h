// Plain text in a chosen encoding, as the text editor reads and writes it: the encodings
// go by their Core Foundation numbers (the numbers documents and preferences store) and
// are converted by ICU.
#pragma once

#include "platform/cf/CFString.h"

#include <string>
#include <string_view>
#include <vector>

namespace lv {

// The encodings beside the few CFString.h names, by their Core Foundation numbers.
enum : CFStringEncoding {
    kPlainTextMacCentralEurRoman = 29,
    kPlainTextISOLatin2 = 0x0202,
    kPlainTextWindowsLatin2 = 0x0501,
    kPlainTextWindowsCyrillic = 0x0502,
    kPlainTextKOI8R = 0x0A02,
    kPlainTextShiftJIS = 0x0A01,
    kPlainTextEUCJP = 0x0920,
    kPlainTextISO2022JP = 0x0820,
    kPlainTextGB18030 = 0x0632,
    kPlainTextBig5 = 0x0A03,
    kPlainTextEUCKR = 0x0940,
    kPlainTextUTF16BE = 0x10000100,
    kPlainTextUTF16LE = 0x14000100,
    kPlainTextUTF32 = 0x0c000100,
};

// The ICU converter for an encoding; null for one this system cannot convert.
const char* icu_converter_name(CFStringEncoding encoding);
// The encodings that can be chosen for plain text, in the order of the table.
std::vector<CFStringEncoding> plain_text_encodings();

// Reads the bytes as text in the encoding. kCFStringEncodingInvalidId chooses for itself:
// a byte-order mark says UTF-8 or UTF-16, valid UTF-8 is UTF-8, anything else Mac Roman.
// A leading byte-order mark is not part of the text. False (and `out` empty) when the
// encoding is unknown or the bytes are not valid in it; `used` gets the encoding read.
bool decode_plain_text(std::string_view bytes, CFStringEncoding encoding, std::u16string& out,
    CFStringEncoding* used = nullptr);

// Writes the text in the encoding; UTF-16 (kCFStringEncodingUnicode) is in the machine's
// byte order and begins with a byte-order mark, as the system's own UTF-16 files do. A character the encoding has no
// place for becomes its substitute ("?" or the encoding's own) and *lossy is set, so that
// the caller can warn before saving. False only when the encoding is unknown.
bool encode_plain_text(std::u16string_view text, CFStringEncoding encoding, std::string& out, bool* lossy = nullptr);

}
