/*
 * Exercises resource files from the Handle calls down to the bytes on disk. The ResourceManager
 * tests build a small document through make_sample_file(), reopen it and check lookups, changes,
 * ownership and error codes. The ResourceFork and AppleDouble tests feed built, damaged and
 * randomly altered bytes to the two parsers, and the last group reads the program's own compiled
 * resource file. The current resource file, the load switch and the installed flippers are shared
 * state, so tests close what they open and put the switch and flipper back.
 */
#include "TempFolder.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/Bundle.h"
#include "platform/files/CoreEndian.h"
#include "platform/files/ResourceFork.h"
#include "platform/files/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using lv::test::pstr;
using lv::test::TempFolder;

namespace {

constexpr ResType kTest = FOUR_CHAR_CODE("TEST");
constexpr ResType kData = FOUR_CHAR_CODE("DATA");
constexpr ResType kFlip = FOUR_CHAR_CODE("FLIP");

// The result is passed to AddResource, after which the handle belongs to the resource file and is
// disposed when that file closes; callers do not free it.
Handle handle_of(const std::string& bytes)
{
    Handle h = NewHandle(Size(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

// The length comes from the handle, so zero bytes inside the data are kept.
std::string bytes_of(Handle h) { return std::string(*h, std::size_t(GetHandleSize(h))); }

// Makes a resource file with three resources and closes it.
void make_sample_file(const FSSpec& fileSpec)
{
    // The creator comes before the file type: the round-trip test reads 'ZQLX' back as fdCreator
    // and 'ZQDX' as fdType.
    FSpCreateResFile(&fileSpec, FOUR_CHAR_CODE("ZQLX"), FOUR_CHAR_CODE("ZQDX"), 0);
    // A failed ASSERT leaves this helper but not the test that called it, which carries on with
    // its next line.
    ASSERT_EQ(ResError(), noErr);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened) << ResError();
    Handle one = handle_of("first resource");
    AddResource(one, kTest, 128, pstr("One"));
    ASSERT_EQ(ResError(), noErr);
    // SetResAttrs replaces the whole set of attributes, so resChanged, which AddResource had set,
    // is named again. Without it the resource would no longer be marked for writing when the file
    // closes.
    SetResAttrs(one, resPurgeable | resChanged);
    AddResource(handle_of(std::string("\0\1\2\3", 4)), kTest, 129, pstr(""));
    // Three edge cases at once: no data, a negative id and a null name.
    AddResource(NewHandle(0), kData, -5, nullptr);
    // Closing is what writes the three resources; no separate update call is made.
    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);
}

}

TEST(ResourceManager, WrittenFileRoundTripsWithNamesAndAttributes)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);

    // The data file exists and is empty; the fork and Finder information are in "._doc".
    EXPECT_EQ(lv::test::read_text(dir / "doc"), "");
    lv::AppleDoubleContents sidecar;
    // read_sidecar takes the path of the data file and finds "._doc" beside it.
    ASSERT_EQ(lv::read_sidecar(dir / "doc", &sidecar), noErr);
    EXPECT_FALSE(sidecar.resourceFork.empty());
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&fileSpec, &info), noErr);
    EXPECT_EQ(info.fdType, FOUR_CHAR_CODE("ZQDX"));
    EXPECT_EQ(info.fdCreator, FOUR_CHAR_CODE("ZQLX"));

    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened) << ResError();
    EXPECT_EQ(CurResFile(), ref);
    EXPECT_EQ(Count1Types(), 2);
    EXPECT_EQ(Count1Resources(kTest), 2);

    Handle one = Get1Resource(kTest, 128);
    ASSERT_TRUE(one);
    EXPECT_EQ(bytes_of(one), "first resource");
    // resChanged was set when the file was written but is not among the attributes read back: it
    // describes memory, not the stored resource.
    EXPECT_EQ(GetResAttrs(one), resPurgeable);
    ResID id;
    ResType type;
    Str255 name;
    GetResInfo(one, &id, &type, name);
    EXPECT_EQ(id, 128);
    EXPECT_EQ(type, kTest);
    EXPECT_EQ(lv::pstring_to_std(name), "One");
    EXPECT_EQ(Get1NamedResource(kTest, pstr("one")), one) << "names match without regard to case";
    EXPECT_EQ(HomeResFile(one), ref);

    Handle two = Get1Resource(kTest, 129);
    ASSERT_TRUE(two);
    EXPECT_EQ(bytes_of(two), std::string("\0\1\2\3", 4));
    Handle empty = Get1Resource(kData, -5);
    // A resource of no bytes still has a non-null handle, which tells it apart from one that was
    // not found.
    ASSERT_TRUE(empty);
    EXPECT_EQ(GetHandleSize(empty), 0);
    GetResInfo(empty, &id, &type, name);
    EXPECT_EQ(name[0], 0);

    EXPECT_FALSE(Get1Resource(kTest, 130));
    EXPECT_EQ(ResError(), resNotFound);
    Handle viaIndex = Get1IndResource(kTest, 2);
    // Indexes count from 1, so index 2 is resource 129, and a resource already loaded gives the
    // same handle instead of a second copy.
    EXPECT_EQ(viaIndex, two);
    CloseResFile(ref);
}

