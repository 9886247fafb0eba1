// Toolbars: the toolbar record, its items, the strip's view and its layout.
#include "platform/toolbox/HIToolbar.h"

#include "platform/toolbox/Toolbox_p.h"

#include "platform/quartz/CGContext.h"
#include "platform/quartz/CGImage.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cmath>
#include <map>

// Builds a window's toolbar strip: a toolbar record holds an ordered item list, a side table keeps
// each item's state, and one view above the window content shows the strip. Attaching a toolbar
// creates that view and, the first time, asks the delegate window for the default items; layout
// then gives each item a cell. Drawing, hit testing, labels and help text all read those cells, so
// a change to the list or to a width must be followed by a layout. A click becomes an action event
// to the item and, if that goes unhandled, a command event to a window.
const CFStringRef kHIToolbarItemClassID = CFSTR("com.apple.hitoolbaritem");
const CFStringRef kHIToolbarViewClassID = CFSTR("com.apple.hitoolbarview");
const CFStringRef kHIToolbarSeparatorIdentifier = CFSTR("com.apple.hitoolbox.toolbar.separator");
const CFStringRef kHIToolbarSpaceIdentifier = CFSTR("com.apple.hitoolbox.toolbar.space");
const CFStringRef kHIToolbarFlexibleSpaceIdentifier = CFSTR("com.apple.hitoolbox.toolbar.flexiblespace");

// Counted by hand through the CFRetain and CFRelease overloads below; the creator starts with the
// one reference, and a window takes another while the toolbar is attached. The window and view
// fields are set by attach and cleared by detach, so a null view means there is nothing to lay out
// or redraw.
struct OpaqueHIToolbarRef {
    std::string identifier;
    OptionBits attributes = 0;
    long refs = 1;
    // The window whose event target is asked for identifiers and items. It is stored without
    // taking a reference, and it may differ from the window that shows the strip.
    WindowRef delegate = nullptr;
    WindowRef window = nullptr;
    ControlRef view = nullptr;  // the strip's view while attached
    // Set at the first attach, so that a toolbar moved to another window keeps its present items
    // instead of gaining the defaults again.
    bool populated = false;
    // Left to right order. Each entry holds one reference to its item, taken on insertion and
    // given back on removal or when the toolbar is destroyed.
    std::vector<HIToolbarItemRef> items;
};

namespace {

enum class Spacer { None, Separator, Space, Flexible };

// What the toolbar code knows of an item beyond the object itself. Having an entry in the table is
// what makes an object count as an item: the item calls answer paramErr, null or false without
// one. The strings, icon and image hold references that toolbar_item_disposed gives back.
struct ItemState {
    std::string identifier;
    OptionBits attributes = 0;
    CFStringRef label = nullptr;
    CFStringRef helpShort = nullptr;
    CFStringRef helpLong = nullptr;
    IconRef icon = nullptr;
    CGImageRef image = nullptr;
    // A plain back pointer without a reference, since the toolbar already holds the item. It stays
    // set while the toolbar is out of a window, which keeps the item from being inserted into a
    // second one.
    HIToolbarRef toolbar = nullptr;
    HIViewRef view = nullptr;
    // Records that the question was put, whatever the answer, so an item without a custom view is
    // not asked again at every layout.
    bool askedForView = false;
    Spacer spacer = Spacer::None;
    HIRect cell {};  // in strip coordinates
    // References beyond the first. Creation leaves it at 0, appending makes it 1, and the
    // creator's release brings it back to 0 with the toolbar as sole owner; the next release
    // disposes of the item.
    long extraRefs = 0;
};

// The table is allocated once and not destroyed, so it still answers while static objects are torn
// down at exit. A std::map also keeps references to existing entries valid when others are added,
// which matters to code that holds an ItemState while sending events.
std::map<HIToolbarItemRef, ItemState>& item_states()
{
    static auto* table = new std::map<HIToolbarItemRef, ItemState>;
    return *table;
}

ItemState* state_of(HIToolbarItemRef item)
{
    auto it = item_states().find(item);
    return it == item_states().end() ? nullptr : &it->second;
}

// Replaces a held string. The new value is retained before the old one is released, so setting the
// same string again cannot free it in between; a null value just empties the slot.
void set_string(CFStringRef& slot, CFStringRef value)
{
    if (value)
        CFRetain(value);
    if (slot)
        CFRelease(slot);
    slot = value;
}

// Hands the caller a reference of its own, which the caller must release; null stays null.
CFStringRef copy_string(CFStringRef s)
{
    if (s)
        CFRetain(s);
    return s;
}

// Compares by text, not by pointer, so an equal identifier built elsewhere is recognised too.
Spacer spacer_for(const std::string& id)
{
    if (id == lv::cfstring_utf8(kHIToolbarSeparatorIdentifier))
        return Spacer::Separator;
    if (id == lv::cfstring_utf8(kHIToolbarSpaceIdentifier))
        return Spacer::Space;
    if (id == lv::cfstring_utf8(kHIToolbarFlexibleSpaceIdentifier))
        return Spacer::Flexible;
    return Spacer::None;
}

constexpr float kEdge = 6;
// An icon covers y 4 to 36 and its label y 38 to 52, so these measures have to be changed together
// to keep the two apart.
constexpr float kIconSide = 32;
constexpr float kViewTop = 4;
constexpr float kLabelTop = 38;
constexpr float kLabelHeight = 14;
// Labels are measured at a fixed average advance so the layout does not depend on the
// display; the host draws them centred in the cell and elides what does not fit.
constexpr float kLabelAdvance = 6;
constexpr float kLabelMaxWidth = 84;

// The wider of the content and the label, plus 10 for padding. An item with an icon and a 4-letter
// label gets max(32, 24) + 10 = 42; a 20-letter label would measure 120, is capped at 84 and gives
// 94. For a flexible space this is only the minimum, to which layout adds its share.
float item_width(HIToolbarItemRef item, const ItemState& s)
{
    switch (s.spacer) {
    case Spacer::Separator: return 12;
    case Spacer::Space: return 32;
    case Spacer::Flexible: return 8;
    case Spacer::None: break;
    }
    float content = kIconSide;
    if (s.view) {
        HIRect f;
        HIViewGetFrame(s.view, &f);
        content = f.size.width;
    }
    float label = s.label ? std::min(kLabelMaxWidth, kLabelAdvance * float(CFStringGetLength(s.label))) : 0;
    (void)item;
    return std::max(content, label) + 10;
}

// Fetches the item's custom view the first time the item is laid out in an attached strip, and
// puts the view back after the toolbar has moved to another window. Spacers are not asked.
void sync_item_view(HIToolbarItemRef item, ItemState& s)
{
    HIToolbarRef tb = s.toolbar;
    if (!tb || !tb->view || s.spacer != Spacer::None)
        return;
    if (!s.view && !s.askedForView) {
        // Set before the event goes out, so a layout started from inside the handler does not ask
        // a second time.
        s.askedForView = true;
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemCreateCustomView, GetCurrentEventTime(), 0, &e);
        HIViewRef view = nullptr;
        if (SendEventToEventTargetWithOptions(e, HIObjectGetEventTarget(item), kEventTargetDontPropagate) == noErr)
            GetEventParameter(e, kEventParamControlRef, typeControlRef, nullptr, sizeof view, nullptr, &view);
        ReleaseEvent(e);
        s.view = view;
    }
    // A view kept from an earlier attachment has lost its superview, so this test also catches the
    // return to a new strip.
    if (s.view && HIViewGetSuperview(s.view) != tb->view) {
        HIViewAddSubview(tb->view, s.view);
        HIViewSetVisible(s.view, true);
    }
}

