/*
 * Builds the "send_email_message" Apple event in two ways, and handles it by turning it back into
 * a MailMessage for xdg-email. Both builders and the handler share one layout: a list of four
 * texts (recipient, subject, body, copy recipient) and then an alias, with the subroutine name in
 * a parameter of its own. A change to that order has to be made in all three functions.
 */
#include "shell/events/MailEvent.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/toolbox/Processes.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Its length is taken with strlen throughout, so the closing null byte is never part of the event
// or of the comparison.
constexpr char kSubroutineName[] = "send_email_message";
constexpr long kTextParts = 4;

const char* text_or_empty(const char* text) { return text ? text : ""; }

// The alias record's bytes, or none for a null or empty one.
std::vector<UInt8> alias_bytes(AliasHandle alias)
{
    if (!alias || !*alias || GetHandleSize(alias) <= 0)
        return {};
    // The record is copied with the handle locked; its state is put back afterwards.
    const SInt8 state = HGetState(alias);
    HLock(alias);
    std::vector<UInt8> bytes(reinterpret_cast<const UInt8*>(*alias),
        reinterpret_cast<const UInt8*>(*alias) + GetHandleSize(alias));
    HSetState(alias, state);
    return bytes;
}

// Item `index` of the list as data of the type; nothing when it is missing.
bool list_item(const AEDescList& list, long index, DescType type, std::vector<UInt8>& out)
{
    // The first call offers no room and only asks for the item's size; the second fetches the data
    // into a buffer of exactly that size.
    UInt8 probe = 0;
    Size size = 0;
    if (AEGetNthPtr(&list, index, type, nullptr, nullptr, &probe, 0, &size) != noErr)
        return false;
    out.assign(std::size_t(size), 0);
    // An empty item counts as present and leaves `out` empty. A missing copy recipient or
    // attachment arrives this way, so it must not be taken for a missing item.
    return size == 0 || AEGetNthPtr(&list, index, type, nullptr, nullptr, out.data(), size, &size) == noErr;
}

}

OSErr lv::open_mail_message(const MailMessage& message)
{
    if (message.to.empty() || message.to.front() == '-' || (!message.cc.empty() && message.cc.front() == '-'))
        return paramErr;
    std::vector<std::string> argv { "xdg-email" };
    if (!message.cc.empty())
        argv.insert(argv.end(), { "--cc", message.cc });
    argv.insert(argv.end(), { "--subject", message.subject, "--body", message.body });
    if (!message.attachment.empty())
        argv.insert(argv.end(), { "--attach", message.attachment });
    // The recipient goes last, as the one argument that belongs to no option.
    argv.push_back(message.to);
    return lv::spawn_program(argv);
}

OSErr BuildSendEmailMessageEvent(AppleEvent* event, const char* to, const char* subject, const char* body,
    const char* cc, AliasHandle attachment)
{
    if (!event)
        return paramErr;
    const ProcessSerialNumber self { 0, kCurrentProcess };
    // Both descriptors start zeroed because they are disposed of on every path, even when an
    // earlier error kept them from being created.
    AEAddressDesc address {};
    AEDescList list {};
    OSErr err = AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &address);
    if (!err)
        err = AECreateAppleEvent(kASAppleScriptSuite, kASSubroutineEvent, &address, kAutoGenerateReturnID,
            kAnyTransactionID, event);
    if (!err)
        err = AECreateList(nullptr, 0, false, &list);
    // Index 0 appends, so the order of this loop is the order in the list. After the first error
    // the remaining steps are skipped and that error is returned.
    for (const char* text : { to, subject, body, cc })
        if (!err)
            err = AEPutPtr(&list, 0, typeChar, text_or_empty(text), Size(std::strlen(text_or_empty(text))));
    if (!err) {
        const std::vector<UInt8> alias = alias_bytes(attachment);
        // The alias item is added even when it has no bytes, since the handler refuses a list
        // without a fifth item.
        err = AEPutPtr(&list, 0, typeAlias, alias.data(), Size(alias.size()));
    }
    if (!err)
        err = AEPutParamDesc(event, keyDirectObject, &list);
    if (!err)
        err = AEPutParamPtr(event, keyASSubroutineName, typeChar, kSubroutineName, Size(std::strlen(kSubroutineName)));
    (void)AEDisposeDesc(&address); // disposing of descriptors cannot fail in a way that matters here
    (void)AEDisposeDesc(&list);
    if (err)
        (void)AEDisposeDesc(event);
    return err;
}

