// Apple Event Manager stand-in: an in-process queue of events, application handlers by
// class and ID, and the few descriptor calls the program reads events with. Files reach
// the program as the direct object of open and print events: a list of file references.
//
// Other processes send events only through the per-user instance socket (InstanceSocket.h),
// and only open, print and quit.
#pragma once

#include "platform/files/Files.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

#include <string>
#include <vector>

using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEKeyword = FourCharCode;
using DescType = FourCharCode;

enum : FourCharCode {
    kCoreEventClass = FOUR_CHAR_CODE("aevt"),
    kAEOpenApplication = FOUR_CHAR_CODE("oapp"),
    kAEOpenDocuments = FOUR_CHAR_CODE("odoc"),
    kAEPrintDocuments = FOUR_CHAR_CODE("pdoc"),
    kAEQuitApplication = FOUR_CHAR_CODE("quit"),
    kAECoreSuite = FOUR_CHAR_CODE("core"),
    kAECreateElement = FOUR_CHAR_CODE("crel"),
    kAESave = FOUR_CHAR_CODE("save"),
    kAEClose = FOUR_CHAR_CODE("clos"),
    keyDirectObject = FOUR_CHAR_CODE("----"),
    keyAEObjectClass = FOUR_CHAR_CODE("kocl"),
    keyMissedKeywordAttr = FOUR_CHAR_CODE("miss"),
    keyErrorNumber = FOUR_CHAR_CODE("errn"),
    keyErrorString = FOUR_CHAR_CODE("errs"),
    typeNull = FOUR_CHAR_CODE("null"),
    typeAEList = FOUR_CHAR_CODE("list"),
    typeFSRef = FOUR_CHAR_CODE("fsrf"),
    typeFSS = FOUR_CHAR_CODE("fss "),
    typeKeyword = FOUR_CHAR_CODE("keyw"),
};

// A descriptor names an event, a reply or a list held by the Apple Event Manager.
struct AEDesc {
    DescType descriptorType = typeNull;
    UInt32 ref = 0;
};
using AppleEvent = AEDesc;
using AEDescList = AEDesc;

using AEEventHandlerProcPtr = OSErr (*)(const AppleEvent* theAppleEvent, AppleEvent* reply, SRefCon handlerRefcon);
using AEEventHandlerUPP = AEEventHandlerProcPtr;
inline AEEventHandlerUPP NewAEEventHandlerUPP(AEEventHandlerProcPtr p) { return p; }
inline void DisposeAEEventHandlerUPP(AEEventHandlerUPP) { }

OSErr AEInstallEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
    SRefCon handlerRefcon, Boolean isSysHandler);
OSErr AERemoveEventHandler(AEEventClass theAEEventClass, AEEventID theAEEventID, AEEventHandlerUPP handler,
    Boolean isSysHandler);
// Runs the handler of the event the high-level event record announces (the front of the
// queue); errAEEventNotHandled without a handler.
OSErr AEProcessAppleEvent(const EventRecord* theEventRecord);
// The direct object (a list of files) or the object class of an event.
OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
    DescType* actualType, void* dataPtr, Size maximumSize, Size* actualSize);
// Events carry no attributes beyond their class and ID: errAEDescNotFound.
OSErr AEGetAttributePtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AECountItems(const AEDescList* theAEDescList, long* theCount);
// Item `index` (from 1) of a file list as an FSRef (80 bytes) or FSSpec (70 bytes).
OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
    Size dataSize);
OSErr AEDisposeDesc(AEDesc* theAEDesc);
OSErr AEInteractWithUser(SInt32 timeOutInTicks, void* nmReqPtr, void* idleProc);

namespace lv {
// Queues an event of the class and ID with these files as its direct object; the main
// loop sees a high-level event for it.
void post_apple_event(AEEventClass eventClass, AEEventID eventID, std::vector<std::string> paths = {});
std::size_t pending_apple_events();
// A list descriptor of these files (typeAEList), as an event's direct object would give;
// the caller disposes of it with AEDisposeDesc.
AEDescList make_file_list(std::vector<std::string> paths);
// The files of a list descriptor (empty for anything else).
std::vector<std::string> file_list_paths(const AEDescList& list);
// The class and ID of the front queued event (false when none waits).
bool front_apple_event(AEEventClass* eventClass, AEEventID* eventID);
// Runs the front event's handler (as AEProcessAppleEvent does); false when none waits.
bool process_next_apple_event(OSErr* result = nullptr);
// The error number a handler put into the last reply (0 when none).
SInt32 last_apple_event_reply_error();
void reset_apple_events();
}