// Places the strip and its items in two passes: the first collects the views and adds up the
// widths, the second hands out the cells. Does nothing for a null toolbar or one not attached, so
// callers need not check.
void layout(HIToolbarRef tb)
{
    if (!tb || !tb->view || !tb->window)
        return;
    const float width = float(tb->window->content.right - tb->window->content.left);
    // The strip lies above the content, hence the negative top: y 0 is where the window content
    // begins.
    const HIRect frame = HIRectMake(0, -float(lv::kToolbarStripHeight), width, float(lv::kToolbarStripHeight));
    tb->view->frame = frame;
    float fixed = 0;
    int flexible = 0;
    for (HIToolbarItemRef item : tb->items) {
        ItemState& s = item_states()[item];
        // Must come before the width is taken, because a custom view replaces the icon's width in
        // the sum.
        sync_item_view(item, s);
        fixed += item_width(item, s);
        flexible += s.spacer == Spacer::Flexible;
    }
    // With a width of 400, two 42-wide items and two flexible spaces, fixed is 42 + 42 + 8 + 8 =
    // 100 and spare is 400 - 12 - 100 = 288. Each flexible space grows by 144 to 152. If the items
    // do not fit, spare is 0 and they run on past the right edge at their own widths.
    const float spare = std::max(0.0f, width - 2 * kEdge - fixed);
    float x = kEdge;
    for (HIToolbarItemRef item : tb->items) {
        ItemState& s = item_states()[item];
        float w = item_width(item, s);
        if (s.spacer == Spacer::Flexible && flexible > 0)
            w += spare / float(flexible);
        s.cell = HIRectMake(x, 0, w, float(lv::kToolbarStripHeight));
        if (s.view) {
            HIRect f;
            HIViewGetFrame(s.view, &f);
            // Centres the view in its cell and rounds down to a whole pixel. The view keeps its
            // own size.
            f.origin.x = std::floor(x + (w - f.size.width) / 2);
            f.origin.y = kViewTop;
            HIViewSetFrame(s.view, &f);
        }
        x += w;
    }
    HIViewSetNeedsDisplay(tb->view, true);
}

// Takes the item's view out of the strip and clears the back pointer. It leaves the toolbar's list
// and the item's reference alone; those are the caller's to settle.
void detach_from_toolbar(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    if (!s)
        return;
    if (s->view) {
        // The view belongs to the item: it leaves the strip with it.
        HIViewRemoveFromSuperview(s->view);
    }
    s->toolbar = nullptr;
}

// Disposes of the item and of a custom view that sits in no superview. A view still inside another
// view is left there. The slot is cleared first, so the item no longer points at a view that is
// going away.
void dispose_item(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    if (s && s->view && !HIViewGetSuperview(s->view)) {
        HIViewRef view = s->view;
        s->view = nullptr;
        lv::view_dispose_tree(view);
    }
    lv::view_dispose_tree(item);
}

// ---- The strip's view ---------------------------------------------------------------

HIToolbarRef toolbar_of_view(ControlRef view)
{
    return view && view->window ? view->window->toolbar : nullptr;
}