OSErr BuildSendEmailMessageEventFromFormat(AppleEvent* event, const char* to, const char* subject, const char* body,
    const char* cc, AliasHandle attachment)
{
    if (!event)
        return paramErr;
    const ProcessSerialNumber self { 0, kCurrentProcess };
    // "@@" takes a handle's whole contents: an empty handle stands for no attachment.
    Handle alias = attachment && *attachment ? attachment : NewHandle(0);
    if (!alias)
        return memFullErr;
    const auto text = [](const char* t) { return text_or_empty(t); };
    const auto length = [](const char* t) { return Size(std::strlen(text_or_empty(t))); };
    AEBuildError error {};
    // Each "@" takes a length and then a pointer, while "@@" takes one handle, so the arguments
    // must follow the format exactly: four pairs, the handle, then the pair for the name. Nothing
    // checks their types at this call.
    const OSStatus err = AEBuildAppleEvent(kASAppleScriptSuite, kASSubroutineEvent, typeProcessSerialNumber, &self,
        sizeof self, kAutoGenerateReturnID, kAnyTransactionID, event, &error,
        "'----':[TEXT(@),TEXT(@),TEXT(@),TEXT(@),alis(@@)],'snam':TEXT(@)", length(to), text(to), length(subject),
        text(subject), length(body), text(body), length(cc), text(cc), alias, Size(std::strlen(kSubroutineName)),
        kSubroutineName);
    // Only the empty handle made above is disposed of; the attachment still belongs to the caller.
    if (alias != attachment)
        DisposeHandle(alias);
    return OSErr(err);
}

OSErr HandleSendEmailMessageEvent(const AppleEvent* event, AppleEvent*, SRefCon)
{
    char name[64] {};
    Size size = 0;
    // `size` is the full length of the name even if the buffer cut it short, so a longer name that
    // merely begins with these 18 characters is refused.
    if (AEGetParamPtr(event, keyASSubroutineName, typeChar, nullptr, name, sizeof name - 1, &size) != noErr
        || size != Size(std::strlen(kSubroutineName)) || std::strncmp(name, kSubroutineName, std::size_t(size)) != 0)
        return errAEEventNotHandled;
    AEDescList list {};
    if (AEGetParamDesc(event, keyDirectObject, typeAEList, &list) != noErr)
        return errAEDescNotFound;
    std::vector<UInt8> parts[kTextParts], alias;
    bool complete = true;
    for (long i = 0; i < kTextParts && complete; ++i)
        complete = list_item(list, i + 1, typeChar, parts[i]);
    // List items count from 1: the texts are items 1 to 4 and the alias is item 5.
    complete = complete && list_item(list, kTextParts + 1, typeAlias, alias);
    (void)AEDisposeDesc(&list); // only read
    if (!complete)
        return errAEDescNotFound;
    const auto text = [](const std::vector<UInt8>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // The event's order differs from the struct's. MailMessage takes recipient, copy recipient,
    // subject, body, which are parts 0, 3, 1 and 2.
    lv::MailMessage message { text(parts[0]), text(parts[3]), text(parts[1]), text(parts[2]), {} };
    if (!alias.empty()) {
        Handle record = nullptr;
        // The alias is resolved from a handle, so the bytes are copied into a new one, which is
        // disposed of before the result is tested so that no path leaks it.
        if (PtrToHand(alias.data(), &record, long(alias.size())) != noErr)
            return memFullErr;
        FSRef file {};
        UInt8 path[4096] {};
        const OSErr err = FSResolveAlias(nullptr, record, &file, nullptr);
        DisposeHandle(record);
        // A path that does not fit the 4096 bytes ends here too, and no message is opened without
        // its attachment.
        if (err || FSRefMakePath(&file, path, sizeof path) != noErr)
            return fnfErr;
        message.attachment = reinterpret_cast<const char*>(path);
    }
    return lv::open_mail_message(message);
}