TEST(ResourceManager, ChangedResourceIsWrittenAndRemovedResourceIsGone)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);

    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    Handle one = Get1Resource(kTest, 128);
    // Shrinks the resource from 14 bytes to 3, so the stored length must change too. *one is read
    // again after the resize, since the block may have moved.
    SetHandleSize(one, 3);
    std::memcpy(*one, "new", 3);
    // ChangedResource must come before WriteResource, which writes a resource only if it is marked
    // as changed.
    ChangedResource(one);
    WriteResource(one);
    EXPECT_EQ(ResError(), noErr);
    RemoveResource(Get1Resource(kTest, 129));
    EXPECT_EQ(ResError(), noErr);
    CloseResFile(ref);

    // Opened again so that the checks see what reached the disk and not the handles of the first
    // opening.
    ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    EXPECT_EQ(bytes_of(Get1Resource(kTest, 128)), "new");
    EXPECT_FALSE(Get1Resource(kTest, 129));
    EXPECT_EQ(Count1Resources(kTest), 1);
    CloseResFile(ref);
}

TEST(ResourceManager, DetachedHandleOutlivesItsFile)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    Handle one = Get1Resource(kTest, 128);
    DetachResource(one);
    EXPECT_EQ(ResError(), noErr);
    // Called for its error code alone; the returned attributes mean nothing for a handle that is
    // not a resource.
    GetResAttrs(one);
    EXPECT_EQ(ResError(), resNotFound) << "a detached handle is an ordinary block";
    // Detaching cuts the tie between the handle and the map entry, but the entry stays in the
    // file, so the same id can be loaded again.
    Handle again = Get1Resource(kTest, 128);
    EXPECT_NE(again, one) << "the next Get loads a fresh copy";
    CloseResFile(ref);
    ASSERT_TRUE(lv::is_live_handle(one));
    EXPECT_EQ(bytes_of(one), "first resource");
    EXPECT_FALSE(lv::is_live_handle(again)) << "closing a file disposes its resource handles";
    // The detached handle belongs to the test now and must be freed here; again went with the file
    // and must not be.
    DisposeHandle(one);
}

