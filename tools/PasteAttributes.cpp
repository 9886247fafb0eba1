/*
 * Puts the attributes held in gStyleClipboard onto the target objects of the front list, or onto
 * the other alternate states of the current object. The dialog turns its check boxes into five
 * flags and passes them to PasteAttributesToSelection, while PasteStyleToSelection takes the same
 * route without asking. For each object the geometry is worked out first, as one changed copy of
 * its shape, then the style, then the text settings. Dirty flags are cleared before that pass, so
 * afterwards they show which objects took something.
 */
#include "tools/PasteAttributes.h"

#include "foundation/ui/DialogAndControlUtilities.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "foundation/QDStateSavers.h"
#include "model/ActiveObject.h"
#include "model/AlternateStates.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "render/ObjectRendering.h"
#include "model/WindowTable.h"
#include "platform/core/TextEdit.h"

// The code here only reads this record. Its valid flags must be tested before the matching parts
// are used, and fromText guards the text fields.
StyleClipboardRec gStyleClipboard;

namespace {

// The five check boxes must keep consecutive numbers from kStyleBox to kPositionBox: any_checked
// and the dialog loop treat 3 to 7 as one range.
enum : DialogItemIndex {
    kOK = 1,
    kCancel = 2,
    kStyleBox = 3,
    kShapeBox = 4,
    kFontBox = 5,
    kSizeBox = 6,
    kPositionBox = 7,
    kDivider = 9,
};

// Both the handle and its master pointer are tested before the flags are read. An object with a
// grouping level other than 0 is passed over even when it is active.
bool is_target(ObjectRecHandle h)
{
    return h && *h && (*h)->active() && (*h)->groupingLevel() == 0 && !(*h)->deleted();
}

// The kind must be exactly kPanelObject, so a panel that take_shape has turned into
// kCirclePanelObject no longer counts, whatever its panelShapeKind.
bool is_star_panel(ObjectRecHandle h)
{
    const PanelObjectData* p = lv::panel_data(h);
    return p && lv::kind_of(h) == kPanelObject && (p->panelShapeKind == 3 || p->panelShapeKind == 5);
}

bool has_shadow(const StyleRecord& s) { return s.ShadowFill != 0; }

// A shape's own bounds: the circle's rectangle for a circle record.
Rect shape_bounds(const DistortionRec& shape)
{
    if (shape.IsCircleRec)
        return shape.boundsR;
    Rect r {};
    GetDistortionRecBounds(&shape, &r);
    return r;
}

Point centre_of(Rect r)
{
    Point c {};
    GetRectCenter(&c, r);
    return c;
}

// The object takes the shape: its Fixed form, bounds and kind follow.
void take_shape(ObjectRecHandle h, const DistortionRec& shape, SInt16 shapeIndex, bool setIndex)
{
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    const unsigned kind = lv::kind_of(h);
    const bool circle = shape.IsCircleRec != 0;
    // The object's type has to agree with IsCircleRec, so it switches within its family: text to
    // circle text, panel to circle panel, and back. Other kinds keep their type.
    if (circle != (d->shape.IsCircleRec != 0)) {
        if (IsTextKind(kind))
            (*h)->set_type(circle ? kCircleTextObject : kTextObject);
        else if (IsPanelKind(kind))
            (*h)->set_type(circle ? kCirclePanelObject : kPanelObject);
    }
    // Both pointers are fetched again because the type may just have changed; the earlier ones are
    // not relied on after set_type.
    d = lv::styled_prefix(h);
    f = lv::shape_f_of(h);
    d->shape = shape;
    if (setIndex)
        d->shapeIndex = shapeIndex;
    // The order matters: the Fixed form is derived from the shape just stored, its bounds from
    // that Fixed form, and the object's rectangle is set last, after RecalcObjectBounds, from the
    // shape alone.
    ConvertDistortionRecToF(&d->shape, f, nullptr);
    GetFixedShapeBounds(f, &f->boundsF);
    RecalcObjectBounds(h);
    (*h)->rect = shape_bounds(lv::styled_prefix(h)->shape);
    (*h)->set_dirty(1);
}

// The copied style onto the object, keeping its star settings unless the copy is a star
// panel's and the judged object (the target, or the current object for states) is one.
void take_style(ObjectRecHandle h, bool starFromCopy, bool keepSeriesPlace)
{
    PanelObjectData* d = lv::styled_prefix(h);
    if (!d)
        return;
    // A full copy is needed because the next assignment overwrites the whole record, including the
    // fields put back below.
    const StyleRecord own = d->style;
    d->style = gStyleClipboard.style;
    // An object with 8 sides that receives a style with 5 still has 8 here, unless starFromCopy is
    // set.
    if (!starFromCopy) {
        d->style.starTweenData = own.starTweenData;
        d->style.set_numOfSides(own.numOfSides());
        d->style.numOfSpikes = own.numOfSpikes;
        d->style.spikePerCent = own.spikePerCent;
    }
    // Used for alternate states, so that each state keeps its own fill series offset and start
    // position while the rest of the fill comes from the copy.
    if (keepSeriesPlace) {
        d->style.set_fillSeriesOffset(own.fillSeriesOffset());
        d->style.set_fillSeriesStartPos(own.fillSeriesStartPos());
    }
    (*h)->set_dirty(1);
    (*h)->set_needsCacheReMade(1);
    (*h)->set_needsShadowCacheReMade(1);
}

void take_text_settings(ObjectRecHandle h, bool style, bool font)
{
    TextObjectData* t = lv::text_data(h);
    if (!t || !gStyleClipboard.fromText)
        return;
    if (style) {
        // Only bit 0x8000 is replaced. Flags 0x8003 become 0x0003 when textFlag is zero, and
        // 0x0003 becomes 0x8003 when it is set.
        t->textFlags = UInt16((t->textFlags & ~0x8000) | (gStyleClipboard.textFlag ? 0x8000 : 0));
        t->letterSpacing = gStyleClipboard.textValueB;
        t->wordSpacing = gStyleClipboard.textValueC;
        t->lineSpacing = gStyleClipboard.textValueD;
    }
    if (font) {
        // Font and face go straight into the TextEdit record and its text size is left alone.
        // Without a record nothing is written, yet the object is still marked dirty.
        if (TEHandle te = TEHandle(t->teHandle); te && *te) {
            (*te)->txFont = gStyleClipboard.textFont;
            (*te)->txFace = gStyleClipboard.textFace;
        }
        (*h)->set_dirty(1);
    }
}

bool any_text_target()
{
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        if (is_target(h) && IsTextKind(lv::kind_of(h)))
            return true;
    return false;
}

// One text target with more than one line is enough to answer true, and the dialog then disables
// Shape, Size and Position for the whole selection.
bool circle_onto_several_lines()
{
    if (!gStyleClipboard.envelope.IsCircleRec)
        return false;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        if (is_target(h) && IsTextKind(lv::kind_of(h)) && (*h)->numLines > 1)
            return true;
    return false;
}

// An item that is missing or has no control counts as unchecked.
bool checked(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = nullptr;
    return GetDialogItemAsControl(dialog, item, &c) == noErr && c && GetControlValue(c) != 0;
}

bool any_checked(DialogRef dialog)
{
    for (DialogItemIndex i = kStyleBox; i <= kPositionBox; ++i)
        if (checked(dialog, i))
            return true;
    return false;
}

// Has to run after every change to a check box, since OK is active only while at least one is
// checked.
void enable_ok(DialogRef dialog)
{
    ControlRef ok = nullptr;
    if (GetDialogItemAsControl(dialog, kOK, &ok) == noErr && ok) {
        if (any_checked(dialog))
            ActivateControl(ok);
        else
            DeactivateControl(ok);
    }
}

void enable_item(DialogRef dialog, DialogItemIndex item, bool on)
{
    ControlRef c = nullptr;
    if (GetDialogItemAsControl(dialog, item, &c) == noErr && c) {
        if (on)
            ActivateControl(c);
        else
            DeactivateControl(c);
    }
}

// The control arrives as the handler's user data, given at installation. Returning noErr tells the
// Carbon event system that the drawing is done.
OSStatus draw_divider(EventHandlerCallRef, EventRef, void* control)
{
    Rect r;
    GetControlBounds(static_cast<ControlRef>(control), &r);
    ForeColor(blackColor);
    FrameRect(&r);
    return noErr;
}

}

