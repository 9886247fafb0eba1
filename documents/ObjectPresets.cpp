/*
 * Applies and stores object presets. An item number selects a record in a table read from the
 * effects library, and the record names an object-list resource there. Applying pastes that list
 * into the document; for a state preset with one styled object selected, the states of the pasted
 * object are instead carried onto the selected one and the pasted object is deleted. Storing turns
 * all objects into a picture that replaces the resource. The temp flag links the steps: it is
 * cleared before a paste, and the objects that carry it afterwards are taken as the pasted ones.
 */
#include "documents/ObjectPresets.h"

#include "documents/PictureObjects.h"
#include "foundation/ResetRegistry.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ToolSelection.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/StateSeriesEditing.h"
#include "model/Undo.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Sound.h"
#include "render/output/ClipboardPicture.h"
#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "render/SelectionServices.h"
#include "foundation/AlertRequests.h"
#include "foundation/files/LibraryFiles.h"
#include "model/ObjectPlacing.h"
#include "model/WindowRefresh.h"
#include "model/WindowTable.h"
#include "styles/StyleRecord.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Null until the first lookup. The handle is detached from the resource file, so it is owned here
// and stays until reset_object_presets frees it.
Handle gObjectPresetTable = nullptr;

namespace {

constexpr Size kPresetTableHeadSize = 10;
const UInt8 kEmptyName[1] = { 0 };

// The effects library holds the presets and their object lists.
SInt16 preset_library() { return gLibraryRefNum6; }

bool load_preset_table()
{
    if (gObjectPresetTable)
        return true;
    if (preset_library() < 0)
        return false;
    StSaveResFile saved;
    UseResFile(preset_library());
    Handle table = Get1Resource(kObjectPresetTableType, kObjectPresetTableID);
    if (!table)
        return false;
    LoadResource(table);
    DetachResource(table);
    gObjectPresetTable = table;
    return true;
}

// The handles are gathered into a vector first, so that a caller can delete or change the objects
// without disturbing the walk along the list.
std::vector<ObjectRecHandle> objects_with_temp_flag()
{
    std::vector<ObjectRecHandle> out;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
        if ((*h)->tempFlag())
            out.push_back(h);
    return out;
}

// The slots of an object's series (the shown state among them), or the object alone.
std::vector<ObjectRecHandle> states_of(ObjectRecHandle h)
{
    std::vector<ObjectRecHandle> out;
    TypedHandle<AlternateStateRec> r = (*h)->alternateStatesH;
    if (!r || !*r) {
        out.push_back(h);
        return out;
    }
    // The stored count is trusted only as far as the handle holds slots: a count of 5 in a handle
    // with room for 3 gives 3. A slot can be null, so callers check each one.
    const SInt32 room = SInt32((GetHandleSize(r) - Size(kAlternateStateRecHeaderSize)) / 4);
    const SInt32 count = std::min<SInt32>((*r)->stateCount(), room);
    for (SInt32 i = 0; i < count; ++i)
        out.push_back((*r)->states[i]);
    return out;
}

// Unlike the size of states_of, this is 0 for an object without a series, not 1.
SInt32 state_count(ObjectRecHandle h)
{
    TypedHandle<AlternateStateRec> r = (*h)->alternateStatesH;
    return r && *r ? (*r)->stateCount() : 0;
}

Rect shape_rect(ObjectRecHandle h)
{
    const PanelObjectData* d = lv::styled_prefix(h);
    return d ? d->docShape.boundsR : Rect {};
}

// Width plus height, a single measure of size for scaling: 100 by 50 gives 150.
SInt32 extent(const Rect& r) { return SInt32(r.bottom) - r.top + SInt32(r.right) - r.left; }

void mark_for_rendering(ObjectRecHandle h)
{
    (*h)->set_dirty(1);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
}

// The preset state's style onto the target state: the star settings of the target stay
// (unless both are star-like panels), the fuzziness and shadow distance follow the size.
void copy_state_style(ObjectRecHandle p, ObjectRecHandle t)
{
    PanelObjectData* pd = lv::styled_prefix(p);
    PanelObjectData* td = lv::styled_prefix(t);
    if (!pd || !td)
        return;
    const StyleRecord& ps = pd->style;
    StyleRecord& ts = td->style;
    // The whole style record is overwritten below, so the target's star settings have to be saved
    // first. They are put back unless both objects are panels and the target's panelShapeKind is 3
    // or 5.
    const StarTweenData keptTween = ts.starTweenData;
    const unsigned keptSides = ts.numOfSides();
    const UInt8 keptSpikes = ts.numOfSpikes, keptPercent = ts.spikePerCent;
    const bool bothPanels = (*p)->type() == kPanelObject && (*t)->type() == kPanelObject;
    const bool keepPresetStar = bothPanels && (td->panelShapeKind == 3 || td->panelShapeKind == 5);
    ts = ps;
    if (!keepPresetStar) {
        ts.starTweenData = keptTween;
        // This one part of the star data comes from the preset even when the rest is kept.
        ts.starTweenData.set_extra4(ps.starTweenData.extra4());
        ts.set_numOfSides(keptSides);
        ts.numOfSpikes = keptSpikes;
        ts.spikePerCent = keptPercent;
    }
    TextObjectData* pt = lv::text_data(p);
    TextObjectData* tt = lv::text_data(t);
    if (pt && tt && ps.useFillSeriesSpec()) {
        // The target keeps its top flag bit. The lower fifteen bits come along with the cache
        // because they are the spot-colour flags of its fifteen entries, as
        // ApplyFillSeriesEntryToPanel reads them.
        tt->textFlags = UInt16((tt->textFlags & 0x8000) | (pt->textFlags & 0x7FFF));
        std::memcpy(tt->fillSeriesCache, pt->fillSeriesCache, sizeof tt->fillSeriesCache);
    }
    // A panel takes no fill series: the setting copied with the style is switched off, and a text
    // preset gives the panel the fill of its position 0 instead.
    if ((*t)->type() == kPanelObject) {
        ts.set_useFillSeriesSpec(0);
        if (pt && ps.useFillSeriesSpec())
            ApplyFillSeriesEntryToPanel(p, &ps, &ts, 0);
    }
    const Rect pr = shape_rect(p), tr = shape_rect(t);
    const SInt32 pe = extent(pr), te = extent(tr);
    if (pe > 0) {
        // With a preset extent of 150 and a target extent of 450, a fuzziness of 20 becomes 60,
        // while 40 would become 120 and is held at 100. An empty preset shape skips the scaling,
        // which would divide by zero.
        auto scaled = [&](SInt16 v) { return SInt16(std::clamp<SInt64>(SInt64(v) * te / pe, 0, 100)); };
        ts.mainFillFuzziness = scaled(ts.mainFillFuzziness);
        ts.mainOutlineFuzziness = scaled(ts.mainOutlineFuzziness);
        ts.mainPinStripeFuzziness = scaled(ts.mainPinStripeFuzziness);
        ts.ShadowFillFuzziness = scaled(ts.ShadowFillFuzziness);
    }
    const SInt32 pw = SInt32(pr.right) - pr.left, tw = SInt32(tr.right) - tr.left;
    // The shadow follows the width alone and is computed in whole numbers: a distance of 7.5
    // counts as 7, and from a width of 100 to one of 150 it becomes 10.
    if (pw > 0)
        ts.shadowOffsetDistance = Float32(SInt64(SInt32(ts.shadowOffsetDistance)) * tw / pw);
    mark_for_rendering(t);
}

// The preset state's shape, mapped from the preset's reference rectangle onto the target's.
void copy_state_shape(ObjectRecHandle p, ObjectRecHandle t, const Rect& presetRect, const Rect& objectRect)
{
    PanelObjectData* pd = lv::styled_prefix(p);
    PanelObjectData* td = lv::styled_prefix(t);
    DistortionRecF* tf = lv::shape_f_of(t);
    if (!pd || !td || !tf)
        return;
    // The document shape is set first and the other two are derived from it: the floating-point
    // shape is mapped from the page rectangle to its view rectangle, then converted into the plain
    // shape. Changing this order would leave them describing the old outline.
    td->docShape = pd->docShape;
    MapDistortion(&td->docShape, presetRect, objectRect);
    ConvertDistortionRecToF(&td->docShape, tf, nullptr);
    MyFixedRect page, view;
    RectToFixedRect(&gPageRect, &page);
    RectToFixedRect(&gPageViewRect, &view);
    MapFixedShape(tf, &page, &view);
    ConvertDistortionRecFToRec(tf, &td->shape);
    mark_for_rendering(t);
}

// The states of the pasted preset `preset` carried onto `target`.
SInt16 transfer_states(ObjectRecHandle target, ObjectRecHandle preset, const ObjectPresetRecord& record)
{
    // The target starts from a single state, then gains one for each further preset state, so that
    // slot i of one series matches slot i of the other in the loop below.
    ReduceToReferenceState(&target);
    std::vector<ObjectRecHandle> ps = states_of(preset);
    const SInt32 count = SInt32(ps.size());
    for (SInt32 i = 1; i < count; ++i) {
        ObjectRecHandle s = ps[std::size_t(i)];
        if (!s || !*s)
            continue;
        if (!AddAlternateState(target, (*s)->imageSeriesType(), (*s)->altStateIndex & 0xFFFF))
            break;
        target = ResolveListObject(target);
        (*target)->set_active(1);
    }
    // Bits 7 to 13 of the state word hold the index of the reference state: 0x0100 gives 2. An
    // index beyond the preset's states falls back to the first.
    SInt32 initial = (record.stateWord >> 7) & 0x7F;
    if (initial >= count)
        initial = 0;
    std::vector<ObjectRecHandle> ts = states_of(target);
    // Both rectangles are taken before the loop, since copying shapes overwrites the target's.
    // Every state is mapped with this same pair, which keeps the states placed relative to one
    // another.
    const Rect presetRect = ps[std::size_t(initial)] ? shape_rect(ps[std::size_t(initial)]) : Rect {};
    const Rect objectRect = shape_rect(target);
    const std::size_t n = std::min(ps.size(), ts.size());
    const bool styles = (record.copyFlags & kPresetCopyStyles)
        && !(record.copyFlags & (kPresetKeepStylesA | kPresetKeepStylesB));
    for (std::size_t i = 0; i < n; ++i) {
        ObjectRecHandle p = ps[i], t = ts[i];
        if (!p || !t || !*p || !*t)
            continue;
        // The style goes first because copy_state_style scales by the target's present shape,
        // which copy_state_shape then replaces.
        if (styles)
            copy_state_style(p, t);
        if (record.copyFlags & kPresetCopyShapes)
            copy_state_shape(p, t, presetRect, objectRect);
        (*t)->set_imageSeriesType((*p)->imageSeriesType());
        (*t)->altStateIndex = (*p)->altStateIndex;
        (*t)->set_durationSliderVal((*p)->durationSliderVal());
        (*t)->set_buttonIndex((*p)->buttonIndex());
        (*t)->set_loopingSliderVal((*p)->loopingSliderVal());
        (*t)->zqExtraInfo = (*p)->zqExtraInfo;
        (*t)->set_isReferenceFrame(SInt32(i) == initial);
    }
    // The pasted preset was only a source. Any object still flagged at this point is deleted,
    // which is why old flags must be cleared before the paste.
    for (ObjectRecHandle h : objects_with_temp_flag())
        DeleteObject(h);
    return 1;
}

}

