#include "cocoa/TextEditorWindow.h"
#include "cocoa/GlyphSampleView.h"
#include "cocoa/TextGlyphView.h"
#include "cocoa/TransparentWindow.h"
#include "cocoa/editor/EditorDocumentCommands.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/ContainerShapeTable.h"
#include "cocoa/LayoutCanvasView.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "cocoa/TypesettingPalette.h"
#include "cocoa/text/ZQTextStorage.h"
#include "cocoa/ZQTextView.h"
#include "foundation/ToolSelection.h"
#include "model/ActiveObject.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectNames.h"
#include "model/ObjectTransforms.h"
#include "model/PaletteNotices.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"
#include "platform/core/MacErrors.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/Sound.h"
#include "postscript/CustomPathLibrary.h"
#include "postscript/EPSPathReader.h"
#include "render/ObjectRendering.h"
#include "shell/pageview/CreationFromDrags.h"
#include "shell/pageview/PageViewLayout.h"
#include "model/PageViewState.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"
#include "shell/window/WindowUpdates.h"
#include "styles/ColorUsage.h"
#include "tools/state/ToolState.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>

ObjectRecHandle& gEditorContainerPanel = gTextContainerObject;
ObjectRecHandle gPendingEditorObject;
WindowRef gCocoaTextEditingWindowRef = nullptr;
Rect gEditorTextRect {};

namespace {

struct Editor {
    bool visible = false;
    unsigned syncs = 0;
    ObjectRecHandle target;
    std::unique_ptr<ZQTextStorage> text;
    ZQTextView* view = nullptr;
    // The page behind the text view.
    LayoutCanvasView* canvas = nullptr;
    double scale = 1.0;
    // The document window whose page view holds the editor's views while it is open; null
    // while closed, and while it is open on its own window for want of a document window.
    WindowRef host = nullptr;
    // Watches the host for its closing: the views must leave it before it goes.
    EventHandlerRef hostHandler = nullptr;
    // The tool the opening replaced by the text tool (0 when a text tool was current):
    // the text tool is lent for the editing, and closing gives this one back, so that
    // the next double-click on a text opens it as the first did.
    SInt32 lentTool = 0;
};

Editor& editor()
{
    static Editor e;
    return e;
}

bool is_text(ObjectRecHandle h) { return h && *h && IsTextKind(lv::kind_of(h)); }

// The zoom menu's factors, items 1 to 18.
constexpr double kZoomFactors[18] = { 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0,
    7.5, 8.0 };

constexpr UInt32 kCommandResyncReload = FOUR_CHAR_CODE("CRW1");
constexpr UInt32 kCommandResync = FOUR_CHAR_CODE("CRW2");
constexpr UInt32 kCommandOpenEditor = FOUR_CHAR_CODE("COTE");
// The default text of a text made for an empty container panel.
constexpr SInt16 kContainerDefaultTextItem = 46;

// The hyphenation of a text object's setting: none, some, full (twice).
float hyphenation_factor_for_setting(unsigned setting)
{
    switch (setting) {
    case 0:
        return 0.0f;
    case 1:
        return 0.9f;
    default:
        return 1.0f;
    }
}

WindowRef current_document_window()
{
    if (!gCurDocControlBlock)
        return nullptr;
    WindowRef w = lv::window_from_reference(gCurDocControlBlock->wWindow.ref);
    return w && IsValidWindowPtr(w) && w != gCocoaTextEditingWindowRef ? w : nullptr;
}

}

Point GetCocoaTextEditorPageOffset()
{
    SInt32 h = 0, v = 0;
    if (gCurDocControlBlock && gCurDocControlBlock->wWindowKind == kDocumentWindowKind)
        ReadScrollerControlValues(ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData),
            &h, &v);
    return { SInt16(std::clamp<SInt32>(v, -32000, 32000)), SInt16(std::clamp<SInt32>(h, -32000, 32000)) };
}

