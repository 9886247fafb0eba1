/*
 * Turns a family number and its bold and italic bits into a single font ID and back, and answers
 * the font list, name records and raw font tables from such IDs. The installed part of the list is
 * built once, on first need or ahead of time by lv::prepare_installed_font_list, and test fonts
 * are joined to its end at each query. Counting, indexing and searching names all go through
 * names_of, which caches an installed font's records under a mutex. Feature names live apart from
 * the fonts, in one shared vector whose positions give their codes.
 */
#include "platform/fonts/ATSFonts.h"
#include "platform/core/MacErrors.h"
#include "platform/core/MacRoman.h"
#include "platform/fonts/FontOutlines_p.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/FontTables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace {

// IDs of the fonts the test seam adds: above every ID a family and face make.
constexpr ATSUFontID kFirstTestFontID = 0x40000000;
// Family 21 in bold gives (21 << 2 | 1) + 1 = 86. The cast to UInt16 keeps a negative family
// number from spilling into the higher bits, so the largest ID is 0x40000, far below
// kFirstTestFontID. Style bits other than bold and italic are dropped.
ATSUFontID make_id(short family, Style style)
{
    // One more than the packed value, so that no font is 0 (kATSUInvalidFontID).
    return ((UInt32(UInt16(family)) << 2) | (style & (bold | italic))) + 1;
}
}

OSStatus ATSUFONDtoFontID(short fontFamilyID, Style style, ATSUFontID* font)
{
    if (!font)
        return paramErr;
    // Only the family is checked, not the face: an ID can be made here for a bold that the font
    // list does not hold, and names_of then refuses it.
    if (lv::font_name(fontFamilyID).empty()) {
        *font = kATSUInvalidFontID;
        return kATSUInvalidFontErr;
    }
    *font = make_id(fontFamilyID, style);
    return noErr;
}

OSStatus ATSUFontIDtoFOND(ATSUFontID font, short* fontFamilyID, Style* style)
{
    if (font == kATSUInvalidFontID)
        return kATSUInvalidFontErr;
    // Undoes the one that make_id adds, so 86 becomes 85: family 85 >> 2 = 21, style 85 & 3 = 1,
    // bold.
    UInt32 packed = font - 1;
    // Family numbers fill 16 bits, so anything larger was not made by make_id. Test font IDs are
    // turned away here too: 0x40000000 leaves 0x0FFFFFFF after the shift.
    if ((packed >> 2) > 0xFFFF)
        return kATSUInvalidFontErr;
    // Going through UInt16 back to short restores negative family numbers, the reverse of the cast
    // in make_id.
    short family = short(UInt16(packed >> 2));
    if (lv::font_name(family).empty())
        return kATSUInvalidFontErr;
    if (fontFamilyID)
        *fontFamilyID = family;
    if (style)
        *style = Style(packed & 3);
    return noErr;
}

ATSFontRef ATSFontFindFromPostScriptName(CFStringRef name, OptionBits)
{
    std::string text = lv::cfstring_utf8(name);
    auto font = text.empty() ? nullptr : lv::font_for_name(text);
    if (!font)
        return 0;
    // The ID is built from the family number and a style read out of the found font's own
    // PostScript name, since make_id needs both; the result is the same kind of number as an
    // ATSUFontID.
    SInt16 family = lv::font_number(font->family());
    Style style = 0;
    if (font->postscript_name().find("Bold") != std::string::npos)
        style |= bold;
    if (font->postscript_name().find("Italic") != std::string::npos || font->postscript_name().find("Oblique") != std::string::npos)
        style |= italic;
    return family == kInvalidFontFamily ? 0 : make_id(family, style);
}

OSStatus FMGetFontFromFontFamilyInstance(FMFontFamily family, FMFontStyle style, FMFont* font, FMFontStyle* intrinsicStyle)
{
    ATSUFontID id;
    OSStatus err = ATSUFONDtoFontID(family, Style(style), &id);
    // Each failure of the conversion is reported under the Font Manager's own error code, and
    // neither out argument is touched.
    if (err != noErr)
        return kFMInvalidFontErr;
    if (font)
        *font = id;
    // These are the two style bits that went into the ID; others in the request, such as
    // underline, are left out.
    if (intrinsicStyle)
        *intrinsicStyle = FMFontStyle(style & (bold | italic));
    return noErr;
}