// Takes a point in strip coordinates and gives the index of the item there, or -1. Spacers do not
// count as hits, but disabled items do; perform_item is what ignores them. Cells are half open, so
// a point on a shared border belongs to the right-hand item.
int item_index_at(HIToolbarRef tb, HIPoint p)
{
    for (std::size_t i = 0; i < tb->items.size(); ++i) {
        const ItemState& s = item_states()[tb->items[i]];
        if (s.spacer != Spacer::None)
            continue;
        if (p.x >= s.cell.origin.x && p.x < s.cell.origin.x + s.cell.size.width && p.y >= 0
            && p.y < s.cell.size.height)
            return int(i);
    }
    return -1;
}

void draw_strip(ControlRef view, CGContextRef c)
{
    HIToolbarRef tb = toolbar_of_view(view);
    if (!tb)
        return;
    // The highlighted part number is the item's index plus one, the numbering that the hit test
    // below reports.
    const ControlPartCode pressed = view->hilite;
    for (std::size_t i = 0; i < tb->items.size(); ++i) {
        const ItemState& s = item_states()[tb->items[i]];
        if (s.spacer == Spacer::Separator) {
            // The half pixel puts a line of width 1 squarely on one pixel column instead of
            // spreading it over two.
            const float x = std::floor(s.cell.origin.x + s.cell.size.width / 2) + 0.5f;
            CGContextSetGrayStrokeColor(c, 0.55, 1);
            CGContextSetLineWidth(c, 1);
            const CGPoint line[] = { { x, 6 }, { x, lv::kToolbarStripHeight - 6.0 } };
            CGContextStrokeLineSegments(c, line, 2);
            continue;
        }
        // Items with a custom view are skipped, since that view stands in the strip as a subview
        // of its own.
        if (s.spacer != Spacer::None || s.view)
            continue;
        CGImageRef image = s.image ? s.image : lv::icon_image(s.icon);
        if (!image)
            continue;
        const CGRect r = CGRectMake(std::floor(s.cell.origin.x + (s.cell.size.width - kIconSide) / 2), kViewTop,
            kIconSide, kIconSide);
        CGContextSaveGState(c);
        if (s.attributes & kHIToolbarItemDisabled)
            CGContextSetAlpha(c, 0.4);
        // Images are upright in a y-up space; the view draws y-down.
        CGContextTranslateCTM(c, 0, r.origin.y + r.origin.y + r.size.height);
        // Together with the shift above, this mirrors the icon about its own middle: y becomes 40
        // - y, so the span from 4 to 36 maps onto itself and only the picture turns over.
        CGContextScaleCTM(c, 1, -1);
        CGContextDrawImage(c, r, image);
        CGContextRestoreGState(c);
        // Drawn after the state is restored, so neither the flip nor the fading of a disabled item
        // affects the dark overlay.
        if (pressed == ControlPartCode(i + 1)) {
            CGContextSetRGBFillColor(c, 0, 0, 0, 0.25);
            CGContextFillRect(c, CGRectMake(r.origin.x - 2, r.origin.y - 2, r.size.width + 4, r.size.height + 4));
        }
    }
}

// A toolbar event about `tb` for its delegate window.
EventRef delegate_event(HIToolbarRef tb, UInt32 kind)
{
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassToolbar, kind, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamToolbar, typeHIToolbarRef, sizeof tb, &tb);
    return e;
}

// Sends an item-making event to the delegate and releases it: the item the delegate made,
// or null.
HIToolbarItemRef item_from_delegate(HIToolbarRef tb, EventRef e)
{
    HIToolbarItemRef item = nullptr;
    // A toolbar without a delegate sends nothing, and the event is still released below. The
    // reference to a returned item passes on to the caller.
    if (tb->delegate
        && SendEventToEventTargetWithOptions(e, GetWindowEventTarget(tb->delegate), kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamToolbarItem, typeHIToolbarItemRef, nullptr, sizeof item, nullptr, &item);
    ReleaseEvent(e);
    return item;
}

// The identifiers the delegate lists for the event kind (default or allowed items).
CFMutableArrayRef delegate_identifiers(HIToolbarRef tb, UInt32 kind)
{
    // The caller releases this array. It is empty, not null, when there is no delegate or the
    // delegate adds nothing.
    CFMutableArrayRef ids = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    if (!tb || !tb->delegate)
        return ids;
    EventRef e = delegate_event(tb, kind);
    // The delegate adds to this very array through the event, so the result of sending need not be
    // looked at.
    SetEventParameter(e, kEventParamMutableArray, typeCFMutableArrayRef, sizeof ids, &ids);
    SendEventToEventTargetWithOptions(e, GetWindowEventTarget(tb->delegate), kEventTargetDontPropagate);
    ReleaseEvent(e);
    return ids;
}

// Offers the action to the item first; the command event follows only if nobody handled it, the
// item has a command and there is a window. A handler that returns any other result, even an
// error, ends the matter. The answer is noErr in every case.
OSStatus perform_item(WindowRef w, HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    if (!s || (s->attributes & kHIToolbarItemDisabled))
        return noErr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemPerformAction, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
    OSStatus err = SendEventToEventTargetWithOptions(e, HIObjectGetEventTarget(item), kEventTargetDontPropagate);
    ReleaseEvent(e);
    if (err != eventNotHandledErr || !item->commandID || !w)
        return noErr;
    HICommand cmd {};
    cmd.attributes = kHICommandFromToolbarItem;
    cmd.commandID = item->commandID;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd);
    SetEventParameter(e, kEventParamToolbarItem, typeHIToolbarItemRef, sizeof item, &item);
    // The focus window gets the command if the item asks for that and such a window exists;
    // otherwise it goes to the window passed in.
    SendEventToEventTarget(e, (s->attributes & kHIToolbarItemSendCmdToUserFocus) && GetUserFocusWindow()
            ? GetWindowEventTarget(GetUserFocusWindow())
            : GetWindowEventTarget(w));
    ReleaseEvent(e);
    return noErr;
}

