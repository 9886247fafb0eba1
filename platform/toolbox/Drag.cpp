/*
 * Keeps drags as lists of items, each with typed flavours of data, and carries them to the
 * handlers installed on windows. A sender makes a drag, adds flavours and hands it to TrackDrag,
 * which follows the pointer and then either delivers the drag to the window under it or offers it
 * to the desktop's drag and drop. A drop from outside enters through deliver_drop, which builds a
 * short-lived drag and takes the same delivery path. Flavours added without data are fetched
 * through the send procedure when first read. Shared state is the set of live drags, the handlers
 * of each window and a copy of the last tracked drag.
 */
#include "platform/toolbox/Drag.h"

#include "platform/toolbox/HIToolbar.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Scrap.h"
#include "platform/toolbox/Toolbox_p.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <vector>

struct OpaqueDragRef {
    // A flavour's type is unique within its item, since AddDragItemFlavor refuses a second one;
    // the lookups by type depend on that.
    struct Flavor {
        FlavorType type;
        std::vector<UInt8> data;
        FlavorFlags flags = 0;
        bool promised = false; // added without data, not delivered yet
    };
    struct Item {
        // Chosen by the caller that adds the flavour, not a position: items are counted from 1 by
        // index but looked up by this value.
        DragItemRef reference;
        std::vector<Flavor> flavors;
        Rect bounds {}; // global
    };
    std::vector<Item> items;
    Point imageOffset { 0, 0 };
    bool hasImage = false;
    Point mouse {};
    DragAttributes attributes = 0;
    DragSendDataUPP sendProc = nullptr;
    void* sendRefCon = nullptr;
    DragInputUPP inputProc = nullptr;
    void* inputRefCon = nullptr;
    // TrackDrag sets all three when tracking starts, then refreshes the current and the up value
    // at each step; the down value keeps the state from the start.
    SInt16 modifiers = 0, downModifiers = 0, upModifiers = 0;
};

namespace {

// The drags that may be used now. NewDrag and deliver_drop enter them, and DisposeDrag and the end
// of deliver_drop take them out.
std::set<DragRef> g_drags;
// A copy by value, so it can still be read after the sender disposes of its drag. It is not in
// g_drags, and data delivered for a promise after the copy was taken does not reach it.
OpaqueDragRef g_lastTracked;

// Compares the pointer with the registered ones and never dereferences it, so it can be asked
// about a null or disposed reference.
bool valid(DragRef d) { return d && g_drags.count(d); }

// Expects a drag already checked with valid. The pointer it answers goes stale as soon as an item
// is added to the drag, because the items live in a vector.
OpaqueDragRef::Item* item_of(DragRef d, DragItemRef reference)
{
    for (auto& item : d->items)
        if (item.reference == reference)
            return &item;
    return nullptr;
}

// The item of a valid drag, or the error the Drag Manager answers.
OSErr find_item(DragRef d, DragItemRef reference, OpaqueDragRef::Item** item)
{
    if (!valid(d))
        return badDragRefErr;
    *item = item_of(d, reference);
    return *item ? OSErr(noErr) : OSErr(badDragItemErr);
}

OpaqueDragRef::Flavor* flavor_of(OpaqueDragRef::Item* item, FlavorType type)
{
    for (auto& f : item->flavors)
        if (f.type == type)
            return &f;
    return nullptr;
}

// Asks the drag's send procedure for a promised flavour; the flavour as it then is.
OpaqueDragRef::Flavor* kept_flavor(DragRef d, OpaqueDragRef::Item* item, FlavorType type)
{
    OpaqueDragRef::Flavor* f = flavor_of(item, type);
    // Without a send procedure the promise stays open and the flavour reads as empty.
    if (f && f->promised && d->sendProc) {
        // Taken before the call because the send procedure may add flavours or items, which can
        // move the vectors and leave both item and f dangling. Hence the two lookups afterwards.
        const DragItemRef reference = item->reference;
        (void)d->sendProc(type, d->sendRefCon, reference, d); // a promise not kept reads as empty
        item = item_of(d, reference);
        f = item ? flavor_of(item, type) : nullptr;
        // Cleared even when the procedure failed, so the sender is asked only once for each
        // promise.
        if (f)
            f->promised = false;
    }
    return f;
}

}

