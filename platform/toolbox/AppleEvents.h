// Apple Event Manager stand-in: an in-process queue of events, application handlers by
// class and ID, and the few descriptor calls the program builds and reads events with.
// A descriptor holds plain data, a list of descriptors, or an event (its class, ID and
// address, and its parameters by keyword). Files reach the program as the direct object of
// open and print events: a list of file references. Events the program builds go only to
// the program itself.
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
    typeAlias = FOUR_CHAR_CODE("alis"),
    typeFileURL = FOUR_CHAR_CODE("furl"),
    typeProcessSerialNumber = FOUR_CHAR_CODE("psn "),
    keyEventClassAttr = FOUR_CHAR_CODE("evcl"),
    keyEventIDAttr = FOUR_CHAR_CODE("evid"),
    keyAddressAttr = FOUR_CHAR_CODE("addr"),
    keyASSubroutineName = FOUR_CHAR_CODE("snam"),
    kASAppleScriptSuite = FOUR_CHAR_CODE("ascr"),
    kASSubroutineEvent = FOUR_CHAR_CODE("psbr"),
};

enum : OSErr {
    errAEIllegalIndex = -1719,
    errAEBuildSyntaxError = -1740,
};

using AEReturnID = SInt16;
using AETransactionID = SInt32;
using AESendMode = SInt32;
using AESendPriority = SInt16;
constexpr AEReturnID kAutoGenerateReturnID = -1;
constexpr AETransactionID kAnyTransactionID = 0;
enum : AESendMode { kAENoReply = 0x00000001, kAEQueueReply = 0x00000002, kAEWaitReply = 0x00000003 };
constexpr AESendPriority kAENormalPriority = 0;
constexpr SInt32 kAEDefaultTimeout = -1;

// A descriptor names an event, a reply or a list held by the Apple Event Manager.
struct AEDesc {
    DescType descriptorType = typeNull;
    UInt32 ref = 0;
};
using AppleEvent = AEDesc;
using AEDescList = AEDesc;
using AEAddressDesc = AEDesc;

// Where AEBuildAppleEvent stopped reading its format.
struct AEBuildError {
    UInt32 fError;
    UInt32 fErrorPos;
};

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
// ---- Making descriptors ----------------------------------------------------------------
// Each answers paramErr without a result to fill, and leaves the result a null descriptor
// on failure.
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
// An event of the class and ID to the target's address (a copy is kept); the return and
// transaction IDs are not used here.
OSErr AECreateAppleEvent(AEEventClass theAEEventClass, AEEventID theAEEventID, const AEAddressDesc* target,
    AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
// An empty list; records (isRecord) are not made here: paramErr.
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* result);
// Puts data as item `index` of a list: 0 or the count + 1 appends, 1 to the count replaces;
// any other index is errAEIllegalIndex, a descriptor that is no list errAEWrongDataType.
OSErr AEPutPtr(AEDescList* theAEDescList, long index, DescType typeCode, const void* dataPtr, Size dataSize);
OSErr AEPutDesc(AEDescList* theAEDescList, long index, const AEDesc* theAEDesc);
// Sets a parameter of an event (replacing one of the same keyword).
OSErr AEPutParamPtr(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType typeCode, const void* dataPtr,
    Size dataSize);
OSErr AEPutParamDesc(AppleEvent* theAppleEvent, AEKeyword theAEKeyword, const AEDesc* theAEDesc);
// An event made from a format of parameters, "key:value, ...", where a value is a list
// "[value, ...]" or typed data "TYPE(@)" (two arguments: a Size, then a pointer to that
// many bytes) or "TYPE(@@)" (one argument: a Handle, its whole contents). Keywords and
// types are four characters, quoted ('----') or bare (TEXT, padded with spaces).
// errAEBuildSyntaxError for any other format, with the offset it stopped at in `error`.
OSStatus AEBuildAppleEvent(AEEventClass theClass, AEEventID theID, DescType addressType, const void* addressData,
    Size addressLength, AEReturnID returnID, AETransactionID transactionID, AppleEvent* result, AEBuildError* error,
    const char* paramsFmt, ...);
OSErr AEDisposeDesc(AEDesc* theAEDesc);

// ---- Reading descriptors ---------------------------------------------------------------
// A copy of a parameter (the direct object of an open or print event is a list of files);
// errAEDescNotFound without it, errAECoercionFail when it is not of the desired type
// (typeWildCard takes any).
OSErr AEGetParamDesc(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType, AEDesc* result);
// A parameter's data, cut to maximumSize; actualSize is its whole size.
OSErr AEGetParamPtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
    DescType* actualType, void* dataPtr, Size maximumSize, Size* actualSize);
// The event class and ID (typeType) and the address (typeProcessSerialNumber);
// errAEDescNotFound for any other attribute.
OSErr AEGetAttributePtr(const AppleEvent* theAppleEvent, AEKeyword theAEKeyword, DescType desiredType,
    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);
// errAEWrongDataType for a descriptor that is no list.
OSErr AECountItems(const AEDescList* theAEDescList, long* theCount);
// Item `index` (from 1) of a list: a file as an FSRef (80 bytes) or FSSpec (70 bytes);
// other data as it was put (cut to maximumSize), or errAECoercionFail for another type.
OSErr AEGetNthPtr(const AEDescList* theAEDescList, long index, DescType desiredType, AEKeyword* theAEKeyword,
    DescType* typeCode, void* dataPtr, Size maximumSize, Size* actualSize);

// ---- Sending ---------------------------------------------------------------------------
// Queues a copy of the event for the program itself, handled after the current event as
// one from outside would be; procNotFound for an address of another process. No reply
// comes back (the reply, when given, is left a null descriptor).
OSErr AESend(const AppleEvent* theAppleEvent, AppleEvent* reply, AESendMode sendMode, AESendPriority sendPriority,
    SInt32 timeOutInTicks, void* idleProc, void* filterProc);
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