namespace {

double page_zoom() { return gZoomPercent > 0 ? gZoomPercent / 100.0 : 1.0; }

OSStatus editor_window_event(EventHandlerCallRef, EventRef event, void*)
{
    if (GetEventClass(event) == kEventClassWindow && GetEventKind(event) == kEventWindowClose) {
        // The close box ends editing as Enter does: the text goes back to its object.
        CloseCocoaTextEditor(1);
        return noErr;
    }
    if (GetEventClass(event) == kEventClassWindow && GetEventKind(event) == kEventWindowBoundsChanged) {
        if (LayoutCanvasView* canvas = editor().canvas)
            canvas->fitToWindow();
    }
    return eventNotHandledErr;
}

HIRect view_rect(const Rect& r, Point offset)
{
    return HIRectMake(float(r.left + offset.h), float(r.top + offset.v), float(r.right - r.left),
        float(r.bottom - r.top));
}

// Puts the text view over the object where the page shows it. Free text is shown as the
// page draws it: its laid-out lines fill the object's rectangle (at the page's zoom), in
// its own fonts and colours, over what the page draws of the object. Contained text is
// laid out in the panel's shape at the zoom, from the panel's top left.
void place_text_view(ObjectRecHandle text, ObjectRecHandle panel)
{
    Editor& e = editor();
    if (!e.view || !is_text(text))
        return;
    const Point offset = GetCocoaTextEditorPageOffset();
    e.view->setScale(e.scale);
    if (!panel) {
        e.view->setFitRect(view_rect((*text)->rect, offset), view_rect((*text)->totalImageRect, offset));
    } else {
        const Rect r = (*panel)->rect;
        e.view->setFitRect(std::nullopt);
        e.view->SetFrame(HIRectMake(float(r.left + offset.h), float(r.top + offset.v), float(std::max(r.right - r.left, 8)),
            float(std::max(r.bottom - r.top, 8))));
    }
    // The canvas frames the text area.
    if (e.canvas)
        e.canvas->Invalidate();
}

HIViewRef content_view(WindowRef w)
{
    HIViewRef content = nullptr;
    if (w)
        HIViewFindByID(HIViewGetRoot(w), kHIViewWindowContentID, &content);
    return content;
}

// Moves the editor's views into the window's content, above its other views: the canvas
// behind, the text view in front.
void put_views_in(WindowRef w)
{
    Editor& e = editor();
    HIViewRef content = content_view(w);
    if (!content || !e.view || !e.canvas)
        return;
    if (HIViewGetSuperview(e.canvas->GetViewRef()) != content)
        HIViewAddSubview(content, e.canvas->GetViewRef());
    if (HIViewGetSuperview(e.view->GetViewRef()) != content)
        HIViewAddSubview(content, e.view->GetViewRef());
    HIViewSetZOrder(e.canvas->GetViewRef(), kHIViewZOrderAbove, nullptr);
    HIViewSetZOrder(e.view->GetViewRef(), kHIViewZOrderAbove, nullptr);
    e.canvas->fitToWindow();
    e.canvas->Invalidate();
}

OSStatus host_window_event(EventHandlerCallRef, EventRef event, void*)
{
    // A document window closing under the editor ends editing with the text kept, and so
    // takes the editor's views back before the window's views are disposed of.
    if (GetEventClass(event) == kEventClassWindow && GetEventKind(event) == kEventWindowClosed)
        CloseCocoaTextEditor(1);
    return eventNotHandledErr;
}

void release_document_window();

// The editor opens in place: its views become children of the document window, over its
// page view, where the page shows the object at the page's zoom and scroll. The document
// window stays where it is and keeps its title; the keyboard goes to the text view.
// Without a document window the views stay in the editor's own window, which is shown.
void host_in_document_window()
{
    Editor& e = editor();
    WindowRef doc = current_document_window();
    // Opening again on another document's object leaves the first document's window.
    if (e.host && e.host != doc)
        release_document_window();
    if (!doc || !e.view)
        return;
    put_views_in(doc);
    if (e.host == doc && e.hostHandler)
        return;
    e.host = doc;
    const EventTypeSpec closed { kEventClassWindow, kEventWindowClosed };
    InstallWindowEventHandler(doc, host_window_event, 1, &closed, nullptr, &e.hostHandler);
}

// The views go back to the editor's own (hidden) window; the document window draws its
// page again where they lay and its keyboard focus is let go.
void release_document_window()
{
    Editor& e = editor();
    WindowRef doc = e.host;
    e.host = nullptr;
    if (e.hostHandler) {
        RemoveEventHandler(e.hostHandler);
        e.hostHandler = nullptr;
    }
    if (gCocoaTextEditingWindowRef)
        put_views_in(gCocoaTextEditingWindowRef);
    if (!doc || !IsValidWindowPtr(doc))
        return;
    ClearKeyboardFocus(doc);
    InvalidateWindowContent(doc);
}

// The window the editor's views are in while it is open.
WindowRef shown_window()
{
    const Editor& e = editor();
    return e.host ? e.host : gCocoaTextEditingWindowRef;
}

// The edited text is the selection while it is edited, with the panel it flows in: the
// page is dimmed around it, other objects with the rest, and what follows the current
// object follows this text.
void select_alone(ObjectRecHandle text, ObjectRecHandle panel)
{
    SetAllObjectsSelected(false);
    (*text)->set_active(1);
    if (panel && *panel)
        (*panel)->set_active(1);
    if (gCurObjectHandle != text && gCurObjectHandle != panel)
        SetActiveObject(text);
}

// Makes the text that an empty container panel is to hold: a text of the panel's frame
// bounds, linked to the panel, styled by the current container shape's library style.
ObjectRecHandle make_container_text(ObjectRecHandle panel)
{
    if (!(*panel)->customPathHandle) {
        RebuildObjectPathGeometry(panel, 1, 0);
        MarkObjectChanged(panel, true);
    }
    RgnHandle frame = NewRgn();
    RgnHandle scratch = NewRgn();
    Boolean empty = true;
    Rect bounds = (*panel)->rect;
    if (MakeObjectFrameRegion(panel, frame, scratch, &empty, 1, false, false) && !EmptyRgn(frame))
        GetRegionBounds(frame, &bounds);
    DisposeRgn(scratch);
    DisposeRgn(frame);
    if (NewObject(bounds, kTextObject, nullptr, true, kContainerDefaultTextItem) != 1)
        return nullptr;
    ObjectRecHandle text = gCurObjectHandle;
    if (!is_text(text))
        return nullptr;
    (*panel)->containerPartner = text;
    (*text)->containerPartner = panel;
    (*text)->set_objectWasJustGrown((*panel)->objectWasJustGrown());
    SInt16 style = 0;
    GetToolObjectDefaults(nullptr, nullptr, nullptr, &style, nullptr, nullptr, nullptr, nullptr);
    if (style < 0 || style >= lv::library_count())
        style = 0;
    if (lv::library_count() > 0)
        lv::copy_library_style(text, style, false);
    (*text)->set_canBeRenderedWithPureType(1);
    BringSelectionToFront();
    if ((*text)->PrevObjectRecH && (*panel)->NextObjectRecH) {
        const UInt8 grown = (*panel)->objectWasJustGrown();
        (*(*text)->PrevObjectRecH)->set_objectWasJustGrown(grown);
        (*(*panel)->NextObjectRecH)->set_objectWasJustGrown(grown);
    }
    if ((*text)->objectWasJustGrown()) {
        SetActiveObject(text);
        SetObjectTextColor(text);
        lv::set_typesetting_palette_object_shown();
    }
    return text;
}

}