// Pastes the objects stored as a picture in the resource. It answers 1 even when the resource is
// not found and nothing is pasted, so the result does not tell whether objects were added.
SInt16 LoadObjectListResource(SInt16 refNum, ResType type, ResID id, Boolean pasteAsUser)
{
    Handle picture = nullptr;
    {
        StSaveResFile saved;
        if (refNum >= 0) {
            UseResFile(refNum);
            picture = Get1Resource(type, id);
            if (picture)
                DetachResource(picture);
        }
    }
    if (!picture)
        return 1;
    // The list as it stood before the paste; objects missing from this snapshot are the new ones,
    // which the selection below relies on.
    const std::vector<ObjectRecHandle> before = lv::list_objects();
    // The reader works through a plain pointer into the handle, so the block must not move while
    // objects are being created.
    HLock(picture);
    // Damaged comments add what was read before the damage; that is all a paste can do.
    (void)lv::objects_from_picture_bytes(reinterpret_cast<const UInt8*>(*picture), std::size_t(GetHandleSize(picture)));
    HUnlock(picture);
    DisposeHandle(picture);
    if (pasteAsUser) {
        // The pasted objects become the selection, as a paste makes them.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            (*h)->set_active(std::find(before.begin(), before.end(), h) == before.end());
        lv::finish_placing(before, true);
    }
    return 1;
}

