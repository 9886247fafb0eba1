// A classic control definition, registered both as the definition procedure of 'CDEF'
// 500 and as the toolbox object class "MyControl": the control's title in the system
// font inside a frame on the control's bounds. No window of the program uses it yet.
#pragma once

#include "platform/toolbox/ControlDefinitions.h"

// Registers the procedure under 'CDEF' 500 and the class "MyControl" (once per run).
void RegisterMyControlDefinition();
SInt32 MyControlDefProc(SInt16 variation, ControlRef control, ControlDefProcMessage message, SInt32 parameter);
// The items of a control made from a 'CNTL' resource: 'boun', 'valu', 'visi', 'max ',
// 'min ', 'refc' and 'titl' (id 0), in that order; the first failure is answered.
OSStatus MyControlCNTLToCollection(const Rect* bounds, SInt16 value, Boolean visible, SInt16 maximum, SInt16 minimum,
    SInt16 procID, SInt32 refCon, ConstStr255Param title, Collection collection);
OSStatus MyControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// The class "MyControl" (null until registered).
extern ToolboxObjectClassRef gMyControlClass;
