// Apple Event Manager stand-in.
#include "platform/toolbox/AppleEvents.h"

#include "platform/core/Memory.h"
#include "platform/toolbox/Processes.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <type_traits>

namespace {

// Keeps Apple events inside the program: descriptors, handlers and a queue of events. A descriptor
// the caller holds is only a type and a reference number, while its contents lie in a shared table
// until it is disposed of. Sending or posting copies or moves an event into the queue, and
// processing takes the front one, looks up its handler by class and ID and lends it the event. The
// build function parses a small format text to fill an event's parameters.
struct DescParam;

// What a descriptor holds: plain data, a list of descriptors, or an event.
struct DescData {
    // Decides which of the fields below count: items for a list, the event fields and params for
    // an event, bytes for plain data. Everything is held by value, so copying a descriptor copies
    // its whole content.
    DescType type = typeNull;
    std::vector<UInt8> bytes;
    std::vector<DescData> items;
    std::vector<DescParam> params; // a vector may hold a type completed later; a pair may not
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    std::vector<UInt8> address;
};

struct DescParam {
    AEKeyword key;
    DescData value;
};

// Marks a descriptor as an event. Functions that need an event compare the type with this before
// they touch its event fields.
constexpr DescType kEventType = FOUR_CHAR_CODE("aevt");

struct HandlerEntry {
    AEEventHandlerUPP handler;
    SRefCon refcon;
};

// Looked up by the exact pair. One pair has one handler, and installing another replaces it.
std::map<std::pair<AEEventClass, AEEventID>, HandlerEntry> g_handlers;
std::deque<DescData> g_queue;
// A map leaves its other entries in place when one is added or erased, so a pointer from
// desc_data() stays good while keep() adds descriptors.
std::map<UInt32, DescData> g_descs; // every descriptor not yet disposed of
// Starts at 1 and counts up, so 0 is not handed out and can stand for no descriptor.
UInt32 g_nextRef = 1;
SInt32 g_replyError = 0;

// Turns the caller's reference into its contents. Null comes back for a null pointer, for an empty
// descriptor and for one already disposed of. The pointer is borrowed from the table.
DescData* desc_data(const AEDesc* d)
{
    if (!d)
        return nullptr;
    auto it = g_descs.find(d->ref);
    return it == g_descs.end() ? nullptr : &it->second;
}

// Takes its argument by value, so the contents are complete before the table changes. Whoever gets
// the result must release it with AEDisposeDesc().
AEDesc keep(DescData data)
{
    const UInt32 ref = g_nextRef++;
    const DescType type = data.type;
    g_descs[ref] = std::move(data);
    return AEDesc { type, ref };
}

std::vector<UInt8> bytes_of(const void* data, Size size)
{
    // A null pointer or a size of zero or less gives empty data, not an error. Callers that must
    // refuse such input test it themselves.
    if (!data || size <= 0)
        return {};
    const auto* p = static_cast<const UInt8*>(data);
    return std::vector<UInt8>(p, p + size);
}

DescData plain(DescType type, const void* data, Size size)
{
    DescData d;
    d.type = type;
    d.bytes = bytes_of(data, size);
    return d;
}

DescData file_list(const std::vector<std::string>& paths)
{
    DescData list;
    list.type = typeAEList;
    // A path is stored as its bare bytes without a terminating zero. Readers must use the length,
    // or rebuild a string as AEGetNthPtr() does.
    for (const std::string& path : paths)
        list.items.push_back(plain(typeFileURL, path.data(), Size(path.size())));
    return list;
}

DescData event_of(AEEventClass c, AEEventID id, std::vector<UInt8> address)
{
    DescData e;
    e.type = kEventType;
    e.eventClass = c;
    e.eventID = id;
    e.address = std::move(address);
    return e;
}

const DescData* param_of(const DescData& event, AEKeyword key)
{
    for (const auto& [k, d] : event.params)
        if (k == key)
            return &d;
    return nullptr;
}

// Keeps one value for each key: an existing one is replaced in its place, so the order of the
// parameters stays as first given.
void set_param(DescData& event, AEKeyword key, DescData value)
{
    for (auto& [k, d] : event.params)
        if (k == key) {
            d = std::move(value);
            return;
        }
    event.params.push_back({ key, std::move(value) });
}

// Copies as much of the data as fits.
void copy_out(const std::vector<UInt8>& bytes, void* dataPtr, Size maximumSize, Size* actualSize)
{
    // With 10 bytes and room for 4, 4 are copied and the actual size still says 10. A caller can
    // thus ask for the size with a null pointer first and notice data that was cut short.
    if (dataPtr && maximumSize > 0 && !bytes.empty())
        std::memcpy(dataPtr, bytes.data(), std::min<std::size_t>(bytes.size(), std::size_t(maximumSize)));
    if (actualSize)
        *actualSize = Size(bytes.size());
}

// Turns a stored path into the file record asked for. Unlike copy_out() it never writes part of
// one: too little room is paramErr. The caller must already have checked dataPtr for null.
OSErr file_item(const std::string& path, DescType desiredType, void* dataPtr, Size maximumSize, Size* actualSize)
{
    FSRef ref {};
    if (desiredType == typeFSRef) {
        if (maximumSize < Size(sizeof(FSRef)))
            return paramErr;
        if (OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr))
            return err;
        std::memcpy(dataPtr, &ref, sizeof ref);
        if (actualSize)
            *actualSize = sizeof ref;
        return noErr;
    }
    if (desiredType == typeFSS) {
        if (maximumSize < Size(sizeof(FSSpec)))
            return paramErr;
        FSSpec fileSpec {};
        OSErr err = FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr);
        // The FSSpec cannot be had from the path directly, so an FSRef is made first and then
        // asked for it. An error in either step leaves the output untouched.
        if (!err)
            err = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fileSpec, nullptr);
        if (err)
            return err;
        std::memcpy(dataPtr, &fileSpec, sizeof fileSpec);
        if (actualSize)
            *actualSize = sizeof fileSpec;
        return noErr;
    }
    return errAECoercionFail;
}