OSErr NewDrag(DragRef* theDrag)
{
    if (!theDrag)
        return paramErr;
    *theDrag = new OpaqueDragRef;
    g_drags.insert(*theDrag);
    return noErr;
}

OSErr DisposeDrag(DragRef theDrag)
{
    if (!valid(theDrag))
        return badDragRefErr;
    // Taken out of the registry before the memory goes, so that valid refuses the reference from
    // here on.
    g_drags.erase(theDrag);
    delete theDrag;
    return noErr;
}

OSErr AddDragItemFlavor(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, const void* dataPtr, Size dataSize,
    FlavorFlags theFlags)
{
    if (!valid(theDrag))
        return badDragRefErr;
    OpaqueDragRef::Item* item = item_of(theDrag, theItemRef);
    if (!item) {
        // An item comes into being with its first flavour; there is no separate call to add one.
        // Growing the vector invalidates item pointers held elsewhere.
        theDrag->items.push_back({ theItemRef, {} });
        item = &theDrag->items.back();
    }
    if (flavor_of(item, theType))
        return duplicateFlavorErr;
    const auto* p = static_cast<const UInt8*>(dataPtr);
    // The data is copied, so the caller's buffer is free after the call. A null pointer makes a
    // promise whatever the size says, while a real pointer with size 0 is an empty flavour that is
    // already delivered. A negative size counts as 0.
    item->flavors.push_back(
        { theType, std::vector<UInt8>(p, p + (dataPtr ? std::max<Size>(0, dataSize) : 0)), theFlags, dataPtr == nullptr });
    return noErr;
}

OSErr SetDragSendProc(DragRef theDrag, DragSendDataUPP sendProc, void* dragSendRefCon)
{
    if (!valid(theDrag))
        return badDragRefErr;
    theDrag->sendProc = sendProc;
    theDrag->sendRefCon = dragSendRefCon;
    return noErr;
}

OSErr SetDragInputProc(DragRef theDrag, DragInputUPP inputProc, void* dragInputRefCon)
{
    if (!valid(theDrag))
        return badDragRefErr;
    theDrag->inputProc = inputProc;
    theDrag->inputRefCon = dragInputRefCon;
    return noErr;
}

// Fills in a flavour that already exists, which is how a send procedure can keep a promise; it
// does not create one. Data may arrive in pieces at different offsets.
OSErr SetDragItemFlavorData(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, const void* dataPtr,
    Size dataSize, UInt32 dataOffset)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    OpaqueDragRef::Flavor* f = flavor_of(item, theType);
    if (!f)
        return badDragFlavorErr;
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    // Grows the data to the end of this piece and never shrinks it. With 4 bytes held, 5 bytes at
    // offset 2 give a size of 7: bytes 0 and 1 stay, 2 to 6 are written. A gap before the offset
    // is filled with zeros.
    const std::size_t end = std::size_t(dataOffset) + std::size_t(dataSize);
    if (f->data.size() < end)
        f->data.resize(end);
    if (dataSize > 0)
        std::memcpy(f->data.data() + dataOffset, dataPtr, std::size_t(dataSize));
    f->promised = false;
    return noErr;
}

OSErr CountDragItems(DragRef theDrag, UInt16* numItems)
{
    if (!valid(theDrag) || !numItems)
        return badDragRefErr;
    *numItems = UInt16(theDrag->items.size());
    return noErr;
}

OSErr GetDragItemReferenceNumber(DragRef theDrag, UInt16 index, DragItemRef* theItemRef)
{
    if (!valid(theDrag))
        return badDragRefErr;
    // The index runs from 1 to the item count, so 0 is refused before the subtraction below can
    // wrap.
    if (index < 1 || index > theDrag->items.size() || !theItemRef)
        return badDragItemErr;
    *theItemRef = theDrag->items[index - 1].reference;
    return noErr;
}

