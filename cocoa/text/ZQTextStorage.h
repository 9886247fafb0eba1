// The text storage of every piece of styled text of the Cocoa layer: the text of each
// text object, of the editor and of the drawing text system. It keeps a running word
// count, trims line breaks at both ends and, when the text system fixes attributes,
// colours the whole text by the fill series of the owning text object's style.
#pragma once

#include "foundation/RecordRef.h"
#include "platform/appkit/TextStorage.h"
#include "platform/quickdraw/Quickdraw.h"

#include <memory>

struct StyleRecord;

class ZQTextStorage : public NSTextStorage {
public:
    ZQTextStorage() = default;
    explicit ZQTextStorage(std::u16string text);
    explicit ZQTextStorage(const NSAttributedString& text);
    ZQTextStorage(const NSAttributedString& text, UInt32 wordCount);

    void replaceCharactersInRange(NSRange range, std::u16string_view text) override;
    using NSTextStorage::replaceCharactersInRange;
    void fixAttributesInRange(NSRange range) override;

    UInt32 wordCount() const { return m_wordCount; }
    // Words whose start lies in the range.
    UInt32 wordCountForRange(NSRange range) const;
    // From the word boundary at or before the range's start to the next one after its end.
    NSRange wordRangeForCharRange(NSRange range) const;
    void deleteLeadingAndTrailingNewlines();
    // Removes the foreground colour without an edit.
    void removeTextColorAattributesInRange(NSRange range);

private:
    UInt32 m_wordCount = 0;
};

extern const char* const kTextStorageStatisticsDidChangeNotification; // "WQTextStorageStatisticsDidChangeNotification"

// While non-zero, fixing attributes does no fill-series colouring.
extern UInt8 gSuspendFillSeriesColoring;

// The colour of unit `n` of the style's fill series (palette colours of the current
// container text object, else the fallback palette); returns 1.
Boolean FillSeriesColorForIndex(const StyleRecord* style, SInt16 n, RGBColor* color);

namespace lv {
// The storages held by object records, by reference. A new storage starts with one
// retain; the last release deletes it.
Ref32<ZQTextStorage> register_text_storage(std::unique_ptr<ZQTextStorage> storage);
ZQTextStorage* text_storage(Ref32<ZQTextStorage> ref);
void retain_text_storage(Ref32<ZQTextStorage> ref);
void release_text_storage(Ref32<ZQTextStorage> ref);
// Number of text storages alive, for leak checks in tests.
std::size_t live_text_storage_count();
}
