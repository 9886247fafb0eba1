/*
 * Stores styled text with a word count that is corrected around each edit instead of being
 * recounted, and colours the text by a fill series. Storages are owned by a table keyed by
 * reference number and live until their retains run out. When attributes are fixed, the storage
 * checks that it belongs to the current container text object or to the open editor, cuts its text
 * into characters, words or laid-out lines, and asks FillSeriesColorForIndex for the colour of
 * each numbered unit.
 */
#include "cocoa/text/ZQTextStorage.h"

#include "cocoa/text/ZQController.h"
#include "cocoa/text/ZQTextContainer.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/LineBreaking.h"
#include "platform/appkit/NotificationCenter.h"
#include "platform/core/SafeMath.h"
#include "render/composite/StyledLayers.h"

#include <algorithm>
#include <unordered_map>

const char* const kTextStorageStatisticsDidChangeNotification = "WQTextStorageStatisticsDidChangeNotification";
UInt8 gSuspendFillSeriesColoring = 0;

namespace {

bool is_break(char16_t c) { return c == u'\r' || c == u'\n'; }

struct Held {
    std::unique_ptr<ZQTextStorage> storage;
    int retains;
};
std::unordered_map<UInt32, Held>& held()
{
    static std::unordered_map<UInt32, Held> all;
    return all;
}
UInt32 g_nextRef = 1;

}

namespace lv {

Ref32<ZQTextStorage> register_text_storage(std::unique_ptr<ZQTextStorage> storage)
{
    if (!storage)
        return {};
    // The counter may wrap: 0 and the numbers still in use are skipped, so a live reference is not
    // handed out twice.
    while (g_nextRef == 0 || held().count(g_nextRef))
        ++g_nextRef;
    const UInt32 ref = g_nextRef++;
    held()[ref] = { std::move(storage), 1 };
    return { ref };
}

ZQTextStorage* text_storage(Ref32<ZQTextStorage> ref)
{
    auto it = held().find(ref.ref);
    return it == held().end() ? nullptr : it->second.storage.get();
}

void retain_text_storage(Ref32<ZQTextStorage> ref)
{
    auto it = held().find(ref.ref);
    if (it != held().end())
        ++it->second.retains;
}

void release_text_storage(Ref32<ZQTextStorage> ref)
{
    auto it = held().find(ref.ref);
    // Erasing the entry deletes the storage, so a pointer got from text_storage must not be used
    // after the last release. Unknown references are ignored.
    if (it != held().end() && --it->second.retains <= 0)
        held().erase(it);
}

std::size_t live_text_storage_count() { return held().size(); }

}

ZQTextStorage::ZQTextStorage(std::u16string text) : NSTextStorage(NSAttributedString(std::move(text))) { }

ZQTextStorage::ZQTextStorage(const NSAttributedString& text) : NSTextStorage(text)
{
    m_wordCount = wordCountForRange({ 0, length() });
}

// Takes the count as given, without a scan. It must match the text, since later edits only
// subtract from it and add to it.
ZQTextStorage::ZQTextStorage(const NSAttributedString& text, UInt32 wordCount)
    : NSTextStorage(text)
    , m_wordCount(wordCount)
{
}

UInt32 ZQTextStorage::wordCountForRange(NSRange range) const
{
    const std::u16string& s = string();
    const UInt32 end = std::min<UInt32>(range.end(), UInt32(s.size()));
    UInt32 count = 0;
    for (UInt32 i = range.location; i < end;) {
        // Goes on by at least one character, or a boundary that does not advance would loop
        // forever. A segment counts once if it holds a letter or digit, and it is read to its own
        // end even past the range.
        const UInt32 next = std::max(lv::next_word_boundary(s, i), i + 1);
        for (UInt32 k = i; k < next && k < s.size(); ++k)
            if (lv::is_alphanumeric(s[k])) {
                ++count;
                break;
            }
        i = next;
    }
    return count;
}