namespace {

// How far from the page view's edges the caret and the editing box are kept, in pixels.
constexpr double kRevealMargin = 12;

// The scroll along one axis that brings [lo, hi] within [from, to]: the box when it fits,
// else as much of it as fits from its start; the caret wins over the box. The caret is
// shown only inside the box (the text view draws nothing outside its frame): past it, it
// counts as at the box's edge.
double reveal_shift(double boxLo, double boxHi, double caretLo, double caretHi, double from, double to)
{
    caretLo = std::clamp(caretLo, boxLo, boxHi);
    caretHi = std::clamp(caretHi, boxLo, boxHi);
    double d = 0;
    if (boxHi > to)
        d = boxHi - to;
    if (boxLo - d < from)
        d = boxLo - from;
    if (caretHi - d > to)
        d = caretHi - to;
    if (caretLo - d < from)
        d = caretLo - from;
    return d;
}

}

void lv::keep_cocoa_text_editor_in_view(NSRect caret)
{
    Editor& e = editor();
    static bool scrolling = false;
    if (!e.visible || !e.view || !e.host || scrolling || !gCurDocControlBlock
        || gCurDocControlBlock->wWindowKind != kDocumentWindowKind || WindowOfBlock(gCurDocControlBlock) != e.host)
        return;
    ScalingScrollerData* data = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return;
    const Rect& area = data->pageViewBounds;
    if (area.right - area.left <= 2 * kRevealMargin || area.bottom - area.top <= 2 * kRevealMargin)
        return;
    // The box and the caret in the window's content, where the page view lies.
    const HIRect box = e.view->Frame();
    const HIPoint a = e.view->viewPointForLayoutPoint(caret.origin);
    const HIPoint b = e.view->viewPointForLayoutPoint(
        { caret.origin.x + std::max(caret.size.width, 1.0f), caret.origin.y + caret.size.height });
    const double caretLeft = box.origin.x + std::min(a.x, b.x), caretRight = box.origin.x + std::max(a.x, b.x);
    const double caretTop = box.origin.y + std::min(a.y, b.y), caretBottom = box.origin.y + std::max(a.y, b.y);
    const double dx = reveal_shift(box.origin.x, box.origin.x + box.size.width, caretLeft, caretRight,
        area.left + kRevealMargin, area.right - kRevealMargin);
    const double dy = reveal_shift(box.origin.y, box.origin.y + box.size.height, caretTop, caretBottom,
        area.top + kRevealMargin, area.bottom - kRevealMargin);
    if (std::lround(dx) == 0 && std::lround(dy) == 0)
        return;
    // The page scrolls under the editor, which follows its object.
    scrolling = true;
    ScrollPageViewTo(data, CGPoint { CGFloat(std::round(data->wScrollOrigin.x + dx)),
        CGFloat(std::round(data->wScrollOrigin.y + dy)) });
    scrolling = false;
}