bool is_own_process(const std::vector<UInt8>& address)
{
    // The length must match exactly, since the bytes are copied into the structure whole.
    if (address.size() != sizeof(ProcessSerialNumber))
        return false;
    ProcessSerialNumber psn {};
    std::memcpy(&psn, address.data(), sizeof psn);
    // Only the form { 0, kCurrentProcess } counts as this program, which is the address
    // lv::post_apple_event() writes.
    return psn.highLongOfPSN == 0 && psn.lowLongOfPSN == kCurrentProcess;
}

// ---- The format of AEBuildAppleEvent ----------------------------------------------------

class BuildFormat {
public:
    // Keeps a pointer to the caller's argument list, so each value read moves that one list on.
    // The caller must keep the list open until parsing is done.
    BuildFormat(const char* format, va_list* args) : m_text(format ? format : ""), m_args(args) { }

    // The parameters, in the order given; nothing on a syntax error (see offset()).
    std::optional<std::vector<DescParam>> parameters()
    {
        std::vector<DescParam> out;
        // An empty or blank format is valid and gives an event without parameters.
        if (at_end())
            return out;
        do {
            std::optional<FourCharCode> key = code();
            if (!key || !take(':'))
                return std::nullopt;
            std::optional<DescData> value = this->value();
            if (!value)
                return std::nullopt;
            out.push_back({ *key, std::move(*value) });
        } while (take(','));
        // Anything left after the last parameter is an error, so text behind a valid start is not
        // silently ignored.
        if (!at_end())
            return std::nullopt;
        return out;
    }
    // After a failure this is where parsing stopped, counted in characters from the start of the
    // format.
    UInt32 offset() const { return UInt32(m_pos); }

private:
    bool at_end()
    {
        skip_space();
        return m_pos >= m_text.size();
    }
    void skip_space()
    {
        // isspace() is undefined for negative values, hence the cast for characters above 127.
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    // Moves on only when the character matches, though spaces before it are skipped in either
    // case. This is what allows spaces between the parts of a format.
    bool take(char c)
    {
        skip_space();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // 'abcd' (exactly four characters), or a bare word of one to four letters and digits
    // padded with spaces.
    std::optional<FourCharCode> code()
    {
        skip_space();
        std::string chars;
        if (take('\'')) {
            // Inside the quotes characters are taken as they are, spaces included, so a code with
            // a space in it must be quoted.
            while (m_pos < m_text.size() && m_text[m_pos] != '\'')
                chars += m_text[m_pos++];
            if (!take('\'') || chars.size() != 4)
                return std::nullopt;
        } else {
            while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
                chars += m_text[m_pos++];
            if (chars.empty() || chars.size() > 4)
                return std::nullopt;
            chars.resize(4, ' ');
        }
        // The first character goes into the highest byte: the bare word abc is padded to "abc "
        // and becomes 0x61626320.
        return FourCharCode(UInt8(chars[0])) << 24 | FourCharCode(UInt8(chars[1])) << 16
            | FourCharCode(UInt8(chars[2])) << 8 | FourCharCode(UInt8(chars[3]));
    }
    // Reads a list in square brackets, whose items may be lists again, or one type with its data,
    // such as abcd(@). Arguments are consumed in the order of the @ signs.
    std::optional<DescData> value()
    {
        if (take('[')) {
            DescData list;
            list.type = typeAEList;
            // The empty list is handled first, because the loop below expects at least one item.
            if (take(']'))
                return list;
            do {
                std::optional<DescData> item = value();
                if (!item)
                    return std::nullopt;
                list.items.push_back(std::move(*item));
            } while (take(','));
            return take(']') ? std::optional<DescData>(std::move(list)) : std::nullopt;
        }
        std::optional<FourCharCode> type = code();
        if (!type || !take('(') || !take('@'))
            return std::nullopt;
        DescData d;
        d.type = *type;
        // A second @ means the data comes as one handle, while a single @ takes two arguments, a
        // size and a pointer.
        if (take('@')) {
            // A handle is one 32-bit reference passed as an integer argument; it is read
            // as one because a class with a member initialiser cannot go through va_arg
            // with every compiler.
            static_assert(sizeof(Handle) == sizeof(UInt32) && std::is_trivially_copyable_v<Handle>);
            Handle h = Handle::from_ref(va_arg(*m_args, UInt32));
            // A nil or empty handle gives a parameter with no data and is not an error.
            if (h && *h)
                d.bytes = bytes_of(*h, GetHandleSize(h));
        } else {
            // Size and pointer are read in separate statements because their order matters, and
            // C++ does not fix the order in which the arguments of a call are evaluated.
            const Size size = va_arg(*m_args, Size);
            const void* data = va_arg(*m_args, const void*);
            d.bytes = bytes_of(data, size);
        }
        return take(')') ? std::optional<DescData>(std::move(d)) : std::nullopt;
    }

    std::string m_text;
    std::size_t m_pos = 0;
    va_list* m_args;
};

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
    // Stays as it is when the queue is empty, so no event and no handler look the same to the
    // caller. The record passed in is not read: the front of the queue is what runs.
    OSErr err = errAEEventNotHandled;
    lv::process_next_apple_event(&err);
    return err;
}

// ---- Making descriptors -------------------------------------------------------------------

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
    if (!result || dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    *result = keep(plain(typeCode, dataPtr, dataSize));
    return noErr;
}

OSErr AECreateAppleEvent(AEEventClass c, AEEventID id, const AEAddressDesc* target, AEReturnID, AETransactionID,
    AppleEvent* result)
{
    if (!result)
        return paramErr;
    *result = AEDesc {};
    // The target's bytes are copied into the event as its address, so the target can be disposed
    // of afterwards. Whether it names this program is tested only in AESend().
    const DescData* address = desc_data(target);
    if (!address)
        return errAENotAEDesc;
    *result = keep(event_of(c, id, address->bytes));
    return noErr;
}

OSErr AECreateList(const void*, Size, Boolean isRecord, AEDescList* result)
{
    if (!result)
        return paramErr;
    *result = AEDesc {};
    // Records are refused, and what is made is a plain list. file_list() without paths is simply
    // an empty one.
    if (isRecord)
        return paramErr;
    *result = keep(file_list({}));
    return noErr;
}

OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc)
{
    DescData* data = desc_data(list);
    const DescData* item = desc_data(desc);
    if (!data || !item)
        return errAENotAEDesc;
    if (data->type != typeAEList)
        return errAEWrongDataType;
    const long count = long(data->items.size());
    // Positions count from 1. With three items, 0 or 4 appends, 1 to 3 replace, and 5 or -1 is an
    // illegal index.
    if (index == 0 || index == count + 1)
        data->items.push_back(*item);
    else if (index >= 1 && index <= count)
        data->items[std::size_t(index - 1)] = *item;
    else
        return errAEIllegalIndex;
    return noErr;
}

OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr, Size dataSize)
{
    if (dataSize < 0 || (dataSize > 0 && !dataPtr))
        return paramErr;
    AEDesc item = keep(plain(typeCode, dataPtr, dataSize));
    const OSErr err = AEPutDesc(list, index, &item);
    (void)AEDisposeDesc(&item); // the list holds its own copy
    return err;
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword key, DescType typeCode, const void* dataPtr, Size dataSize)
{
    // An error number is noted globally for lv::last_apple_event_reply_error(), because a
    // handler's reply has no entry in the table that could hold it.
    if (key == keyErrorNumber && typeCode == typeSInt32 && dataPtr && dataSize == 4)
        std::memcpy(&g_replyError, dataPtr, 4);
    // The reply of an event from outside is not kept: only its error number goes back.
    if (DescData* data = desc_data(event); data && data->type == kEventType)
        set_param(*data, key, plain(typeCode, dataPtr, dataSize));
    return noErr;
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword key, const AEDesc* desc)
{
    DescData* data = desc_data(event);
    const DescData* value = desc_data(desc);
    if (!data || !value)
        return errAENotAEDesc;
    if (data->type != kEventType)
        return errAEWrongDataType;
    // The value is copied, so the caller still owns its descriptor and must dispose of it.
    set_param(*data, key, *value);
    return noErr;
}

