// The object palette list's record, shared with the palette window's click handling, the
// slider popup (which edits the opacity of the record's object) and the opacity drag.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/quartz/CGImage.h"
#include "platform/toolbox/HIView.h"

enum : int { kObjectListIconCount = 10 };
// The opacity slider icon of a row, the box a press opens the opacity popup from.
constexpr float kObjectListOpacityBoxWidth = 36, kObjectListOpacityBoxHeight = 16;

struct ObjectListData {
    HIViewRef view;
    HIViewRef scrollView;
    HIViewRef listView;
    HIViewRef scrollBar;
    UInt8 refreshPending;
    float originX, originY;
    // The opacity slider icon of the last drawn row: x from the view's left, y from the row's top.
    float sliderIconX, sliderIconY;
    float lineWidth;
    float rowHeight;
    UInt32 itemCount;  // drawable objects plus the template row
    UInt32 hitIndex;
    ObjectRecHandle hitObject;  // null for the template row
    // The column of the last click: 0 selection box, 1 eye, 2 lock, 3 edit, 4 preview,
    // 5 name, 6 opacity slider.
    UInt32 hitColumn;
    UInt32 dropIndex;
    CGImageRef images[kObjectListIconCount];
};

extern ObjectListData* gObjectListData;
extern HIViewRef gObjectListScrollView;
extern HIViewRef gObjectListScrollBar;
extern SInt32 gObjectListObjectCount;
// Set while an object's opacity is dragged from its row.
extern UInt8 gObjectListSliderTracking;

// The list view, null while there is none.
HIViewRef GetObjectListView();
// The opacity of the object of the hit row (which becomes the record's hitObject), or the
// template's for the template row; 0 without a list.
SInt32 GetObjectListSelectionOpacity();

namespace lv {
void reset_object_list_record();
}
