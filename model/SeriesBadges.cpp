/*
 * Works on the image series that drawable objects carry: it builds and tracks the state badge
 * menu, numbers series with button indexes and merges an imported group list into the document's.
 * For the badge, a group begin marker is represented by its first member with a series. Menu
 * building and index lookup must agree on the order of lines, because the lookup supplies the item
 * to preselect. A button series (type 1) names an entry of gImageSeriesGroupList, and the state
 * words of that entry name target series (type 3) by id. The merge has to keep both links intact
 * when ids change.
 */
#include "model/SeriesBadges.h"

#include "foundation/MenuCommandIDs.h"
#include "foundation/strings/MessageStrings.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderServices.h"
#include "foundation/MenuCommandCalls.h"

#include <cstring>
#include <string>
#include <vector>

// Nonzero makes AssignButtonIndexes give all series the index 0 instead of numbering them by
// overlap.
UInt8 gWebExportMergeButtonSeries = 0;

namespace {

// Set in word 0 of a group entry that is taken; entries without it are zeroed when the list is
// tidied.
constexpr UInt16 kEntryInUse = 0x8000;
constexpr UInt16 kEntryPendingBits = 0x3800; // states 1, 2, 3: 0x2000, 0x1000, 0x0800
// Bits 7 to 12 of a state word hold the target id and the low 7 bits a value: 0x0185 is target 3,
// value 5.
constexpr UInt16 kStateWordTargetMask = 0x1F80;
// The top value of the 7-bit button index, used as the mark for a state not numbered yet.
constexpr unsigned kUnassignedButton = 127;

bool has_series(ObjectRecHandle h) { return IsDrawableKind(lv::kind_of(h)) && (*h)->alternateStatesH; }

AlternateStateRec* series_of(ObjectRecHandle h) { return has_series(h) ? *(*h)->alternateStatesH : nullptr; }

// The smaller of the stored count and the number of 4-byte slots the handle has room for, so loops
// stay inside the record: a count of 5 with room for 3 gives 3. A negative count gives 0. The
// object must have a series.
SInt32 slot_count(ObjectRecHandle h)
{
    TypedHandle<AlternateStateRec> states = (*h)->alternateStatesH;
    SInt32 count = (*states)->stateCount();
    SInt32 room = (GetHandleSize(states) - SInt32(kAlternateStateRecHeaderSize)) / 4;
    return count < 0 ? 0 : (count > room ? room : count);
}

ObjectRecHandle slot(ObjectRecHandle h, SInt32 i) { return (*(*h)->alternateStatesH)->states[i]; }

// Every slot of the series, the object itself included (empty slots skipped).
template<typename Fn>
void for_each_slot(ObjectRecHandle h, Fn&& fn)
{
    if (!has_series(h))
        return;
    SInt32 n = slot_count(h);
    for (SInt32 i = 0; i < n; ++i) {
        ObjectRecHandle s = slot(h, i);
        if (s && *s)
            fn(s);
    }
}

ObjectRecHandle tail_of_list()
{
    ObjectRecHandle t = gTopObjectHandle;
    while (t && lv::next_of(t))
        t = lv::next_of(t);
    return t;
}

// The group-begin marker's first drawable member with states, before its end marker.
ObjectRecHandle first_series_member(ObjectRecHandle beginMarker)
{
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle m = lv::next_of(beginMarker); m && *m; m = lv::next_of(m)) {
        // The level is compared because the end marker of an inner group must not stop the search.
        if (lv::kind_of(m) == kGroupEndMarker && (*m)->groupingLevel() == level)
            break;
        if (has_series(m))
            return m;
    }
    return nullptr;
}

// Entry `id` starts at byte 16 + 8 * id, and the handle must reach its end: id 1 lies at byte 24
// and needs 32 bytes. Callers test for null, which stands for no list, an id out of range or a
// handle too short. The pointer leads into a relocatable block, so it must not be kept while the
// list can move.
UInt8* group_entry(Handle list, SInt32 id)
{
    if (!list || !*list || id < 1 || id > kImageSeriesGroupCount)
        return nullptr;
    if (GetHandleSize(list) < Size(16 + 8 * (id + 1)))
        return nullptr;
    return reinterpret_cast<UInt8*>(*list) + 16 + 8 * id;
}