// Answers the strip's draw, hit test and hit events. Part numbers are item index plus one, which
// leaves 0 for no item, and hit reverses what hit test reports.
OSStatus strip_handler(ControlRef view, EventRef event)
{
    if (GetEventClass(event) != kEventClassControl)
        return eventNotHandledErr;
    switch (GetEventKind(event)) {
    case kEventControlDraw: {
        CGContextRef c = nullptr;
        if (GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof c, nullptr, &c) != noErr)
            return eventNotHandledErr;
        draw_strip(view, c);
        return noErr;
    }
    case kEventControlHitTest: {
        HIToolbarRef tb = toolbar_of_view(view);
        HIPoint p {};
        GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof p, nullptr, &p);
        const int index = tb ? item_index_at(tb, p) : -1;
        // Index -1 becomes part 0, and the first item becomes part 1.
        ControlPartCode part = ControlPartCode(index + 1);
        SetEventParameter(event, kEventParamControlPart, typeControlPartCode, sizeof part, &part);
        return noErr;
    }
    case kEventControlHit: {
        HIToolbarRef tb = toolbar_of_view(view);
        ControlPartCode part = 0;
        GetEventParameter(event, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        // The part number is checked against the present list, so a number beyond its end is
        // dropped rather than used as an index.
        if (tb && part > 0 && std::size_t(part) <= tb->items.size())
            perform_item(tb->window, tb->items[std::size_t(part - 1)]);
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}

// The class handler: construct makes the view its own instance data, which then comes
// back as the user data of the view's events.
OSStatus strip_class_handler(EventHandlerCallRef, EventRef event, void* userData)
{
    if (GetEventKind(event) != kEventHIObjectConstruct || GetEventClass(event) != kEventClassHIObject)
        return strip_handler(static_cast<ControlRef>(userData), event);
    HIObjectRef self = nullptr;
    GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof self, nullptr, &self);
    void* data = self;
    return SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof data, &data);
}

// Registers the view class on first use and creates one strip view, or returns null if that fails.
// Attach copes with null: the toolbar then has items but no strip.
ControlRef make_strip_view()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        // A control event handled in strip_handler has to be listed here as well, or it will not
        // be delivered.
        static const EventTypeSpec kEvents[] = { { kEventClassHIObject, kEventHIObjectConstruct },
            { kEventClassControl, kEventControlDraw }, { kEventClassControl, kEventControlHitTest },
            { kEventClassControl, kEventControlHit } };
        (void)HIObjectRegisterSubclass(kHIToolbarViewClassID, kHIViewClassID, 0, strip_class_handler, std::size(kEvents),
            kEvents, nullptr, nullptr);  // registered once per run; a second try changes nothing
    }
    HIObjectRef view = nullptr;
    if (HIObjectCreate(kHIToolbarViewClassID, nullptr, &view) != noErr)
        return nullptr;
    view->visible = true;
    return view;
}

// Expects the window to name this toolbar already and to have its shown flag set, because the
// strip finds its toolbar through the window and takes its visibility from it.
void attach(WindowRef w, HIToolbarRef tb)
{
    tb->window = w;
    tb->view = make_strip_view();
    if (tb->view) {
        HIViewAddSubview(w->root, tb->view);
        tb->view->visible = w->toolbarShown;
    }
    if (!tb->populated) {
        // Set before the delegate is asked, so nothing that runs during the filling can start it
        // over.
        tb->populated = true;
        CFMutableArrayRef ids = delegate_identifiers(tb, kEventToolbarGetDefaultIdentifiers);
        for (CFIndex i = 0; i < CFArrayGetCount(ids); ++i) {
            auto id = static_cast<CFStringRef>(CFArrayGetValueAtIndex(ids, i));
            HIToolbarItemRef item = nullptr;
            // An identifier for which no item can be made is passed over and the rest still go in.
            if (HIToolbarCreateItemWithIdentifier(tb, id, nullptr, &item) == noErr && item) {
                HIToolbarAppendItem(tb, item);
                // Appending took the toolbar's own reference, so this one from creation is given
                // up. If appending failed, it disposes of the item.
                CFRelease(item);
            }
        }
        CFRelease(ids);
    }
    layout(tb);
}

// Undoes attach and drops the window's reference. The items stay in the toolbar with their views,
// ready for another window.
void detach(WindowRef w)
{
    HIToolbarRef tb = w->toolbar;
    if (!tb)
        return;
    // The custom views must leave before the strip is disposed of, or they would still be in its
    // tree.
    for (HIToolbarItemRef item : tb->items)
        detach_from_toolbar(item);
    for (HIToolbarItemRef item : tb->items) {
        ItemState* s = state_of(item);
        if (s)
            s->toolbar = tb;  // still the item's toolbar, only not shown in a window
    }
    if (tb->view) {
        ControlRef view = tb->view;
        // Cleared before the disposal, so a layout or redraw that arrives meanwhile finds no
        // strip. When the window itself is being disposed of, the view is only forgotten here.
        tb->view = nullptr;
        if (!w->disposing)
            lv::view_dispose_tree(view);
    }
    tb->window = nullptr;
    w->toolbar = nullptr;
    w->toolbarShown = false;
    // Comes last because it may destroy the toolbar.
    CFRelease(tb);
}

