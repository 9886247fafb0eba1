/*
 * Loads one of the bundled shape files, chosen by gCustomPathIndex, and either gives its path to a
 * panel or places it on the page as a new object. The file is read whole into a handle, which the
 * loader owns and frees after the EPS path reader has turned it into nodes. A placed shape is
 * moved to the target rectangle, brought to the view's zoom, and its window is redrawn.
 */
#include "postscript/CustomPathLibrary.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectScaling.h"
#include "model/ObjectRegions.h"
#include "platform/core/MacErrors.h"
#include "platform/core/Memory.h"
#include "platform/files/Bundle.h"
#include "platform/files/FileSystem.h"
#include "postscript/EPSPathReader.h"
#include "render/page/PageGeometry.h"
#include "foundation/AlertRequests.h"
#include "model/WindowTable.h"
#include "render/page/WindowPagePoints.h"
#include "render/page/ZoomedPage.h"
#include "model/PageViewState.h"

#include <fstream>
#include <system_error>

// The whole image rectangle of the object placed last; it stays empty until a placement succeeds
// and is emptied again by the reset.
Rect gPlacementRect {};

namespace {

constexpr const char* kCustomPathFiles[kCustomPathCount] = { "Cloud.ai", "SpeechBubble1.ai", "SpeechBubble2.ai",
    "SpeechBubble3.ai", "SpeechBubble4.ai", "ThoughtBubble1.ai", "ThoughtBubble2.ai", "Sign1.ai", "Sign2.ai",
    "Sign3.ai", "Sign4.ai", "Sign5.ai", "Sign6.ai", "OvalFrame1.ai", "SquareFrame.ai", "BumpyFrame.ai",
    "AwardRibbon.ai", "Stamp.ai", "Hearts.ai", "Clubs.ai", "Spades.ai", "Diamonds.ai", "Badge.ai", "Ribbon.ai",
    "MapleLeaf.ai", "Oranament1.ai", "Floral1.ai", "YinYang.ai", "Snowflake1.ai", "Spiral.ai", "TShirt.ai",
    "ShadedStar.ai" };

// A shape file is a few kilobytes; anything larger than this is not one of ours.
constexpr std::uintmax_t kLargestShapeFile = 64u << 20;

}

std::string lv::custom_path_file_name(UInt32 index)
{
    return index < kCustomPathCount ? kCustomPathFiles[index] : "";
}

void lv::reset_custom_path_library()
{
    gCustomPathIndex = 0;
    gPlacementRect = {};
}
const lv::RegisterReset g_reset_custom_path_library("custom path library", 160, lv::reset_custom_path_library);

namespace {

// The global rectangle in page points of the current document's page view (scroll, rulers
// and zoom taken off); as it is without a document window.
Rect global_rect_to_page(Rect r)
{
    WindowControlBlock* block = gCurDocControlBlock;
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    if (!window)
        return r;
    const Point topLeft = lv::window_to_page(block, lv::global_to_window(window, { r.top, r.left }));
    const Point bottomRight = lv::window_to_page(block, lv::global_to_window(window, { r.bottom, r.right }));
    return { topLeft.v, topLeft.h, bottomRight.v, bottomRight.h };
}

}

void PlaceEPSPathsInRect(Handle text, const Rect* rect)
{
    if (!text || !rect)
        return;
    const Rect place = global_rect_to_page(*rect);
    // The import answers 1 whatever it finds, so a changed top object is the only sign that a path
    // was made. Without this check the code below would move an object the user already had.
    ObjectRecHandle before = gTopObjectHandle;
    ImportEPSPathsFromHandle(ObjectRecHandle {}, text);
    ObjectRecHandle made = gTopObjectHandle;
    if (!made || !*made || made == before)
        return; // nothing drawable in the text
    const Rect r = (*made)->rect;
    // Only the rectangle's top-left corner counts; its size does not stretch the shape. An object
    // whose left edge is 40, placed at left 100, moves 60 to the right.
    OffsetObject(made, SInt16(place.left - r.left), SInt16(place.top - r.top));
    // The paths were read at full size: the placed object alone is brought to the view's
    // zoom (scaling the selection would scale what the user had selected with it).
    if (gZoomPercent != 100) {
        // The two rectangles differ only by the zoom: at 50 percent a page 792 points high gives
        // 396 for atZoom and 792 for atFull.
        const Rect atFull { 0, 0, gPageSize.v, gPageSize.h };
        const Rect atZoom { 0, 0, SInt16(SInt32(gPageSize.v) * gZoomPercent / 100),
            SInt16(SInt32(gPageSize.h) * gZoomPercent / 100) };
        ScaleObjectBetweenRects(made, atZoom, atFull);
    }
    RecomputePageViewRects();
    RecalcObjectBounds(made);
    gPlacementRect = (*made)->totalImageRect;
    if (WindowControlBlock* block = gCurDocControlBlock)
        if (WindowRef window = WindowOfBlock(block))
            InvalidateWindowContent(window);
    gFileIsDirty = 1;
}

Boolean LoadCustomPathLibrary(ObjectRecHandle object, const Rect* rect)
{
    if (gCustomPathIndex >= kCustomPathCount)
        gCustomPathIndex = 0;
    const std::string bundle = lv::bundle_directory();
    if (bundle.empty())
        return false;
    const std::string path
        = lv::join_path(lv::join_path(bundle, "CustomPaths"), lv::custom_path_file_name(gCustomPathIndex));
    std::uint64_t length = 0;
    if (!lv::regular_file_size(path, &length))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An oversized file leaves the handle null, so it ends in the same out-of-memory alert as a
    // failed allocation.
    Handle text = length <= kLargestShapeFile ? NewHandle(Size(length)) : nullptr;
    if (!text || GetHandleSize(text) != Size(length)) {
        if (text)
            DisposeHandle(text);
        ShowOSErrorAlert(memFullErr);
        return false;
    }
    HLock(text);
    in.read(*text, std::streamsize(length));
    // A short read would leave the end of the handle unfilled and the parser would take those
    // bytes for path text, so the whole file is dropped.
    const bool whole = in.gcount() == std::streamsize(length);
    HUnlock(text);
    if (!whole) {
        DisposeHandle(text);
        return false;
    }
    const Rect place = rect ? *rect : Rect { 100, 100, 300, 300 };
    if (object && *object && IsPanelObject(object)) {
        LoadEPSPathsIntoObject(object, text, &place);
    } else {
        PlaceEPSPathsInRect(text, &place);
    }
    // Both routes finish parsing before they return and the reader forgets the text, so the handle
    // can go now.
    DisposeHandle(text);
    return true;
}