// Word 0 holds the flags, words 1 to 3 belong to states 1 to 3.
UInt16& entry_word(UInt8* e, int i) { return reinterpret_cast<UInt16*>(e)[i]; }

// The first rectangle is copied, not united, so the zero start value does not stretch the box to
// the origin. With no matching state the result is an empty rectangle.
Rect states_union(ObjectRecHandle h, bool onlyUnassigned)
{
    Rect u {};
    bool any = false;
    for_each_slot(h, [&](ObjectRecHandle s) {
        if (onlyUnassigned && (*s)->buttonIndex() != kUnassignedButton)
            return;
        if (!any)
            u = (*s)->totalImageRect;
        else
            lv::unite_rect(u, (*s)->totalImageRect);
        any = true;
    });
    return u;
}

void append_item(StringList items, const std::string& text)
{
    Str255 s;
    lv::set_pstring(s, text);
    AppendStringListItem(items, s);
}

// Copies the text out of the shared gMessageString at once, before another message can replace it.
std::string message(SInt16 item)
{
    GetMessageString(item);
    return lv::pstring_to_std(gMessageString);
}

// The badge menu, made once and listed for popping up, emptied and filled with the items.
MenuRef badge_menu(StringList items)
{
    MenuRef menu = GetMenuHandle(kStateBadgeMenuID);
    if (!menu) {
        const Str255 title = { 2, 'S', ' ' };
        menu = NewMenu(kStateBadgeMenuID, title);
        if (!menu)
            return nullptr;
        InsertMenu(menu, kInsertHierarchicalMenu);
    }
    while (CountMenuItems(menu) > 0)
        DeleteMenuItem(menu, 1);
    for (SInt16 i = 1; i <= CountStringListItems(items); ++i) {
        Str255 text;
        GetStringListItem(items, i, text);
        // The separator does go through AppendMenu, which reads it as a disabled dividing line.
        if (lv::pstring_to_std(text) == "(-") {
            AppendMenu(menu, text);
            continue;
        }
        // Names and messages are set as text: their characters are never menu metacharacters.
        const Str255 placeholder = { 1, 'x' };
        AppendMenu(menu, placeholder);
        SetMenuItemText(menu, CountMenuItems(menu), text);
    }
    return menu;
}

// Pops the badge menu up at the badge's popup rectangle (local to the current port) with
// the current item preselected and the port's text font and size; the item chosen or 0.
SInt16 pop_up_badge_menu(ObjectRecHandle h, const Rect& popup, SInt16 current)
{
    StringList items = BuildStateBadgeMenuItems(h);
    if (!items)
        return 0;
    MenuRef menu = badge_menu(items);
    DisposeStringList(items);
    if (!menu)
        return 0;
    // PopUpMenuSelect takes global coordinates.
    Point where { popup.top, popup.left };
    LocalToGlobal(&where);
    GrafPtr port = nullptr;
    GetPort(&port);
    SInt16 oldFont = 0;
    UInt16 oldSize = 0;
    // The menu is reused between calls, so its own font and size are saved here and put back after
    // the popup.
    GetMenuFont(menu, &oldFont, &oldSize);
    if (port)
        SetMenuFont(menu, GetPortTextFont(port), UInt16(GetPortTextSize(port)));
    long chosen = PopUpMenuSelect(menu, where.v, where.h, current);
    SetMenuFont(menu, oldFont, oldSize);
    // The high word is the menu id and the low word the item; a dismissed popup has 0 in the high
    // word and gives 0.
    return SInt16(chosen >> 16) == kStateBadgeMenuID ? SInt16(chosen & 0xFFFF) : 0;
}

}