// Works on a copy of the list and clears the back pointers first, because disposing of an item
// would otherwise edit the list during the walk. Items that others still hold survive without a
// toolbar.
void destroy_toolbar(HIToolbarRef tb)
{
    auto items = tb->items;
    tb->items.clear();
    for (HIToolbarItemRef item : items) {
        if (ItemState* s = state_of(item))
            s->toolbar = nullptr;
        CFRelease(item);
    }
    delete tb;
}

}

// ---- Toolbox side --------------------------------------------------------------------

int lv::window_toolbar_height(WindowRef w)
{
    // A hidden toolbar takes no height, though it stays attached.
    return w && w->toolbar && w->toolbarShown ? kToolbarStripHeight : 0;
}

void lv::toolbar_layout(WindowRef w)
{
    if (w && w->toolbar)
        layout(w->toolbar);
}

void lv::window_toolbar_disposing(WindowRef w)
{
    if (w && w->toolbar)
        detach(w);
}

// Handles the HIObject events of the item class. Initialize fills the item's table entry from the
// two parameters that HIToolbarItemCreate puts in the event; an event without an identifier is
// refused with paramErr.
OSStatus lv::toolbar_item_standard(ControlRef item, EventRef event)
{
    const UInt32 kind = GetEventKind(event);
    if (GetEventClass(event) != kEventClassHIObject)
        return eventNotHandledErr;
    if (kind == kEventHIObjectInitialize) {
        ItemState& s = item_states()[item];
        CFStringRef id = nullptr;
        if (GetEventParameter(event, kEventParamToolbarItemIdentifier, typeCFStringRef, nullptr, sizeof id, nullptr, &id)
                != noErr
            || !id)
            return paramErr;
        s.identifier = lv::cfstring_utf8(id);
        s.spacer = spacer_for(s.identifier);
        UInt32 attrs = 0;
        GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attrs, nullptr, &attrs);
        s.attributes = attrs | (s.spacer == Spacer::Separator ? kHIToolbarItemIsSeparator : 0u);
        return noErr;
    }
    return kind == kEventHIObjectConstruct ? OSStatus(eventNotHandledErr) : OSStatus(noErr);
}

// Gives back what the entry holds and takes the item out of its toolbar's list. The entry is
// erased last, since everything before it works through a reference into the entry. An object that
// is not an item is ignored.
void lv::toolbar_item_disposed(ControlRef item)
{
    auto it = item_states().find(item);
    if (it == item_states().end())
        return;
    ItemState& s = it->second;
    set_string(s.label, nullptr);
    set_string(s.helpShort, nullptr);
    set_string(s.helpLong, nullptr);
    if (s.icon)
        ReleaseIconRef(s.icon);
    if (s.image)
        CGImageRelease(s.image);
    if (s.toolbar) {
        auto& items = s.toolbar->items;
        items.erase(std::remove(items.begin(), items.end(), item), items.end());
    }
    item_states().erase(it);
}

// Lists the label texts for the host to draw, each with a box in strip coordinates at y 38 to 52
// and a flag for enabled. Items with a custom view have their labels listed too; spacers and
// unlabelled items do not appear.
std::vector<lv::ToolbarLabel> lv::toolbar_labels(WindowRef w)
{
    std::vector<ToolbarLabel> out;
    if (!w || !w->toolbar || !w->toolbarShown)
        return out;
    for (HIToolbarItemRef item : w->toolbar->items) {
        const ItemState& s = item_states()[item];
        if (s.spacer != Spacer::None || !s.label)
            continue;
        HIRect cell = s.cell;
        cell.origin.y = kLabelTop;
        cell.size.height = kLabelHeight;
        out.push_back({ cell, lv::cfstring_utf8(s.label), !(s.attributes & kHIToolbarItemDisabled) });
    }
    return out;
}

bool lv::toolbar_item_cell(HIToolbarItemRef item, HIRect* out)
{
    const ItemState* s = state_of(item);
    if (!s || !s->toolbar || !s->toolbar->window || !s->toolbar->window->toolbarShown || !out)
        return false;
    *out = s->cell;
    // Moves the cell from strip coordinates to those of the window content, where the strip lies
    // at negative y.
    out->origin.y -= float(kToolbarStripHeight);
    return true;
}

// ---- Toolbars ------------------------------------------------------------------------

OSStatus HIToolbarCreate(CFStringRef identifier, OptionBits attributes, HIToolbarRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    if (!identifier)
        return paramErr;
    auto* tb = new OpaqueHIToolbarRef;
    tb->identifier = lv::cfstring_utf8(identifier);
    tb->attributes = attributes;
    *out = tb;
    return noErr;
}

OSStatus HIToolbarSetDelegate(HIToolbarRef tb, WindowRef delegate)
{
    if (!tb)
        return paramErr;
    tb->delegate = delegate;
    return noErr;
}

WindowRef HIToolbarGetDelegate(HIToolbarRef tb) { return tb ? tb->delegate : nullptr; }