OSErr SaveObjectListResource(SInt16 refNum, ResType type, ResID id)
{
    StSaveResFile saved;
    UseResFile(refNum);
    // The picture is made before the old list goes: a picture that cannot be made leaves
    // the file's list as it was.
    SelectAllObjects(true);
    MakeSelectionPicture(0);
    PicHandle picture = gClipboardPicture;
    if (!picture) {
        ShowOSErrorAlert(memFullErr);
        return memFullErr;
    }
    // The picture belongs to the resource file from here on, not to the clipboard.
    gClipboardPicture = nullptr;
    gClipboardPictureIsOwn = 0;
    // Every resource under this type and id is removed, duplicates included. A failed removal ends
    // the loop, because the same resource would otherwise be found again without end.
    while (Handle old = Get1Resource(type, id)) {
        if (HomeResFile(old) != refNum)
            break;
        RemoveResource(old);
        if (ResError() != noErr)
            break;
        DisposeHandle(old);
    }
    AddResource(Handle(picture), type, id, kEmptyName);
    OSErr err = ResError();
    if (!err) {
        WriteResource(Handle(picture));
        err = ResError();
    }
    if (err) {
        ShowOSErrorAlert(err);
        DisposeHandle(Handle(picture));
    }
    return err;
}

// Storing answers the error code, so 0 means success there, while a completed paste or transfer
// answers 1. An item that is no preset, or that has no record in the table, gives 0 in both uses.
SInt16 ApplyOrStoreObjectPreset(SInt16 n, Boolean store)
{
    const SInt32 selected = CountSelectedObjects();
    if (!lv::is_object_preset_item(n))
        return 0;
    ObjectRecHandle styled = nullptr;
    // A state preset works on an existing object only when exactly one is selected and it is
    // styled; in any other case it is pasted like an ordinary preset.
    const bool stateMode = lv::is_state_preset_item(n) && selected == 1 && GetFirstSelectedStyledObject(&styled);
    if (!stateMode) {
        ResetUndo();
        InvalidateFrontDocumentWindow(0);
        SelectAllObjects(false);
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    }
    ObjectPresetRecord record {};
    if (!lv::object_preset_record(n, &record))
        return 0;
    const SInt32 dh = ScaleByRenderPercent(record.offsetH), dv = ScaleByRenderPercent(record.offsetV);
    if (store) {
        // The flattened series must be restored on every way out, so the error is held until that
        // is done.
        FlattenAlternateStates();
        const OSErr err = SaveObjectListResource(preset_library(), kObjectListType, record.objectListID);
        RestoreAlternateStates();
        return SInt16(err);
    }
    FlattenAlternateStates();
    // A flag left from earlier work would make an old object count as pasted, and transfer_states
    // would then delete it.
    SetAllTempFlags(false);
    RestoreAlternateStates();
    if (!stateMode) {
        const SInt16 result = LoadObjectListResource(preset_library(), kObjectListType, record.objectListID, true);
        if (dh == 0 && dv == 0)
            return result;
        Rect bounds {};
        for (ObjectRecHandle h : objects_with_temp_flag()) {
            const unsigned k = (*h)->type();
            if (!IsStyledKind(k) && k != kPictureObject && k != 20)
                continue;
            Rect r {};
            GetObjectBoundsWithStates(h, &r);
            // The first rectangle starts the bounds, since a union with the zeroed one could
            // stretch them to the origin.
            if (EmptyRect(&bounds))
                bounds = r;
            else
                UnionRect(&bounds, &r, &bounds);
        }
        const Rect& page = gCurDocTemplate.overallBounds;
        // The offset applies only when the pasted objects are smaller than the page in both
        // directions; a preset as wide or as tall as the page stays where it was stored.
        if (SInt32(bounds.right) - bounds.left < SInt32(page.right) - page.left
            && SInt32(bounds.bottom) - bounds.top < SInt32(page.bottom) - page.top)
            MoveSelectedObjects(SInt16(dh), SInt16(dv), false, false);
        return result;
    }
    // The target is fetched before the paste, which moves the selection to the pasted objects.
    ObjectRecHandle target = nullptr;
    if (!GetFirstSelectedObject(&target) || !target || !IsStyledKind((*target)->type())) {
        ShowAlertDelayed(kPresetNeedsStyledObjectAlert, 0);
        return 0;
    }
    const SInt16 result = LoadObjectListResource(preset_library(), kObjectListType, record.objectListID, true);
    const std::vector<ObjectRecHandle> pasted = objects_with_temp_flag();
    // Only a single pasted object with at least two states can be carried over. Anything else
    // stays in the document as ordinary pasted objects.
    if (pasted.size() != 1 || state_count(pasted[0]) < 2)
        return result;
    return transfer_states(target, pasted[0], record);
}

