/*
 * Converts plain text between bytes and UTF-16 through ICU, choosing the converter by Core
 * Foundation encoding number. One table, kEncodings, drives the whole: it gives the ICU name of
 * each encoding and the list offered to the user. Both directions open a fresh converter for each
 * call, so no shift state passes from one text to the next. Decoding is strict and fails on bad
 * bytes; encoding tries strictly first and falls back to substitutes, telling the caller through
 * `lossy`.
 */
#include "platform/appkit/PlainTextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace {

// One row ties an encoding number to the name ICU opens it by. Lookup takes the first match, and
// the row order is the order plain_text_encodings() returns.
struct Entry {
    CFStringEncoding encoding;
    const char* icu;
};

// The Unicode forms first, then the Western encodings, then the others.
constexpr Entry kEncodings[] = {
    { kCFStringEncodingUTF8, "UTF-8" },
    { kCFStringEncodingUnicode, "UTF-16" },
    { lv::kPlainTextUTF16BE, "UTF-16BE" },
    { lv::kPlainTextUTF16LE, "UTF-16LE" },
    { lv::kPlainTextUTF32, "UTF-32" },
    { kCFStringEncodingMacRoman, "macintosh" },
    { kCFStringEncodingWindowsLatin1, "windows-1252" },
    { kCFStringEncodingISOLatin1, "ISO-8859-1" },
    { kCFStringEncodingASCII, "US-ASCII" },
    { lv::kPlainTextMacCentralEurRoman, "x-mac-centraleurroman" },
    { lv::kPlainTextISOLatin2, "ISO-8859-2" },
    { lv::kPlainTextWindowsLatin2, "windows-1250" },
    { lv::kPlainTextWindowsCyrillic, "windows-1251" },
    { lv::kPlainTextKOI8R, "KOI8-R" },
    { lv::kPlainTextShiftJIS, "Shift_JIS" },
    { lv::kPlainTextEUCJP, "EUC-JP" },
    { lv::kPlainTextISO2022JP, "ISO-2022-JP" },
    { lv::kPlainTextGB18030, "GB18030" },
    { lv::kPlainTextBig5, "Big5" },
    { lv::kPlainTextEUCKR, "EUC-KR" },
};

struct CloseConverter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// Null stands both for a number outside the table and for a converter ICU cannot open, so callers
// treat the two alike.
Converter open_converter(CFStringEncoding encoding)
{
    const char* name = lv::icu_converter_name(encoding);
    if (!name)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &status));
    return U_SUCCESS(status) ? std::move(c) : nullptr;
}

// Decodes the whole text and throws the result away. It names UTF-8 outright, so
// decode_plain_text() does not come back here to guess again.
bool valid_utf8(std::string_view bytes)
{
    std::u16string ignored;
    return lv::decode_plain_text(bytes, kCFStringEncodingUTF8, ignored);
}

bool starts_with(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}

const char* lv::icu_converter_name(CFStringEncoding encoding)
{
    for (const Entry& e : kEncodings)
        if (e.encoding == encoding)
            return e.icu;
    return nullptr;
}

std::vector<CFStringEncoding> lv::plain_text_encodings()
{
    std::vector<CFStringEncoding> all;
    for (const Entry& e : kEncodings)
        all.push_back(e.encoding);
    return all;
}

bool lv::decode_plain_text(std::string_view bytes, CFStringEncoding encoding, std::u16string& out, CFStringEncoding* used)
{
    out.clear();
    if (encoding == kCFStringEncodingInvalidId) {
        // UTF-8 is tried before the UTF-16 marks and Mac Roman comes last, as the choice when
        // nothing else fits. Plain ASCII bytes are valid UTF-8 and so are read as UTF-8.
        if (starts_with(bytes, "\xEF\xBB\xBF") || valid_utf8(bytes))
            encoding = kCFStringEncodingUTF8;
        else if (starts_with(bytes, "\xFE\xFF") || starts_with(bytes, "\xFF\xFE"))
            encoding = kCFStringEncodingUnicode;
        else
            encoding = kCFStringEncodingMacRoman;
    }
    // Reported before the conversion, so the caller learns which encoding was tried even when it
    // fails.
    if (used)
        *used = encoding;
    Converter c = open_converter(encoding);
    if (!c)
        return false;
    // A byte that has no character in the encoding is an error, not a silent substitute:
    // the caller offers another encoding instead of showing damaged text.
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string text(bytes.size() * 2 + 2, u'\0');
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
        bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return false;
    text.resize(std::size_t(length));
    // UTF-8 and the UTF-16 and UTF-32 readers keep a byte-order mark as U+FEFF.
    if (!text.empty() && text[0] == u'\uFEFF')
        text.erase(0, 1);
    out = std::move(text);
    return true;
}

bool lv::encode_plain_text(std::u16string_view text, CFStringEncoding encoding, std::string& out, bool* lossy)
{
    out.clear();
    if (lossy)
        *lossy = false;
    Converter c = open_converter(encoding);
    if (!c)
        return false;
    auto convert = [&](UConverterFromUCallback callback, std::string& bytes) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(c.get());
        ucnv_setFromUCallBack(c.get(), callback, nullptr, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        // The first pass has no buffer and only measures. ICU reports an overflow for that, which
        // is the expected answer here and not a failure; any other error, such as a character
        // stopped by the callback, ends the attempt.
        const int32_t needed = ucnv_fromUChars(c.get(), nullptr, 0, reinterpret_cast<const UChar*>(text.data()),
            int32_t(text.size()), &status);
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
            return false;
        // One byte more than needed leaves room for ICU's terminator; the resize after the second
        // pass cuts it off again.
        bytes.assign(std::size_t(needed) + 1, '\0');
        status = U_ZERO_ERROR;
        ucnv_reset(c.get());
        const int32_t written = ucnv_fromUChars(c.get(), bytes.data(), int32_t(bytes.size()),
            reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
        if (U_FAILURE(status))
            return false;
        bytes.resize(std::size_t(written));
        return true;
    };
    if (convert(UCNV_FROM_U_CALLBACK_STOP, out))
        return true;
    // Some characters have no place in the encoding: written as the substitute, and said.
    if (lossy)
        *lossy = true;
    return convert(UCNV_FROM_U_CALLBACK_SUBSTITUTE, out);
}