OSStatus HIToolbarCopyIdentifier(HIToolbarRef tb, CFStringRef* out)
{
    if (!tb || !out)
        return paramErr;
    *out = CFStringCreateWithCString(nullptr, tb->identifier.c_str(), kCFStringEncodingUTF8);
    return noErr;
}

OSStatus HIToolbarGetAttributes(HIToolbarRef tb, OptionBits* out)
{
    if (!tb || !out)
        return paramErr;
    *out = tb->attributes;
    return noErr;
}

// Spacers are made here directly and need no delegate; every other identifier is left to the
// delegate, and errUnknownControl means it made nothing. The new item is not yet in the toolbar,
// and its reference belongs to the caller.
OSStatus HIToolbarCreateItemWithIdentifier(HIToolbarRef tb, CFStringRef identifier, CFTypeRef config,
    HIToolbarItemRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    if (!tb || !identifier)
        return paramErr;
    if (spacer_for(lv::cfstring_utf8(identifier)) != Spacer::None)
        return HIToolbarItemCreate(identifier, kHIToolbarItemAllowDuplicates, out);
    if (!tb->delegate)
        return errUnknownControl;
    EventRef e = delegate_event(tb, kEventToolbarCreateItemWithIdentifier);
    SetEventParameter(e, kEventParamToolbarItemIdentifier, typeCFStringRef, sizeof identifier, &identifier);
    if (config)
        SetEventParameter(e, kEventParamToolbarItemConfigData, typeCFTypeRef, sizeof config, &config);
    HIToolbarItemRef item = item_from_delegate(tb, e);
    if (!item)
        return errUnknownControl;
    *out = item;
    return noErr;
}

// The toolbar takes its own reference, so the caller still owns the one it had. An item that
// already belongs to a toolbar is refused, as is an index outside 0 to the count; an index equal
// to the count appends.
OSStatus HIToolbarInsertItemAtIndex(HIToolbarRef tb, HIToolbarItemRef item, CFIndex index)
{
    ItemState* s = state_of(item);
    if (!tb || !s || s->toolbar || index < 0 || index > CFIndex(tb->items.size()))
        return paramErr;
    CFRetain(item);
    tb->items.insert(tb->items.begin() + index, item);
    s->toolbar = tb;
    layout(tb);
    return noErr;
}

OSStatus HIToolbarAppendItem(HIToolbarRef tb, HIToolbarItemRef item)
{
    return HIToolbarInsertItemAtIndex(tb, item, tb ? CFIndex(tb->items.size()) : 0);
}

OSStatus HIToolbarRemoveItemAtIndex(HIToolbarRef tb, CFIndex index)
{
    if (!tb || index < 0 || index >= CFIndex(tb->items.size()))
        return paramErr;
    HIToolbarItemRef item = tb->items[std::size_t(index)];
    tb->items.erase(tb->items.begin() + index);
    // Detaching comes before the release, so that if this was the last reference, dispose_item
    // finds the custom view without a superview and disposes of it too.
    detach_from_toolbar(item);
    CFRelease(item);
    layout(tb);
    return noErr;
}

OSStatus HIToolbarCopyItems(HIToolbarRef tb, CFArrayRef* out)
{
    if (!tb || !out)
        return paramErr;
    // Without callbacks the array neither retains nor releases the items: the caller owns the
    // array but must not rely on it to keep an item alive.
    CFMutableArrayRef items = CFArrayCreateMutable(nullptr, 0, nullptr);
    for (HIToolbarItemRef item : tb->items)
        CFArrayAppendValue(items, item);
    *out = items;
    return noErr;
}

HIToolbarItemRef HIToolbarGetItemAtIndex(HIToolbarRef tb, CFIndex index)
{
    if (!tb || index < 0 || index >= CFIndex(tb->items.size()))
        return nullptr;
    return tb->items[std::size_t(index)];
}

CFIndex HIToolbarGetItemCount(HIToolbarRef tb) { return tb ? CFIndex(tb->items.size()) : 0; }

CFTypeRef CFRetain(HIToolbarRef tb)
{
    if (tb)
        ++tb->refs;
    return tb;
}

void CFRelease(HIToolbarRef tb)
{
    if (tb && --tb->refs == 0)
        destroy_toolbar(tb);
}

// Adds a reference to an item; for an object without a table entry it changes nothing.
CFTypeRef CFRetain(HIToolbarItemRef item)
{
    if (ItemState* s = state_of(item))
        ++s->extraRefs;
    return item;
}

void CFRelease(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    if (!s) {
        // Not an item: an HIObject that no window holds goes away.
        if (item && !item->parent && !item->window)
            lv::view_dispose_tree(item);
        return;
    }
    if (s->extraRefs > 0) {
        --s->extraRefs;
        return;
    }
    dispose_item(item);
}

// ---- Items -----------------------------------------------------------------------------

OSStatus HIToolbarItemCreate(CFStringRef identifier, OptionBits options, HIToolbarItemRef* out)
{
    if (!out)
        return paramErr;
    *out = nullptr;
    if (!identifier)
        return paramErr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassHIObject, kEventHIObjectInitialize, GetCurrentEventTime(), 0, &e);
    SetEventParameter(e, kEventParamToolbarItemIdentifier, typeCFStringRef, sizeof identifier, &identifier);
    UInt32 attrs = options;
    SetEventParameter(e, kEventParamAttributes, typeUInt32, sizeof attrs, &attrs);
    OSStatus err = HIObjectCreate(kHIToolbarItemClassID, e, out);
    ReleaseEvent(e);
    return err;
}