OSStatus AEBuildAppleEvent(AEEventClass c, AEEventID id, DescType addressType, const void* addressData,
    Size addressLength, AEReturnID, AETransactionID, AppleEvent* result, AEBuildError* error, const char* paramsFmt, ...)
{
    if (!result)
        return paramErr;
    *result = AEDesc {};
    if (error)
        *error = AEBuildError { 0, 0 };
    if (addressType != typeProcessSerialNumber || addressLength < 0 || (addressLength > 0 && !addressData))
        return paramErr;
    va_list args;
    va_start(args, paramsFmt);
    BuildFormat format(paramsFmt, &args);
    // Reads the variable arguments as it goes, so it must stand between va_start and va_end. The
    // values are copied out and outlive the list.
    auto params = format.parameters();
    va_end(args);
    if (!params) {
        // The code is stored with its sign turned, since the field is unsigned, together with the
        // place where parsing stopped.
        if (error)
            *error = AEBuildError { UInt32(-errAEBuildSyntaxError), format.offset() };
        return errAEBuildSyntaxError;
    }
    DescData event = event_of(c, id, bytes_of(addressData, addressLength));
    // A key that occurs twice in the format ends up with its last value.
    for (auto& [key, value] : *params)
        set_param(event, key, std::move(value));
    *result = keep(std::move(event));
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* d)
{
    if (d) {
        // Erasing an unknown reference does nothing, and the descriptor is emptied afterwards, so
        // disposing of the same variable twice is harmless.
        g_descs.erase(d->ref);
        *d = AEDesc {};
    }
    return noErr;
}

// ---- Reading descriptors ------------------------------------------------------------------

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword key, DescType desiredType, AEDesc* result)
{
    const DescData* data = desc_data(event);
    if (!data || !result)
        return paramErr;
    const DescData* param = param_of(*data, key);
    if (!param)
        return errAEDescNotFound;
    // Types are compared and not converted: the caller names the stored type or the wildcard. The
    // result is a copy with a reference of its own, to be disposed of separately.
    if (desiredType != typeWildCard && desiredType != param->type)
        return errAECoercionFail;
    *result = keep(*param);
    return noErr;
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword key, DescType desiredType, DescType* actualType, void* dataPtr,
    Size maximumSize, Size* actualSize)
{
    const DescData* data = desc_data(event);
    if (!data)
        return paramErr;
    // Both outputs are set before the search, so a missing parameter leaves typeNull and 0 behind
    // and not old values.
    if (actualType)
        *actualType = typeNull;
    if (actualSize)
        *actualSize = 0;
    const DescData* param = param_of(*data, key);
    if (!param)
        return errAEDescNotFound;
    // A list has no bytes of its own and is refused even with the wildcard. AEGetParamDesc() is
    // the way to get one.
    if ((desiredType != typeWildCard && desiredType != param->type) || param->type == typeAEList)
        return errAECoercionFail;
    if (actualType)
        *actualType = param->type;
    copy_out(param->bytes, dataPtr, maximumSize, actualSize);
    return noErr;
}

OSErr AEGetAttributePtr(const AppleEvent* event, AEKeyword key, DescType, DescType* typeCode, void* dataPtr,
    Size maximumSize, Size* actualSize)
{
    const DescData* data = desc_data(event);
    if (!data || data->type != kEventType)
        return errAENotAEDesc;
    std::vector<UInt8> bytes;
    DescType type = typeType;
    if (key == keyEventClassAttr || key == keyEventIDAttr) {
        // The class and the ID are given out as a code in the machine's own byte order. The type
        // the caller asks for is not looked at.
        const FourCharCode code = key == keyEventClassAttr ? data->eventClass : data->eventID;
        bytes = bytes_of(&code, sizeof code);
    } else if (key == keyAddressAttr) {
        bytes = data->address;
        type = typeProcessSerialNumber;
    } else {
        return errAEDescNotFound;
    }
    if (typeCode)
        *typeCode = type;
    copy_out(bytes, dataPtr, maximumSize, actualSize);
    return noErr;
}