static SInt16 ApplyPreset(SInt16 n) { return ApplyOrStoreObjectPreset(n, false); }
const lv::InstallUpwardCall g_install_apply_preset(lv::apply_object_preset, ApplyPreset);

SInt16 StoreObjectPreset(SInt16 n) { return ApplyOrStoreObjectPreset(n, true); }

// Asks which slot to store into. The answer is the position in the given menu, counted from 1;
// StorePresetCommand takes a value outside the menu as no choice.
lv::UpwardCall<SInt16(MenuRef)> lv::ask_object_preset_slot;

namespace {

// The presets of the object-states menu, by their names there, as the popup's menu; the
// item of each entry in `items`.
MenuRef preset_slots_menu(std::vector<SInt16>* items)
{
    // The installed menu is used when there is one and is left alone. Otherwise a copy is loaded
    // for its names, and that copy has to be disposed of on each way out.
    MenuRef states = GetMenuHandle(kObjectStatesMenu);
    MenuRef own = states ? nullptr : GetMenu(kObjectStatesMenu);
    if (!states)
        states = own;
    Str255 title {};
    MenuRef slots = NewMenu(kPresetSlotsMenuID, title);
    if (!states || !slots) {
        if (own)
            DisposeMenu(own);
        if (slots)
            DisposeMenu(slots);
        return nullptr;
    }
    for (SInt16 n = 1; n <= SInt16(CountMenuItems(states)); ++n) {
        if (!lv::is_object_preset_item(n))
            continue;
        Str255 name {};
        GetMenuItemText(states, MenuItemIndex(n), name);
        InsertMenuItem(slots, name, MenuItemIndex(CountMenuItems(slots)));
        // InsertMenuItem reads characters such as "/" and "(" as item settings, so the text is set
        // again literally.
        SetMenuItemText(slots, MenuItemIndex(CountMenuItems(slots)), name); // the name as it stands
        // Kept in step with the popup: if the preset items are 4, 6 and 7, the popup's second
        // entry stands for item 6.
        items->push_back(n);
    }
    if (own) {
        DisposeMenu(own);
        // The menu was read for its names only: its resource is not kept loaded.
        if (Handle resource = GetResource(FOUR_CHAR_CODE("MENU"), kObjectStatesMenu))
            ReleaseResource(resource);
    }
    return slots;
}

}