TEST(ResourceManager, ChainLookupSearchesFromTheCurrentFileDown)
{
    TempFolder dir;
    FSSpec a = dir.fileSpec("a"), b = dir.fileSpec("b");
    for (auto* fileSpec : { &a, &b })
        FSpCreateResFile(fileSpec, 0, 0, 0);
    // Opening a file makes it current and AddResource adds to the current file, so this order puts
    // resource 1 into a and resource 2 into b, with b above a in the chain.
    ResFileRefNum refA = FSpOpenResFile(&a, fsRdWrPerm);
    AddResource(handle_of("in a"), kTest, 1, nullptr);
    ResFileRefNum refB = FSpOpenResFile(&b, fsRdWrPerm);
    AddResource(handle_of("in b"), kTest, 2, nullptr);

    EXPECT_EQ(CurResFile(), refB);
    EXPECT_TRUE(GetResource(kTest, 1)) << "the file below the current one is searched";
    EXPECT_FALSE(Get1Resource(kTest, 1)) << "one-deep lookups stay in the current file";
    // One resource from each file: the count runs down the chain, unlike Count1Resources.
    EXPECT_EQ(CountResources(kTest), 2);
    UseResFile(refA);
    EXPECT_FALSE(GetResource(kTest, 2)) << "files above the current one are not searched";
    UseResFile(refB);
    CloseResFile(refB);
    EXPECT_EQ(CurResFile(), refA);
    // refB is stale by now. The call must report an error instead of selecting anything.
    UseResFile(refB);
    EXPECT_EQ(ResError(), resFNotFound);
    CloseResFile(refA);
}

TEST(ResourceManager, FileWithoutSidecarHasNoResourceFork)
{
    TempFolder dir;
    lv::test::write_text(dir / "plain", "data");
    FSSpec fileSpec = dir.fileSpec("plain");
    EXPECT_EQ(FSpOpenResFile(&fileSpec, fsRdPerm), kResFileNotOpened);
    // A data file without a fork gives eofErr, while a file that does not exist at all gives
    // fnfErr below; callers can tell the two apart.
    EXPECT_EQ(ResError(), eofErr);
    FSSpec missing = dir.fileSpec("missing");
    EXPECT_EQ(FSpOpenResFile(&missing, fsRdPerm), kResFileNotOpened);
    EXPECT_EQ(ResError(), fnfErr);

    // Creating a resource fork on an existing data file keeps its data.
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    EXPECT_EQ(ResError(), noErr);
    EXPECT_EQ(lv::test::read_text(dir / "plain"), "data");
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    EXPECT_NE(ref, kResFileNotOpened);
    CloseResFile(ref);
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    EXPECT_EQ(ResError(), dupFNErr) << "a file that has a resource fork already is not overwritten";
}

TEST(ResourceManager, ReleaseKeepsUnwrittenChanges)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    Handle one = Get1Resource(kTest, 128);
    // The bytes are not touched: the mark alone, not a comparison of contents, makes the release
    // fail.
    ChangedResource(one);
    ReleaseResource(one);
    EXPECT_EQ(ResError(), resAttrErr);
    EXPECT_TRUE(lv::is_live_handle(one));
    CloseResFile(ref);
}

