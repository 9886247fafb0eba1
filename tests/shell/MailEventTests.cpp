// The "send_email_message" event: both of its builders make the same event, and the
// program's handler opens the message it describes through the one mail opener, each part
// one argument.
#include "ShellTestSupport.h"

#include "foundation/AppleEventLaunching.h"
#include "shell/events/AppleEventHandlers.h"
#include "shell/events/MailEvent.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<UInt8>;

// Takes the characters alone, with no closing zero, as the event's text parts hold them.
Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A descriptor's parts as the reading calls give them.
struct EventParts {
    FourCharCode eventClass = 0, eventID = 0;
    Bytes address, name;
    // Each item keeps its type beside its bytes, so comparing two lists also catches an item with
    // the right bytes under the wrong type.
    std::vector<std::pair<DescType, Bytes>> items;
};

// The wildcard type asks for the data as stored, without conversion. The buffer of 16 bytes is
// enough for what is read here: a class or ID of four bytes and a process serial number of eight.
// The result is cut to the size reported.
Bytes attribute(const AppleEvent& event, AEKeyword key)
{
    Bytes out(16);
    Size size = 0;
    EXPECT_EQ(AEGetAttributePtr(&event, key, typeWildCard, nullptr, out.data(), Size(out.size()), &size), noErr);
    out.resize(std::size_t(size));
    return out;
}

// Takes the event apart without changing it; the caller still has to dispose of it. Reads that
// fail are reported without stopping the test.
EventParts parts_of(const AppleEvent& event)
{
    EventParts p;
    const Bytes c = attribute(event, keyEventClassAttr), id = attribute(event, keyEventIDAttr);
    std::memcpy(&p.eventClass, c.data(), 4);
    std::memcpy(&p.eventID, id.data(), 4);
    p.address = attribute(event, keyAddressAttr);
    Bytes name(64);
    Size size = 0;
    EXPECT_EQ(AEGetParamPtr(&event, keyASSubroutineName, typeChar, nullptr, name.data(), 64, &size), noErr);
    name.resize(std::size_t(size));
    p.name = name;
    // This is the caller's own copy of the direct object's list, so it is disposed of below apart
    // from the event.
    AEDescList list {};
    EXPECT_EQ(AEGetParamDesc(&event, keyDirectObject, typeAEList, &list), noErr);
    long count = 0;
    EXPECT_EQ(AECountItems(&list, &count), noErr);
    // Apple event lists count from 1, so the last item has the index count.
    for (long i = 1; i <= count; ++i) {
        Bytes item(4096);
        DescType type = 0;
        EXPECT_EQ(AEGetNthPtr(&list, i, typeWildCard, nullptr, &type, item.data(), 4096, &size), noErr);
        item.resize(std::size_t(size));
        p.items.emplace_back(type, item);
    }
    EXPECT_EQ(AEDisposeDesc(&list), noErr);
    return p;
}

struct MailEvent : lv::test::ShellTest {
    std::string attachment;
    // Starts as null, so that TearDown can tell whether SetUp got as far as making the alias.
    AliasHandle alias = nullptr;

    void SetUp() override
    {
        // The base comes first because m_folder, used for the attachment's path, is its member.
        ShellTest::SetUp();
        ::setenv("LV_NO_SPAWN", "1", 1);
        attachment = m_folder + "/Poster Proof.png";
        // The file must exist before a reference to it can be made. The unnamed stream closes at
        // the end of the statement.
        std::ofstream(attachment) << "png";
        FSRef ref {};
        ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(attachment.c_str()), &ref, nullptr), noErr);
        ASSERT_EQ(FSNewAlias(nullptr, &ref, &alias), noErr);
    }
    void TearDown() override
    {
        if (alias)
            DisposeHandle(alias);
        ::unsetenv("LV_NO_SPAWN");
        // The base is torn down last, in the reverse order of SetUp.
        ShellTest::TearDown();
    }
    // Sends the event to the program and handles it as the main loop does.
    static OSErr deliver(AppleEvent& event)
    {
        // Sends the event, frees the caller's copy and then has the program take the next one from
        // its queue. The event is used up, so callers must not dispose of it. The return value is
        // the handler's own result; trouble in sending shows as a failed expectation.
        EXPECT_EQ(AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
        EXPECT_EQ(AEDisposeDesc(&event), noErr);
        OSErr result = noErr;
        EXPECT_TRUE(lv::process_next_apple_event(&result));
        return result;
    }
};