OSErr CountDragItemFlavors(DragRef theDrag, DragItemRef theItemRef, UInt16* numFlavors)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    if (!numFlavors)
        return badDragItemErr;
    *numFlavors = UInt16(item->flavors.size());
    return noErr;
}

// Lists promised flavours like the others without asking the sender for their data.
OSErr GetFlavorType(DragRef theDrag, DragItemRef theItemRef, UInt16 index, FlavorType* theType)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    if (index < 1 || index > item->flavors.size() || !theType)
        return badDragFlavorErr;
    *theType = item->flavors[index - 1].type;
    return noErr;
}

OSErr GetFlavorDataSize(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, Size* dataSize)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    // The size of a promise is known only once its data exists, so asking for the size already
    // calls the send procedure.
    OpaqueDragRef::Flavor* f = kept_flavor(theDrag, item, theType);
    if (!f || !dataSize)
        return badDragFlavorErr;
    *dataSize = Size(f->data.size());
    return noErr;
}

OSErr GetFlavorData(DragRef theDrag, DragItemRef theItemRef, FlavorType theType, void* dataPtr, Size* dataSize,
    UInt32 dataOffset)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    OpaqueDragRef::Flavor* f = kept_flavor(theDrag, item, theType);
    if (!f || !dataSize)
        return badDragFlavorErr;
    // An offset equal to the size passes and reads 0 bytes. Refusing larger ones keeps the
    // unsigned subtraction below from wrapping.
    if (dataOffset > f->data.size())
        return cantGetFlavorErr;
    // The caller's size is the room in its buffer, and the count actually available is written
    // back. With 10 bytes held, offset 4 and room for 20, n is 6; a negative room counts as 0.
    // With a null buffer only the count is answered.
    const Size n = std::min<Size>(std::max<Size>(0, *dataSize), Size(f->data.size() - dataOffset));
    if (dataPtr && n > 0)
        std::memcpy(dataPtr, f->data.data() + dataOffset, std::size_t(n));
    *dataSize = n;
    return noErr;
}

OSErr SetDragImage(DragRef theDrag, PixMapHandle imagePixMap, RgnHandle, Point imageOffsetPt, DragImageFlags)
{
    if (!valid(theDrag))
        return badDragRefErr;
    // Only the presence of an image and its offset are kept; the pixels themselves are not stored.
    theDrag->hasImage = imagePixMap != nullptr;
    theDrag->imageOffset = imageOffsetPt;
    return noErr;
}

namespace {
// Declared ahead because TrackDrag below uses both, while their definitions need the handler table
// and the flavour constants further down.
OSErr deliver(WindowRef window, OpaqueDragRef& drag);
lv::DesktopDragOffer desktop_offer(DragRef drag);
}

OSErr SetDragItemBounds(DragRef theDrag, DragItemRef theItemRef, const Rect* itemBounds)
{
    OpaqueDragRef::Item* item = nullptr;
    if (OSErr err = find_item(theDrag, theItemRef, &item))
        return err;
    if (!itemBounds)
        return paramErr;
    item->bounds = *itemBounds;
    return noErr;
}

