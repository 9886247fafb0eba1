// Two row lists: the image list (the names of the image library's images; a click makes
// the image the edited workshop element's image) and the simple list of numbered
// coloured lines of a test window. Each lives in a vertical scroll view that the caller
// adds to its window and frames.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

struct ImageListData {
    HIViewRef view;
    float originX, originY;
    float lineWidth;
    float rowHeight;
    UInt32 itemCount;
    SInt32 hitIndex;
};

struct SimpleListData {
    HIViewRef view;
    float originX, originY;
    float lineWidth;
    float rowHeight;
    UInt32 itemCount;
};

extern HIObjectClassRef gImageListClass;
extern HIObjectClassRef gSimpleListClass;

// The scroll view with the list inside (null through outView on failure).
OSStatus CreateImageListView(HIViewRef* outView);
OSStatus CreateSimpleListView(HIViewRef* outView);

CFStringRef RegisterImageListClass();
CFStringRef RegisterSimpleListClass();
OSStatus ImageListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ImageListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus SimpleListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus SimpleListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DrawImageList(CGContextRef context, const HIRect* bounds, ImageListData* data);
OSStatus DrawSimpleList(CGContextRef context, const HIRect* bounds, SimpleListData* data);