NSRange ZQTextStorage::wordRangeForCharRange(NSRange range) const
{
    const std::u16string& s = string();
    const UInt32 from = lv::previous_word_boundary(s, std::min<UInt32>(range.location, UInt32(s.size())));
    const UInt32 end = std::min<UInt32>(range.end(), UInt32(s.size()));
    const UInt32 to = end >= s.size() ? UInt32(s.size()) : lv::next_word_boundary(s, end);
    return { from, to - from };
}

void ZQTextStorage::replaceCharactersInRange(NSRange range, std::u16string_view text)
{
    const UInt32 loc = std::min(range.location, length());
    const UInt32 len = std::min(range.end(), length()) - loc;
    const UInt32 L = UInt32(text.size());
    // The word range is taken from the old text, counted, and counted again after the edit with
    // its length adjusted: a range of 10 characters with 3 replaced by 5 is recounted as 12. The
    // min below keeps the unsigned count from wrapping under 0.
    const NSRange w = wordRangeForCharRange({ loc, len });
    m_wordCount -= std::min(m_wordCount, wordCountForRange(w));
    NSTextStorage::replaceCharactersInRange({ loc, len }, text);
    m_wordCount += wordCountForRange({ w.location, w.length - len + L });
    lv::post_notification(kTextStorageStatisticsDidChangeNotification, this);
}

void ZQTextStorage::deleteLeadingAndTrailingNewlines()
{
    const std::u16string& s = string();
    std::size_t first = 0;
    while (first < s.size() && is_break(s[first]))
        ++first;
    // An empty text or nothing but breaks. Leaving here lets the backward scans below run without
    // a bounds test, as they are sure to meet another character.
    if (first == s.size()) {
        replaceCharactersInRange({ 0, length() }, u"");
        return;
    }
    std::size_t last = s.size() - 1;
    while (is_break(s[last]))
        --last;
    if (first == 0 && last == s.size() - 1)
        return;
    if (first > 0)
        replaceCharactersInRange({ 0, UInt32(first) }, u"");
    // For two breaks, "Hi" and one break, the first edit removes 2 of 5 characters, so the end has
    // to be found again in the 3 that remain.
    const std::u16string& t = string();
    std::size_t lastNow = t.size() - 1;
    while (is_break(t[lastNow]))
        --lastNow;
    if (lastNow + 1 < t.size())
        replaceCharactersInRange({ UInt32(lastNow + 1), UInt32(t.size() - lastNow - 1) }, u"");
}

void ZQTextStorage::removeTextColorAattributesInRange(NSRange range) { text().removeForegroundColor(range); }

namespace {

NSColor device_color(const RGBColor& c) { return { c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0 }; }

// The series colours of a text object's content record: the count in the high four bits
// of the cache's first byte, the colours in the swatches.
int series_count(ObjectRecHandle h)
{
    TextObjectData* t = lv::text_data(h);
    return t ? (t->fillSeriesCache[0] >> 4) : 0;
}

}

Boolean FillSeriesColorForIndex(const StyleRecord* style, SInt16 n, RGBColor* color)
{
    static const UInt8 fallback[14][3] = { { 85, 0, 14 }, { 0, 50, 20 }, { 50, 0, 60 }, { 85, 35, 0 }, { 45, 25, 85 },
        { 95, 0, 25 }, { 0, 45, 45 }, { 55, 20, 0 }, { 50, 0, 75 }, { 0, 50, 20 }, { 100, 0, 15 }, { 45, 30, 80 },
        { 85, 45, 0 }, { 25, 0, 40 } };
    const int c = series_count(gContainerTextObject);
    int entry = 0;
    if (c > 0) {
        // With 4 colours, start 2 and offset 1, unit 7 lies 5 past the start, 5 mod 4 is 1, and
        // the offset makes it swatch 2. Without repeating, units outside 2 to 5 take the last
        // colour of the series, here swatch 4. floor_mod keeps units before the start from giving
        // a negative remainder.
        const int d = int(lv::floor_mod<long long>(
            (long long)n - (long long)style->fillSeriesStartPos(), c));
        const int k = ((d % c) + int(style->fillSeriesOffset())) % 15;
        if (style->fillSeriesRepeat() || (n >= int(style->fillSeriesStartPos()) && n < int(style->fillSeriesStartPos()) + c))
            entry = k;
        else
            entry = (c + int(style->fillSeriesOffset()) - 1) % 15;
    }
    const UInt16 type = style->fillSeriesType;
    if (type < 1 || type > 3) {
        *color = { 0, 0, 0 };
    } else if (c > 0) {
        *color = lv::text_data(gContainerTextObject)->fillSeriesSwatches[entry].rgb;
    } else {
        // Unit numbers beyond 32767 wrap negative; the palette takes them as positive.
        const int i = ((int(n) % 14) + 14) % 14;
        *color = { UInt16(fallback[i][0] * 65535 / 100), UInt16(fallback[i][1] * 65535 / 100),
            UInt16(fallback[i][2] * 65535 / 100) };
    }
    return 1;
}