SInt32 CreateCocoaEditorDocumentWindow()
{
    if (!gCocoaTextEditingWindowRef) {
        Rect bounds { 80, 80, 680, 880 };
        WindowRef w = nullptr;
        if (CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes | kWindowCompositingAttribute,
                &bounds, &w)
            != noErr)
            return 0;
        ZQTextView* view = nullptr;
        LayoutCanvasView* canvas = nullptr;
        if (ZQTextView::Create(w, &view) != noErr || LayoutCanvasView::Create(w, view, &canvas) != noErr) {
            DisposeWindow(w);
            return 0;
        }
        SetWindowTitleWithCFString(w, CFSTR("Text Editor"));
        const EventTypeSpec events[] = { { kEventClassWindow, kEventWindowClose },
            { kEventClassWindow, kEventWindowBoundsChanged } };
        InstallWindowEventHandler(w, editor_window_event, 2, events, nullptr, nullptr);
        gCocoaTextEditingWindowRef = w;
        editor().view = view;
        editor().canvas = canvas;
        // Typing and moving the caret keep the editing box and the caret in sight.
        view->setRevealHandler(lv::keep_cocoa_text_editor_in_view);
    }
    if (ZQController* c = ZQController::sharedZQController())
        c->initializeContainerTextDrawingSystem();
    return 0;
}

WindowRef CreateCocoaTextEditingWindow()
{
    if (!gCocoaTextEditingWindowRef)
        CreateCocoaEditorDocumentWindow();
    return gCocoaTextEditingWindowRef;
}

namespace {
Boolean TextEditorIsVisible() { return editor().visible; }
}
const lv::InstallUpwardCall g_install_editor_visible(lv::cocoa_text_editor_visible, TextEditorIsVisible);

Boolean ChangeTextEditorContainerRegion(ObjectRecHandle text, ObjectRecHandle panel, RgnHandle region)
{
    if (!is_text(text) || !region)
        return false;
    ContainerInfoBlock* previous = gCurrentContainerInfo;
    SelectContainerInfoBlock(1);
    ZQTextContainer container;
    const Boolean changed = container.changeTextContainerRegion(panel, region);
    gCurrentContainerInfo = previous;
    if (Editor& e = editor(); e.view)
        e.view->layoutManager().invalidateLayout();
    return changed;
}

Boolean SyncEditorContainerToObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean load)
{
    Editor& e = editor();
    if (ZQController* c = ZQController::sharedZQController())
        c->targetTextObject = text;
    if (!is_text(text) || !e.view)
        return false;
    if (panel && !(*panel && IsPanelKind(lv::kind_of(panel))))
        return false;
    if (load && e.text) {
        ZQTextStorage* source = lv::text_storage((*text)->nsTextStorage);
        e.text->beginEditing();
        e.text->setAttributedString(source ? source->attributedString() : NSAttributedString());
        e.text->endEditing();
    }
    e.view->setCurContainerTextObject(text);
    e.view->setCurContainerPanelObject(panel);
    e.view->setLineFragmentPadding(float((*text)->lineFragmentPadding));
    const float hyphenation = hyphenation_factor_for_setting((*text)->hyphenationRadioSetting());
    gDrawingHyphenationFactor = hyphenation;
    e.view->setHyphenationFactor(hyphenation);
    if (panel) {
        RgnHandle region = NewRgn();
        RgnHandle scratch = NewRgn();
        Boolean empty = true;
        bool shaped = false;
        if (MakeObjectFrameRegion(panel, region, scratch, &empty, 1, false, false) && !EmptyRgn(region)) {
            // The frame region is in view pixels; the container works in points.
            Rect bounds;
            GetRegionBounds(region, &bounds);
            const Rect view = (*panel)->rect, doc = (*panel)->actualRect;
            const double k = double(std::max(1, doc.right - doc.left)) / std::max(1, view.right - view.left);
            Rect to { 0, 0, SInt16(std::lround((bounds.bottom - bounds.top) * k)),
                SInt16(std::lround((bounds.right - bounds.left) * k)) };
            MapRgn(region, &bounds, &to);
            ChangeTextEditorContainerRegion(text, panel, region);
            shaped = true;
        }
        DisposeRgn(scratch);
        DisposeRgn(region);
        e.view->setShapedContainer(shaped);
        if (!shaped)
            e.view->setContainerWidth(float(std::max(1, (*panel)->actualRect.right - (*panel)->actualRect.left)));
    } else {
        Point& box = (*text)->editorSize;
        if (box.h <= 0)
            box.h = SInt16(std::max(16, (*text)->actualRect.right - (*text)->actualRect.left));
        if (box.v <= 0)
            box.v = SInt16(std::max(16, (*text)->actualRect.bottom - (*text)->actualRect.top));
        e.view->setShapedContainer(false);
        e.view->setContainerWidth(float(box.h));
        // The editing box grows to the height of its text.
        const float used = e.view->usedHeight();
        if (box.v < used)
            box.v = SInt16(std::min(32000.0f, used));
        gEditorTextRect = { 0, 0, box.v, box.h };
    }
    e.view->Invalidate();
    return true;
}

OSStatus ShowCocoaTextEditorForObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean selectAll)
{
    if (!is_text(text))
        return paramErr;
    if (!CreateCocoaTextEditingWindow())
        return eventNotHandledErr;
    Editor& e = editor();
    if (e.visible && e.text && e.view && e.target == text) {
        // Asked again for the text being edited (a click of the text tool on it): the
        // typing so far stays, and the keyboard stays with the editor.
        SetKeyboardFocus(shown_window(), e.view->GetViewRef(), kControlEditTextPart);
        return noErr;
    }
    // Moving on to another text keeps what was typed into the first.
    if (e.visible && e.text)
        SaveEditorTextToObject();
    else
        e.lentTool = 0;
    if (e.text)
        e.view->setTextStorage(nullptr);
    e.target = text;
    gEditorTargetObject = text;
    gEditorContainerPanel = panel;
    select_alone(text, panel);
    ZQTextStorage* source = lv::text_storage((*text)->nsTextStorage);
    e.text = std::make_unique<ZQTextStorage>(source ? source->attributedString() : NSAttributedString());
    e.view->setTextStorage(e.text.get());
    if (ZQController* c = ZQController::sharedZQController())
        c->textEditorIsOpening = true;
    e.scale = page_zoom();
    SyncEditorContainerToObject(text, panel, false);
    host_in_document_window();
    place_text_view(text, panel);
    if (ZQController* c = ZQController::sharedZQController())
        c->textEditorIsOpening = false;
    e.visible = true;
    WindowRef window = shown_window();
    if (!e.host)
        ShowWindow(window);
    SelectWindow(window);
    SetUserFocusWindow(window);
    SetKeyboardFocus(window, e.view->GetViewRef(), kControlEditTextPart);
    if (selectAll)
        e.view->selectAll();
    else
        e.view->setSelectedRange({ e.text->length(), 0 });
    HandleCocoaTextEditorCommand(kCommandResyncReload);
    if (gCurrentTool != kBodyTextTool && gCurrentTool != kHeadlineTextTool) {
        e.lentTool = gCurrentTool;
        SelectTextTool();
    }
    return noErr;
}

OSStatus SyncCocoaTextEditorWindow()
{
    DisableAllScreenUpdates();
    struct Resume {
        ~Resume() { EnableAllScreenUpdates(); }
    } resume;
    ObjectRecHandle text;
    if (gPendingEditorObject && ObjectIsInList(gPendingEditorObject) && is_text(gPendingEditorObject))
        text = gPendingEditorObject;
    else if (!GetFirstSelectedPlainText(&text))
        text = nullptr;
    gPendingEditorObject = nullptr;
    if (text) {
        gEditorContainerPanel = (*text)->containerPartner;
    } else if (gEditorContainerPanel && !(ObjectIsInList(gEditorContainerPanel)
                   && IsPanelKind(lv::kind_of(gEditorContainerPanel)))) {
        ObjectRecHandle panel;
        gEditorContainerPanel = GetFirstSelectedPanel(&panel) ? panel : ObjectRecHandle();
    }
    if (!text && !gEditorContainerPanel) {
        ObjectRecHandle panel;
        if (GetFirstSelectedPanel(&panel))
            gEditorContainerPanel = panel;
        else
            return eventNotHandledErr;
    }
    if (text && !gEditorContainerPanel)
        return ShowCocoaTextEditorForObject(text, nullptr, true);
    ObjectRecHandle panel = gEditorContainerPanel;
    if (!IsPanelKind(lv::kind_of(panel)))
        return eventNotHandledErr;
    (*panel)->set_active(1);
    ObjectRecHandle held = (*panel)->containerPartner;
    if (is_text(held))
        return ShowCocoaTextEditorForObject(held, panel, false);
    ObjectRecHandle made = make_container_text(panel);
    if (!made)
        return memFullErr;
    if (WindowRef doc = current_document_window())
        InvalidateWindowContent(doc);
    return ShowCocoaTextEditorForObject(made, panel, true);
}

SInt32 SaveEditorTextToObject()
{
    Editor& e = editor();
    if (e.visible && e.text && is_text(e.target) && ObjectIsInList(e.target)) {
        if (ZQTextStorage* s = lv::text_storage((*e.target)->nsTextStorage)) {
            s->beginEditing();
            s->setAttributedString(e.text->attributedString());
            s->endEditing();
            MarkObjectChanged(e.target, true);
        }
    }
    return 0;
}

namespace {
// Leaving the editor without its changes (Escape) takes back what was typed, and a text
// made for this editing with it; both stay one Undo away. The text as typed is written to
// the object and the document kept as it then stands for Undo, before the object takes
// its old text back (or is taken away), so a wrong key never loses typing for good.
void keep_discarded_typing_for_undo()
{
    Editor& e = editor();
    if (!e.text || !is_text(e.target) || !ObjectIsInList(e.target))
        return;
    ZQTextStorage* s = lv::text_storage((*e.target)->nsTextStorage);
    if (!s)
        return;
    const bool made = (*e.target)->objectWasJustGrown();
    if (!made && s->string() == e.text->string())
        return;
    const NSAttributedString original = s->attributedString();
    SaveEditorTextToObject();
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    if (!made) {
        s->beginEditing();
        s->setAttributedString(original);
        s->endEditing();
        MarkObjectChanged(e.target, true);
    }
}
}