// Needs a valid copied style and at least one target. The object's kind is not looked at here; the
// paste itself skips kinds without a style.
Boolean CanPasteAttributes()
{
    if (!gTopObjectHandle || !gStyleClipboard.styleValid)
        return false;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        if (is_target(h))
            return true;
    return false;
}

// Answers 0 only when the object list is empty, and 1 otherwise, even if no object was changed.
SInt32 PasteAttributesToSelection(Boolean font, Boolean shape, Boolean style, Boolean size, Boolean position)
{
    if (!gTopObjectHandle)
        return 0;
    const StyleClipboardRec& c = gStyleClipboard;
    // PasteStyleToSelection reads the dirty flags after this call, so flags from earlier edits
    // must not survive into the loop.
    SetObjectsDirty(false, false);
    const Point reference = centre_of(c.envelope.IsCircleRec ? c.envelope.boundsR : c.bounds);
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (!is_target(h))
            continue;
        const unsigned kind = lv::kind_of(h);
        if (!IsStyledKind(kind))
            continue;
        PanelObjectData* d = lv::styled_prefix(h);
        if (size || position || (shape && c.envelopeValid)) {
            DistortionRec next = d->shape;
            bool setIndex = false;
            // Shape wins over Size as the source of the outline. Without Size the copied outline
            // is fitted to the object's image rectangle: copied bounds 100 wide and a target 200
            // wide double its width. With Size it stays as copied.
            if (shape && c.envelopeValid) {
                next = c.envelope;
                setIndex = true;
                if (!size)
                    MapDistortion(&next, c.bounds, (*h)->totalImageRect);
            } else if (size) {
                // With a shadow the image rectangle is larger than the shape: the shapes'
                // own bounds are matched instead.
                const bool shadowed = has_shadow(d->style) || has_shadow(c.style);
                const Rect from = shadowed ? shape_bounds(d->shape) : (*h)->totalImageRect;
                const Rect to = shadowed ? shape_bounds(c.envelope) : c.bounds;
                MapDistortion(&next, from, to);
            }
            if (position) {
                // The centre is taken after any reshaping, so the final outline is what gets
                // centred. With the reference at h 200 and the centre at h 150, the shape moves 50
                // to the right.
                Point centre = centre_of(next.IsCircleRec ? next.boundsR : shape_bounds(next));
                OffsetDistortion(&next, SInt16(reference.h - centre.h), SInt16(reference.v - centre.v));
            }
            take_shape(h, next, c.shapeIndex, setIndex);
        }
        // The star test runs after take_shape, so a star panel that has just received a circle
        // keeps its own star settings.
        if (style && c.styleValid)
            take_style(h, c.panelShapeFlag && is_star_panel(h), false);
        if (IsTextKind(kind))
            take_text_settings(h, style && c.styleValid, font);
    }
    return 1;
}