OSStatus FMGetFontTable(FMFont font, FourCharCode tag, ByteOffset offset, ByteCount count, void* buffer,
                        ByteCount* actualLength)
{
    short family = 0;
    Style style = 0;
    if (ATSUFontIDtoFOND(font, &family, &style) != noErr)
        return kFMInvalidFontErr;
    auto face = lv::font_for_number(family, style);
    std::vector<UInt8> bytes;
    if (!face || !lv::sfnt_table(*face, tag, bytes))
        return kATSInvalidFontTableAccess;
    // A null buffer asks for the size of the whole table, whatever offset and count say. Otherwise
    // the copy is cut at the table's end: offset 90 and count 20 in a 100-byte table give 10
    // bytes. An offset at or past the end gives 0 bytes and still noErr.
    ByteCount n = 0;
    if (!buffer)
        n = ByteCount(bytes.size());
    else if (offset < bytes.size()) {
        n = std::min<ByteCount>(count, ByteCount(bytes.size() - offset));
        std::memcpy(buffer, bytes.data() + offset, n);
    }
    if (actualLength)
        *actualLength = n;
    return noErr;
}

// ---- The font list ------------------------------------------------------------------

namespace {

// The feature names the fonts layer gives, by name code from kATSUFirstFeatureNameCode.
// Their codes stay the same for the whole run.
std::vector<std::string>& feature_names()
{
    // Entries may only be added at the end: a name's position is its code less
    // kATSUFirstFeatureNameCode, so removing or reordering entries would change codes already
    // handed out.
    static std::vector<std::string> names;
    return names;
}

struct TestFont {
    ATSUFontID id;
    std::vector<lv::FontNameEntry> names;
};

std::vector<TestFont>& test_fonts()
{
    static std::vector<TestFont> fonts;
    return fonts;
}

// Every installed family's real faces, in family order, built once.
// The installed fonts' IDs, every family's faces opened on the way. `stopped` (optional)
// is asked between families; when it answers true the list is left unfinished.
std::vector<ATSUFontID> collect_installed_ids(bool (*stopped)())
{
        std::vector<ATSUFontID> out;
        for (const std::string& family : lv::installed_families()) {
            if (stopped && stopped())
                break;
            SInt16 number = lv::font_number(family);
            // A number that stands for another family leaves this one out of the list.
            if (number == kInvalidFontFamily || lv::resolve_family(lv::font_name(number)) != family)
                continue;
            // Two styles of a family can lead to the same real face; the PostScript name tells,
            // and the face is listed once, under the first style that reached it.
            std::set<std::string> seen;
            for (Style face : { Style(0), Style(bold), Style(italic), Style(bold | italic) }) {
                auto font = lv::font_for_number(number, face);
                // Besides emboldened or slanted faces, this drops a face that was answered from a
                // different family.
                if (!font || font->synthetic_bold() || font->synthetic_italic() || font->family() != family)
                    continue;
                if (seen.insert(font->postscript_name()).second)
                    out.push_back(make_id(number, face));
            }
        }
        return out;
}

const std::vector<ATSUFontID>& installed_font_ids()
{
    // The static is initialised once even when several threads arrive together; the others wait
    // for it. Passing no stop function matters, because a list cut short here would stay short for
    // the whole run.
    static const std::vector<ATSUFontID> ids = collect_installed_ids(nullptr);
    return ids;
}

// A font that names itself only on the Unicode or Windows platform (as many symbol
// fonts do) also answers, after its own records, a Macintosh Roman English record of
// each such name that Mac Roman can hold, so that it can be listed by name like the
// others.
void add_macintosh_names(std::vector<lv::FontNameEntry>& names)
{
    std::set<FontNameCode> haveMac;
    for (const lv::FontNameEntry& n : names) {
        if (n.platform == kFontMacintoshPlatform)
            haveMac.insert(n.code);
    }
    std::vector<lv::FontNameEntry> derived;
    for (const lv::FontNameEntry& n : names) {
        // On the Windows platform, encodings 1 and 10 are the Unicode ones and 0x0409 is US
        // English. Records of the Unicode platform are taken whatever their language.
        bool unicode = n.platform == kFontUnicodePlatform
            || (n.platform == kFontMicrosoftPlatform && (n.script == 1 || n.script == 10) && n.language == 0x0409);
        // An odd number of bytes cannot be UTF-16, so such a record is passed over, as is a name
        // that already has a Macintosh record.
        if (!unicode || haveMac.count(n.code) || n.bytes.size() % 2 != 0)
            continue;
        std::u16string chars;
        // Name table strings are big-endian: the bytes 0x00 0x41 make U+0041.
        for (std::size_t i = 0; i + 1 < n.bytes.size(); i += 2)
            chars += char16_t((UInt8(n.bytes[i]) << 8) | UInt8(n.bytes[i + 1]));
        bool lossless = false;
        std::string roman = lv::utf16_to_mac_roman(chars, '?', &lossless);
        if (!lossless)
            continue;
        // New records are gathered apart because adding to `names` inside the loop could
        // invalidate its iterators. The code is marked as held only after a lossless conversion,
        // so a later record of the same name still gets its chance when an earlier one does not
        // fit.
        derived.push_back({ n.code, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage, roman });
        haveMac.insert(n.code);
    }
    names.insert(names.end(), derived.begin(), derived.end());
}

bool in_list(ATSUFontID font)
{
    const auto& ids = installed_font_ids();
    if (std::find(ids.begin(), ids.end(), font) != ids.end())
        return true;
    return std::any_of(test_fonts().begin(), test_fonts().end(), [&](const TestFont& t) { return t.id == font; });
}

// The name records of a listed font; false for a font not in the list.
bool names_of(ATSUFontID font, std::vector<lv::FontNameEntry>& out)
{
    out.clear();
    // Test fonts are looked up before the cache and never enter it: after clear_named_test_fonts
    // the same IDs are given out again with other names.
    for (const TestFont& t : test_fonts()) {
        if (t.id == font) {
            out = t.names;
            add_macintosh_names(out);
            return true;
        }
    }
    // An installed font's names never change while the program runs, and the font menu
    // asks for them many times over: read each name table once.
    static std::mutex cacheMutex;
    static std::map<ATSUFontID, std::vector<lv::FontNameEntry>> cache;
    // Held through the list check and the reading of the table, so a second thread asking for the
    // same font waits and then finds the finished entry.
    std::lock_guard lock(cacheMutex);
    if (auto hit = cache.find(font); hit != cache.end()) {
        out = hit->second;
        return true;
    }
    // Keeps out IDs that convert to a family but are not in the list. Failures are not cached, so
    // they are worked out again at each call.
    if (!in_list(font))
        return false;
    short family = 0;
    Style face = 0;
    ATSUFontIDtoFOND(font, &family, &face);
    auto face_font = lv::font_for_number(family, face);
    if (!face_font)
        return false;
    for (const lv::SfntName& n : face_font->names())
        out.push_back({ n.nameID, n.platform, n.encoding, n.language, n.bytes });
    add_macintosh_names(out);
    cache.emplace(font, out);
    return true;
}

// Copies at most maxLength bytes, with no terminating zero, but reports the full length: a 12-byte
// name with room for 8 gives 8 bytes and the length 12. A caller can thus ask for the length with
// a null outName first.
OSStatus give_name(const lv::FontNameEntry& n, ByteCount maxLength, Ptr outName, ByteCount* actualLength)
{
    if (outName)
        std::memcpy(outName, n.bytes.data(), std::min<std::size_t>(maxLength, n.bytes.size()));
    if (actualLength)
        *actualLength = ByteCount(n.bytes.size());
    return noErr;
}

// All ones is the value of the kFontNo... codes, which match anything.
bool matches(UInt32 wanted, UInt32 value) { return wanted == 0xFFFFFFFFu || wanted == value; }

}