namespace {

// Runs `act` on the item's state: paramErr for anything that is not an item.
template <class Act>
OSStatus with_item(HIToolbarItemRef item, Act act)
{
    ItemState* s = state_of(item);
    if (!s)
        return paramErr;
    act(*s);
    return noErr;
}

// The same for a query with an answer to fill in: paramErr without one.
template <class Out, class Act>
OSStatus read_item(HIToolbarItemRef item, Out* out, Act act)
{
    return out ? with_item(item, [&](ItemState& s) { *out = act(s); }) : OSStatus(paramErr);
}

// The strip shows the item's new face.
void redraw_strip(const ItemState& s)
{
    if (s.toolbar && s.toolbar->view)
        HIViewSetNeedsDisplay(s.toolbar->view, true);
}

}

OSStatus HIToolbarItemCopyIdentifier(HIToolbarItemRef item, CFStringRef* out)
{
    return read_item(item, out, [](ItemState& s) {
        return CFStringCreateWithCString(nullptr, s.identifier.c_str(), kCFStringEncodingUTF8);
    });
}

OSStatus HIToolbarItemGetAttributes(HIToolbarItemRef item, OptionBits* out)
{
    return read_item(item, out, [](ItemState& s) { return s.attributes; });
}

OSStatus HIToolbarItemChangeAttributes(HIToolbarItemRef item, OptionBits set, OptionBits clear)
{
    return with_item(item, [&](ItemState& s) {
        // Clearing is applied after setting, so a bit given in both ends up clear.
        s.attributes = (s.attributes | set) & ~clear;
        redraw_strip(s);
    });
}

OSStatus HIToolbarItemSetLabel(HIToolbarItemRef item, CFStringRef label)
{
    return with_item(item, [&](ItemState& s) {
        set_string(s.label, label);
        // A full layout rather than a redraw, because the label can change the item's width and so
        // move everything to its right.
        layout(s.toolbar);
    });
}

OSStatus HIToolbarItemCopyLabel(HIToolbarItemRef item, CFStringRef* out)
{
    return read_item(item, out, [](ItemState& s) { return copy_string(s.label); });
}

OSStatus HIToolbarItemSetHelpText(HIToolbarItemRef item, CFStringRef shortText, CFStringRef longText)
{
    return with_item(item, [&](ItemState& s) {
        set_string(s.helpShort, shortText);
        set_string(s.helpLong, longText);
    });
}

// Either output may be null if only the other text is wanted. The caller releases what it
// receives, and a text that was not set comes back as null.
OSStatus HIToolbarItemCopyHelpText(HIToolbarItemRef item, CFStringRef* shortText, CFStringRef* longText)
{
    return with_item(item, [&](ItemState& s) {
        if (shortText)
            *shortText = copy_string(s.helpShort);
        if (longText)
            *longText = copy_string(s.helpLong);
    });
}

OSStatus HIToolbarItemSetCommandID(HIToolbarItemRef item, MenuCommand command)
{
    // The command is kept on the object itself, not in the table entry; perform_item reads it from
    // there.
    return with_item(item, [&](ItemState&) { item->commandID = command; });
}

OSStatus HIToolbarItemGetCommandID(HIToolbarItemRef item, MenuCommand* out)
{
    return read_item(item, out, [&](ItemState&) { return item->commandID; });
}

OSStatus HIToolbarItemSetIconRef(HIToolbarItemRef item, IconRef icon)
{
    return with_item(item, [&](ItemState& s) {
        // The new icon is acquired before the old one is released, so setting the same icon again
        // is harmless. A redraw is enough, since icons are given a fixed 32-pixel square whatever
        // their size.
        if (icon)
            AcquireIconRef(icon);
        if (s.icon)
            ReleaseIconRef(s.icon);
        s.icon = icon;
        redraw_strip(s);
    });
}

OSStatus HIToolbarItemSetImage(HIToolbarItemRef item, CGImageRef image)
{
    return with_item(item, [&](ItemState& s) {
        CGImageRetain(image);
        CGImageRelease(s.image);
        // An image takes precedence over the icon when the strip is drawn; setting null brings the
        // icon back.
        s.image = image;
        redraw_strip(s);
    });
}

OSStatus HIToolbarItemSetEnabled(HIToolbarItemRef item, Boolean enabled)
{
    return enabled ? HIToolbarItemChangeAttributes(item, 0, kHIToolbarItemDisabled)
                   : HIToolbarItemChangeAttributes(item, kHIToolbarItemDisabled, 0);
}

Boolean HIToolbarItemIsEnabled(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    return s && !(s->attributes & kHIToolbarItemDisabled);
}

HIToolbarRef HIToolbarItemGetToolbar(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    return s ? s->toolbar : nullptr;
}

HIViewRef HIToolbarItemGetView(HIToolbarItemRef item)
{
    ItemState* s = state_of(item);
    return s ? s->view : nullptr;
}

