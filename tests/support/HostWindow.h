// A shown document window made for a test of one control (a popup button, a dial): the
// control goes on the window's root control.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

namespace lv::test {

// Makes a compositing document window with the standard handler at `content` (global),
// shows it and gives its root control. The test disposes of the window.
inline ::testing::AssertionResult open_host_window(const Rect& content, WindowRef* window, ControlRef* root)
{
    *window = nullptr;
    *root = nullptr;
    const OSStatus err = CreateNewWindow(kDocumentWindowClass,
        kWindowStandardHandlerAttribute | kWindowCompositingAttribute, &content, window);
    if (err != noErr || !*window)
        return ::testing::AssertionFailure() << "no host window: " << err;
    ShowWindow(*window);
    GetRootControl(*window, root);
    if (!*root)
        return ::testing::AssertionFailure() << "the host window has no root control";
    return ::testing::AssertionSuccess();
}

}