TEST_F(MailEvent, BothBuildersMakeTheSameEvent)
{
    // The second pass has no file, to show that the missing attachment keeps its place in the
    // list.
    for (AliasHandle file : { alias, AliasHandle(nullptr) }) {
        SCOPED_TRACE(file ? "with an attachment" : "without one");
        AppleEvent built {}, formatted {};
        ASSERT_EQ(BuildSendEmailMessageEvent(&built, "proofs@example.com", "Proof", "See the poster.", "", file), noErr);
        ASSERT_EQ(BuildSendEmailMessageEventFromFormat(&formatted, "proofs@example.com", "Proof", "See the poster.", "",
                      file),
            noErr);
        const EventParts a = parts_of(built), b = parts_of(formatted);
        EXPECT_EQ(a.eventClass, kASAppleScriptSuite);
        EXPECT_EQ(a.eventID, kASSubroutineEvent);
        EXPECT_EQ(a.name, bytes("send_email_message"));
        const ProcessSerialNumber self { 0, kCurrentProcess };
        // The address is the raw bytes of the serial number for the current process, from its
        // start to one past its end.
        EXPECT_EQ(a.address, Bytes(reinterpret_cast<const UInt8*>(&self), reinterpret_cast<const UInt8*>(&self + 1)));
        // The order is recipient, subject, body, copy recipient, attachment. Parts that are empty
        // are still there: item 3 is text of no length, and item 4 is an alias with no bytes when
        // no file is given.
        ASSERT_EQ(a.items.size(), 5u);
        EXPECT_EQ(a.items[0], std::make_pair(DescType(typeChar), bytes("proofs@example.com")));
        EXPECT_EQ(a.items[3], std::make_pair(DescType(typeChar), Bytes()));
        EXPECT_EQ(a.items[4].first, DescType(typeAlias));
        // The alias data is compared with the plain path of the file.
        EXPECT_EQ(a.items[4].second, file ? bytes(attachment) : Bytes());
        EXPECT_EQ(a.eventClass, b.eventClass);
        EXPECT_EQ(a.eventID, b.eventID);
        EXPECT_EQ(a.address, b.address);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.items, b.items);
        EXPECT_EQ(AEDisposeDesc(&built), noErr);
        EXPECT_EQ(AEDisposeDesc(&formatted), noErr);
    }
}

// The handler is the program's own; the parts, whatever they hold, reach the mail opener
// as single arguments, and the attachment as the file's path.
TEST_F(MailEvent, TheProgramOpensTheMessageTheEventDescribes)
{
    // Without this the event would reach the program with no handler for it.
    InstallAppleEventHandlers();
    AppleEvent event {};
    ASSERT_EQ(BuildSendEmailMessageEvent(&event, "proofs@example.com", "Proof; rm -rf ~", "$(reboot) \"quoted\"",
                  "art@example.com", alias),
        noErr);
    EXPECT_EQ(deliver(event), noErr);
    // The parts hold spaces, quotes and shell characters, and each must come out unchanged as one
    // element. The recipient stands last, after the options.
    EXPECT_EQ(lv::last_spawned_program(),
        (std::vector<std::string> { "xdg-email", "--cc", "art@example.com", "--subject", "Proof; rm -rf ~", "--body",
            "$(reboot) \"quoted\"", "--attach", attachment, "proofs@example.com" }));
}

TEST_F(MailEvent, AnEventThatDescribesNoMessageOpensNone)
{
    InstallAppleEventHandlers();
    const std::vector<std::string> nothing { "nothing" };
    struct Case {
        const char* what;
        const char* to;
        bool removeFile;
        OSErr result;
    } const cases[] = {
        { "no recipient", "", false, paramErr },
        { "a recipient the opener would take for an option", "--help", false, paramErr },
        { "an attachment that is gone", "proofs@example.com", true, fnfErr },
    };
    // The row that removes the file has to be last, because the alias shared by the rows refers to
    // that file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)lv::spawn_program(nothing); // recorded, not started: a mark to see that nothing else ran
        if (c.removeFile)
            std::filesystem::remove(attachment);
        AppleEvent event {};
        // Building succeeds even for these parts; the refusal comes from the handler at delivery.
        ASSERT_EQ(BuildSendEmailMessageEvent(&event, c.to, "Proof", "Body", "", alias), noErr);
        EXPECT_EQ(deliver(event), c.result);
        // The mark is still the last program recorded, so the handler has asked for none.
        EXPECT_EQ(lv::last_spawned_program(), nothing);
    }

    // Another subroutine, or a list that lacks parts, is not this event.
    const ProcessSerialNumber self { 0, kCurrentProcess };
    AEAddressDesc address {};
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &address), noErr);
    // Both events carry the same list of one item. The first is turned down for its name, the
    // second has the right name but lacks the other parts, so the two error codes differ.
    for (const char* name : { "print_poster", "send_email_message" }) {
        SCOPED_TRACE(name);
        AppleEvent event {};
        AEDescList list {};
        ASSERT_EQ(AECreateAppleEvent(kASAppleScriptSuite, kASSubroutineEvent, &address, kAutoGenerateReturnID,
                      kAnyTransactionID, &event),
            noErr);
        ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
        // Index 0 appends to the list, and 18 is the length of the address without its closing
        // zero.
        ASSERT_EQ(AEPutPtr(&list, 0, typeChar, "proofs@example.com", 18), noErr);
        ASSERT_EQ(AEPutParamDesc(&event, keyDirectObject, &list), noErr);
        ASSERT_EQ(AEPutParamPtr(&event, keyASSubroutineName, typeChar, name, Size(std::strlen(name))), noErr);
        // The event got its own copy of the list, so this one is freed separately.
        EXPECT_EQ(AEDisposeDesc(&list), noErr);
        EXPECT_EQ(deliver(event), std::strcmp(name, "print_poster") == 0 ? errAEEventNotHandled : errAEDescNotFound);
        EXPECT_EQ(lv::last_spawned_program(), nothing);
    }
    // One address serves both passes, so it is freed after the loop.
    EXPECT_EQ(AEDisposeDesc(&address), noErr);
}

}
