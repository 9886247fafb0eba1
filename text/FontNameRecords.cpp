/*
 * Picks the best name from a font's name table, packs a family and style name into one record, and
 * keeps such records in a sorted array without duplicates. A record is built by searching for the
 * family name first and then for the style name with the family name's codes, so that the two
 * agree where the font allows it. The array insertion relies on the same family-then-style
 * comparison throughout, so the array must already be in that order.
 */
#include "text/FontNameRecords.h"

#include "platform/core/MacErrors.h"
#include "platform/fonts/TextUtilities.h"

#include <cstring>

namespace {

struct NameCodes {
    FontPlatformCode platform;
    FontScriptCode script;
    FontLanguageCode language;
};

// A lower rank is preferred.
int platform_rank(FontPlatformCode p)
{
    if (p == kFontMacintoshPlatform)
        return 0;
    return p == kFontUnicodePlatform ? 1 : 2;
}

// A strict test: names that tie are not better than each other, so the search keeps the one that
// comes first in the font's table. That also covers two different platforms of rank 2, and
// differing scripts outside the Macintosh platform.
bool better(const NameCodes& a, const NameCodes& b)
{
    if (platform_rank(a.platform) != platform_rank(b.platform))
        return platform_rank(a.platform) < platform_rank(b.platform);
    if (a.platform != b.platform)
        return false;
    if (a.script == b.script)
        return LanguageOrder(LangCode(a.language), LangCode(b.language)) < 0;
    return a.platform == kFontMacintoshPlatform && ScriptOrder(ScriptCode(a.script), ScriptCode(b.script)) < 0;
}

// All bits set is the "no code given" value, which accepts any code.
bool wanted(UInt32 given, UInt32 value) { return given == 0xFFFFFFFFu || given == value; }

SInt16 compare_names(const UInt8* a, UInt32 aLen, SInt16 aScript, const UInt8* b, UInt32 bLen, SInt16 bScript)
{
    return TextOrder(a, b, SInt32(aLen), SInt32(bLen), aScript, bScript, 0, 0);
}

SInt16 compare_records(const FontNameRecord* a, const FontNameRecord* b)
{
    SInt16 order = compare_names(FontNameRecordFamily(a), a->familyLength, a->familyScript, FontNameRecordFamily(b),
        b->familyLength, b->familyScript);
    if (order != 0)
        return order;
    return compare_names(FontNameRecordStyle(a), a->styleLength, a->styleScript, FontNameRecordStyle(b), b->styleLength,
        b->styleScript);
}

// An empty name is not hidden, so a record may have an empty style name.
bool hidden_name(const UInt8* bytes, UInt32 length) { return length > 0 && (bytes[0] == '.' || bytes[0] == '%'); }

}

OSStatus FindBestFontName(ATSUFontID font, FontNameCode code, FontPlatformCode* platform, FontScriptCode* script,
    FontLanguageCode* language, ItemCount* index, ByteCount bufferSize, Ptr buffer, ByteCount* nameLength)
{
    if (!platform || !script || !language || !index)
        return paramErr;
    NameCodes given { *platform, *script, *language };
    bool allGiven = given.platform != kFontNoPlatformCode && given.script != kFontNoScriptCode
        && given.language != kFontNoLanguageCode;
    if (allGiven) {
        OSStatus err = ATSUFindFontName(font, code, given.platform, given.script, given.language, bufferSize, buffer,
            nameLength, index);
        // Success and every other error go straight back; only a missing exact name falls through
        // to the wider search.
        if (err != kATSUNoFontNameErr)
            return err;
        // No name with exactly those codes: the best of the others.
        given = { kFontNoPlatformCode, kFontNoScriptCode, kFontNoLanguageCode };
    }
    ItemCount names = 0;
    OSStatus err = ATSUCountFontNames(font, &names);
    if (err != noErr)
        return err;
    bool found = false;
    NameCodes best {};
    ItemCount bestIndex = 0;
    for (ItemCount i = 0; i < names; ++i) {
        FontNameCode c;
        NameCodes n;
        // No buffer is passed, since only the codes matter for choosing. A name that cannot be
        // read is skipped rather than ending the search.
        if (ATSUGetIndFontName(font, i, 0, nullptr, nullptr, &c, &n.platform, &n.script, &n.language) != noErr)
            continue;
        if (c != code || !wanted(given.platform, n.platform) || !wanted(given.script, n.script)
            || !wanted(given.language, n.language))
            continue;
        if (!found || better(n, best)) {
            found = true;
            best = n;
            bestIndex = i;
        }
    }
    if (!found)
        return kATSUNoFontNameErr;
    *platform = best.platform;
    *script = best.script;
    *language = best.language;
    *index = bestIndex;
    return ATSUGetIndFontName(font, bestIndex, bufferSize, buffer, nameLength, nullptr, nullptr, nullptr, nullptr);
}

