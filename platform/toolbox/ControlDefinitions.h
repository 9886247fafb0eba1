// Control definitions: classic definition procedures registered under a 'CDEF' resource
// id (a 'CNTL' resource whose procID / 16 names it makes such a control, its remainder
// being the variation), toolbox object classes registered by name, and custom controls
// made from either with their initial data in a collection.
//
// A procedure-defined control is drawn by its procedure (message 0, the window's port
// current, window-local coordinates), answers its region (message 10, the region as the
// parameter) and its hit test (message 1, the window-local point as (v << 16) | h).
#pragma once

#include "platform/toolbox/Collections.h"
#include "platform/toolbox/HIView.h"

using ControlDefProcMessage = SInt16;
enum : ControlDefProcMessage {
    drawCntl = 0,
    testCntl = 1,
    calcCRgns = 2,
    initCntl = 3,
    dispCntl = 4,
    calcCntlRgn = 10,
    kControlMsgTestNewMsgSupport = 27,
};
enum : SInt32 {
    kControlSupportsNewMessages = FOUR_CHAR_CODE(" ok "),
};

using ControlDefProcPtr = SInt32 (*)(SInt16 varCode, ControlRef theControl, ControlDefProcMessage message, SInt32 param);
using ControlDefUPP = ControlDefProcPtr;
inline ControlDefUPP NewControlDefUPP(ControlDefProcPtr p) { return p; }
using ControlCNTLToCollectionProcPtr = OSStatus (*)(const Rect* bounds, SInt16 value, Boolean visible, SInt16 max,
    SInt16 min, SInt16 procID, SInt32 refCon, ConstStr255Param title, Collection collection);
using ControlCNTLToCollectionUPP = ControlCNTLToCollectionProcPtr;
inline ControlCNTLToCollectionUPP NewControlCNTLToCollectionUPP(ControlCNTLToCollectionProcPtr p) { return p; }

using ToolboxObjectClassRef = HIObjectClassRef;
using ControlDefType = UInt32;
enum : ControlDefType {
    kControlDefProcPtr = 0,
    kControlDefObjectClass = 1,
};
struct ControlDefSpec {
    ControlDefType defType;
    union {
        ControlDefUPP defProc;
        void* classRef;
    } u;
};

// The collection tags of a control's initial data (all with id 0).
enum : FourCharCode {
    kControlCollectionTagBounds = FOUR_CHAR_CODE("boun"),
    kControlCollectionTagValue = FOUR_CHAR_CODE("valu"),
    kControlCollectionTagMinimum = FOUR_CHAR_CODE("min "),
    kControlCollectionTagMaximum = FOUR_CHAR_CODE("max "),
    kControlCollectionTagVisibility = FOUR_CHAR_CODE("visi"),
    kControlCollectionTagRefCon = FOUR_CHAR_CODE("refc"),
    kControlCollectionTagTitle = FOUR_CHAR_CODE("titl"),
};

OSStatus RegisterControlDefinition(SInt16 inCDEFResID, const ControlDefSpec* inControlDef,
    ControlCNTLToCollectionUPP inConversionProc);
// A control of the definition in the window's content, with the collection's value,
// range, visibility, reference and title (any may be missing).
OSStatus CreateCustomControl(WindowRef owningWindow, const Rect* contBounds, const ControlDefSpec* def,
    Collection initData, ControlRef* outControl);
// A class of views by name whose listed events go to the handler with the given user data.
OSStatus RegisterToolboxObjectClass(CFStringRef inClassID, ToolboxObjectClassRef inBaseClass, ItemCount inNumEvents,
    const EventTypeSpec* inEventList, EventHandlerUPP inEventHandler, void* inEventHandlerData,
    ToolboxObjectClassRef* outClassRef);

namespace lv {
struct ControlSource;
// The control of a 'CNTL' resource whose definition was registered; null when its
// definition is not a registered one.
ControlRef control_from_registered_definition(WindowRef w, const Rect& bounds, const ControlSource& source);
}
