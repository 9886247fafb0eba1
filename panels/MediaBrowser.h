// The media-library panel's shared browser controller as the Cocoa layer's start-up
// reaches it.
//
// LV_STANDIN("panels") FIXME: the least the Cocoa layer's start-up needs; the media-library panel completes its window and tabs.
#pragma once

#include "platform/toolbox/MacWindows.h"

class ZQMediaBrowserController {
public:
    // The one controller, made on first use with its delegate (kept, not owned).
    static ZQMediaBrowserController* sharedBrowserWithDelegate(void* delegate);
    void* delegate() const { return m_delegate; }
    // The panel's window; none until the panel has its window.
    WindowRef window() const { return nullptr; }

private:
    void* m_delegate = nullptr;
};