// Each call is made twice: on a plain block that is no resource, then on a real resource in a
// state that the call must refuse. Afterwards the refused one must still be a resource with its
// old id and attributes, which shows, for example, that SetResInfo did not renumber 128 to 300.
TEST(ResourceManager, CallsOnNoResourceOrARefusedOneChangeNothing)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    Handle one = Get1Resource(kTest, 128);
    Handle two = Get1Resource(kTest, 129);
    ASSERT_TRUE(one && two);
    Handle plain = NewHandle(4);
    struct Case {
        const char* name;
        std::function<void(Handle)> call;
        OSErr notResource;
        OSErr refused; // on a protected resource, or a changed one for release and detach
    } cases[] = {
        { "SetResInfo", [](Handle h) { SetResInfo(h, 300, pstr("x")); }, resNotFound, resAttrErr },
        { "ChangedResource", [](Handle h) { ChangedResource(h); }, resNotFound, resAttrErr },
        { "RemoveResource", [](Handle h) { RemoveResource(h); }, rmvResFailed, rmvResFailed },
        { "ReleaseResource", [](Handle h) { ReleaseResource(h); }, resNotFound, resAttrErr },
        { "DetachResource", [](Handle h) { DetachResource(h); }, resNotFound, resAttrErr },
    };
    // one is protected, for the calls that alter a resource; two is marked changed, for release
    // and detach, which would lose the unwritten change.
    SetResAttrs(one, resProtected);
    ChangedResource(two);
    SetResAttrs(two, resChanged);
    for (const Case& c : cases) {
        c.call(plain);
        EXPECT_EQ(ResError(), c.notResource) << c.name;
        // Comparing with a std::string compares the text; two const char pointers would compare
        // addresses.
        bool changing = c.name == std::string("ReleaseResource") || c.name == std::string("DetachResource");
        Handle refusedOne = changing ? two : one;
        c.call(refusedOne);
        EXPECT_EQ(ResError(), c.refused) << c.name;
        // Starts at 0, an id that neither resource has, so a call that left it unset would show.
        // The null pointers ask for no type and no name.
        ResID id = 0;
        GetResInfo(refusedOne, &id, nullptr, nullptr);
        EXPECT_EQ(ResError(), noErr) << c.name << ": still a resource";
        EXPECT_EQ(id, changing ? 129 : 128) << c.name;
        EXPECT_EQ(GetResAttrs(refusedOne), changing ? resChanged : resProtected) << c.name;
    }
    // Clears the protection and the changed mark before closing. The plain block never belonged to
    // the file, so the test frees it itself.
    SetResAttrs(one, 0);
    SetResAttrs(two, 0);
    DisposeHandle(plain);
    CloseResFile(ref);
}

TEST(ResourceManager, SetResLoadFalseGivesAnEmptyHandleThatLoadsLater)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    SetResLoad(false);
    Handle one = Get1Resource(kTest, 128);
    // The switch holds for the whole Resource Manager, so it is turned back on at once, before an
    // assertion can leave the test.
    SetResLoad(true);
    ASSERT_TRUE(one);
    // The handle is real but its master pointer is null: the map entry is known and the data is
    // not in memory. The size, 14 for "first resource", therefore has to come from the file.
    EXPECT_EQ(*one, nullptr);
    EXPECT_EQ(GetResourceSizeOnDisk(one), 14);
    LoadResource(one);
    EXPECT_EQ(bytes_of(one), "first resource");
    CloseResFile(ref);
}

namespace {
// Swaps the data as 16-bit words, so the count passed on is half the byte size. An odd size is
// refused before anything is touched, because the last byte would have no partner.
OSStatus flip_words(OSType, OSType, SInt16, void* data, ByteCount size, Boolean, void*)
{
    if (size % 2)
        return paramErr;
    lv::swap_in_place(data, 2, int(size / 2));
    return noErr;
}
}

TEST(ResourceManager, FlipperRunsBetweenDiskAndMemory)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, kFlip, flip_words, nullptr);
    FSpCreateResFile(&fileSpec, 0, 0, 0);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    Handle h = NewHandle(4);
    // Written as native words: on a little-endian machine the block holds 34 12 CD AB, and the
    // flipper must turn that into 12 34 AB CD on the way to disk.
    reinterpret_cast<UInt16*>(*h)[0] = 0x1234;
    reinterpret_cast<UInt16*>(*h)[1] = 0xABCD;
    AddResource(h, kFlip, 128, nullptr);
    CloseResFile(ref);

    // Stored big-endian on disk.
    lv::AppleDoubleContents sidecar;
    // Sidecar and fork are parsed directly, not through Get1Resource, so no flipper runs and the
    // stored bytes show as they are.
    ASSERT_EQ(lv::read_sidecar(dir / "doc", &sidecar), noErr);
    lv::ResourceForkImage image;
    ASSERT_EQ(lv::parse_resource_fork(
                  { reinterpret_cast<const UInt8*>(sidecar.resourceFork.data()), sidecar.resourceFork.size() }, &image),
        noErr);
    ASSERT_EQ(image.resources.size(), 1u);
    EXPECT_EQ(image.resources[0].data, std::string("\x12\x34\xAB\xCD", 4));

    // Native again in memory.
    ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    Handle back = Get1Resource(kFlip, 128);
    EXPECT_EQ(reinterpret_cast<UInt16*>(*back)[0], 0x1234);
    EXPECT_EQ(reinterpret_cast<UInt16*>(*back)[1], 0xABCD);
    CloseResFile(ref);
    // The flipper is registered for the whole process; passing null takes it out again so that
    // later tests do not meet it. It has to stay until after the read above.
    CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, kFlip, nullptr, nullptr);
}