static SInt16 StorePresetCommand()
{
    if (CountLiveObjects() <= 0) {
        SysBeep(1);
        return 0;
    }
    std::vector<SInt16> items;
    MenuRef slots = preset_slots_menu(&items);
    if (!slots)
        return 0;
    InsertMenu(slots, kInsertHierarchicalMenu);
    SInt16 chosen = 0;
    const SInt16 value = lv::ask_object_preset_slot(slots);
    if (value >= 1 && value <= SInt16(items.size()))
        chosen = items[size_t(value - 1)];
    // The menu leaves the menu list before it is disposed of, so the list does not keep a dead
    // handle.
    DeleteMenu(kPresetSlotsMenuID);
    DisposeMenu(slots);
    if (chosen == 0)
        return 0;
    const SInt16 result = StoreObjectPreset(chosen);
    // The stored objects were selected for the picture; the document itself is unchanged.
    SelectAllObjects(false);
    InvalidateFrontDocumentWindow(0);
    return result;
}

// Cuts a series down to one state. Removing states can put another object in the list, so the
// caller's handle is updated and any copy of the old one must not be used afterwards.
void ReduceToReferenceState(ObjectRecHandle* h)
{
    if (!h || !*h || !**h)
        return;
    ObjectRecHandle object = *h;
    std::vector<ObjectRecHandle> states = states_of(object);
    const SInt32 count = SInt32(states.size());
    if (count > 1) {
        SInt32 keep = -1;
        for (SInt32 i = 0; i < count; ++i) {
            ObjectRecHandle s = states[std::size_t(i)];
            // One flagged state gives its index. No flag leaves -1 and two flags give -2, and both
            // then fall back to state 0.
            if (s && *s && (*s)->isReferenceFrame())
                keep = keep < 0 ? i : -2;
        }
        if (keep < 0)
            keep = 0;
        // Going from the last state down keeps the lower indexes, and with them `keep`, valid
        // after each removal. The loop also stops once the series itself is gone.
        for (SInt32 i = count - 1; i >= 0 && state_count(object) > 0; --i) {
            if (i == keep)
                continue;
            ObjectRecHandle listObject = object;
            if (RemoveAlternateState(object, &listObject, UInt32(i), false) && listObject != object) {
                object = listObject;
                SetActiveObject(object);
            }
        }
    }
    SetActiveObject(object);
    *h = object;
}

