// The style library popup's grid of style thumbnails, 82 by 80 points a cell; a click
// chooses the library entry the workshop applies. One per run.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

struct StyleListData {
    HIViewRef view;
    float originX, originY;
    float lineWidth;
    float rowHeight;
    float cellWidth;
    float cellHeight;
    UInt32 itemCount;
    UInt32 columnCount;
    UInt32 rowCount;
    SInt32 hitIndex;
};

extern HIObjectClassRef gStyleListClass;
extern StyleListData* gStyleListData;
extern HIViewRef gStyleListView;

// The scroll view holding the list, framed to the parent's bounds; null on failure.
HIViewRef CreateStyleListView(WindowRef window, HIViewRef parent);
OSStatus CreateStyleListScrollView(HIViewRef* outView);
// Called when the popup is resized: the count again from the library, the popup's pane
// to the content view and the list's scroll view inside it.
void ResizeStyleListView(WindowRef window);

CFStringRef RegisterStyleListClass();
OSStatus StyleListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus StyleListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus StyleListCommandHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DrawStyleList(CGContextRef context, const HIRect* bounds, StyleListData* data);

namespace lv {
void reset_style_list_globals();
}