// Runs its own loop until the button goes up, so it returns only when the drag is over. It answers
// the receive handler's result, userCanceledErr when tracking fails or is cancelled, or
// dragNotAcceptedErr when nothing takes the drop.
OSErr TrackDrag(DragRef theDrag, const EventRecord* theEvent, RgnHandle)
{
    if (!valid(theDrag))
        return badDragRefErr;
    // Copied before the button is tested, so that last_tracked_flavor and its companions see the
    // drag even when it goes nowhere.
    g_lastTracked = *theDrag;
    // A drag whose button is already up goes nowhere: it is only recorded.
    if (!StillDown())
        return noErr;
    Point start {};
    if (theEvent)
        start = theEvent->where;
    else
        GetGlobalMouse(&start);
    WindowRef sender = nullptr;
    (void)FindWindow(start, &sender); // a drag from no window has left it at once
    theDrag->mouse = start;
    theDrag->modifiers = theDrag->downModifiers = theDrag->upModifiers = SInt16(GetCurrentKeyModifiers());
    Point at = start;
    // Once set this stays set, so a drag that leaves its window and returns still counts as having
    // left.
    bool left = sender == nullptr;
    MouseTrackingResult result = kMouseTrackingMouseDragged;
    while (result != kMouseTrackingMouseUp) {
        if (TrackMouseLocation(nullptr, &at, &result) != noErr || result == kMouseTrackingUserCancelled)
            return userCanceledErr;
        theDrag->modifiers = theDrag->upModifiers = SInt16(GetCurrentKeyModifiers());
        // Runs before the window lookup because the procedure may change the point, and the moved
        // point decides which window the drag is over.
        if (theDrag->inputProc)
            (void)theDrag->inputProc(&at, &theDrag->modifiers, theDrag->inputRefCon, theDrag); // it only moves the pointer
        WindowRef over = nullptr;
        (void)FindWindow(at, &over);
        left = left || over != sender;
        // Outside the program's windows with the button still held: the desktop's drag
        // and drop carries it on to other programs.
        if (!over && result != kMouseTrackingMouseUp && lv::desktop_takes_drags()) {
            const lv::DesktopDragOffer offer = desktop_offer(theDrag);
            // With no type to offer, for example when each flavour is for the sender only, the
            // loop simply goes on tracking inside the program.
            if (!offer.types.empty()) {
                theDrag->mouse = at;
                theDrag->attributes = kDragInsideSenderApplication | kDragHasLeftSenderWindow;
                g_lastTracked = *theDrag;
                WindowRef own = nullptr;
                Point dropped {};
                const bool taken = lv::hand_drag_to_desktop(offer, &own, &dropped);
                // The desktop's drag loop ran in the call above, so the modifiers read before it
                // may be out of date.
                theDrag->upModifiers = SInt16(GetCurrentKeyModifiers());
                if (!taken || !own) {
                    // Let go outside the program: over another program or over nothing.
                    theDrag->attributes = kDragHasLeftSenderWindow;
                    g_lastTracked = *theDrag;
                    return taken ? OSErr(noErr) : OSErr(dragNotAcceptedErr);
                }
                // Carried back into one of the program's windows: dropped there as it is.
                at = dropped;
                // Leaves the tracking loop and goes on with the ordinary delivery below. The
                // pointer was outside all windows just before, so left is already true here.
                break;
            }
        }
    }
    // The items travel with the pointer.
    for (auto& item : theDrag->items)
        OffsetRect(&item.bounds, SInt16(at.h - start.h), SInt16(at.v - start.v));
    WindowRef target = nullptr;
    // Only the content part of a window takes a drop here; a release over its title bar or another
    // part is refused.
    if (FindWindow(at, &target) != inContent || !target)
        return dragNotAcceptedErr;
    theDrag->mouse = at;
    // Dropped back in its own window without ever leaving, a drag has the two inside flags. After
    // a trip outside and back it has all three.
    theDrag->attributes = kDragInsideSenderApplication | (left ? kDragHasLeftSenderWindow : 0u)
        | (target == sender ? kDragInsideSenderWindow : 0u);
    // Copied again so that the record holds the moved bounds, the drop point and the final
    // attributes before handlers run.
    g_lastTracked = *theDrag;
    return deliver(target, *theDrag);
}