void lv::prepare_installed_font_list(bool (*stopped)())
{
    if (stopped) {
        // The faces are opened (and kept) first, so that a stop is heard between two
        // families; the list itself is then made from the faces already open.
        (void)collect_installed_ids(stopped);
        // Asked again because collect_installed_ids returns in the same way whether it finished or
        // was stopped. Going on after a stop would start the full build, which cannot be
        // interrupted.
        if (stopped())
            return;
    }
    (void)installed_font_ids();
}

OSStatus ATSUFontCount(ItemCount* count)
{
    if (!count)
        return paramErr;
    *count = ItemCount(installed_font_ids().size() + test_fonts().size());
    return noErr;
}

OSStatus ATSUGetFontIDs(ATSUFontID ids[], ItemCount arraySize, ItemCount* count)
{
    std::vector<ATSUFontID> all = installed_font_ids();
    for (const TestFont& t : test_fonts())
        all.push_back(t.id);
    // Copies no more than the caller's array holds, while *count below still gives the full
    // number, so a caller can see that its array was too small.
    if (ids)
        std::copy_n(all.begin(), std::min<std::size_t>(arraySize, all.size()), ids);
    if (count)
        *count = ItemCount(all.size());
    return noErr;
}

OSStatus ATSUCountFontNames(ATSUFontID font, ItemCount* count)
{
    std::vector<lv::FontNameEntry> names;
    // The font is checked before the argument, so an unknown font with a null count answers
    // kATSUInvalidFontErr, not paramErr.
    if (!names_of(font, names))
        return kATSUInvalidFontErr;
    if (!count)
        return paramErr;
    *count = ItemCount(names.size());
    return noErr;
}

