// Apple Event Manager stand-in.
#include "platform/toolbox/AppleEvents.h"

#include <cstring>
#include <deque>
#include <map>

namespace {

struct EventData {
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    std::vector<std::string> paths;
};

struct HandlerEntry {
    AEEventHandlerUPP handler;
    SRefCon refcon;
};

std::map<std::pair<AEEventClass, AEEventID>, HandlerEntry> g_handlers;
std::deque<EventData> g_queue;
std::map<UInt32, EventData> g_descs; // events being handled and the lists read from them
UInt32 g_nextRef = 1;
SInt32 g_replyError = 0;

EventData* desc_data(const AEDesc* d)
{
    if (!d)
        return nullptr;
    auto it = g_descs.find(d->ref);
    return it == g_descs.end() ? nullptr : &it->second;
}

}

OSErr AEInstallEventHandler(AEEventClass c, AEEventID id, AEEventHandlerUPP handler, SRefCon refcon, Boolean)
{
    if (!handler)
        return paramErr;
    g_handlers[{ c, id }] = { handler, refcon };
    return noErr;
}

OSErr AERemoveEventHandler(AEEventClass c, AEEventID id, AEEventHandlerUPP, Boolean)
{
    return g_handlers.erase({ c, id }) ? noErr : errAEEventNotHandled;
}

OSErr AEProcessAppleEvent(const EventRecord*)
{
    OSErr err = errAEEventNotHandled;
    lv::process_next_apple_event(&err);
    return err;
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    EventData* data = desc_data(event);
    if (!data || !result)
        return paramErr;
    if (key != keyDirectObject || (desiredType != typeAEList && desiredType != typeWildCard))
        return errAEDescNotFound;
    UInt32 ref = g_nextRef++;
    g_descs[ref] = *data;
    *result = AEDesc { typeAEList, ref };
    return noErr;
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword key, DescType, DescType* actualType, void*, Size, Size* actualSize)
{
    if (!desc_data(event))
        return paramErr;
    (void)key;
    if (actualType)
        *actualType = typeNull;
    if (actualSize)
        *actualSize = 0;
    return errAEDescNotFound;
}

OSErr AEGetAttributePtr(const AppleEvent*, AEKeyword, DescType, DescType*, void*, Size, Size*) { return errAEDescNotFound; }

OSErr AECountItems(const AEDescList* list, long* count)
{
    EventData* data = desc_data(list);
    if (!data || !count)
        return paramErr;
    *count = long(data->paths.size());
    return noErr;
}

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* key, DescType* typeCode,
    void* dataPtr, Size maximumSize, Size* actualSize)
{
    EventData* data = desc_data(list);
    if (!data || !dataPtr)
        return paramErr;
    if (index < 1 || std::size_t(index) > data->paths.size())
        return errAEDescNotFound;
    const std::string& path = data->paths[std::size_t(index - 1)];
    if (key)
        *key = keyDirectObject;
    if (desiredType == typeFSRef) {
        if (maximumSize < Size(sizeof(FSRef)))
            return paramErr;
        FSRef ref {};
        OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr);
        if (err)
            return err;
        std::memcpy(dataPtr, &ref, sizeof ref);
        if (actualSize)
            *actualSize = sizeof ref;
    } else if (desiredType == typeFSS) {
        if (maximumSize < Size(sizeof(FSSpec)))
            return paramErr;
        FSRef ref {};
        FSSpec fileSpec {};
        OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr);
        if (!err)
            err = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
        if (err)
            return err;
        std::memcpy(dataPtr, &fileSpec, sizeof fileSpec);
        if (actualSize)
            *actualSize = sizeof fileSpec;
    } else {
        return errAECoercionFail;
    }
    if (typeCode)
        *typeCode = desiredType;
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent*, AEKeyword key, DescType typeCode, const void* dataPtr, Size dataSize)
{
    if (key == keyErrorNumber && typeCode == typeSInt32 && dataPtr && dataSize == 4)
        std::memcpy(&g_replyError, dataPtr, 4);
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* d)
{
    if (d) {
        g_descs.erase(d->ref);
        *d = AEDesc {};
    }
    return noErr;
}

// The user is at this machine already: nothing to wait for.
OSErr AEInteractWithUser(SInt32, void*, void*) { return noErr; }

void lv::post_apple_event(AEEventClass c, AEEventID id, std::vector<std::string> paths)
{
    g_queue.push_back(EventData { c, id, std::move(paths) });
}

std::size_t lv::pending_apple_events() { return g_queue.size(); }

bool lv::front_apple_event(AEEventClass* eventClass, AEEventID* eventID)
{
    if (g_queue.empty())
        return false;
    if (eventClass)
        *eventClass = g_queue.front().eventClass;
    if (eventID)
        *eventID = g_queue.front().eventID;
    return true;
}

bool lv::process_next_apple_event(OSErr* result)
{
    if (g_queue.empty())
        return false;
    EventData data = std::move(g_queue.front());
    g_queue.pop_front();
    auto it = g_handlers.find({ data.eventClass, data.eventID });
    OSErr err = errAEEventNotHandled;
    if (it != g_handlers.end()) {
        UInt32 ref = g_nextRef++;
        g_descs[ref] = std::move(data);
        AppleEvent event { FOUR_CHAR_CODE("aevt"), ref };
        AppleEvent reply {};
        g_replyError = 0;
        err = it->second.handler(&event, &reply, it->second.refcon);
        g_descs.erase(ref);
    }
    if (result)
        *result = err;
    return true;
}

SInt32 lv::last_apple_event_reply_error() { return g_replyError; }

void lv::reset_apple_events()
{
    g_handlers.clear();
    g_queue.clear();
    g_descs.clear();
    g_replyError = 0;
}

AEDescList lv::make_file_list(std::vector<std::string> paths)
{
    UInt32 ref = g_nextRef++;
    g_descs[ref].paths = std::move(paths);
    return AEDesc { typeAEList, ref };
}

std::vector<std::string> lv::file_list_paths(const AEDescList& list)
{
    EventData* data = desc_data(&list);
    return data ? data->paths : std::vector<std::string>();
}