namespace {

// The procedures of one window in the order they were installed, each with the refCon passed back
// to it.
struct Handlers {
    std::vector<std::pair<DragTrackingHandlerUPP, void*>> tracking;
    std::vector<std::pair<DragReceiveHandlerUPP, void*>> receive;
};

// The table is made on first use, so it is ready even for a call made during static
// initialisation. Only the install functions use the subscript, which creates an entry; the other
// users call find and leave the table as it is.
std::map<WindowRef, Handlers>& handlers()
{
    static std::map<WindowRef, Handlers> all;
    return all;
}

// The drag over the window: its tracking handlers enter and follow it, its receive
// handlers take it (their first answer that is not dragNotAcceptedErr), the tracking ends.
OSErr deliver(WindowRef window, OpaqueDragRef& drag)
{
    auto found = handlers().find(window);
    if (found == handlers().end() || drag.items.empty())
        return dragNotAcceptedErr;
    // Copies: a handler may remove handlers (or the window) while it runs.
    const Handlers h = found->second;
    // Each message goes to all tracking handlers before the next message is sent. The whole
    // sequence runs at the moment of delivery, not while TrackDrag follows the pointer.
    for (const auto& [proc, ref] : h.tracking)
        (void)proc(kDragTrackingEnterHandler, window, ref, &drag); // tracking only gives feedback
    for (DragTrackingMessage m : { kDragTrackingEnterWindow, kDragTrackingInWindow })
        for (const auto& [proc, ref] : h.tracking)
            (void)proc(m, window, ref, &drag);
    OSErr result = dragNotAcceptedErr;
    // A handler that answers dragNotAcceptedErr passes the drag on to the next one. Another error
    // ends the search just as success does and becomes the result.
    for (const auto& [proc, ref] : h.receive) {
        result = proc(window, ref, &drag);
        if (result != dragNotAcceptedErr)
            break;
    }
    // Sent whether or not the drag was taken, so each handler that was told of an entry can undo
    // its highlighting.
    for (DragTrackingMessage m : { kDragTrackingLeaveWindow, kDragTrackingLeaveHandler })
        for (const auto& [proc, ref] : h.tracking)
            (void)proc(m, window, ref, &drag);
    return result;
}

}

OSErr InstallTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window, void* refCon)
{
    if (!handler)
        return paramErr;
    handlers()[window].tracking.emplace_back(handler, refCon);
    return noErr;
}

OSErr InstallReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window, void* refCon)
{
    if (!handler)
        return paramErr;
    handlers()[window].receive.emplace_back(handler, refCon);
    return noErr;
}

OSErr RemoveTrackingHandler(DragTrackingHandlerUPP handler, WindowRef window)
{
    auto it = handlers().find(window);
    if (it == handlers().end())
        return paramErr;
    // Removes each registration of this procedure on the window, whatever its refCon. Finding none
    // is not an error as long as the window has an entry, and the entry stays even when its lists
    // become empty.
    std::erase_if(it->second.tracking, [&](const auto& h) { return h.first == handler; });
    return noErr;
}

OSErr RemoveReceiveHandler(DragReceiveHandlerUPP handler, WindowRef window)
{
    auto it = handlers().find(window);
    if (it == handlers().end())
        return paramErr;
    std::erase_if(it->second.receive, [&](const auto& h) { return h.first == handler; });
    return noErr;
}

// Does not ask for promised data, and accepts a null result pointer as a plain test for whether
// the flavour exists.
OSErr GetFlavorFlags(DragRef drag, DragItemRef item, FlavorType type, FlavorFlags* flags)
{
    OpaqueDragRef::Item* i = nullptr;
    if (OSErr err = find_item(drag, item, &i))
        return err;
    const OpaqueDragRef::Flavor* f = flavor_of(i, type);
    if (!f)
        return badDragFlavorErr;
    if (flags)
        *flags = f->flags;
    return noErr;
}

// Global bounds as last set, shifted by TrackDrag once the drag has ended over the program; an
// empty rectangle at 0, 0 if they were never set.
OSErr GetDragItemBounds(DragRef drag, DragItemRef item, Rect* itemBounds)
{
    OpaqueDragRef::Item* i = nullptr;
    if (OSErr err = find_item(drag, item, &i))
        return err;
    if (!itemBounds)
        return badDragItemErr;
    *itemBounds = i->bounds;
    return noErr;
}