OSStatus ATSUGetIndFontName(ATSUFontID font, ItemCount index, ByteCount maxLength, Ptr outName,
    ByteCount* actualLength, FontNameCode* code, FontPlatformCode* platform, FontScriptCode* script,
    FontLanguageCode* language)
{
    std::vector<lv::FontNameEntry> names;
    if (!names_of(font, names))
        return kATSUInvalidFontErr;
    // The count includes the Macintosh records that add_macintosh_names puts at the end, so valid
    // indexes run past the font's own records.
    if (index >= names.size())
        return kATSUNoFontNameErr;
    const lv::FontNameEntry& n = names[index];
    if (code)
        *code = n.code;
    if (platform)
        *platform = n.platform;
    if (script)
        *script = n.script;
    if (language)
        *language = n.language;
    return give_name(n, maxLength, outName, actualLength);
}

OSStatus ATSUFindFontName(ATSUFontID font, FontNameCode code, FontPlatformCode platform, FontScriptCode script,
    FontLanguageCode language, ByteCount maxLength, Ptr outName, ByteCount* actualLength, ItemCount* index)
{
    std::vector<lv::FontNameEntry> names;
    if (!names_of(font, names))
        return kATSUInvalidFontErr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const lv::FontNameEntry& n = names[i];
        if (matches(code, n.code) && matches(platform, n.platform) && matches(script, n.script)
            && matches(language, n.language)) {
            if (index)
                *index = ItemCount(i);
            return give_name(n, maxLength, outName, actualLength);
        }
    }
    // Feature names are tried only after the font's own records and need an explicit name code,
    // while the other codes may be wildcards. With 12 records in the font, code 0x10002 answers
    // the third feature name with index 14, so the index never coincides with that of a real
    // record.
    if (code != kFontNoNameCode && code >= kATSUFirstFeatureNameCode
        && code - kATSUFirstFeatureNameCode < feature_names().size() && matches(platform, kFontMacintoshPlatform)
        && matches(script, kFontRomanScript) && matches(language, kFontEnglishLanguage)) {
        if (index)
            *index = ItemCount(names.size() + (code - kATSUFirstFeatureNameCode));
        const lv::FontNameEntry n { code, kFontMacintoshPlatform, kFontRomanScript, kFontEnglishLanguage,
            feature_names()[code - kATSUFirstFeatureNameCode] };
        return give_name(n, maxLength, outName, actualLength);
    }
    return kATSUNoFontNameErr;
}

FontNameCode lv::feature_name_code(const std::string& name)
{
    std::vector<std::string>& names = feature_names();
    auto it = std::find(names.begin(), names.end(), name);
    // A new text goes to the end and takes the next code: the first is 0x10000, the third 0x10002.
    // The insertion can move the vector's storage, so its returned iterator replaces the old one
    // before the position is worked out.
    if (it == names.end())
        it = names.insert(names.end(), name);
    return kATSUFirstFeatureNameCode + FontNameCode(it - names.begin());
}

OSStatus ATSUFindFontFromName(const void* name, ByteCount length, FontNameCode code, FontPlatformCode platform,
    FontScriptCode script, FontLanguageCode language, ATSUFontID* font)
{
    if (!font || (!name && length))
        return paramErr;
    *font = kATSUInvalidFontID;
    ItemCount count = 0;
    if (ATSUFontCount(&count) != noErr)
        return kATSUInvalidFontErr;
    std::vector<ATSUFontID> ids(count);
    ATSUGetFontIDs(ids.data(), count, &count);
    // The comparison is byte for byte, with no change of case or encoding, so the name must be
    // given in the encoding of the record it should match: two bytes a character for a Unicode
    // record, one for a Macintosh Roman one.
    const std::string wanted(static_cast<const char*>(name), length);
    std::vector<lv::FontNameEntry> names;
    for (ATSUFontID id : ids) {
        names.clear();
        // A font whose names cannot be read is skipped rather than ending the search. The first
        // search may read the name table of each font up to the match; later ones find those
        // records in the cache.
        if (!names_of(id, names))
            continue;
        for (const lv::FontNameEntry& n : names) {
            if (n.bytes == wanted && matches(code, n.code) && matches(platform, n.platform) && matches(script, n.script)
                && matches(language, n.language)) {
                *font = id;
                return noErr;
            }
        }
    }
    return kATSUInvalidFontErr;
}

ATSUFontID lv::add_named_test_font(std::vector<FontNameEntry> names)
{
    // IDs follow the number of test fonts present, so they are unique until the fonts are cleared
    // and then start again from kFirstTestFontID.
    ATSUFontID id = kFirstTestFontID + ATSUFontID(test_fonts().size());
    test_fonts().push_back({ id, std::move(names) });
    return id;
}

void lv::clear_named_test_fonts() { test_fonts().clear(); }
