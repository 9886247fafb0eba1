/*
 * Fits text into a panel's shape by answering each proposed line rect with a horizontal run of the
 * shape's region. The search moves the rect down, has the runs of that band put into the current
 * container-info block and picks the first one wide and tall enough; the rect for the line is then
 * built from it. A later proposal on the same line reads the runs left in that block, so the
 * region and gCurrentContainerInfo must not change in between. The sync methods carry panel and
 * region between the editor's block and the drawing block.
 */
#include "cocoa/text/ZQTextContainer.h"

#include "cocoa/text/EditorCalls.h"
#include "cocoa/text/ZQController.h"
#include "model/Grouping.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"

#include <algorithm>
#include <cmath>

ContainerInfoBlock gDrawingContainerInfo {};
ContainerInfoBlock gEditorContainerInfo {};
ContainerInfoBlock* gCurrentContainerInfo = &gDrawingContainerInfo;
SInt32 gContainerTopMargin = 5;
float gContainerLinePadding = 5.0f;
ObjectRecHandle gContainerTextObject;

namespace {
constexpr int kMaxAttempts = 100;
constexpr SInt32 kStoredRuns = 128;

// Limits the count to what the array holds: a band with 150 runs is searched as 128, and no index
// passes the end.
SInt32 stored_runs(const ContainerInfoBlock& b)
{
    const SInt32 count = b.fragmentCount; // a packed field: copied before it is bound to a reference
    return std::clamp<SInt32>(count, 0, kStoredRuns);
}

// The band from y to y + height, whole points covering the asked span.
bool compute_band(ContainerInfoBlock& b, float y, float height)
{
    // Rounds outwards so that no part of the line is left out: y 5.5 with height 12.25 gives top 5
    // and bottom 18, a band 13 high. Callers read the result as "the band is empty".
    const float top = std::floor(y);
    const float bottom = std::ceil(y + height);
    return FindBandFragments(SInt16(std::clamp(top, -32000.f, 32000.f)), SInt16(std::clamp(bottom - top, 0.f, 32000.f)), &b);
}

bool regions_equal(RgnHandle a, RgnHandle b) { return a && b && EqualRgn(a, b); }

void replace_region(ContainerInfoBlock& b, RgnHandle from)
{
    if (!b.region)
        b.region = NewRgn();
    CopyRgn(from, b.region);
}
}

ObjectRecHandle ContainerInfoPanel(const ContainerInfoBlock& block) { return ObjectRecHandle(Handle::from_ref(block.reserved)); }
void SetContainerInfoPanel(ContainerInfoBlock& block, ObjectRecHandle panel) { block.reserved = panel.ref(); }

void SelectContainerInfoBlock(UInt8 editor) { gCurrentContainerInfo = editor ? &gEditorContainerInfo : &gDrawingContainerInfo; }

void DisposeContainerInfoBlocks()
{
    for (ContainerInfoBlock* b : { &gDrawingContainerInfo, &gEditorContainerInfo }) {
        if (b->region)
            DisposeRgn(b->region);
        *b = ContainerInfoBlock {};
    }
    gCurrentContainerInfo = &gDrawingContainerInfo;
}

Boolean ZQTextContainer::changeTextContainerRegion(ObjectRecHandle panel, RgnHandle region)
{
    ContainerInfoBlock& b = *gCurrentContainerInfo;
    SetContainerInfoPanel(b, panel);
    // Also ends a call that passes in the block's own region, which the dispose below would free
    // before it is copied.
    if (regions_equal(b.region, region))
        return false;
    if (b.region)
        DisposeRgn(b.region);
    b.region = nullptr;
    if (region) {
        b.region = NewRgn();
        CopyRgn(region, b.region);
    }
    // Runs of the old shape must not be picked by a proposal that starts right of 0, which as a
    // rule uses the stored band.
    b.fragmentCount = 0;
    return true;
}

