/*
 * Turns stored dialog item lists into tables of control rectangles. LoadWorkshopLayouts walks
 * kTables, where a table's position gives its list number; LoadWorkshopLayout zeroes the table,
 * has ReadItemListRects decode the bytes into a temporary vector, and shifts the results by the
 * table's rule. A list that can't be loaded leaves its own table zero and doesn't stop the others.
 */
#include "palettes/workshop/WorkshopLayouts.h"

#include "platform/core/Memory.h"
#include "platform/files/Resources.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

Rect gWorkshopPageRects[3];
Rect gMainFillPaneRects[31];
Rect gMainPinStripePaneRects[24];
Rect gMainOutlinePaneRects[23];
Rect gShadowFillPaneRects[31];
Rect gShadowPinStripePaneRects[24];
Rect gShadowOutlinePaneRects[23];
Rect gEffectsPageRects[13];
Rect gBevelPaneRects[13];
Rect gBumpPaneRects[14];
Rect gGlossPaneRects[16];
Rect gCastShadowWindowRects[13];

namespace {

// `entries` must equal the array's real length, since it sets how many bytes are cleared and how
// many rectangles may be written.
struct LayoutTable {
    Rect* table;
    SInt32 entries;
    WorkshopLayoutRule rule;
};

// The order is fixed: row 0 loads list 605, row 11 list 616.
const LayoutTable kTables[kWorkshopLayoutCount] = {
    { gWorkshopPageRects, 3, kLayoutAsStored },
    { gMainFillPaneRects, 31, kLayoutRuleA },
    { gMainPinStripePaneRects, 24, kLayoutRuleA },
    { gMainOutlinePaneRects, 23, kLayoutRuleA },
    { gShadowFillPaneRects, 31, kLayoutRuleA },
    { gShadowPinStripePaneRects, 24, kLayoutRuleA },
    { gShadowOutlinePaneRects, 23, kLayoutRuleA },
    { gEffectsPageRects, 13, kLayoutRuleB },
    { gBevelPaneRects, 13, kLayoutRuleB },
    { gBumpPaneRects, 14, kLayoutRuleB },
    { gGlossPaneRects, 16, kLayoutRuleB },
    { gCastShadowWindowRects, 13, kLayoutRuleC },
};

// The bytes are stored high byte first; the cast to SInt16 keeps negative coordinates, so FF F6
// gives -10.
SInt16 be16(const UInt8* p) { return SInt16((p[0] << 8) | p[1]); }

Rect moved(Rect r, const Rect& origin)
{
    OffsetRect(&r, SInt16(-origin.left), SInt16(-origin.top));
    return r;
}

}

SInt32 ReadItemListRects(const UInt8* data, Size length, Rect* out, SInt32 maxItems)
{
    if (!data || length < 2)
        return -1;
    // The header stores the item count less one, so a stored 0 means one item.
    const SInt32 stored = SInt32(UInt16(be16(data))) + 1;
    const SInt32 wanted = std::min(stored, maxItems);
    SInt32 offset = 2;
    SInt32 count = 0;
    for (; count < wanted; ++count) {
        // 4 reserved bytes, the rectangle, the item type and the data length.
        if (offset + 14 > length)
            break;
        const UInt8* item = data + offset;
        if (item[13] != 0)
            return -1;
        out[count] = { be16(item + 4), be16(item + 6), be16(item + 8), be16(item + 10) };
        offset += 14;
    }
    return count;
}

SInt32 LoadWorkshopLayout(SInt16 listID, Rect* table, SInt32 entries, WorkshopLayoutRule rule)
{
    std::memset(table, 0, sizeof(Rect) * std::size_t(entries));
    Handle h = GetResource(FOUR_CHAR_CODE("DITL"), listID);
    if (!h || ResError() != noErr || !*h)
        return 0;
    // Rule A and B read one item more than the table holds (item 0 is the origin only).
    const SInt32 items = rule == kLayoutRuleA || rule == kLayoutRuleB ? entries + 1 : entries;
    std::vector<Rect> rects(static_cast<std::size_t>(items));
    const SInt32 read = ReadItemListRects(reinterpret_cast<const UInt8*>(*h), GetHandleSize(h), rects.data(), items);
    ReleaseResource(h);
    if (read <= 0)
        return 0;
    SInt32 taken = 0;
    switch (rule) {
    case kLayoutAsStored:
        for (; taken < read; ++taken)
            table[taken] = rects[std::size_t(taken)];
        break;
    case kLayoutRuleA:
        if (read < 2)
            return 0;
        // If item 0 starts at left 10, top 20 and item 1 at 30, 50, entry 0 starts at 20, 30. An
        // item 2 at 35, 60 then becomes entry 1 at 5, 10, because `moved` works on a copy and
        // rects[1] keeps its stored position.
        table[0] = moved(rects[1], rects[0]);
        taken = 1;
        for (SInt32 k = 1; k + 1 < read; ++k, ++taken)
            table[k] = moved(rects[std::size_t(k + 1)], rects[1]);
        break;
    case kLayoutRuleB:
        for (SInt32 k = 1; k < read; ++k, ++taken)
            table[k - 1] = moved(rects[std::size_t(k)], rects[0]);
        break;
    case kLayoutRuleC:
        for (; taken < read; ++taken)
            table[taken] = moved(rects[std::size_t(taken)], rects[0]);
        break;
    }
    return taken;
}

void LoadWorkshopLayouts()
{
    for (int i = 0; i < kWorkshopLayoutCount; ++i)
        LoadWorkshopLayout(SInt16(kWorkshopFirstLayoutID + i), kTables[i].table, kTables[i].entries, kTables[i].rule);
}

// `last` is included, and a `last` below `first` moves nothing. The bounds aren't checked against
// the table.
void OffsetLayoutEntries(Rect* table, SInt32 first, SInt32 last, SInt16 dh, SInt16 dv)
{
    for (SInt32 k = first; k <= last; ++k)
        OffsetRect(&table[k], SInt16(-dh), SInt16(-dv));
}

void lv::reset_workshop_layouts()
{
    for (const LayoutTable& t : kTables)
        std::memset(t.table, 0, sizeof(Rect) * std::size_t(t.entries));
}
