// Apple-event descriptors the program builds: lists filled and replaced by index, events
// made from a format (and the formats refused), files of a list read as file references,
// and events sent only to the program itself.
#include "platform/core/Memory.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Processes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct AppleEventDescriptors : ::testing::Test {
    // The queue of pending events is shared by the whole process, so it is emptied before and
    // after each test.
    void SetUp() override { lv::reset_apple_events(); }
    void TearDown() override { lv::reset_apple_events(); }

    static std::string text_item(const AEDescList& list, long index)
    {
        char buffer[64] {};
        Size size = 0;
        if (AEGetNthPtr(&list, index, typeChar, nullptr, nullptr, buffer, sizeof buffer, &size) != noErr)
            return "<none>";
        return std::string(buffer, std::size_t(size));
    }
};

TEST_F(AppleEventDescriptors, ListItemsAreAppendedOrReplacedByIndex)
{
    AEDescList list {};
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    // Run in order on an empty list. Index 0 appends "one"; 2 is one past the end and appends
    // "two"; 1 replaces the first item. With two items 4 would leave a gap, and a negative index
    // names no place, so both are refused.
    struct Step {
        long index;
        const char* text;
        OSErr result;
    } const steps[] = {
        { 0, "one", noErr }, { 2, "two", noErr }, { 1, "ONE", noErr }, { 4, "four", errAEIllegalIndex },
        { -1, "minus", errAEIllegalIndex },
    };
    for (const Step& s : steps)
        EXPECT_EQ(AEPutPtr(&list, s.index, typeChar, s.text, Size(std::strlen(s.text))), s.result) << s.text;
    long count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    // The two refused steps added nothing.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text_item(list, 1), "ONE");
    EXPECT_EQ(text_item(list, 2), "two");
    char buffer[8] {};
    Size size = 0;
    EXPECT_EQ(AEGetNthPtr(&list, 2, typeAlias, nullptr, nullptr, buffer, sizeof buffer, &size), errAECoercionFail);
    // The room given is 2 bytes for a 3-byte item. The call still succeeds, and a caller sees the
    // cut by comparing the returned size with its room.
    EXPECT_EQ(AEGetNthPtr(&list, 2, typeChar, nullptr, nullptr, buffer, 2, &size), noErr);
    EXPECT_EQ(size, 3) << "the whole size, though only two bytes fit";
    EXPECT_EQ(std::string(buffer, 2), "tw");

    // A single text descriptor, to show that the list calls check the type of what they are given.
    AEDesc plain {};
    ASSERT_EQ(AECreateDesc(typeChar, "x", 1, &plain), noErr);
    EXPECT_EQ(AEPutPtr(&plain, 0, typeChar, "y", 1), errAEWrongDataType) << "no list";
    EXPECT_EQ(AECountItems(&plain, &count), errAEWrongDataType);
    AEDescList record {};
    EXPECT_EQ(AECreateList(nullptr, 0, true, &record), paramErr) << "records are not made here";
    EXPECT_EQ(AEDisposeDesc(&plain), noErr);
    EXPECT_EQ(AEDisposeDesc(&list), noErr);
    // Disposing leaves the descriptor recognisable as empty, so using it afterwards is an error
    // result.
    EXPECT_EQ(AECountItems(&list, &count), paramErr) << "disposed of";
}