TEST(ResourceManager, FailedWriteLeavesTheOldFileIntact)
{
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    std::string before = lv::test::read_text(dir / "._doc");

    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdWrPerm);
    // Names beyond the map's 64 KB limit cannot be written.
    std::string longName(255, 'n');
    // Each name takes 255 characters and a length byte, so 300 of them need 76,800 bytes, more
    // than 16-bit offsets can reach.
    for (int i = 0; i < 300; ++i) {
        Str255 name;
        lv::set_pstring(name, longName);
        AddResource(NewHandle(1), kData, ResID(1000 + i), name);
    }
    UpdateResFile(ref);
    EXPECT_EQ(ResError(), addResFailed);
    EXPECT_EQ(lv::test::read_text(dir / "._doc"), before);
    // Closing a file also writes pending changes, so the sidecar is compared once more afterwards.
    CloseResFile(ref);
    EXPECT_EQ(lv::test::read_text(dir / "._doc"), before);
}

// ---- The resource-file parser ---------------------------------------------------------------

namespace {
// Two types and three resources give fixed positions that the tests below count on: 30 bytes of
// data from 256, then the map at 286 with 28 bytes of header, 18 of type list, 3 × 12 of
// references and 6 of names, 374 bytes in all.
std::string sample_fork()
{
    lv::ResourceForkImage image;
    image.resources.push_back({ kTest, 128, true, "One", resPurgeable, "first resource" });
    image.resources.push_back({ kTest, 129, false, "", 0, std::string("\0\1\2\3", 4) });
    image.resources.push_back({ kData, -5, true, "x", resLocked, "" });
    std::string bytes;
    lv::build_resource_fork(image, &bytes);
    return bytes;
}

OSErr parse(const std::string& bytes)
{
    lv::ResourceForkImage image;
    return lv::parse_resource_fork({ reinterpret_cast<const UInt8*>(bytes.data()), bytes.size() }, &image);
}
}

TEST(ResourceFork, LayoutMatchesTheClassicFormat)
{
    std::string bytes = sample_fork();
    const auto* p = reinterpret_cast<const UInt8*>(bytes.data());
    // Header: data at 256, the map right after the data.
    UInt32 dataOffset = lv::load_be32(p), mapOffset = lv::load_be32(p + 4), dataLength = lv::load_be32(p + 8);
    EXPECT_EQ(dataOffset, 256u);
    EXPECT_EQ(mapOffset, dataOffset + dataLength);
    // Each resource's data is preceded by a four-byte length: 18 + 8 + 4 = 30.
    EXPECT_EQ(dataLength, (4 + 14) + (4 + 4) + (4 + 0));
    const UInt8* map = p + mapOffset;
    EXPECT_EQ(std::memcmp(map, p, 16), 0) << "the map starts with a copy of the header";
    EXPECT_EQ(lv::load_be16(map + 24), 28) << "type list offset";
    const UInt8* types = map + 28;
    EXPECT_EQ(lv::load_be16(types), 1) << "two types, stored as count - 1";
    EXPECT_EQ(lv::load_be32(types + 2), kTest);
    EXPECT_EQ(lv::load_be16(types + 6), 1);
    // Reference lists are found from the start of the type list, not of the map. Here the offset
    // is 18: the two-byte count and two entries of 8 bytes.
    const UInt8* ref = types + lv::load_be16(types + 8);
    EXPECT_EQ(SInt16(lv::load_be16(ref)), 128);
    EXPECT_EQ(ref[4], resPurgeable);
    EXPECT_EQ(lv::load_be32(p + dataOffset), 14u);
    // References are 12 bytes long, with the id first and the name offset at 2; -1 there means no
    // name.
    EXPECT_EQ(SInt16(lv::load_be16(ref + 12 + 2)), -1) << "resource 129 has no name";
}