// Answers 0 for an empty list and 1 in the other cases, including a current object without
// alternate states. The shown state only gets its dirty flag set; the attributes go to the others.
SInt32 ApplyAttributesToOtherStates(Boolean font, Boolean shape, Boolean style, Boolean, Boolean,
    Boolean starSettings)
{
    if (!gTopObjectHandle)
        return 0;
    ObjectRecHandle current = gCurObjectHandle;
    if (!current || !*current || !HasAlternateStates(current))
        return 1;
    const StyleClipboardRec& c = gStyleClipboard;
    (*current)->set_dirty(1);
    SInt32 count = 0, shown = 0;
    GetAlternateStateIndex(current, &count, &shown);
    const unsigned currentKind = lv::kind_of(current);
    const bool starCurrent = is_star_panel(current);
    TypedHandle<AlternateStateRec> states = (*current)->alternateStatesH;
    const SInt32 slots = (*states)->stateCount();
    // Tracks which state's handle stands in the object list, because ShowAlternateState is given
    // that one. With three states and number 1 shown, the loop goes from 1 to 0, then from 0 to 2,
    // and the call after it returns from 2 to 1.
    ObjectRecHandle inList = current;
    for (SInt32 i = 0; i < slots; ++i) {
        if (i == shown)
            continue;
        ObjectRecHandle s = (*states)->states[i];
        if (!s || !*s)
            continue;
        ShowAlternateState(inList, UInt32(i), false);
        inList = s;
        const unsigned kind = lv::kind_of(s);
        if (!IsStyledKind(kind))
            continue;
        if (shape && c.envelopeValid) {
            DistortionRec next = c.envelope;
            MapDistortion(&next, c.bounds, (*s)->totalImageRect);
            take_shape(s, next, c.shapeIndex, true);
        }
        // The star decision rests on the current object as judged before the loop, not on the
        // state being changed.
        if (style && c.styleValid)
            take_style(s, c.panelShapeFlag && starCurrent && IsPanelKind(currentKind), true);
        if (starSettings && c.styleValid && c.panelShapeFlag && starCurrent) {
            PanelObjectData* d = lv::styled_prefix(s);
            d->style.set_numOfSides(c.style.numOfSides());
            d->style.numOfSpikes = c.style.numOfSpikes;
            d->style.spikePerCent = c.style.spikePerCent;
        }
        (*s)->set_dirty(1);
        (*s)->set_needsCacheReMade(1);
        (*s)->set_needsShadowCacheReMade(1);
        if (IsTextKind(kind))
            take_text_settings(s, style && c.styleValid, font);
    }
    if (inList != current)
        ShowAlternateState(inList, UInt32(shown), false);
    return 1;
}