TEST_F(AppleEventDescriptors, AFormatBuildsTheEventItDescribesAndAWrongOneBuildsNone)
{
    const ProcessSerialNumber self { 0, kCurrentProcess };
    // Three bytes with no terminator, which is why the text is later compared by its returned
    // size.
    Handle data = NewHandle(3);
    std::memcpy(*data, "abc", 3);
    AppleEvent event {};
    AEBuildError error {};
    // The arguments are consumed from left to right as the format asks: TEXT(@) takes a length and
    // a pointer, and alis(@@) takes a handle, whose own size gives the length. The empty brackets
    // take nothing. So 5 and "hello" go first, then the handle, then 2 and "hi" for the second
    // parameter. The lengths are cast to Size because variable arguments are not converted to the
    // type the callee reads.
    ASSERT_EQ(AEBuildAppleEvent(FOUR_CHAR_CODE("ascr"), FOUR_CHAR_CODE("psbr"), typeProcessSerialNumber, &self,
                  sizeof self, kAutoGenerateReturnID, kAnyTransactionID, &event, &error,
                  " '----' : [ TEXT(@), alis(@@), [] ] , snam:TEXT(@)", Size(5), "hello", data, Size(2), "hi"),
        noErr);
    AEDescList list {};
    ASSERT_EQ(AEGetParamDesc(&event, keyDirectObject, typeAEList, &list), noErr);
    long count = 0;
    ASSERT_EQ(AECountItems(&list, &count), noErr);
    // The empty inner list counts as an item of its own.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(text_item(list, 1), "hello");
    char buffer[8] {};
    Size size = 0;
    DescType type = 0;
    // The wildcard asks for the item without coercion, and its real type comes back in the
    // variable.
    ASSERT_EQ(AEGetNthPtr(&list, 2, typeWildCard, nullptr, &type, buffer, sizeof buffer, &size), noErr);
    EXPECT_EQ(type, DescType(typeAlias));
    EXPECT_EQ(std::string(buffer, std::size_t(size)), "abc");
    EXPECT_EQ(AEGetParamPtr(&event, FOUR_CHAR_CODE("snam"), typeChar, &type, buffer, sizeof buffer, &size), noErr);
    EXPECT_EQ(std::string(buffer, std::size_t(size)), "hi");
    // A parameter that exists but can't become the wanted type gives a different error from one
    // that is absent, as the next check shows.
    EXPECT_EQ(AEGetParamPtr(&event, FOUR_CHAR_CODE("snam"), typeAlias, &type, buffer, sizeof buffer, &size),
        errAECoercionFail);
    EXPECT_EQ(AEGetParamPtr(&event, FOUR_CHAR_CODE("nope"), typeChar, &type, buffer, sizeof buffer, &size),
        errAEDescNotFound);
    EXPECT_EQ(AEDisposeDesc(&list), noErr);
    EXPECT_EQ(AEDisposeDesc(&event), noErr);
    // The handle is still the caller's after the build, so the test disposes of it.
    DisposeHandle(data);

    // Each format has one mistake, and the position is a zero-based offset into the string. In the
    // second, the quoted keyword fills offsets 0 to 5 and a blank is at 6, so parsing stops at 7,
    // where a colon was due. The third and fourth are unclosed and stop at their ends, 13 and 15.
    // The trailing comma of the last also stops at the end, since another parameter must follow
    // it.
    struct Wrong {
        const char* format;
        UInt32 stopsAt;
    } const wrong[] = {
        { "'---':TEXT(@)", 5 }, { "'----' TEXT(@)", 7 }, { "'----':TEXT(@", 13 }, { "'----':[TEXT(@)", 15 },
        { "'----':TEXTS(@)", 12 }, { "'----':TEXT(@),", 15 },
    };
    for (const Wrong& w : wrong) {
        SCOPED_TRACE(w.format);
        // Starts from a descriptor that is not null, so the null type found afterwards must have
        // been written by the failed call.
        event = AEDesc { typeChar, 99 };
        EXPECT_EQ(AEBuildAppleEvent(FOUR_CHAR_CODE("ascr"), FOUR_CHAR_CODE("psbr"), typeProcessSerialNumber, &self,
                      sizeof self, kAutoGenerateReturnID, kAnyTransactionID, &event, &error, w.format, Size(1), "x"),
            errAEBuildSyntaxError);
        EXPECT_EQ(error.fErrorPos, w.stopsAt);
        EXPECT_EQ(event.descriptorType, DescType(typeNull)) << "no event is left behind";
    }
}

// The files of an open event's list still come out as file references, whatever else a
// list can hold now.
TEST_F(AppleEventDescriptors, FilesOfAListAreReadAsFileReferences)
{
    // The temporary directory stands in for a file because a file reference needs a path that
    // exists.
    const std::string path = std::filesystem::temp_directory_path().string();
    AEDescList list = lv::make_file_list({ path });
    FSRef ref {};
    DescType type = 0;
    Size size = 0;
    ASSERT_EQ(AEGetNthPtr(&list, 1, typeFSRef, nullptr, &type, &ref, sizeof ref, &size), noErr);
    EXPECT_EQ(type, DescType(typeFSRef));
    EXPECT_EQ(size, Size(sizeof ref));
    char text[8] {};
    // The item converts to a file reference but not to text, so its path is read through
    // file_list_paths instead.
    EXPECT_EQ(AEGetNthPtr(&list, 1, typeChar, nullptr, nullptr, text, sizeof text, &size), errAECoercionFail);
    EXPECT_EQ(lv::file_list_paths(list), std::vector<std::string> { path });
    EXPECT_EQ(AEDisposeDesc(&list), noErr);
}

TEST_F(AppleEventDescriptors, EventsGoOnlyToTheProgramItself)
{
    // An event can be built for either address. The difference appears when it is sent: a process
    // number that is not the program's own is refused.
    struct Case {
        ProcessSerialNumber psn;
        OSErr result;
    } const cases[] = { { { 0, kCurrentProcess }, noErr }, { { 0, 1234 }, procNotFound } };
    for (const Case& c : cases) {
        AEAddressDesc address {};
        ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &c.psn, sizeof c.psn, &address), noErr);
        AppleEvent event {};
        ASSERT_EQ(AECreateAppleEvent(FOUR_CHAR_CODE("ascr"), FOUR_CHAR_CODE("psbr"), &address, kAutoGenerateReturnID,
                      kAnyTransactionID, &event),
            noErr);
        // Counted afresh in each round, because the event sent in the first round is still waiting
        // in the second.
        const std::size_t before = lv::pending_apple_events();
        EXPECT_EQ(AESend(&event, nullptr, kAENoReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), c.result);
        // Sending without a reply queues the event and does not handle it at once; a refused one
        // leaves the queue as it was.
        EXPECT_EQ(lv::pending_apple_events(), before + (c.result == noErr ? 1 : 0));
        EXPECT_EQ(AEDisposeDesc(&event), noErr);
        EXPECT_EQ(AEDisposeDesc(&address), noErr);
    }
    AEEventClass eventClass = 0;
    AEEventID eventID = 0;
    // The event accepted in the first round is at the front with its class and ID intact, even
    // though its descriptor has been disposed of.
    ASSERT_TRUE(lv::front_apple_event(&eventClass, &eventID));
    EXPECT_EQ(eventClass, FOUR_CHAR_CODE("ascr"));
    EXPECT_EQ(eventID, FOUR_CHAR_CODE("psbr"));
}

}