TEST(ResourceFork, DamagedMapsAreRefused)
{
    std::string good = sample_fork();
    ASSERT_EQ(parse(good), noErr);
    UInt32 mapOffset = lv::load_be32(good.data() + 4);
    // Copies the good fork and overwrites bytes from position at. The position is not checked, so
    // it has to lie inside the fork.
    auto with = [&](std::size_t at, std::initializer_list<UInt8> bytes) {
        std::string b = good;
        std::size_t i = at;
        for (UInt8 v : bytes)
            b[i++] = char(v);
        return b;
    };
    // Positions are sums of the layout: mapOffset + 28 is the type count, + 2 the first type
    // entry, with its reference count at 4 and list offset at 6. The first reference starts at 28
    // + 18, its name offset at 2 and its three-byte data offset at 5; the second comes 12 later.
    // Byte 256 begins the first data length, where 0x00100000 asks for far more than the 30 bytes
    // there are.
    struct Case {
        const char* what;
        std::string bytes;
        OSErr expected;
    } cases[] = {
        { "empty fork", "", eofErr },
        { "short header", good.substr(0, 10), mapReadErr },
        { "truncated map", good.substr(0, good.size() - 3), mapReadErr },
        { "map offset past end", with(4, { 0x7F, 0xFF, 0xFF, 0xFF }), mapReadErr },
        { "data length past end", with(8, { 0x00, 0xFF, 0xFF, 0x00 }), mapReadErr },
        { "type list offset past map", with(mapOffset + 24, { 0xFF, 0xF0 }), mapReadErr },
        { "type count too large", with(mapOffset + 28, { 0x40, 0x00 }), mapReadErr },
        { "reference count too large", with(mapOffset + 28 + 2 + 4, { 0x7F, 0x00 }), mapReadErr },
        { "reference list offset past map", with(mapOffset + 28 + 2 + 6, { 0xFF, 0xFF }), mapReadErr },
        { "data offset past data", with(mapOffset + 28 + 18 + 5, { 0xFF, 0xFF, 0xFF }), mapReadErr },
        { "resource length past data", with(256, { 0x00, 0x10, 0x00, 0x00 }), mapReadErr },
        { "name offset past map", with(mapOffset + 28 + 18 + 2, { 0x7F, 0xF0 }), mapReadErr },
        { "two references share data", with(mapOffset + 28 + 18 + 12 + 5, { 0, 0, 0 }), mapReadErr },
    };
    for (auto& c : cases)
        EXPECT_EQ(parse(c.bytes), c.expected) << c.what;
}

TEST(ResourceFork, SeededMutationsNeverCrashTheParser)
{
    std::string good = sample_fork();
    // A fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 rng(20261214);
    for (int round = 0; round < 5000; ++round) {
        std::string b = good;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 4) {
            case 0:
                b[rng() % b.size()] = char(rng());
                break;
            case 1:
                b.resize(rng() % (b.size() + 1));
                break;
            case 2: {
                // Aim at the header and map, where the offsets are.
                std::size_t mapAt = good.size() - 80;
                std::size_t i = (rng() % 2) ? rng() % 16 : mapAt + rng() % 80;
                if (i < b.size())
                    b[i] = char(rng());
                break;
            }
            default:
                b.append(rng() % 8, char(rng()));
                break;
            }
            // Truncation can leave nothing, and rng() % b.size() in a further edit would then
            // divide by zero. This break leaves the edit loop; the empty fork is still parsed.
            if (b.empty())
                break;
        }
        OSErr err = parse(b);
        // An edit may miss everything that matters, so success is allowed as well as the two
        // errors.
        EXPECT_TRUE(err == noErr || err == mapReadErr || err == eofErr) << err;
    }
}