Boolean PasteAttributesFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* item)
{
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char key = char(event->message & charCodeMask);
    // 13 is Return and 3 is Enter. Other keys and events are left to ModalDialog's normal
    // handling.
    if (key != 13 && key != 3)
        return false;
    // With nothing checked Return does nothing: the divider, which does nothing, answers.
    *item = any_checked(dialog) ? kOK : kDivider;
    // True makes ModalDialog return with the item set above. The divider's number, 9, is outside
    // the check box range and is no exit item, so the dialog loop simply goes round again.
    return true;
}

void RunPasteAttributesDialog()
{
    const StyleClipboardRec& c = gStyleClipboard;
    if (!c.textValid && !c.envelopeValid && !c.styleValid)
        return;
    StSaveGWorld saved;
    DialogRef dialog = GetNewDialog(kPasteAttributesDialogID, nullptr, WindowRef(-1));
    if (!dialog)
        return;
    InitCursor();
    SetPort(GetWindowPort(GetDialogWindow(dialog)));
    ControlRef divider = nullptr;
    if (GetDialogItemAsControl(dialog, kDivider, &divider) == noErr && divider) {
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(divider, draw_divider, 1, &draw, divider, nullptr);
    }
    // Font needs text on both sides: a copy taken from text and a text object among the targets.
    const bool fontOn = c.fromText && any_text_target();
    const bool geometryOn = c.fromText && !circle_onto_several_lines();
    enable_item(dialog, kFontBox, fontOn);
    for (DialogItemIndex i : { kShapeBox, kSizeBox, kPositionBox })
        enable_item(dialog, i, geometryOn);
    enable_item(dialog, kStyleBox, c.envelopeValid);
    // Style is preselected when possible; otherwise Font or Shape is, but only if the other is
    // unavailable. When both or neither are available, no box is set here.
    if (c.envelopeValid)
        SetDialogControlValue(dialog, kStyleBox, 1);
    else if (fontOn && !geometryOn)
        SetDialogControlValue(dialog, kFontBox, 1);
    else if (geometryOn && !fontOn)
        SetDialogControlValue(dialog, kShapeBox, 1);
    enable_ok(dialog);
    ShowWindow(GetDialogWindow(dialog));
    DrawDialog(dialog);
    DialogItemIndex hit = 0;
    do {
        // Cleared on each pass so that a box hit from the previous pass cannot be toggled a second
        // time.
        hit = 0;
        ModalDialog(PasteAttributesFilter, &hit);
        if (hit >= kStyleBox && hit <= kPositionBox) {
            // The code flips the box itself, so the new state is the opposite of the control's
            // present value.
            const bool on = !checked(dialog, hit);
            SetDialogControlValue(dialog, hit, on ? 1 : 0);
            // Size and Position exclude each other.
            if (on && hit == kSizeBox)
                SetDialogControlValue(dialog, kPositionBox, 0);
            if (on && hit == kPositionBox)
                SetDialogControlValue(dialog, kSizeBox, 0);
            enable_ok(dialog);
        }
    } while (hit != kOK && hit != kCancel && hit != kNoItem);
    // The boxes must be read before DisposeDialog, which destroys their controls.
    const bool style = checked(dialog, kStyleBox), shape = checked(dialog, kShapeBox);
    const bool font = checked(dialog, kFontBox), size = checked(dialog, kSizeBox);
    const bool position = checked(dialog, kPositionBox);
    DisposeDialog(dialog);
    if (hit != kOK || !(style || shape || font || size || position))
        return;
    PasteAttributesToSelection(font, shape, style, size, position);
    ComputeAllObjectsBounds(false, false);
    ResetUndo();
    gFileIsDirty = 1;
    InvalidateWindowContent(gFrontDocumentWindow);
}

void PasteStyleToSelection()
{
    if (!gStyleClipboard.styleValid)
        return;
    // The font goes along only when the copy came from text; shape, size and position are left
    // out.
    PasteAttributesToSelection(gStyleClipboard.fromText, false, true, false, false);
    bool changed = false;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        // Dirty now means changed by the paste just made. If no styled target is dirty, neither
        // the file flag nor the window is touched.
        if (is_target(h) && IsStyledKind(lv::kind_of(h)) && (*h)->dirty()) {
            MarkObjectChanged(h, true);
            changed = true;
        }
    }
    if (changed) {
        gFileIsDirty = 1;
        InvalidateDocumentWindow(0);
    }
}
