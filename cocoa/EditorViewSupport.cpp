#include "cocoa/EditorViewSupport.h"

#include "cocoa/TextEditorWindow.h"
#include "foundation/QDStateSavers.h"
#include "platform/core/MacErrors.h"

#include <cmath>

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