FontNameRecordPtr NewFontNameRecord(ATSUFontID font, SInt16 instanceIndex, FontNameCode styleNameCode)
{
    FontPlatformCode platform = kFontNoPlatformCode;
    FontScriptCode script = kFontNoScriptCode;
    FontLanguageCode language = kFontNoLanguageCode;
    ItemCount familyIndex = 0, styleIndex = 0;
    ByteCount familyLength = 0, styleLength = 0;
    if (FindBestFontName(font, kFontFamilyName, &platform, &script, &language, &familyIndex, 0, nullptr, &familyLength)
        != noErr)
        return nullptr;
    // The style search starts from the codes of the chosen family name, so an exact match in the
    // same script and language wins; failing that, the search widens to any codes and may settle
    // on another script.
    FontPlatformCode stylePlatform = platform;
    FontScriptCode styleScript = script;
    FontLanguageCode styleLanguage = language;
    if (FindBestFontName(font, styleNameCode, &stylePlatform, &styleScript, &styleLanguage, &styleIndex, 0, nullptr,
            &styleLength)
        != noErr)
        return nullptr;
    // The names are later ordered as script-coded text by TextOrder, so a Unicode or other name
    // cannot go into a record.
    if (platform != kFontMacintoshPlatform || stylePlatform != kFontMacintoshPlatform || familyLength == 0)
        return nullptr;
    // One block holds the header and both names. "Times" and "Bold" take 22 + 5 + 4 = 31 bytes,
    // with styleOffset 5; the names have no terminator or length byte.
    auto* record = reinterpret_cast<FontNameRecord*>(NewPtrClear(Size(sizeof(FontNameRecord) + familyLength + styleLength)));
    if (!record)
        return nullptr;
    record->fontID = font;
    record->familyScript = SInt16(script);
    record->styleScript = SInt16(styleScript);
    record->familyLength = familyLength;
    record->styleLength = styleLength;
    record->instanceIndex = instanceIndex;
    record->styleOffset = familyLength;
    auto* names = reinterpret_cast<char*>(record + 1);
    ByteCount got = 0;
    // The lengths came from an earlier query, so each read must give exactly that many bytes or
    // the record is dropped.
    bool ok = ATSUGetIndFontName(font, familyIndex, familyLength, names, &got, nullptr, nullptr, nullptr, nullptr) == noErr
        && got == familyLength
        && ATSUGetIndFontName(font, styleIndex, styleLength, names + familyLength, &got, nullptr, nullptr, nullptr,
               nullptr)
            == noErr
        && got == styleLength;
    if (!ok || hidden_name(FontNameRecordFamily(record), familyLength)
        || hidden_name(FontNameRecordStyle(record), styleLength)) {
        DisposePtr(reinterpret_cast<Ptr>(record));
        return nullptr;
    }
    return record;
}

Boolean InsertFontNameRecordSorted(FontNameRecordPtr record, FontNameRecordPtr array[], ItemCount* count)
{
    if (!record || !array || !count)
        return false;
    ItemCount low = 0, high = *count;
    // Records before low sort before the new one and those from high on sort after it. With three
    // records and a new one that belongs between the second and third, mid is 1 and low becomes 2,
    // then mid is 2 and high becomes 2: the slot is 2.
    while (low < high) {
        ItemCount mid = low + (high - low) / 2;
        SInt16 order = compare_records(record, array[mid]);
        if (order == 0)
            return false;
        if (order < 0)
            high = mid;
        else
            low = mid + 1;
    }
    // Shifts the tail up by one slot, which is why the array needs room for count + 1 pointers;
    // memmove because the two ranges overlap.
    std::memmove(array + low + 1, array + low, (*count - low) * sizeof(FontNameRecordPtr));
    array[low] = record;
    ++*count;
    return true;
}
