// The fill-type popup's grid of the 112 shader previews, 55 points a cell; a click makes
// the shader the edited workshop element's shader. One per run. The shaders' names and
// previews are the view-independent routines of ShaderFiles.h.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

struct ShaderListData {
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

extern HIObjectClassRef gShaderListClass;
extern ShaderListData* gShaderListData;
extern HIViewRef gShaderListView;

// The scroll view holding the list, 15 points below the parent's top; null on failure.
HIViewRef CreateShaderListView(WindowRef window, HIViewRef parent);
OSStatus CreateShaderListScrollView(HIViewRef* outView);

CFStringRef RegisterShaderListClass();
OSStatus ShaderListFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ShaderListEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus ShaderListCommandHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus DrawShaderList(CGContextRef context, const HIRect* bounds, ShaderListData* data);

namespace lv {
void reset_shader_list_globals();
}