// Asks the item for the data that can later be passed as the configuration when it is made again;
// null if the item does not answer.
CFTypeRef HIToolbarItemCopyPersistentData(HIToolbarItemRef item)
{
    if (!state_of(item))
        return nullptr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassToolbarItem, kEventToolbarItemGetPersistentData, GetCurrentEventTime(), 0, &e);
    CFTypeRef data = nullptr;
    if (SendEventToEventTargetWithOptions(e, HIObjectGetEventTarget(item), kEventTargetDontPropagate) == noErr)
        GetEventParameter(e, kEventParamToolbarItemConfigData, typeCFTypeRef, nullptr, sizeof data, nullptr, &data);
    ReleaseEvent(e);
    return data;  // the handler put in a new reference, which passes to the caller
}

// ---- Windows -----------------------------------------------------------------------

OSStatus SetWindowToolbar(WindowRef w, HIToolbarRef tb)
{
    if (!w || !IsValidWindowPtr(w))
        return errInvalidWindowRef;
    if (w->toolbar == tb)
        return noErr;
    // Detach clears the flag, so it is saved here for the new toolbar to take over the old one's
    // visibility.
    const bool shown = w->toolbarShown;
    detach(w);
    if (!tb) {
        lv::host_window_changed(w);
        return noErr;
    }
    CFRetain(tb);
    w->toolbar = tb;
    w->toolbarShown = shown;
    attach(w, tb);
    lv::host_window_changed(w);
    return noErr;
}

OSStatus GetWindowToolbar(WindowRef w, HIToolbarRef* out)
{
    if (!w || !out)
        return paramErr;
    *out = w->toolbar;
    return noErr;
}

OSStatus ShowHideWindowToolbar(WindowRef w, Boolean show, Boolean)
{
    if (!w || !IsValidWindowPtr(w))
        return errInvalidWindowRef;
    if (!w->toolbar)
        return paramErr;
    // Leaving early when nothing changes keeps the content from being shifted a second time.
    if (w->toolbarShown == bool(show))
        return noErr;
    w->toolbarShown = show;
    if (w->toolbar->view)
        w->toolbar->view->visible = show;
    // The window's top edge stays where it is: the strip pushes the content down.
    Rect content = w->content;
    const SInt16 dv = SInt16(show ? lv::kToolbarStripHeight : -lv::kToolbarStripHeight);
    OffsetRect(&content, 0, dv);
    SetWindowBounds(w, kWindowContentRgn, &content);
    layout(w->toolbar);
    lv::host_window_changed(w);
    return noErr;
}

Boolean IsWindowToolbarVisible(WindowRef w) { return w && w->toolbar && w->toolbarShown; }

// The caller releases the array, which is empty when the toolbar or its delegate is missing.
CFArrayRef lv::toolbar_copy_allowed_identifiers(HIToolbarRef tb)
{
    return delegate_identifiers(tb, kEventToolbarGetAllowedIdentifiers);
}

// Lets the delegate turn a drag into an item, which is appended at the end whatever the drop
// position. The creation reference is then dropped, so if appending fails the item is disposed of.
OSStatus lv::toolbar_receive_drag(HIToolbarRef tb, DragRef drag)
{
    if (!tb || !drag)
        return paramErr;
    if (!tb->delegate)
        return errUnknownControl;
    EventRef e = delegate_event(tb, kEventToolbarCreateItemFromDrag);
    SetEventParameter(e, kEventParamDragRef, typeDragRef, sizeof drag, &drag);
    HIToolbarItemRef item = item_from_delegate(tb, e);
    if (!item)
        return errUnknownControl;
    OSStatus err = HIToolbarAppendItem(tb, item);
    CFRelease(item);
    return err;
}

// Paints the strip into a 32-bit pixel buffer: background first, then a border line, then the
// views on top. Returns false, with the buffer untouched, if there is no visible strip or no
// buffer.
bool lv::draw_toolbar_pixels(WindowRef w, UInt32* base, long rowBytes, int width, int height)
{
    if (!w || !w->toolbar || !w->toolbarShown || !w->toolbar->view || !base)
        return false;
    for (int y = 0; y < height; ++y) {
        // Rows are stepped in bytes, since rowBytes may be more than width times four.
        UInt32* row = reinterpret_cast<UInt32*>(reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(y) * rowBytes);
        // A soft vertical shade, a little darker towards the content.
        const UInt32 g = UInt32(0xF2 - (0x14 * y) / std::max(1, height - 1));
        // Opaque grey, from 242 in the top row to 222 in the last; with a height of 41, row 20
        // gets 242 - 400 / 40 = 232.
        std::fill(row, row + width, 0xFF000000u | (g << 16) | (g << 8) | g);
    }
    // The bottom row is painted over with a darker line that marks the strip off from the content.
    UInt32* last = reinterpret_cast<UInt32*>(reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(height - 1) * rowBytes);
    std::fill(last, last + width, 0xFFA8A8A8u);
    lv::draw_views_into(w->toolbar->view, base, rowBytes, width, height, -float(kToolbarStripHeight));
    return true;
}

// The point and the returned cell are both in strip coordinates. The cell is written only when
// there is a short help text to return, so an empty answer leaves it as it was.
std::string lv::toolbar_help_text_at(WindowRef w, HIPoint p, HIRect* cell)
{
    if (!w || !w->toolbar || !w->toolbarShown)
        return {};
    const int index = item_index_at(w->toolbar, p);
    if (index < 0)
        return {};
    const ItemState& s = item_states()[w->toolbar->items[std::size_t(index)]];
    if (!s.helpShort)
        return {};
    if (cell)
        *cell = s.cell;
    return lv::cfstring_utf8(s.helpShort);
}