OSErr GetDragMouse(DragRef drag, Point* mouse, Point* globalPinnedMouse)
{
    if (!valid(drag))
        return badDragRefErr;
    if (mouse)
        *mouse = drag->mouse;
    // No pinning is done: both answers are the same point.
    if (globalPinnedMouse)
        *globalPinnedMouse = drag->mouse;
    return noErr;
}

OSErr GetDragOrigin(DragRef drag, Point* globalInitialMouse)
{
    if (!valid(drag))
        return badDragRefErr;
    if (globalInitialMouse)
        *globalInitialMouse = drag->mouse;
    return noErr;
}

OSErr GetDragAttributes(DragRef drag, DragAttributes* flags)
{
    if (!valid(drag) || !flags)
        return badDragRefErr;
    *flags = drag->attributes;
    return noErr;
}

// Each of the three answers is optional; a null pointer skips it.
OSErr GetDragModifiers(DragRef drag, SInt16* modifiers, SInt16* mouseDownModifiers, SInt16* mouseUpModifiers)
{
    if (!valid(drag))
        return badDragRefErr;
    if (modifiers)
        *modifiers = drag->modifiers;
    if (mouseDownModifiers)
        *mouseDownModifiers = drag->downModifiers;
    if (mouseUpModifiers)
        *mouseUpModifiers = drag->upModifiers;
    return noErr;
}

namespace {

constexpr FlavorType kIllustratorFlavor = FOUR_CHAR_CODE("AICB");
constexpr FlavorType kUTF8Flavor = FOUR_CHAR_CODE("utf8");
constexpr FlavorType kTextFlavor = FOUR_CHAR_CODE("TEXT");
const char kPostScriptType[] = "application/postscript";

// The flavour of the drag's first item that travels under a desktop type.
FlavorType flavor_for_type(DragRef drag, const std::string& type)
{
    if (drag->items.empty())
        return 0;
    // The first match in the order the flavours were added wins. Flavours for the sender only are
    // passed over, so they cannot leave the program under a desktop type. The answer 0 means there
    // is no match.
    for (const auto& f : drag->items.front().flavors) {
        if (f.flags & flavorSenderOnly)
            continue;
        if (lv::scrap_mime_type(f.type) == type || (f.type == kIllustratorFlavor && type == kPostScriptType))
            return f.type;
    }
    return 0;
}

constexpr FlavorType kFileURLFlavor = FOUR_CHAR_CODE("furl");
constexpr const char* kURIListType = "text/uri-list";

// "file:///the/path\r\n", every byte outside the unreserved set and "/" escaped.
std::string file_uri_list(const std::string& path)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out = "file://";
    // The byte must be unsigned: a negative value would be invalid for isalnum and would index the
    // digits wrongly.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out + "\r\n";
}

// Describes the first item only. The types are listed at once, but the data is fetched when the
// desktop asks for it, so promises stay open until then.
lv::DesktopDragOffer desktop_offer(DragRef drag)
{
    lv::DesktopDragOffer offer;
    if (drag->items.empty())
        return offer;
    // Keeps the order of first mention and drops repeats: an item with both utf8 and TEXT lists
    // "text/plain" once.
    auto add = [&](const std::string& type) {
        if (std::find(offer.types.begin(), offer.types.end(), type) == offer.types.end())
            offer.types.push_back(type);
    };
    for (const auto& f : drag->items.front().flavors) {
        if (f.flags & flavorSenderOnly)
            continue;
        if (f.type == kFileURLFlavor) {
            // A file (its path) goes out as the desktop's list of file addresses.
            add(kURIListType);
            continue;
        }
        add(lv::scrap_mime_type(f.type));
        if (f.type == kIllustratorFlavor)
            add(kPostScriptType);
        if (f.type == kUTF8Flavor || f.type == kTextFlavor)
            add("text/plain");
    }
    const DragItemRef reference = drag->items.front().reference;
    // Holds the bare drag pointer, so the offer must not be used after the drag is disposed of.
    // The item is kept as a reference number and looked up on each call, because a send procedure
    // may move the items in memory.
    offer.data = [drag, reference](const std::string& type) -> std::string {
        if (type == kURIListType) {
            OpaqueDragRef::Item* item = item_of(drag, reference);
            OpaqueDragRef::Flavor* f = item ? kept_flavor(drag, item, kFileURLFlavor) : nullptr;
            return f ? file_uri_list(std::string(f->data.begin(), f->data.end())) : std::string();
        }
        // "text/plain" is offered for utf8 and TEXT even when neither has that as its own type. If
        // no flavour matches directly, utf8 is preferred when the item has it, and TEXT is tried
        // otherwise.
        FlavorType flavor = flavor_for_type(drag, type);
        if (!flavor && type == "text/plain")
            flavor = flavor_for_type(drag, lv::scrap_mime_type(kUTF8Flavor)) ? kUTF8Flavor : kTextFlavor;
        OpaqueDragRef::Item* item = item_of(drag, reference);
        OpaqueDragRef::Flavor* f = item && flavor ? kept_flavor(drag, item, flavor) : nullptr;
        if (!f)
            return {};
        return std::string(f->data.begin(), f->data.end());
    };
    return offer;
}

}