// An x of 0 means a new line, and a y of 0 with it the first line of the container; another x
// normally goes on in the band already stored. A failed attempt sets step, and the next one moves
// the rect down by it and computes a new band. The caller goes on with the moved rect.
SInt32 ZQTextContainer::findIndexOfFirstZQTextContainerSuitableFragmentRect(NSRect* P, bool* isStartOfLine)
{
    ContainerInfoBlock& b = *gCurrentContainerInfo;
    if (!b.region)
        return -1;
    Rect box;
    GetRegionBounds(b.region, &box);
    const float boxBottom = float(box.bottom - box.top);
    const float boxRight = float(box.right - box.left);
    // Padding on both sides plus 8 points for text: with padding 5 a run narrower than 18 is
    // passed over.
    const SInt32 minWidth = SInt32(2 * lineFragmentPadding() + 8);
    float step = 0;
    SInt32 result = -1;
    bool bandEmpty = false, firstLine = false, restartAtLeft = false;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (restartAtLeft) {
            restartAtLeft = false;
            P->origin.x = 0;
        }
        if (P->origin.x == 0) {
            if (P->origin.y == 0) {
                // A text object no longer in the list gives way to the first selected plain text,
                // or to none; with none, margin and padding keep their last values.
                if (gContainerTextObject && !ObjectIsInList(gContainerTextObject)) {
                    ObjectRecHandle first;
                    gContainerTextObject = GetFirstSelectedPlainText(&first) ? first : nullptr;
                }
                if (gContainerTextObject && *gContainerTextObject) {
                    gContainerTopMargin = SInt32((*gContainerTextObject)->topMarginInContainer());
                    gContainerLinePadding = float((*gContainerTextObject)->lineFragmentPadding);
                }
                firstLine = true;
                P->origin.y += float(gContainerTopMargin);
            }
            // A line that moves down keeps its own height (the band is not made taller).
            P->origin.y += step;
            if (P->origin.y > boxBottom)
                return result;
            bandEmpty = compute_band(b, P->origin.y, P->size.height);
            *isStartOfLine = true;
        } else if (stored_runs(b) > 0 && P->origin.x == b.fragments[0].left && P->origin.y == b.fragments[0].top
            && P->size.height != float(b.fragments[0].bottom - b.fragments[0].top)) {
            // The same line start proposed again with another height needs a band of that height.
            bandEmpty = compute_band(b, P->origin.y, P->size.height);
            *isStartOfLine = true;
        }
        const SInt32 n = stored_runs(b);
        const float rightLimit = n > 0 ? float(b.fragments[n - 1].right) : boxRight;
        if (rightLimit <= P->origin.x)
            return result;
        if (bandEmpty) {
            if (!ContainerInfoPanel(b) || !b.region || P->origin.y + P->size.height >= boxBottom)
                return result;
            restartAtLeft = true;
        } else {
            for (SInt32 i = 0; i < n; ++i) {
                Rect& run = b.fragments[i];
                // Trims the stored run to where the proposal starts, because the line's rect is
                // built from the run and not from the proposal.
                if (P->origin.x > run.left && P->origin.x < run.right)
                    run.left = SInt16(P->origin.x);
                if (run.left >= P->origin.x && run.right - run.left >= minWidth
                    && float(run.bottom - run.top) >= P->size.height) {
                    result = i;
                    break;
                }
                if (!firstLine && i == n - 1) {
                    if (P->origin.y + P->size.height >= boxBottom)
                        return -1;
                    restartAtLeft = true;
                }
            }
        }
        if (firstLine) {
            if (result >= 0 || P->origin.y + P->size.height >= boxBottom)
                return result;
            // The first line creeps down point by point to find the highest fit, at most 99 points
            // in 100 attempts. Later lines move by their whole height, 14 for 14.6.
            step = 1;
        } else {
            step = std::max(1.f, std::floor(P->size.height));
            if (result >= 0)
                return result;
        }
    }
    return result;
}

NSRect ZQTextContainer::lineFragmentRectForProposedRect(NSRect proposed, NSRect* remaining)
{
    bool isStartOfLine = false;
    const SInt32 i = findIndexOfFirstZQTextContainerSuitableFragmentRect(&proposed, &isStartOfLine);
    const NSRect R = NSTextContainer::lineFragmentRectForProposedRect(proposed, remaining);
    const NSRect zero = NSMakeRect(0, 0, 0, 0);
    // Nothing fits: both rects get zero width. The caller must pass a rect in remaining, as it is
    // written without a test.
    if (i < 0) {
        *remaining = zero;
        return NSMakeRect(R.origin.x, R.origin.y, 0, R.size.height);
    }
    const ContainerInfoBlock& b = *gCurrentContainerInfo;
    const SInt32 n = stored_runs(b);
    const Rect& run = b.fragments[i];
    const bool hasNext = i + 1 < n;
    // With runs 0 to 100 and 140 to 220, taking the first returns x 0, width 100, and leaves x
    // 140, width 80, for the next proposal. A line start in a band of one run keeps the remainder
    // set by the base class.
    if (isStartOfLine) {
        if (n > 1)
            *remaining = hasNext ? NSMakeRect(b.fragments[i + 1].left, run.top, b.fragments[i + 1].right - b.fragments[i + 1].left, R.size.height)
                                 : NSMakeRect(run.right, run.top, 0, R.size.height);
    } else {
        *remaining = hasNext ? NSMakeRect(b.fragments[i + 1].left, run.top, b.fragments[i + 1].right - b.fragments[i + 1].left, R.size.height)
                             : zero;
    }
    return NSMakeRect(run.left, run.top, run.right - run.left, R.size.height);
}

void ZQTextContainer::syncEditorContainerInfoToDrawingContainerInfo()
{
    if (!IsCocoaTextEditorVisible())
        return;
    if (ContainerInfoPanel(gEditorContainerInfo) == ContainerInfoPanel(gDrawingContainerInfo) && gDrawingContainerInfo.region)
        replace_region(gEditorContainerInfo, gDrawingContainerInfo.region);
}

void ZQTextContainer::syncDrawingContainerInfoWithEditor()
{
    if (!IsCocoaTextEditorVisible())
        return;
    const ObjectRecHandle editorPanel = ContainerInfoPanel(gEditorContainerInfo);
    bool tookPanel = false;
    if (editorPanel) {
        SetAllObjectsSelected(false);
        SelectGroupMembers(editorPanel, true);
        if (ContainerInfoPanel(gDrawingContainerInfo) != editorPanel) {
            SetContainerInfoPanel(gDrawingContainerInfo, editorPanel);
            tookPanel = true;
        }
    }
    // When both blocks already had the same panel, the drawing block keeps its region; the
    // editor's is taken only along with a newly adopted panel or when the editor has none.
    if (gEditorContainerInfo.region && !regions_equal(gDrawingContainerInfo.region, gEditorContainerInfo.region)
        && (!editorPanel || tookPanel))
        replace_region(gDrawingContainerInfo, gEditorContainerInfo.region);
    gCurrentContainerInfo = &gEditorContainerInfo;
}