// Returns the object's slot in its series counted from 0, and also 0 when there is no series or no
// slot holds it. `count` gets the number of states and `menuItem` the line of this state in the
// badge menu, counted from 1. A drawable object without a series counts as one state, other kinds
// as none. `menuItem` may be null, `count` may not.
SInt32 GetAlternateStateIndex(ObjectRecHandle h, SInt16* count, SInt16* menuItem)
{
    SInt16 dummy;
    if (!menuItem)
        menuItem = &dummy;
    *menuItem = 1;
    *count = 0;
    unsigned kind = lv::kind_of(h);
    if (kind == kGroupBeginMarker) {
        ObjectRecHandle m = first_series_member(h);
        return m ? GetAlternateStateIndex(m, count, menuItem) : 0;
    }
    if (!IsDrawableKind(kind))
        return 0;
    if (!has_series(h)) {
        *count = 1;
        return 0;
    }
    SInt32 n = slot_count(h);
    SInt32 p = 0;
    for (SInt32 i = 0; i < n; ++i) {
        if (slot(h, i) == h) {
            p = i;
            break;
        }
    }
    // Two messages and a separator precede the states in the menu, so slot 0 is item 4. These
    // types list empty slots too, hence no correction.
    if ((*(*h)->alternateStatesH)->imageSeriesType() != 1) {
        *count = SInt16(n);
        *menuItem = SInt16(p + 4);
        return p;
    }
    // The button menu leaves out empty slots, so those up to p are subtracted. With slots filled,
    // empty, filled and p = 2, the item is 3 + (3 - 1) = 5 and the count 2.
    SInt32 filled = 0;
    SInt32 emptyUpToP = 0;
    for (SInt32 i = 0; i < n; ++i) {
        if (slot(h, i))
            ++filled;
        else if (i <= p)
            ++emptyUpToP;
    }
    *count = SInt16(filled);
    *menuItem = SInt16(3 + (p + 1 - emptyUpToP));
    return p;
}

void RecordAlternateStateIndexes()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = tail_of_list(); h && *h; h = lv::prev_of(h)) {
        if (!has_series(h))
            continue;
        SInt16 count;
        // The index is fetched before the record is dereferenced for the store, so no pointer into
        // it is held across the call.
        SInt32 p = GetAlternateStateIndex(h, &count, nullptr);
        (*(*h)->alternateStatesH)->savedStateIndex = UInt32(p);
    }
}

// GetAlternateStateIndex relies on this order of lines: two messages, a separator, then the
// states. The caller disposes of the list. An object without a series gives an empty list; null
// means that no list could be made.
StringList BuildStateBadgeMenuItems(ObjectRecHandle h)
{
    ObjectRecHandle target = lv::kind_of(h) == kGroupBeginMarker ? first_series_member(h) : h;
    StringList items = NewStringList();
    if (!items || !has_series(target))
        return items;
    unsigned type = (*(*target)->alternateStatesH)->imageSeriesType();
    append_item(items, message(243));
    append_item(items, message(type == 1 ? 246 : (type == 2 ? 284 : 285)));
    append_item(items, "(-");
    if (type == 1) {
        SInt32 n = slot_count(target);
        // A skipped slot does not shift the message numbers: filled slots 0 and 2 give messages
        // 260 and 262.
        for (SInt32 k = 0; k < n && k < 4; ++k) {
            if (slot(target, k))
                append_item(items, message(SInt16(260 + k)));
        }
    } else {
        SInt32 n = slot_count(target);
        for (SInt32 k = 1; k <= n; ++k)
            append_item(items, message(242) + std::to_string(k));
    }
    return items;
}