namespace lv {

// Tests the receive list and not just the entry, since a window may have tracking handlers alone
// or have had its receive handlers removed.
bool window_receives_drops(WindowRef window)
{
    auto found = handlers().find(window);
    return found != handlers().end() && !found->second.receive.empty();
}

OSErr deliver_drop(WindowRef window, Point global, const std::vector<DropItem>& items, DragAttributes attributes)
{
    auto found = handlers().find(window);
    // The toolbar is the strip directly above the content. With the content top at 100 and a
    // toolbar 40 high, v from 60 to 99 is on it; with height 0 no point is. The null test comes
    // first because window is dereferenced after it.
    const bool onToolbar = window && global.v < window->content.top
        && global.v >= window->content.top - lv::window_toolbar_height(window);
    if ((found == handlers().end() && !onToolbar) || items.empty())
        return dragNotAcceptedErr;
    // Lives on the stack for this call only, so a handler must not keep the reference. Its items
    // get the references 1, 2, 3 and so on, and all their data is present, so no send procedure is
    // needed.
    OpaqueDragRef drag;
    drag.mouse = global;
    drag.attributes = attributes;
    DragItemRef reference = 0;
    for (const DropItem& item : items) {
        OpaqueDragRef::Item made { ++reference, {}, item.bounds };
        for (const auto& [type, data] : item.flavors)
            made.flavors.push_back({ type, std::vector<UInt8>(data.begin(), data.end()) });
        drag.items.push_back(std::move(made));
    }
    // The accessors refuse a drag that is not registered, so it must be entered before a handler
    // sees it and taken out on both ways back.
    g_drags.insert(&drag);
    if (onToolbar) {
        // A drop on the toolbar goes to the toolbar's delegate, which may make an item of it.
        const OSErr made = toolbar_receive_drag(window->toolbar, &drag) == noErr ? OSErr(noErr) : OSErr(dragNotAcceptedErr);
        g_drags.erase(&drag);
        return made;
    }
    const OSErr result = deliver(window, drag);
    g_drags.erase(&drag);
    return result;
}

// The table is keyed by the window's address, so an entry left behind could pass its handlers to a
// later window made at the same address.
void forget_drag_handlers(WindowRef window) { handlers().erase(window); }

// Reads the first item of the copy and does not call the send procedure: a flavour still promised
// when the copy was taken comes back empty, as does one that is absent.
std::vector<UInt8> last_tracked_flavor(FlavorType type)
{
    if (g_lastTracked.items.empty())
        return {};
    const OpaqueDragRef::Flavor* f = flavor_of(&g_lastTracked.items.front(), type);
    return f ? f->data : std::vector<UInt8>();
}

Point last_tracked_image_offset() { return g_lastTracked.imageOffset; }

void forget_tracked_drag() { g_lastTracked = {}; }

}
