// The shared shape of the view classes registered directly as HIObject subclasses of
// "com.apple.hiview" (without TView): a class-reference global, a zero-filled instance
// record whose first field is the view, a factory (construct) handler, an instance
// event handler and a create function. Each class fills in a PlainViewClass and writes
// its own handlers around these steps.
#pragma once

#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

#include <cstddef>

struct PlainViewClass {
    CFStringRef classID;
    // The handler's name in the failure messages; null gives "FactoryHandler".
    const char* factoryName;
    std::size_t recordSize;
    EventHandlerUPP factoryHandler;
    EventHandlerUPP instanceHandler;
    const EventTypeSpec* instanceEvents;
    UInt32 instanceEventCount;
    HIObjectClassRef* classRef;  // the class's global; null until registered
    WindowRef* ownerWindow;      // the class's owner-window global, or null
    bool reportFailures = true;
};

// Registers the class when its class reference is null (construct and destruct go to the
// factory handler); the status is ignored. Returns the class id.
CFStringRef register_plain_view_class(const PlainViewClass& cls);

// The factory handler's work: only construct events; allocates the record (calloc),
// stores the view in its first field, makes it the instance data and installs the
// instance handler. "calloc fsailed in ..." and "GetEventParameter fsailed in ..." go
// to the debugger as the classes report them.
OSStatus plain_view_factory(const PlainViewClass& cls, EventRef event);

// The shared first steps of an instance handler. Initialize: the base class initializes
// first and its failure is answered. Destruct: frees the record.
OSStatus plain_view_initialize(EventHandlerCallRef callRef, EventRef event);
OSStatus plain_view_destruct(void* record);

// The 'hiob' events of an instance handler in one place: initialize (then `initialized`,
// when given, once the base class succeeded) and destruct (`destroyed` first, then the
// record is freed). Other events are not handled.
OSStatus plain_view_lifecycle(EventHandlerCallRef callRef, EventRef event, void* record, void (*initialized)(void*),
    void (*destroyed)(void*));

// Reads the drawing context of a draw event; a failure is reported
// ("GetEventParameter failed for kEventControlDraw") and answered.
OSStatus plain_view_draw_context(EventRef event, CGContextRef* outContext);

// The create function's steps: records the owner window, registers the class, creates
// the view, adds it to the parent, sets its frame, then runs `settings` (which may be
// null). The view is handed back once it exists, also when a later step fails.
using PlainViewSettings = OSStatus (*)(HIViewRef view, void* data);
OSStatus create_plain_view(const PlainViewClass& cls, WindowRef window, HIViewRef parent, const HIRect* frame,
    PlainViewSettings settings, void* settingsData, HIViewRef* outView);