TEST(ResourceFork, DamagedSidecarIsRefusedWhenOpened)
{
    TempFolder dir;
    lv::test::write_text(dir / "doc", "");
    lv::AppleDoubleContents sidecar;
    std::string bytes = sample_fork();
    // Moves the map offset far past the 374 bytes of the fork. The sidecar around it stays well
    // formed, so the refusal must come from parsing the fork.
    lv::store_be32(bytes.data() + 4, 0x00FFFFFF);
    sidecar.resourceFork = bytes;
    ASSERT_EQ(lv::write_sidecar(dir / "doc", sidecar), noErr);
    FSSpec fileSpec = dir.fileSpec("doc");
    ResFileRefNum before = CurResFile();
    EXPECT_EQ(FSpOpenResFile(&fileSpec, fsRdPerm), kResFileNotOpened);
    EXPECT_EQ(ResError(), mapReadErr);
    // A failed open must not change which file is current.
    EXPECT_EQ(CurResFile(), before);
}

// ---- AppleDouble ------------------------------------------------------------------------------

TEST(AppleDouble, SidecarRoundTripsAndBadHeadersAreRefused)
{
    lv::AppleDoubleContents c;
    c.finderInfo[0] = 'T';
    c.resourceFork = "fork bytes";
    std::string bytes = lv::build_apple_double(c);
    lv::AppleDoubleContents back;
    // The span only views the string. The temporary from substr below is still good because it
    // lives until the end of the full expression that makes the call.
    auto span = [](const std::string& s) { return std::span<const UInt8>(reinterpret_cast<const UInt8*>(s.data()), s.size()); };
    ASSERT_EQ(lv::parse_apple_double(span(bytes), &back), noErr);
    EXPECT_EQ(back.resourceFork, "fork bytes");
    EXPECT_EQ(back.finderInfo, c.finderInfo);
    EXPECT_EQ(lv::load_be32(bytes.data()), 0x00051607u);

    std::string wrongMagic = bytes;
    wrongMagic[3] = 0;
    std::string entryPastEnd = bytes;
    // The header is 26 bytes and an entry 12, with its length at 8, so this is the length of the
    // second entry. The entry count changed below is the 16-bit number at 24, the end of the
    // header.
    lv::store_be32(entryPastEnd.data() + 26 + 12 + 8, 0x7FFFFFFF);
    std::string tooManyEntries = bytes;
    lv::store_be16(tooManyEntries.data() + 24, 0xFFFF);
    for (auto* bad : { &wrongMagic, &entryPastEnd, &tooManyEntries })
        EXPECT_EQ(lv::parse_apple_double(span(*bad), &back), ioErr);
    EXPECT_EQ(lv::parse_apple_double(span(bytes.substr(0, 20)), &back), ioErr);
}

// ---- The program's resource file --------------------------------------------------------------

TEST(ApplicationResources, GetIndStringReadsTheCompiledMessageList)
{
    // The folder has to be set before the file is reopened, since that is where the program's
    // resources are looked for.
    lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
    lv::reopen_application_resources();
    ASSERT_NE(lv::application_resource_file(), kResFileNotOpened) << "the build puts Lettrovane.rsrc in the bundle folder";

    // Through the chain, with a document file open above the program's file.
    TempFolder dir;
    FSSpec fileSpec = dir.fileSpec("doc");
    make_sample_file(fileSpec);
    ResFileRefNum ref = FSpOpenResFile(&fileSpec, fsRdPerm);
    Str255 s;
    // The document has no string lists, so the search goes past it to the program's file below.
    GetIndString(s, 256, 6);
    EXPECT_EQ(lv::pstring_to_std(s), "inches");
    GetIndString(s, 256, 10);
    EXPECT_EQ(lv::pstring_to_std(s), "points");
    GetIndString(s, 271, 1);
    EXPECT_EQ(lv::pstring_to_std(s), "Lettrovane");
    // Numbers outside the list give an empty string. s still holds "Lettrovane" at first, so the
    // call must clear it and not just leave it alone.
    for (SInt16 item : { 0, -1, 5000 }) {
        GetIndString(s, 256, item);
        EXPECT_EQ(s[0], 0) << item;
    }
    GetIndString(s, 9999, 1);
    EXPECT_EQ(s[0], 0);
    CloseResFile(ref);
}

