#include "cocoa/TextEditorWindow.h"

#include "cocoa/ObjectTextBridge.h"
#include "cocoa/ZQTextStorage.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/SelectionQueries.h"
#include "model/StackingOrder.h"
#include "platform/core/MacErrors.h"
#include "platform/toolbox/Sound.h"
#include "render/ObjectRendering.h"
#include "shell/PageViewState.h"
#include "shell/PageZoom.h"

#include <memory>

ObjectRecHandle gEditorContainerPanel;
ObjectRecHandle gPendingEditorObject;

namespace {

struct Editor {
    bool visible = false;
    unsigned syncs = 0;
    ObjectRecHandle target;
    std::unique_ptr<ZQTextStorage> text;
    NSRange selection;
    double scale = 1.0;
    std::optional<Rect> screenRect;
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

}

Boolean IsCocoaTextEditorVisible() { return editor().visible; }

OSStatus ShowCocoaTextEditorForObject(ObjectRecHandle text, ObjectRecHandle panel, Boolean selectAll)
{
    if (!is_text(text))
        return paramErr;
    Editor& e = editor();
    e.target = text;
    gEditorTargetObject = text;
    gEditorContainerPanel = panel;
    ZQTextStorage* source = lv::text_storage((*text)->nsTextStorage);
    e.text = std::make_unique<ZQTextStorage>(source ? source->attributedString() : NSAttributedString());
    const UInt32 n = e.text->length();
    e.selection = selectAll ? NSRange { 0, n } : NSRange { n, 0 };
    e.visible = true;
    // FIXME: the text tool is not chosen here; the tool palette's code selects it.
    return HandleCocoaTextEditorCommand(kCommandResyncReload) == eventNotHandledErr ? eventNotHandledErr : noErr;
}

OSStatus SyncCocoaTextEditorWindow()
{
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
    // FIXME: an empty container panel gets its text object from the editor window's
    // opening code, which makes one of the panel's bounds.
    return eventNotHandledErr;
}

void CloseCocoaTextEditor(Boolean saveText)
{
    Editor& e = editor();
    if (!e.visible)
        return;
    if (saveText && e.text && is_text(e.target) && ObjectIsInList(e.target)) {
        if (ZQTextStorage* s = lv::text_storage((*e.target)->nsTextStorage)) {
            s->beginEditing();
            s->setAttributedString(e.text->attributedString());
            s->endEditing();
            MarkObjectChanged(e.target, true);
        }
    }
    e.visible = false;
    e.text.reset();
    e.target = nullptr;
    if (!saveText)
        DeleteJustGrownObjects();
    SetObjectsJustGrown(0);
}

void SyncCocoaTextEditor(Boolean)
{
    Editor& e = editor();
    if (!e.visible)
        return;
    ++e.syncs;
    ObjectRecHandle h = gCurObjectHandle;
    if (is_text(h))
        gEditorTargetObject = h;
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
    default:
        // The transition and tab-view window requests made no window: they are gone.
        return eventNotHandledErr;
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

SInt32 SelectAllInCocoaTextEditor()
{
    Editor& e = editor();
    if (e.text)
        e.selection = { 0, e.text->length() };
    return 0;
}

SInt32 DeleteInCocoaTextEditor()
{
    Editor& e = editor();
    if (e.text && e.selection.length && e.selection.end() <= e.text->length()) {
        e.text->replaceCharactersInRange(e.selection, u"");
        e.selection.length = 0;
    }
    return 0;
}

void ZoomCocoaTextEditor(SInt16 item)
{
    if (item < 1 || item > 18)
        return;
    const double factor = kZoomFactors[item - 1];
    Editor& e = editor();
    if (e.visible) {
        SysBeep(1);
        e.scale = factor;
        return;
    }
    const SInt32 percent = SInt32(factor * 100);
    if (gZoomPercent != percent)
        ApplyZoomToDocument(percent, false, {}, {}, false, false);
}

void RedrawCocoaTextEditor()
{
    // FIXME: the editor window redraws itself; without it there is nothing to draw.
}

void GetCocoaTextEditorScreenRect(Rect* out)
{
    if (!out)
        return;
    const std::optional<Rect>& r = editor().screenRect;
    *out = editor().visible && r ? *r : Rect { 0, 0, 400, 400 };
}

namespace lv {
void set_cocoa_text_editor_visible(bool visible) { editor().visible = visible; }
unsigned cocoa_text_editor_sync_count() { return editor().syncs; }
ZQTextStorage* cocoa_text_editor_text() { return editor().visible ? editor().text.get() : nullptr; }
NSRange cocoa_text_editor_selection() { return editor().selection; }
double cocoa_text_editor_scale() { return editor().scale; }
void set_cocoa_text_editor_screen_rect(const Rect& r) { editor().screenRect = r; }
void reset_cocoa_text_editor()
{
    editor() = Editor {};
    gEditorContainerPanel = nullptr;
    gPendingEditorObject = nullptr;
}
}