OSErr AECountItems(const AEDescList* list, long* count)
{
    const DescData* data = desc_data(list);
    if (!data || !count)
        return paramErr;
    if (data->type != typeAEList)
        return errAEWrongDataType;
    *count = long(data->items.size());
    return noErr;
}

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* key, DescType* typeCode,
    void* dataPtr, Size maximumSize, Size* actualSize)
{
    const DescData* data = desc_data(list);
    if (!data || !dataPtr)
        return paramErr;
    if (data->type != typeAEList)
        return errAEWrongDataType;
    if (index < 1 || std::size_t(index) > data->items.size())
        return errAEDescNotFound;
    const DescData& item = data->items[std::size_t(index - 1)];
    if (key)
        *key = keyDirectObject;
    // A file is stored as a path and made into another type only here, on request. Asked for as
    // typeFileURL or with the wildcard, it falls through and gives the path's bytes.
    if (item.type == typeFileURL && desiredType != typeFileURL && desiredType != typeWildCard) {
        if (OSErr err = file_item(std::string(item.bytes.begin(), item.bytes.end()), desiredType, dataPtr, maximumSize,
                actualSize))
            return err;
        if (typeCode)
            *typeCode = desiredType;
        return noErr;
    }
    if ((desiredType != typeWildCard && desiredType != item.type) || item.type == typeAEList)
        return errAECoercionFail;
    if (typeCode)
        *typeCode = item.type;
    copy_out(item.bytes, dataPtr, maximumSize, actualSize);
    return noErr;
}

// ---- Sending --------------------------------------------------------------------------

OSErr AESend(const AppleEvent* event, AppleEvent* reply, AESendMode, AESendPriority, SInt32, void*, void*)
{
    if (reply)
        *reply = AEDesc {};
    const DescData* data = desc_data(event);
    if (!data || data->type != kEventType)
        return errAENotAEDesc;
    if (!is_own_process(data->address))
        return procNotFound;
    // A copy is queued, so the caller still disposes of its event. noErr means queued and not
    // handled: the handler runs later, and the reply stays empty.
    g_queue.push_back(*data);
    return noErr;
}

// The user is at this machine already: nothing to wait for.
OSErr AEInteractWithUser(SInt32, void*, void*) { return noErr; }

void lv::post_apple_event(AEEventClass c, AEEventID id, std::vector<std::string> paths)
{
    const ProcessSerialNumber self { 0, kCurrentProcess };
    // Addressed like an event the program sends to itself, but put straight into the queue. It
    // gets a reference number only when a handler is about to run.
    DescData event = event_of(c, id, bytes_of(&self, sizeof self));
    // Open and print events always carry their list, empty when no file came with them.
    set_param(event, keyDirectObject, file_list(paths));
    g_queue.push_back(std::move(event));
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
    // Taken off the queue before the handler runs, so a handler that sends or processes events
    // does not meet this one again.
    DescData data = std::move(g_queue.front());
    g_queue.pop_front();
    auto it = g_handlers.find({ data.eventClass, data.eventID });
    // An event without a handler is dropped with this error. The function still returns true,
    // which says only that an event was taken.
    OSErr err = errAEEventNotHandled;
    if (it != g_handlers.end()) {
        AppleEvent event = keep(std::move(data));
        AppleEvent reply {};
        // Cleared first, so an error number left by an earlier handler is not taken for this
        // one's.
        g_replyError = 0;
        err = it->second.handler(&event, &reply, it->second.refcon);
        (void)AEDisposeDesc(&event); // the handler only borrowed it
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
    // The reference counter is not set back, so a descriptor kept from before the reset finds
    // nothing instead of a newer descriptor's contents.
    g_replyError = 0;
}

// The caller owns the list and releases it with AEDisposeDesc().
AEDescList lv::make_file_list(std::vector<std::string> paths) { return keep(file_list(paths)); }

std::vector<std::string> lv::file_list_paths(const AEDescList& list)
{
    std::vector<std::string> paths;
    // An unknown descriptor gives no paths, and items that are not files are skipped, so the
    // result may be shorter than the list.
    if (const DescData* data = desc_data(&list))
        for (const DescData& item : data->items)
            if (item.type == typeFileURL)
                paths.emplace_back(item.bytes.begin(), item.bytes.end());
    return paths;
}
