/*
 * Connects window blocks to their page view records through numbered references, and computes the
 * content and ruler rectangles. A block stores only the number, and resolving it looks in a
 * registry that holds plain pointers, so a record must be unregistered before it is freed. Zoom,
 * layout and popup requests are passed on to whatever is installed in the slots.
 */
#include "model/PageViewRecord.h"

#include "model/WindowTable.h"
#include "platform/toolbox/MacWindows.h"

#include <unordered_map>

Rect gDocumentContentRect;
Rect gHorizRulerRect;
Rect gVertRulerRect;
Rect gRulerCornerRect;
SInt16 gRulerThicknessInEffect = kRulerThickness;

lv::UpwardCall<void(WindowControlBlock*, SInt32)> lv::set_page_view_zoom;
lv::UpwardCall<void(WindowControlBlock*, Boolean)> lv::layout_document_window_views;
lv::UpwardCall<Boolean(WindowRef, EventRef, Point, WindowControlBlock*, SInt32*)> lv::show_object_popup_at_click;

namespace {

// Held inside a function so that it is built on first use, whatever the order in which static
// objects are initialised.
std::unordered_map<UInt32, ScalingScrollerData*>& registry()
{
    static std::unordered_map<UInt32, ScalingScrollerData*> r;
    return r;
}
// Starts at 1, leaving 0 free to mean no record.
UInt32 g_next_ref = 1;

}

// Uses find rather than indexing, which would add an empty entry for an unknown reference.
ScalingScrollerData* ResolveScalingScrollerData(Ref32<ScalingScrollerData> ref)
{
    auto it = registry().find(ref.ref);
    return it == registry().end() ? nullptr : it->second;
}

namespace lv {

// The registry does not own the record. Registering one twice gives two references, and
// forget_scaling_scroller removes only one entry per call.
Ref32<ScalingScrollerData> register_scaling_scroller(ScalingScrollerData* data)
{
    UInt32 ref = g_next_ref++;
    registry()[ref] = data;
    return { ref };
}

void unregister_scaling_scroller(Ref32<ScalingScrollerData> ref) { registry().erase(ref.ref); }

void forget_scaling_scroller(const ScalingScrollerData* data)
{
    for (auto it = registry().begin(); it != registry().end(); ++it) {
        if (it->second == data) {
            registry().erase(it);
            // Leaving at once matters, because erasing has made the iterator invalid.
            break;
        }
    }
}

}

// A horizontal scroll value of 2900 gives a page offset of 100. Both output pointers must be
// valid.
void ReadScrollerControlValues(const ScalingScrollerData* data, SInt32* horizontal, SInt32* vertical)
{
    *horizontal = data ? kPasteboardMargin - data->wCurHVal : 0;
    *vertical = data ? kPasteboardMargin - data->wCurVVal : 0;
}

void GetDocumentContentRect(Ref32<OpaqueWindowPtr> windowRef, Rect* r)
{
    WindowRef window = lv::window_from_reference(windowRef.ref);
    WindowControlBlock* block = GetWindowControlBlock(window);
    if (!window && block)
        window = WindowOfBlock(block);
    // Stays zero when no window is found, and the content rectangle then comes out inverted, with
    // bottom and right negative.
    Rect pb {};
    if (window)
        GetWindowPortBounds(window, &pb);
    const ScalingScrollerData* data = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    // A missing record counts as rulers shown. A port 600 high and 800 wide gives 15, 15, 585, 785
    // (top, left, bottom, right) with rulers and 0, 0, 585, 785 without.
    const SInt16 ruler = !data || data->wRulersShown ? kRulerThickness : 0;
    *r = { SInt16(pb.top + ruler), SInt16(pb.left + ruler), SInt16(pb.bottom - kScrollBarWidth),
        SInt16(pb.right - kScrollBarWidth) };
    // The ruler rectangles keep their full thickness even when the rulers are hidden.
    gRulerCornerRect = { pb.top, pb.left, SInt16(pb.top + kRulerThickness), SInt16(pb.left + kRulerThickness) };
    gHorizRulerRect = { pb.top, r->left, SInt16(pb.top + kRulerThickness), r->right };
    gVertRulerRect = { r->top, pb.left, r->bottom, SInt16(pb.left + kRulerThickness) };
}

void SetPageViewZoom(WindowControlBlock* block, SInt32 percent) { lv::set_page_view_zoom(block, percent); }

void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean flag) { lv::layout_document_window_views(block, flag); }

Boolean ShowObjectPopupAtClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block, SInt32* chosen)
{
    // Cleared first, so the caller reads 0 even if nothing behind the slot writes a choice.
    if (chosen)
        *chosen = 0;
    return lv::show_object_popup_at_click(window, event, local, block, chosen);
}
