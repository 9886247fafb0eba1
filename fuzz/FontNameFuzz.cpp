// Font name tables: a 'name' table from outside (format 0: a count, an offset to the
// strings, then 12-byte records) becomes a font's name records, and the program's name
// choosing, menu records and sorting run over them.
#include "text/FontNameRecords.h"
#include "platform/core/ByteOrder.h"
#include "platform/fonts/ATSFonts.h"

#include <vector>

namespace {

// Turns the input into name records, registers them as one test font, and runs name searches and
// sorted menu records over it. The font stays registered until the last step, after the records
// made from it are disposed of.
std::vector<lv::FontNameEntry> name_records(const uint8_t* data, size_t size)
{
    std::vector<lv::FontNameEntry> names;
    if (size < 6)
        return names;
    size_t count = lv::load_be16(data + 2), strings = lv::load_be16(data + 4);
    // The claimed count is capped by whole records present: with 30 bytes, 6 + 2 * 12 fits, so two
    // at most are read.
    for (size_t i = 0; i < count && 6 + (i + 1) * 12 <= size; ++i) {
        const uint8_t* r = data + 6 + i * 12;
        size_t length = lv::load_be16(r + 8), offset = strings + lv::load_be16(r + 10);
        // Testing the offset first keeps the subtraction from wrapping. With strings at 30, a
        // record offset of 4 and length 5, the input needs 39 bytes; otherwise only this record is
        // skipped.
        if (offset > size || length > size - offset)
            continue;
        names.push_back({ lv::load_be16(r + 6), lv::load_be16(r), lv::load_be16(r + 2), lv::load_be16(r + 4),
            std::string(reinterpret_cast<const char*>(data + offset), length) });
    }
    return names;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ATSUFontID font = lv::add_named_test_font(name_records(data, size));
    ItemCount count = 0;
    ATSUCountFontNames(font, &count);
    char buffer[64];
    ByteCount length = 0;
    ItemCount index = 0;
    for (FontNameCode code : { kFontFamilyName, kFontStyleName, kFontFullName, kFontPostscriptName }) {
        ATSUFindFontName(font, code, kFontMacintoshPlatform, kFontNoScriptCode, kFontNoLanguageCode, sizeof buffer,
            buffer, &length, &index);
        FontPlatformCode platform = kFontNoPlatformCode;
        FontScriptCode script = kFontNoScriptCode;
        FontLanguageCode language = kFontNoLanguageCode;
        FindBestFontName(font, code, &platform, &script, &language, &index, sizeof buffer, buffer, &length);
    }
    // Two styles are tried, so at most two of the three slots fill.
    FontNameRecordPtr records[3] = {};
    ItemCount inserted = 0;
    for (FontNameCode style : { kFontStyleName, kFontFullName }) {
        FontNameRecordPtr r = NewFontNameRecord(font, 32767, style);
        // A record that was not inserted is not in the array, so it is disposed of here; the loop
        // below frees the inserted ones.
        if (r && !InsertFontNameRecordSorted(r, records, &inserted))
            DisposePtr(Ptr(r));
    }
    for (ItemCount i = 0; i < inserted; ++i)
        DisposePtr(Ptr(records[i]));
    lv::clear_named_test_fonts();
    return 0;
}