TEST(ApplicationResources, CompiledFileReadsBackWithAnIndependentReader)
{
    std::string bytes = lv::test::read_text(LV_BUILD_DIR "/share/lettrovane/Lettrovane.rsrc");
    ASSERT_GT(bytes.size(), 256u);
    // Walk the map by hand and find STR# 256.
    const auto* p = reinterpret_cast<const UInt8*>(bytes.data());
    // Offsets are followed here without parse_resource_fork, so a mistake shared by the compiler
    // and that parser would still show.
    UInt32 dataOffset = lv::load_be32(p), mapOffset = lv::load_be32(p + 4);
    const UInt8* map = p + mapOffset;
    const UInt8* types = map + lv::load_be16(map + 24);
    int typeCount = lv::load_be16(types) + 1;
    const UInt8* list = nullptr;
    for (int t = 0; t < typeCount; ++t) {
        const UInt8* entry = types + 2 + 8 * t;
        if (lv::load_be32(entry) != FOUR_CHAR_CODE("STR#"))
            continue;
        // The count is stored less one, hence <=, just as typeCount adds one above.
        for (int r = 0; r <= lv::load_be16(entry + 4); ++r) {
            const UInt8* ref = types + lv::load_be16(entry + 6) + 12 * r;
            // The data offset is three bytes, 5 to 7, after the attributes in byte 4. It counts
            // from the start of the data, and the last 4 skips the length in front of the
            // resource.
            if (SInt16(lv::load_be16(ref)) == 256)
                list = p + dataOffset + ((ref[5] << 16) | (ref[6] << 8) | ref[7]) + 4;
        }
    }
    ASSERT_NE(list, nullptr);
    EXPECT_GE(lv::load_be16(list), 10);
    // Item 3 names untitled documents, item 6 is "inches"; the items are Pascal strings
    // one after another.
    std::vector<std::string> items;
    // Skips the two-byte item count. From there each step is a length byte plus that many
    // characters, so items[2] is item 3.
    const UInt8* at = list + 2;
    for (int i = 0; i < 6; ++i) {
        items.emplace_back(reinterpret_cast<const char*>(at + 1), at[0]);
        at += 1 + at[0];
    }
    EXPECT_EQ(items[2], "Untitled");
    EXPECT_EQ(items[5], "inches");
}

TEST(AppleDouble, SeededMutationsNeverCrashTheParser)
{
    lv::AppleDoubleContents c;
    c.resourceFork = sample_fork();
    std::string good = lv::build_apple_double(c);
    std::mt19937 rng(1904);
    for (int round = 0; round < 3000; ++round) {
        std::string b = good;
        // The emptiness check keeps both remainders by b.size() from dividing by zero after a
        // truncation to nothing.
        for (int e = 0, n = 1 + int(rng() % 4); e < n && !b.empty(); ++e) {
            // About one edit in three truncates. The others fall in the first 64 bytes, where the
            // header and the entries lie, because changes in the fork's own bytes would seldom
            // matter to this parser.
            if (rng() % 3 == 0)
                b.resize(rng() % (b.size() + 1));
            else
                b[rng() % std::min<std::size_t>(b.size(), 64)] = char(rng());
        }
        lv::AppleDoubleContents out;
        OSErr err = lv::parse_apple_double({ reinterpret_cast<const UInt8*>(b.data()), b.size() }, &out);
        EXPECT_TRUE(err == noErr || err == ioErr);
        if (err == noErr) {
            // A fork cut out of the input cannot be longer than the input, whatever length an
            // altered entry claims.
            EXPECT_LE(out.resourceFork.size(), b.size());
        }
    }
}
