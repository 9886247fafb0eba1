// What the text editor's two views share: how they are made in the editor window, and
// drawing the document's page objects where the editor shows the page; and the window of
// a text sample that holds one such view.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "views/framework/TView.h"

#include <functional>

// Makes a view of the TView class in the window's content view, registering the class
// once (`registered` is the class's own flag), and shows it.
OSStatus CreateEditorView(WindowRef window, CFStringRef classID, TView::ConstructProc construct, bool* registered,
    HIViewRef* outView);

// A sample's window (a lone window's build): a document window titled `title`, its content
// at `bounds` (global), hidden, holding the view `create` makes in it, laid at `frame`.
// Null when the window or its view cannot be made (a window without its view is gone).
WindowRef MakeSampleWindow(WindowAttributes attributes, const Rect& bounds, const char* title, const HIRect& frame,
                           const std::function<TView*(WindowRef)>& create);

// Runs `draw` with the current port's origin moved so that page-view coordinates land
// where the editor shows the page (GetCocoaTextEditorPageOffset), clipped to `visible`
// (window content coordinates). The port's origin and clip come back as they were.
void DrawAtEditorPageOffset(const HIRect& visible, const std::function<void(CGrafPtr port)>& draw);