static void CloseTextEditor(Boolean saveText)
{
    Editor& e = editor();
    if (!e.visible)
        return;
    if (saveText) {
        // An edit kept is one Undo away: the document as it stood before the text went
        // back into its object is kept for Undo first. A text made for this editing has
        // its making to undo instead, which takes it away whole.
        if (e.text && is_text(e.target) && ObjectIsInList(e.target) && !(*e.target)->objectWasJustGrown())
            if (ZQTextStorage* s = lv::text_storage((*e.target)->nsTextStorage);
                s && !(s->attributedString() == e.text->attributedString()))
                PrepareUndo(kUndoSnapshot, 0, 0, 0);
        if (e.text && e.text->length() == 0 && is_text(e.target) && ObjectIsInList(e.target)) {
            // A text left empty is no text: the object goes (a container text with the
            // group that bound it to its panel; the panel stays). Undo brings it back.
            const ObjectRecHandle emptied = e.target;
            const ObjectRecHandle panel = (*emptied)->containerPartner;
            HideTextEditingWindow();
            DeleteTextObjectWithContainer(emptied);
            // The panel names no text that is gone.
            if (panel && ObjectIsInList(panel) && (*panel)->containerPartner == emptied)
                (*panel)->containerPartner = nullptr;
            gEditorContainerPanel = nullptr;
            if (WindowRef doc = current_document_window())
                InvalidateWindowContent(doc);
            SetObjectsJustGrown(0);
            return;
        }
        SaveEditorTextToObject();
        // The first text kept names the object (the object list shows it by its words);
        // later edits leave the name as it is.
        if (is_text(e.target) && ObjectIsInList(e.target) && !(*e.target)->objectHadUserEnteredName()) {
            SetDefaultObjectName(e.target);
            (*e.target)->set_objectHadUserEnteredName(1);
        }
    } else {
        keep_discarded_typing_for_undo();
    }
    HideTextEditingWindow();
    if (!saveText)
        DeleteJustGrownObjects();
    SetObjectsJustGrown(0);
}

SInt32 HideTextEditingWindow()
{
    Editor& e = editor();
    if (!e.visible)
        return 0;
    e.visible = false;
    if (e.view) {
        e.view->setTextStorage(nullptr);
        e.view->setCurContainerTextObject(nullptr);
        e.view->setCurContainerPanelObject(nullptr);
    }
    e.text.reset();
    e.target = nullptr;
    DisableAllScreenUpdates();
    const bool hosted = e.host != nullptr;
    release_document_window();
    if (gCocoaTextEditingWindowRef && !hosted)
        HideWindow(gCocoaTextEditingWindowRef);
    EnableAllScreenUpdates();
    // The text tool lent for the editing goes back, unless the user chose a tool since.
    if (e.lentTool && gCurrentTool == kBodyTextTool) {
        gCurrentTool = gEffectiveTool = gSelectedPaletteTool = e.lentTool;
        DrawToolPalette();
    }
    e.lentTool = 0;
    return 0;
}

void OpenCocoaEditorForPanelObject(SInt16 shapeIndex)
{
    // Container shapes 1 to 5 are the standard shapes; the others are custom paths.
    struct Shape {
        SInt32 value;
        SInt32 variant;
    };
    static constexpr Shape kStandardShapes[6] = { { 7, 10 }, { 1, 1 }, { 3, 2 }, { 5, 3 }, { 4, 0 }, { 6, 5 } };
    gCurContainerShape = shapeIndex;
    const bool standard = shapeIndex >= 1 && shapeIndex <= 5;
    const Shape shape = standard ? kStandardShapes[shapeIndex] : kStandardShapes[0];
    gCurrentShapeVariant = shape.value;
    ObjectRecHandle panel = ContainerInfoPanel(gEditorContainerInfo);
    if (!standard) {
        // Custom shapes follow the five standard ones; index 0 wraps to the first file.
        gCustomPathIndex = UInt32(shapeIndex - 5);
        // Only the edited panel takes the path: without one, loading would leave a stray
        // path object in the document.
        if (panel && *panel && ObjectIsInList(panel) && IsPanelKind(lv::kind_of(panel)))
            (void)LoadCustomPathLibrary(panel, nullptr); // a missing shape file leaves the panel's path as it is
    }
    // FIXME: the variant's application to the selected panels comes with the palettes'
    // shape popup.
    Editor& e = editor();
    if (!panel || !*panel || !ObjectIsInList(panel) || !e.visible)
        return;
    DisableAllScreenUpdates();
    const Rect r = (*panel)->rect;
    ResizeObjectWithUndo(panel, r, r, false);
    if (WindowRef doc = current_document_window())
        InvalidateWindowContent(doc);
    SyncCocoaTextEditor(1);
    if (is_text(e.target))
        SyncEditorContainerToObject(e.target, panel, false);
    if (e.view)
        e.view->Invalidate();
    EnableAllScreenUpdates();
}

