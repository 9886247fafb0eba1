#include "cocoa/EditorViewSupport.h"

#include "cocoa/TextEditorWindow.h"
#include "foundation/QDStateSavers.h"
#include "foundation/ToolSelection.h"
#include "foundation/ui/LoneWindow.h"
#include "platform/core/MacErrors.h"

#include <cmath>

namespace {

// A click outside the text ended editing in the document window: with the mover in
// effect it is the page's click as well, as if no editor had lain there, so it selects
// what lies under it. The page then sees every click of a double-click on another text
// (its first one included) and opens the editor on that text, not on the one just left.
void pass_closing_click_to_page(WindowRef window, EventRef event)
{
    if (gEffectiveTool != kMoverTool || !window || !IsValidWindowPtr(window))
        return;
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    if (content)
        (void)SendEventToEventTarget(event, GetControlEventTarget(content)); // an empty page takes nothing
}

// The editor's views lie over a document window's page view while it is open; the
// window's content passes every click on its subviews to the page. A click on an editor
// view is the view's own: it is tracked here and goes no further, unless it ended
// editing.
OSStatus editor_view_click(EventHandlerCallRef, EventRef event, void* data)
{
    auto view = static_cast<HIViewRef>(data);
    WindowRef window = view ? GetControlOwner(view) : nullptr;
    if (!window)
        return eventNotHandledErr;
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    UInt32 modifiers = 0;
    GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const Point local { SInt16(std::lround(where.y) - content.top), SInt16(std::lround(where.x) - content.left) };
    const bool editing = IsCocoaTextEditorVisible() && lv::cocoa_text_editor_host_window() == window;
    HandleControlClick(view, local, EventModifiers(modifiers), nullptr);
    if (editing && !IsCocoaTextEditorVisible())
        pass_closing_click_to_page(window, event);
    return noErr;
}

}

OSStatus CreateEditorView(WindowRef window, CFStringRef classID, TView::ConstructProc construct, bool* registered,
    HIViewRef* outView)
{
    *outView = nullptr;
    if (!*registered) {
        OSStatus err = TView::RegisterSubclass(classID, construct);
        if (err && err != hiObjectClassExistsErr)
            return err;
        *registered = true;
    }
    HIViewRef view = nullptr;
    if (OSStatus err = HIObjectCreate(classID, nullptr, &view))
        return err;
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
    HIViewAddSubview(content, view);
    HIViewSetVisible(view, true);
    const EventTypeSpec click { kEventClassControl, kEventControlClick };
    InstallControlEventHandler(view, editor_view_click, 1, &click, view, nullptr);
    *outView = view;
    return noErr;
}

void DrawAtEditorPageOffset(const HIRect& visible, const std::function<void(CGrafPtr port)>& draw)
{
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return;
    Rect portBounds {};
    GetPortBounds(port, &portBounds);
    const Point offset = GetCocoaTextEditorPageOffset();
    StSaveClip clip;
    SetOrigin(SInt16(portBounds.left - offset.h), SInt16(portBounds.top - offset.v));
    const Rect area { SInt16(std::floor(visible.origin.y) - offset.v), SInt16(std::floor(visible.origin.x) - offset.h),
        SInt16(std::ceil(visible.origin.y + visible.size.height) - offset.v),
        SInt16(std::ceil(visible.origin.x + visible.size.width) - offset.h) };
    ClipRect(&area);
    draw(port);
    SetOrigin(portBounds.left, portBounds.top);
}

WindowRef MakeSampleWindow(WindowAttributes attributes, const Rect& bounds, const char* title, const HIRect& frame,
                           const std::function<TView*(WindowRef)>& create)
{
    WindowRef window = lv::LoneWindow::make(kDocumentWindowClass, attributes, bounds, title);
    if (!window)
        return nullptr;
    TView* view = create(window);
    if (!view) {
        DisposeWindow(window);
        return nullptr;
    }
    HIViewSetFrame(view->GetViewRef(), &frame);
    return window;
}