// Recolours the whole text whatever the range, because an edit can shift the numbers of all units
// after it. An empty range does nothing.
void ZQTextStorage::fixAttributesInRange(NSRange range)
{
    if (gSuspendFillSeriesColoring || range.length == 0)
        return;
    ZQController* controller = ZQController::sharedZQController();
    const bool editor = controller && (controller->textEditingWindowIsVisible() || controller->textEditorIsOpening);
    NSLayoutManager* manager = editor ? ZQController::sharedZQTextEditBasedLayoutManager()
                                      : ZQController::sharedZQDrawingLayoutManager();
    ObjectRecHandle object = gContainerTextObject && ObjectIsInList(gContainerTextObject) ? gContainerTextObject : nullptr;
    TextObjectData* t = lv::text_data(object);
    if (!t || !t->style.useFillSeriesSpec())
        return;
    // The editor works on a storage of its own, so that one is accepted too while the editor is
    // open or opening; other storages keep their colours.
    const bool own = lv::text_storage((*object)->nsTextStorage) == this;
    if (!own && !(editor && controller && controller->editorTextStorage() == this))
        return;
    gFillSeriesUnit = FillSeriesUnitOfType(t->style.fillSeriesType, gFillSeriesUnit);
    const UInt32 n = length();
    text().removeForegroundColor({ 0, n });
    auto colour = [&](SInt16 unit, NSRange r) {
        RGBColor rgb;
        FillSeriesColorForIndex(&t->style, unit, &rgb);
        text().addForegroundColor(device_color(rgb), r);
    };
    SInt16 unit = 0;
    // Unit 0 numbers characters, 1 word segments, anything else lines. Unlike in
    // wordCountForRange, a segment without letters or digits uses up a number as well.
    if (gFillSeriesUnit == 0) {
        for (UInt32 i = 0; i < n; ++i)
            colour(unit++, { i, 1 });
    } else if (gFillSeriesUnit == 1) {
        for (UInt32 i = 0; i < n;) {
            const UInt32 next = std::max(lv::next_word_boundary(string(), i), i + 1);
            colour(unit++, { i, next - i });
            i = next;
        }
    } else if (!manager || manager->textStorage() != this || manager->numberOfGlyphs() == 0) {
        // Lines are known only from a layout of this very storage; without one the whole text gets
        // a single plain colour.
        text().addForegroundColor({ 0, 1, 0, 1 }, { 0, n });
    } else {
        const UInt32 glyphs = manager->numberOfGlyphs();
        for (UInt32 g = 0; g < glyphs;) {
            NSRange line;
            manager->lineFragmentRectForGlyphAtIndex(g, &line);
            // An empty range would leave g where it is, and the loop would not end.
            if (line.length == 0)
                line = { g, glyphs - g }; // glyphs past the container: one last unit
            const NSRange chars = manager->characterRangeForGlyphRange(line);
            const UInt32 from = std::min(chars.location, n), to = std::min(chars.end(), n);
            if (to > from)
                colour(unit, { from, to - from });
            ++unit;
            g = line.end();
        }
    }
}