void GetDocOriginToContentCenterOffset(SInt32* x, SInt32* y)
{
    *x = *y = 0;
    const Editor& e = editor();
    Rect content {};
    if (!e.visible || !shown_window() || GetWindowBounds(shown_window(), kWindowContentRgn, &content) != noErr)
        return;
    const double cw = content.right - content.left, ch = content.bottom - content.top;
    // The scroll area of the covered document window: its content less rulers and bars.
    double aw = cw, ah = ch;
    WindowRef doc = e.host ? e.host : current_document_window();
    if (doc && gCurDocControlBlock && gCurDocControlBlock->wWindowKind == kDocumentWindowKind) {
        Rect area {}, inner {};
        GetWindowScrollArea(doc,
            ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData), &area, &inner);
        if (area.right > area.left && area.bottom > area.top) {
            aw = area.right - area.left;
            ah = area.bottom - area.top;
        }
    }
    // The editor shows the page at its own offset and scale: the visible document
    // rectangle starts at minus that offset, in points.
    const double s = e.scale > 0 ? e.scale : 1.0;
    const Point offset = GetCocoaTextEditorPageOffset();
    const double vx = -offset.h / s, vy = -offset.v / s, vw = cw / s, vh = ch / s;
    const double ox = s * (vx + vw * 0.5) + (cw - aw) * 0.5;
    const double oy = s * (vy + vh * 0.5) + (ch - ah) * 0.5;
    *x = lv::saturating_trunc<SInt32>(ox);
    *y = lv::saturating_trunc<SInt32>(oy);
}

static void SyncTextEditor(Boolean reload)
{
    Editor& e = editor();
    if (!e.visible)
        return;
    ++e.syncs;
    ObjectRecHandle h = gCurObjectHandle;
    if (is_text(h))
        gEditorTargetObject = h;
    if (reload && e.view && is_text(e.target) && ObjectIsInList(e.target))
        place_text_view(e.target, gEditorContainerPanel);
}

OSStatus HandleCocoaTextEditorCommand(UInt32 command)
{
    switch (command) {
    case kCommandResyncReload:
        SyncCocoaTextEditor(1);
        return noErr;
    case kCommandResync:
        SyncCocoaTextEditor(0);
        return noErr;
    case kCommandOpenEditor:
        return SyncCocoaTextEditorWindow();
    case FOUR_CHAR_CODE("GLSV"):
        ShowGlyphSampleWindow();
        return noErr;
    case FOUR_CHAR_CODE("GLTV"):
        ShowTextGlyphWindow();
        return noErr;
    case FOUR_CHAR_CODE("TRWN"):
        ShowTransparentWindow();
        return noErr;
    default:
        // The transition and tab-view window requests made no window: they are gone. The
        // commands of the editor's own documents go to their windows.
        return HandleEditorDocumentCommand(command);
    }
}

OSStatus HandleCocoaTextEditorWindowEvent(EventHandlerCallRef, EventRef event, void*)
{
    if (!event || GetEventClass(event) != kEventClassCommand || GetEventKind(event) != kEventCommandProcess)
        return eventNotHandledErr;
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command)
        != noErr)
        return eventNotHandledErr;
    return HandleCocoaTextEditorCommand(command.commandID);
}

SInt32 SelectAllInCocoaTextEditor(Boolean select)
{
    Editor& e = editor();
    if (e.text && e.view) {
        if (select)
            e.view->selectAll();
        else
            e.view->setSelectedRange(NSRange { e.view->selectedRange().location, 0 });
    }
    return 0;
}

SInt32 DeleteInCocoaTextEditor()
{
    Editor& e = editor();
    if (e.text && e.view && e.view->selectedRange().length)
        e.view->deleteBackward();
    return 0;
}

Boolean EditInCocoaTextEditor(EditorEditCommand command)
{
    Editor& e = editor();
    if (!e.visible || !e.text || !e.view)
        return false;
    switch (command) {
    case EditorEditCommand::Undo: e.view->undo(); break;
    case EditorEditCommand::Redo: e.view->redo(); break;
    case EditorEditCommand::Cut: e.view->cut(); break;
    case EditorEditCommand::Copy: e.view->copy(); break;
    case EditorEditCommand::Paste: e.view->paste(); break;
    }
    return true;
}

Boolean CanUndoInCocoaTextEditor(Boolean redo)
{
    const Editor& e = editor();
    if (!e.visible || !e.view)
        return false;
    return redo ? e.view->canRedo() : e.view->canUndo();
}