// Gives a panel the single fill that the text's series shows at position c. The style is left
// unchanged when the series is empty, which would also make the modulo below divide by zero, or
// when its type is outside 1 to 6.
void ApplyFillSeriesEntryToPanel(ObjectRecHandle text, const StyleRecord* textStyle, StyleRecord* panelStyle, SInt32 c)
{
    TextObjectData* t = lv::text_data(text);
    if (!t || !textStyle || !panelStyle)
        return;
    const SInt32 n = SInt32(t->fillSeriesCount());
    if (n <= 0)
        return;
    const SInt32 start = textStyle->fillSeriesStartPos();
    const SInt32 offset = textStyle->fillSeriesOffset();
    const SInt32 i = SInt32(lv::floor_mod<long long>((long long)c - start, n));
    // With start 2, three entries, offset 1 and c = 6, i is 1 and entry 2 is used. Without repeat,
    // a position before the start or past the end takes the last entry instead, here (3 + 1 - 1) %
    // 15 = 3.
    SInt32 e = ((i % n) + offset) % 15;
    if (!textStyle->fillSeriesRepeat() && (c < start || c > start + n - 1))
        e = (n + offset - 1) % 15;
    const UInt8 entry = t->fillSeriesEntry(int(e));
    const unsigned type = textStyle->fillSeriesType;
    if (type >= 1 && type <= 3) {
        panelStyle->mainFillForeColor = entry;
        // The spot flags run downwards: entry 0 is in bit 14, entry 14 in bit 0.
        panelStyle->mainFillForeColorInfo.set_spotColor((t->textFlags >> (14 - e)) & 1);
        panelStyle->mainFillTextureType.set_fillKind(1);
    } else if (type >= 4 && type <= 6) {
        panelStyle->mainFillImage = entry;
        panelStyle->mainFillTextureType.set_fillKind(2);
    }
}


bool lv::object_preset_record(SInt16 n, ObjectPresetRecord* out)
{
    if (n < 1 || !load_preset_table() || !gObjectPresetTable || !*gObjectPresetTable)
        return false;
    const Size size = GetHandleSize(gObjectPresetTable);
    if (size < kPresetTableHeadSize)
        return false;
    // The count is at byte 8 of the 10-byte head and the records follow it, so item 3 starts at 10
    // plus two record sizes. `out` is written only when the whole record lies inside the table.
    SInt16 count = 0;
    std::memcpy(&count, *gObjectPresetTable + 8, 2);
    const Size at = kPresetTableHeadSize + Size(n - 1) * Size(sizeof(ObjectPresetRecord));
    // An item whose record the table does not hold is no preset.
    if (n > count || at + Size(sizeof(ObjectPresetRecord)) > size)
        return false;
    std::memcpy(out, *gObjectPresetTable + at, sizeof *out);
    return true;
}

// Clearing the pointer makes the next lookup read the table from the library again.
void lv::reset_object_presets()
{
    if (gObjectPresetTable)
        DisposeHandle(gObjectPresetTable);
    gObjectPresetTable = nullptr;
}

const lv::InstallUpwardCall g_install_store_preset_command(lv::store_object_preset_command, StorePresetCommand);
const lv::RegisterReset g_reset_object_presets("object presets", 440, lv::reset_object_presets);