// True when the click was used by the badge. `item` is then the chosen menu line, or 0 when the
// menu was dismissed or an arrow was clicked, whose command has already been sent here. States
// come from the series member, but the rectangle from `h`, so a group's badge is placed by its
// marker.
Boolean TrackAlternateStateBadge(ObjectRecHandle h, UInt16* item, Boolean* isButtonSeries, Point* clickPoint)
{
    *item = 0;
    *isButtonSeries = false;
    ObjectRecHandle target = lv::kind_of(h) == kGroupBeginMarker ? first_series_member(h) : h;
    if (!has_series(target) || slot_count(target) < 2)
        return false;
    // totalImageRect is already in view space: it is used as it stands.
    Rect r = (*h)->totalImageRect;
    SInt16 count;
    SInt16 current;
    SInt32 p = GetAlternateStateIndex(target, &count, &current);
    *isButtonSeries = (*(*target)->alternateStatesH)->imageSeriesType() == 1;
    Rect popup, previous, next;
    DrawAlternateStateTabs(&r, SInt16(p + 1), count, *isButtonSeries, &popup, &previous, &next, false);
    Point pt = *clickPoint;
    if (lv::point_in_rect(pt, popup)) {
        *item = UInt16(pop_up_badge_menu(h, popup, current));
        return true;
    }
    // A button series can have two slots with only one filled; `count` is then 1 and a click on an
    // arrow is not taken.
    if (count > 1 && (lv::point_in_rect(pt, previous) || lv::point_in_rect(pt, next))) {
        bool back = lv::point_in_rect(pt, previous);
        // Menu id in the high word, item in the low word: 5 goes to the previous state, 6 to the
        // next.
        HandleMenuCommand((SInt32(kObjectStatesMenuID) << 16) | (back ? 5 : 6));
        return true;
    }
    return false;
}

// Marks all states as unassigned, then goes from the tail to the head. Each series gives the
// counter to its unassigned states and draws in series still unassigned whose bounds meet its own,
// so overlapping series share an index.
void AssignButtonIndexes()
{
    if (lv::list_is_empty())
        return;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        for_each_slot(h, [](ObjectRecHandle s) { (*s)->set_buttonIndex(kUnassignedButton); });
    unsigned counter = 0;
    for (ObjectRecHandle h = tail_of_list(); h && *h; h = lv::prev_of(h)) {
        if (has_series(h)) {
            // Measured before the states are numbered, since only unassigned ones count. If all
            // were numbered earlier the box is empty, and SectRect finds no overlap with it.
            Rect u = states_union(h, true);
            for_each_slot(h, [&](ObjectRecHandle s) {
                if ((*s)->buttonIndex() == kUnassignedButton)
                    (*s)->set_buttonIndex(counter & 0x7F);
            });
            for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
                if (!has_series(o) || (*o)->buttonIndex() != kUnassignedButton)
                    continue;
                Rect ou = states_union(o, false);
                Rect meet;
                if (!gWebExportMergeButtonSeries && !SectRect(&ou, &u, &meet))
                    continue;
                // The box grows with each series taken in, so a later one can join through it:
                // spans 0 to 10, 8 to 20 and 18 to 30 share an index when met in that order,
                // though the first and last do not touch.
                lv::unite_rect(u, ou);
                for_each_slot(o, [&](ObjectRecHandle s) { (*s)->set_buttonIndex(counter & 0x7F); });
            }
        }
        // The counter advances per object, not per series, so indexes can have gaps: a series
        // reached after two plain objects gets 2.
        if (!gWebExportMergeButtonSeries)
            ++counter;
    }
}

// Follows a button state to the object it controls: the series' group id selects an entry, the
// word for `state` gives the target id, and the first target series from the head with that id is
// the result. `group` and `value` are written once the entry proves to be in use, so they are set
// even if no object matches; before that they stay untouched.
Boolean FindButtonTargetObject(ObjectRecHandle h, SInt16 state, ObjectRecHandle* target, SInt16* value,
    SInt16* group)
{
    *target = nullptr;
    AlternateStateRec* rec = series_of(h);
    if (!rec || rec->imageSeriesType() != 1 || state < 1 || state > 3)
        return false;
    UInt8* e = group_entry(gImageSeriesGroupList, rec->targetGroupID);
    if (!e || !(entry_word(e, 0) & kEntryInUse))
        return false;
    UInt16 word = entry_word(e, state);
    *group = SInt16((word & kStateWordTargetMask) >> 7);
    *value = SInt16(word & 0x7F);
    if (lv::list_is_empty())
        return false;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        AlternateStateRec* r = series_of(o);
        if (r && r->imageSeriesType() == 3 && r->targetGroupID == *group) {
            *target = o;
            return true;
        }
    }
    return false;
}

