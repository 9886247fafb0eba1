// The rectangles the style workshop's window and pages place their controls by. Each
// table comes from one dialog item list of the application's resource file; only the
// items' display rectangles are used, and a list shorter than its table leaves the rest
// of the table zero.
#pragma once

#include "platform/core/MacTypes.h"

// How a list's rectangles become a table's entries.
enum WorkshopLayoutRule : UInt8 {
    // As stored.
    kLayoutAsStored = 0,
    // Entry 0 is item 1 less the top-left of item 0; entry k (k >= 1) is item k + 1 less
    // the top-left of item 1 as stored.
    kLayoutRuleA,
    // Entry k - 1 is item k less the top-left of item 0.
    kLayoutRuleB,
    // Entry k is item k less the top-left of item 0 (so entry 0 starts at the origin).
    kLayoutRuleC,
};

constexpr SInt16 kWorkshopFirstLayoutID = 605;
constexpr int kWorkshopLayoutCount = 12;

extern Rect gWorkshopPageRects[3];          // 605: page container, page selector, window content
extern Rect gMainFillPaneRects[31];         // 606
extern Rect gMainPinStripePaneRects[24];    // 607
extern Rect gMainOutlinePaneRects[23];      // 608
extern Rect gShadowFillPaneRects[31];       // 609
extern Rect gShadowPinStripePaneRects[24];  // 610
extern Rect gShadowOutlinePaneRects[23];    // 611
extern Rect gEffectsPageRects[13];          // 612
extern Rect gBevelPaneRects[13];            // 613
extern Rect gBumpPaneRects[14];             // 614
extern Rect gGlossPaneRects[16];            // 615
extern Rect gCastShadowWindowRects[13];     // 616

// Reads the display rectangles of an item list's stored bytes: at most `maxItems`, and
// never past the end of the data. Answers how many were read; -1 when the data is not an
// item list (shorter than its header, or items with data of their own, which would put
// the next item's rectangle elsewhere).
SInt32 ReadItemListRects(const UInt8* data, Size length, Rect* out, SInt32 maxItems);
// Fills `table` (`entries` long) from item list `listID` by the rule; the table is zeroed
// first. Answers the number of entries taken from the list.
SInt32 LoadWorkshopLayout(SInt16 listID, Rect* table, SInt32 entries, WorkshopLayoutRule rule);
// Loads the twelve tables from lists 605-616.
void LoadWorkshopLayouts();
// The rectangle moved by minus (dh, dv) for a whole run of entries.
void OffsetLayoutEntries(Rect* table, SInt32 first, SInt32 last, SInt16 dh, SInt16 dv);

namespace lv {
void reset_workshop_layouts();
}