std::string CocoaTextEditorUndoActionName(Boolean redo)
{
    const Editor& e = editor();
    if (!e.visible || !e.view)
        return {};
    return redo ? e.view->undoManager().redoActionName() : e.view->undoManager().undoActionName();
}

void ZoomCocoaTextEditor(SInt16 item)
{
    if (item < 1 || item > 18)
        return;
    const double factor = kZoomFactors[item - 1];
    Editor& e = editor();
    if (e.visible) {
        SysBeep(1);
        if (e.scale != factor) {
            e.scale = factor;
            if (e.view && e.view->fitsText()) {
                // Free text follows its object as the page shows it.
                e.view->setScale(factor);
            } else if (e.view) {
                // The text view keeps its top left on the page and takes the new scale.
                HIRect frame = e.view->Frame();
                const double width = e.view->layoutManager().firstTextContainer()
                    ? e.view->layoutManager().firstTextContainer()->containerSize().width
                    : frame.size.width;
                frame.size.width = float(std::min(width, 30000.0) * factor);
                frame.size.height = std::max(frame.size.height, float(std::ceil(e.view->usedHeight() * factor) + 2));
                e.view->SetFrame(frame);
                e.view->setScale(factor);
            }
        }
        return;
    }
    const SInt32 percent = SInt32(factor * 100);
    if (gZoomPercent != percent)
        ApplyZoomToDocument(percent, false, {}, {}, false, false);
}

void RedrawCocoaTextEditor()
{
    Editor& e = editor();
    if (!e.visible)
        return;
    DisableAllScreenUpdates();
    if (WindowRef doc = current_document_window())
        InvalidateWindowContent(doc);
    if (e.view)
        e.view->textChangedElsewhere();
    EnableAllScreenUpdates();
}

void GetCocoaTextEditorScreenRect(Rect* out)
{
    if (!out)
        return;
    Editor& e = editor();
    *out = Rect { 0, 0, 400, 400 };
    if (!e.visible || !e.view || !shown_window())
        return;
    HIRect frame = e.view->Frame();
    Rect content;
    if (GetWindowBounds(shown_window(), kWindowContentRgn, &content) != noErr)
        return;
    out->left = SInt16(std::trunc(content.left + frame.origin.x));
    out->top = SInt16(std::trunc(content.top + frame.origin.y));
    out->right = SInt16(std::trunc(content.left + frame.origin.x + frame.size.width));
    out->bottom = SInt16(std::trunc(content.top + frame.origin.y + frame.size.height));
}

namespace lv {
void set_cocoa_text_editor_visible(bool visible) { editor().visible = visible; }
unsigned cocoa_text_editor_sync_count() { return editor().syncs; }
ZQTextStorage* cocoa_text_editor_text() { return editor().visible ? editor().text.get() : nullptr; }
NSRange cocoa_text_editor_selection() { return editor().view ? editor().view->selectedRange() : NSRange {}; }
double cocoa_text_editor_scale() { return editor().scale; }
ZQTextView* cocoa_text_view() { return editor().view; }
LayoutCanvasView* cocoa_text_editor_canvas() { return editor().canvas; }

bool cocoa_text_editor_overflows()
{
    Editor& e = editor();
    if (!e.view || !e.text)
        return false;
    NSLayoutManager& manager = e.view->layoutManager();
    NSTextContainer* container = manager.firstTextContainer();
    if (!container)
        return false;
    const NSRange laid = manager.glyphRangeForTextContainer(container);
    const bool atEnd = laid.location + laid.length >= manager.numberOfGlyphs();
    return CompleteEditorLayout(manager, { container }, container, atEnd, [&e] {
        // The editor has one text view; a page behind it has no view of its own to remove.
        std::fprintf(stderr, "removePage called\n");
        if (e.canvas && e.canvas->numberOfPages() > 1)
            e.canvas->setNumberOfPages(e.canvas->numberOfPages() - 1);
    });
}

WindowRef cocoa_text_editor_host_window() { return editor().host; }
void reset_cocoa_text_editor()
{
    Editor& e = editor();
    if (e.view)
        e.view->setTextStorage(nullptr);
    // Views lent to a document window are taken back before their own window goes.
    if (e.host && IsValidWindowPtr(e.host) && gCocoaTextEditingWindowRef && IsValidWindowPtr(gCocoaTextEditingWindowRef))
        put_views_in(gCocoaTextEditingWindowRef);
    if (gCocoaTextEditingWindowRef && IsValidWindowPtr(gCocoaTextEditingWindowRef))
        DisposeWindow(gCocoaTextEditingWindowRef);
    gCocoaTextEditingWindowRef = nullptr;
    e = Editor {};
    gEditorContainerPanel = nullptr;
    gPendingEditorObject = nullptr;
    gEditorTextRect = {};
}
}

const lv::InstallUpwardCall g_install_close_editor(lv::close_cocoa_text_editor, CloseTextEditor);
const lv::InstallUpwardCall g_install_sync_editor(lv::sync_cocoa_text_editor, SyncTextEditor);