namespace {

bool is_button_series(ObjectRecHandle h)
{
    AlternateStateRec* r = series_of(h);
    return r && r->imageSeriesType() == 1;
}

bool is_target_series(ObjectRecHandle h)
{
    AlternateStateRec* r = series_of(h);
    return r && r->imageSeriesType() == 3;
}

// Looks at the whole object list, imported objects included.
bool target_id_in_use(UInt8 id)
{
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        if (is_target_series(o) && (*(*o)->alternateStatesH)->targetGroupID == id)
            return true;
    }
    return false;
}

// The outermost group-begin marker around h, or 0 when h is not grouped.
ObjectRecHandle outer_group_of(ObjectRecHandle h)
{
    if ((*h)->groupingLevel() == 0)
        return nullptr;
    // Toward the head, the first begin marker at level 1 is the one that encloses h; deeper
    // markers belong to inner groups.
    for (ObjectRecHandle o = lv::prev_of(h); o && *o; o = lv::prev_of(o)) {
        if (lv::kind_of(o) == kGroupBeginMarker && (*o)->groupingLevel() == 1)
            return o;
    }
    return nullptr;
}

// Inner groups' members and markers are passed to `fn` as well, so the caller has to filter by
// kind.
template<typename Fn>
void for_each_group_member(ObjectRecHandle beginMarker, Fn&& fn)
{
    unsigned level = (*beginMarker)->groupingLevel();
    for (ObjectRecHandle m = lv::next_of(beginMarker); m && *m; m = lv::next_of(m)) {
        if (lv::kind_of(m) == kGroupEndMarker && (*m)->groupingLevel() == level)
            break;
        fn(m);
    }
}

// Keeps an entry only if it is marked in use and a button series carries its id, and zeroes the
// others. Kept entries lose their pending bits, so that during a merge these bits mark only newly
// copied entries.
void tidy_group_list()
{
    for (SInt32 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = group_entry(gImageSeriesGroupList, id);
        if (!e)
            continue;
        bool used = false;
        if (entry_word(e, 0) & kEntryInUse) {
            for (ObjectRecHandle o = gTopObjectHandle; o && *o && !used; o = lv::next_of(o))
                used = is_button_series(o) && (*(*o)->alternateStatesH)->targetGroupID == id;
        }
        if (!used)
            std::memset(e, 0, 8);
        else
            entry_word(e, 0) &= UInt16(~kEntryPendingBits);
    }
}

}

// Takes ownership of `incoming`: it becomes the document's list if there was none, else it is
// disposed of here. The imported objects must already be in the object list with tempFlag set.
// Target series are renumbered first, then button series get entries, and the copied words are
// redirected last, when the new target ids are known.
void MergeImageSeriesGroupList(Handle incoming)
{
    if (!incoming)
        return;
    if (!gImageSeriesGroupList) {
        gImageSeriesGroupList = incoming;
        return;
    }
    if (lv::list_is_empty()) {
        DisposeHandle(incoming);
        return;
    }
    tidy_group_list();

    // Imported target series take ids no target series of the document uses.
    struct Renumbered {
        UInt8 oldID;
        UInt8 newID;
    };
    std::vector<Renumbered> targets;
    // Series already renumbered together with their group, so the walk does not give them a second
    // id.
    std::vector<ObjectRecHandle> done;
    auto is_done = [&](ObjectRecHandle h) {
        for (ObjectRecHandle d : done)
            if (d == h)
                return true;
        return false;
    };
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
        if (!(*o)->tempFlag() || !is_target_series(o) || is_done(o))
            continue;
        ObjectRecHandle group = outer_group_of(o);
        UInt8 oldID = (*(*o)->alternateStatesH)->targetGroupID;
        // An ungrouped target series without an id stays as it is; in a group it still gets one.
        if (!group && oldID == 0)
            continue;
        // The series' own old id counts as in use, and so do those of imported series not
        // renumbered yet, so the new id cannot be mistaken for one of them.
        UInt8 fresh = 1;
        while (fresh <= kImageSeriesGroupCount && target_id_in_use(fresh))
            ++fresh;
        std::vector<ObjectRecHandle> members { o };
        if (group)
            for_each_group_member(group, [&](ObjectRecHandle m) {
                if (m != o && is_target_series(m))
                    members.push_back(m);
            });
        // The target series of one outermost group share the new id, and each keeps its former one
        // in savedTargetGroupID.
        for (ObjectRecHandle m : members) {
            AlternateStateRec* r = *(*m)->alternateStatesH;
            r->savedTargetGroupID = r->targetGroupID;
            r->targetGroupID = fresh;
            done.push_back(m);
        }
        if (oldID != 0)
            targets.push_back({ oldID, fresh });
    }

    // Imported button series take free entries, copying their old entry's state words.
    if (!targets.empty()) {
        for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o)) {
            // tempSavedFlag marks button series already handled with their group, which must not
            // take a second entry.
            if (!(*o)->tempFlag() || !is_button_series(o) || (*o)->tempSavedFlag())
                continue;
            ObjectRecHandle group = outer_group_of(o);
            std::vector<ObjectRecHandle> members { o };
            if (group)
                for_each_group_member(group, [&](ObjectRecHandle m) {
                    if (m != o && is_button_series(m))
                        members.push_back(m);
                });
            UInt8 oldID = (*(*o)->alternateStatesH)->targetGroupID;
            SInt16 fresh = AllocateImageSeriesGroupID();
            for (ObjectRecHandle m : members) {
                AlternateStateRec* r = *(*m)->alternateStatesH;
                r->savedTargetGroupID = r->targetGroupID;
                r->targetGroupID = UInt8(fresh);
                (*m)->set_tempSavedFlag(1);
            }
            // Both pointers are fetched after the allocation and used only for plain word copies,
            // so they cannot go stale if the list moved.
            UInt8* from = group_entry(incoming, oldID);
            UInt8* to = group_entry(gImageSeriesGroupList, fresh);
            if (oldID >= 1 && from && to) {
                for (int k = 1; k <= 3; ++k)
                    entry_word(to, k) = entry_word(from, k);
                // All three pending bits are set because each copied word still holds a target id
                // of the imported numbering.
                entry_word(to, 0) = UInt16(kEntryInUse | kEntryPendingBits);
            }
        }
    }

    // The copied state words point at the renumbered target series.
    for (const Renumbered& t : targets) {
        for (SInt32 id = 1; id <= kImageSeriesGroupCount; ++id) {
            UInt8* e = group_entry(gImageSeriesGroupList, id);
            if (!e || !(entry_word(e, 0) & kEntryInUse))
                continue;
            for (int k = 1; k <= 3; ++k) {
                // Gives 0x2000, 0x1000 and 0x0800 for states 1, 2 and 3.
                UInt16 pending = UInt16(0x4000 >> k);
                UInt16& word = entry_word(e, k);
                // The pending bit protects entries the document had before, which may name the
                // same id for another target, and clearing it lets a word change only once. With 2
                // renumbered to 5, the word 0x0105 becomes 0x0285 and keeps its value 5.
                if ((entry_word(e, 0) & pending) && ((word & kStateWordTargetMask) >> 7) == t.oldID) {
                    word = UInt16((word & ~kStateWordTargetMask) | (UInt16(t.newID) << 7));
                    entry_word(e, 0) &= UInt16(~pending);
                }
            }
        }
    }

    DisposeHandle(incoming);
    // A flag left set would make the next merge skip the series.
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = lv::next_of(o))
        (*o)->set_tempSavedFlag(0);
    // Bits still pending belong to words that matched no renumbered target; the bits are dropped
    // and the words stay as copied.
    for (SInt32 id = 1; id <= kImageSeriesGroupCount; ++id) {
        UInt8* e = group_entry(gImageSeriesGroupList, id);
        if (!e)
            continue;
        if (entry_word(e, 0) & kEntryInUse)
            entry_word(e, 0) &= UInt16(~kEntryPendingBits);
        else
            std::memset(e, 0, 8);
    }
}
