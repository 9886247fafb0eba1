/*
 * Checks the fixed binary layouts of a document file and the converters that turn its records from
 * host byte order to the stored big-endian order and back. The size and offset tables come first,
 * because the later byte positions rest on them. Most conversion tests fill a host record, convert
 * it in place, compare the raw bytes with written-out hex, then convert back. In-place conversion
 * leaves a buffer in just one order at a time, so each test must keep track of which form it
 * holds. The last tests leave byte order aside and bring older style records up to the current
 * form in host order.
 */
#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentFileRecords.h"
#include "documents/records/DocumentRecordLayouts.h"
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecordLayouts.h"
#include "paths/PathRecordLayouts.h"
#include "model/WindowControlBlock.h"
#include "support/RecordTestHelpers.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"
#include "visualizer/records/VisualizerSettingsLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using lv::test::expect_offsets;
using lv::test::first_difference;
using lv::test::hex;
using lv::test::LayoutSize;

namespace {

// Each pair gives a layout table and the byte size it must add up to. Object blocks share a
// 220-byte common part and grow by kind: a panel adds 1216 bytes of content (1436), while a text
// object adds a length word, 1546 bytes of content, a 32-byte edit state and four lengths (1816).
LV_RECORD_LAYOUT_SUITE(DocumentRecordLayouts, LayoutSize { &lv::kDocumentFileHeaderLayout, 512 }, LayoutSize { &lv::kStoredTextEditStateLayout, 32 },
    LayoutSize { &lv::kRenderCacheHeaderLayout, 22 }, LayoutSize { &lv::kDataChunkHeaderLayout, 16 },
    LayoutSize { &lv::kDocumentFontListHeaderLayout, 10 }, LayoutSize { &lv::kDocumentFontListEntryLayout, 260 },
    LayoutSize { &lv::kConstructionDescriptionLayout, 140 }, LayoutSize { &lv::kDocTemplateLayout, 1332 },
    LayoutSize { &lv::kOldDocTemplateLayout, 52 }, LayoutSize { &lv::kVisualizerSettingsLayout, 326 },
    LayoutSize { &lv::ObjectFileBlockLayout(kFrameObject), 220 }, LayoutSize { &lv::ObjectFileBlockLayout(kTextObject), 1816 },
    LayoutSize { &lv::ObjectFileBlockLayout(kPanelObject), 1436 }, LayoutSize { &lv::ObjectFileBlockLayout(kImageObjectB), 488 });

// The sizes are checked by the compiler, so a struct whose packing changes stops the build before
// a test runs. This covers the C++ structs themselves, whereas the suite above covers the layout
// tables that drive conversion; the two must agree, since records are converted in place.
TEST(DocumentRecordLayouts, StaticSizesMatchTheStoredFormats)
{
    static_assert(sizeof(DocumentFileHeader) == 512);
    static_assert(sizeof(DocTemplate) == 1332);
    static_assert(sizeof(ConstructionDescription) == 140);
    static_assert(sizeof(VisualizerSettings) == 326);
    static_assert(sizeof(WindowControlBlock) == 4380);
    static_assert(sizeof(StoredTextEditState) == 32);
    // Kinds 11 and 19 have no content of their own in the block, so they are just the 220-byte
    // common part.
    static_assert(ObjectFileBlockSize(7) == 1816 && ObjectFileBlockSize(10) == 1436 && ObjectFileBlockSize(21) == 488
        && ObjectFileBlockSize(11) == 220 && ObjectFileBlockSize(19) == 220);
    SUCCEED();
}

// Total size alone would not notice two fields of equal width changing places, so named fields are
// pinned to their offsets. A dotted name reaches into a nested record and its offset counts from
// the start of the outer one: visualizerSettings at 186 plus modelCategory at 40 gives 226.
TEST(DocumentRecordLayouts, FieldsSitAtTheirStoredOffsets)
{
    expect_offsets(lv::kDocumentFileHeaderLayout,
        { { "pageSize", 0 }, { "flags", 4 }, { "objectCount", 6 }, { "fileVersion", 8 }, { "scaledPageSize", 12 },
            { "zoomPercent", 16 }, { "paperSize", 20 }, { "paperOrigin", 24 }, { "horGuides", 28 }, { "vertGuides", 100 },
            { "guidesAreVisible", 172 }, { "snapToGuides", 173 }, { "guidesAreLocked", 174 }, { "reserved175", 175 },
            { "screenDepth", 176 }, { "rulerOriginOffset", 178 }, { "extraBlockSize", 182 }, { "visualizerSettings", 186 },
            { "visualizerSettings.modelCategory", 226 } });
    expect_offsets(lv::kDocTemplateLayout,
        { { "overallBounds", 0 }, { "businessBounds", 8 }, { "version", 16 }, { "imageType", 18 }, { "flags20", 20 },
            { "aspectRatioH", 22 }, { "aspectRatioV", 23 }, { "gridColumns", 24 }, { "gridRows", 25 },
            { "measurementUnit", 26 }, { "templateMenuItemNum", 27 }, { "docSetupDocKind", 28 }, { "extra8", 29 },
            { "extra16", 30 }, { "foreColor", 32 }, { "backColor", 38 }, { "imageIDType", 44 }, { "imageID", 48 },
            { "templateName", 52 }, { "backGroundMaskName", 564 }, { "posterMakerScalingX100", 1076 },
            { "foldUpDescription", 1080 }, { "foldUpDescription.templateBounds", 1140 }, { "extra256", 1220 } });
    expect_offsets(lv::kConstructionDescriptionLayout,
        { { "templateType", 0 }, { "measureUnitType", 4 }, { "foldUpWidth", 8 }, { "foldUpHeight", 12 },
            { "foldUpDepth", 16 }, { "closureFlapLengthRatioOfWidth", 20 }, { "sideGlueTabLengthRatioOfDepth", 36 },
            { "actualClosureFlapTongueLength", 40 }, { "actualGlueTabLength", 48 }, { "totalTemplateWidth", 52 },
            { "totalTemplateHeight", 56 }, { "templateBounds", 60 }, { "templateOpacity", 68 },
            { "topFoldOverLengthRatioOfDepth", 72 }, { "bagOpeningRatio", 88 },
            { "holeCenterPosAsRatioOfHandleThickness", 100 }, { "dieCutHoleKind", 104 }, { "extraChar", 105 },
            { "extraFloat", 108 } });
    expect_offsets(lv::kVisualizerSettingsLayout,
        { { "labelImageKey", 0 }, { "reflectionImageKey", 24 }, { "orbitImageKey", 28 }, { "backdrop_A_ImageKey", 32 },
            { "backdrop_B_ImageKey", 36 }, { "modelCategory", 40 }, { "orbSubCategory", 46 }, { "modelSize", 48 },
            { "zqDocLabelImageOpacity", 53 }, { "labelImageOpacity", 54 }, { "orbSize", 60 }, { "orbOpacity", 64 },
            { "floorReflectionVerticalSeparation", 67 }, { "zqDocLabelImage", 68 }, { "labelImage", 84 },
            { "modelSpinRate", 180 }, { "backdropBlendRatio", 188 }, { "backdropColor", 192 },
            { "modelSurfaceColor", 198 }, { "orbSurfaceColor", 204 }, { "zoom", 210 }, { "angleOrb", 222 },
            { "modelVPosition", 230 }, { "backdrop_A_TrackBall_xRot", 234 }, { "backdrop_B_TrackBall_zRot", 254 },
            { "word258", 258 }, { "labelFlags", 260 }, { "word272", 272 }, { "word274", 274 }, { "word276", 276 },
            { "word278", 278 }, { "word280", 280 }, { "word282", 282 }, { "word284", 284 },
            { "backdrop_A_ProjectionIndex", 286 }, { "backdrop_B_Zoom", 289 }, { "word290", 290 }, { "extraBytes", 292 } });
    // The two-byte textLength moves the content to 222, an even but not four-byte aligned offset.
    // The content then runs 1546 bytes to teState at 1768, and the four part lengths follow the
    // 32-byte state from 1800.
    expect_offsets(lv::ObjectFileBlockLayout(kTextObject),
        { { "objectRec", 0 }, { "recordLength", 212 }, { "kindDataLength", 216 }, { "textLength", 220 }, { "content", 222 },
            { "teState", 1768 }, { "styleRunLength", 1800 }, { "fontListLength", 1804 }, { "legacyPartLength", 1808 },
            { "rtfdLength", 1812 } });
    // Panels have no text length, so their content starts straight after the common part at 220.
    expect_offsets(lv::ObjectFileBlockLayout(kCirclePanelObject), { { "content", 220 }, { "content.shapeF", 1252 } });
    expect_offsets(lv::ObjectFileBlockLayout(kImageObjectA),
        { { "dataLength", 220 }, { "name", 224 }, { "reserved480", 480 }, { "reserved484", 484 } });
}

// Copies the raw memory of a record so that it can be compared as bytes; the caller must pass at
// least n readable bytes.
std::vector<UInt8> stored_bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const UInt8*>(p);
    return std::vector<UInt8>(b, b + n);
}

// Pins the default settings byte for byte in stored order. The expected image starts as zeros and
// only the non-zero runs are put in, so an offset that is not listed is asserted to be zero too.
// That includes the zoom at 210, which ValidateVisualizerZoom turns from 0 into 1.
TEST(VisualizerSettingsGolden, DefaultsStoreThese326Bytes)
{
    VisualizerSettings s;
    SetDefaultVisualizerSettings(&s);
    lv::ConvertRecord(lv::kVisualizerSettingsLayout, &s, lv::ByteOrderTarget::ToStored);
    std::vector<UInt8> expected(326, 0);
    // Nothing checks the range here: offset plus run length must stay within the 326 bytes.
    auto put = [&](UInt32 at, std::initializer_list<UInt8> bytes) { std::copy(bytes.begin(), bytes.end(), expected.begin() + at); };
    put(48, { 0x32, 0x5C, 0x0C, 0x5C, 0x5F, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x19, 0x19, 0x5C, 0x5C, 0x5C, 0x46, 0x1E, 0x00 });
    put(68, { 0x42, 0xC8, 0, 0, 0x42, 0xC8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    const std::initializer_list<UInt8> rect40 { 0x42, 0x20, 0, 0, 0x42, 0x20, 0, 0, 0x42, 0x48, 0, 0, 0x42, 0x48, 0, 0 };
    const std::initializer_list<UInt8> rect30 { 0x41, 0xF0, 0, 0, 0x41, 0xF0, 0, 0, 0x42, 0x8C, 0, 0, 0x42, 0x8C, 0, 0 };
    const std::initializer_list<UInt8> rect20 { 0x41, 0xA0, 0, 0, 0x41, 0xA0, 0, 0, 0x42, 0xB4, 0, 0, 0x42, 0xB4, 0, 0 };
    put(84, rect40);
    put(100, rect30);
    put(116, rect30);
    put(132, rect20);
    put(148, rect20);
    put(164, rect30);
    put(180, { 0xBF, 0x0C, 0xCC, 0xCD, 0x3E, 0x80, 0x00, 0x00, 0x3D, 0xCC, 0xCC, 0xCD });
    // Three six-byte colours at 192, 198 and 204 are filled with 0xFF; the loop ends at 210, where
    // the zoom begins.
    for (UInt32 i = 192; i < 210; ++i)
        expected[i] = 0xFF;
    put(258, { 0xC0 });
    put(282, { 0x23, 0x45, 0x76, 0x00 });
    std::vector<UInt8> actual = stored_bytes(&s, 326);
    // A result of -1 means that the images are equal; otherwise it is the offset to look up in the
    // layout table.
    long diff = first_difference(actual, expected);
    EXPECT_EQ(diff, -1) << "first difference at " << diff << ": " << hex(actual.data(), 326);
}

// A null block must be accepted. For a real one the settings are first filled with 0xAB, so a byte
// that the defaults fail to write shows up in the comparison, and the global model colour is set
// to an odd value to show that it is reset as well.
TEST(VisualizerSettings, WindowRecordDefaultsAndZoomValidation)
{
    InitDefaultVisualizerSettings(nullptr);
    auto* block = new WindowControlBlock {};
    std::memset(&block->wDocumentWindow.wVisualizerSettings, 0xAB, sizeof(VisualizerSettings));
    gVisualizerModelColor = { 1, 2, 3 };
    InitDefaultVisualizerSettings(block);
    VisualizerSettings expected;
    SetDefaultVisualizerSettings(&expected);
    EXPECT_EQ(std::memcmp(&block->wDocumentWindow.wVisualizerSettings, &expected, sizeof(expected)), 0);
    EXPECT_EQ(gVisualizerModelColor.red, 65535);
    VisualizerSettings& s = block->wDocumentWindow.wVisualizerSettings;
    // The upper limit of 5 is itself allowed, and a bad value becomes 1 instead of the nearest
    // limit: 5.01 gives 1, not 5. NaN needs its own case because it compares false with every
    // number, so a check for too small or too large alone would let it pass.
    for (auto [zoom, out] : { std::pair { 0.0f, 1.0f }, { 0.25f, 0.25f }, { 5.0f, 5.0f }, { 5.01f, 1.0f }, { NAN, 1.0f } }) {
        s.zoom = zoom;
        ValidateVisualizerZoom(&s);
        EXPECT_EQ(Float32(s.zoom), out);
    }
    // 300 does not fit in eight bits, so reading it back shows that the setter and getter keep the
    // ninth bit.
    s.set_backdropHueAngle(300);
    EXPECT_EQ(s.backdropHueAngle(), 300u);
    delete block;
}

// Traces a header through both directions. The page size 792 by 612 becomes 03 18 02 64, the three
// flag setters share the word stored as 8E 00, and version 822 becomes 00 00 03 36.
TEST(DocumentHeaderConversion, StoresTheHeaderBigEndianAndClearsItsReservedByte)
{
    DocumentFileHeader header {};
    header.pageSize[0] = 792;
    header.pageSize[1] = 612;
    header.set_cachesNotStored(1);
    header.set_pictExportKind(3);
    header.set_visualizerVisible(1);
    header.objectCount = 2;
    header.fileVersion = kDocumentFileVersion;
    header.zoomPercent = 100;
    header.horGuides[0] = -1;
    header.guidesAreLocked = 1;
    header.reserved175 = 0x55;
    SetDefaultVisualizerSettings(&header.visualizerSettings);
    DocumentHeaderToDisk(&header);
    const auto* b = reinterpret_cast<const UInt8*>(&header);
    EXPECT_EQ(hex(b, 12), "03 18 02 64 8E 00 00 02 00 00 03 36");
    EXPECT_EQ(hex(b + 16, 4), "00 00 00 64");
    EXPECT_EQ(hex(b + 28, 2), "FF FF");
    // The guide lock and the reserved byte are neighbours at 174 and 175; the 0x55 set above must
    // come out as zero while the lock keeps its 1.
    EXPECT_EQ(hex(b + 174, 2), "01 00");
    // The nested settings start at 186, so modelSize at 48 inside them lies at 234 of the header.
    EXPECT_EQ(hex(b + 186 + 48, 2), "32 5C");
    DocumentHeaderFromDisk(&header);
    EXPECT_EQ(header.fileVersion, 822u);
    EXPECT_EQ(header.pictExportKind(), 3u);
}

// An object record block of `kind` as a writer fills it: random, with its kind set.
std::vector<UInt8> random_block(unsigned kind, std::uint32_t seed)
{
    // The seed makes a failure repeatable. Byte 0 is the low byte of the kind word in host order;
    // once stored, the kind is found in byte 1.
    std::vector<UInt8> block = lv::test::random_bytes(ObjectFileBlockSize(kind), seed);
    block[0] = UInt8(kind);
    return block;
}

// Runs kinds 0 to 21. Random blocks hold random references, which storing drops, so the result of
// a round trip is compared with a scrubbed copy of the block and not with the block itself. The
// stored bytes are also checked against that copy, since two converters with the same mistake
// could still cancel out in a round trip.
TEST(ObjectBlockConversion, EveryKindRoundTripsAfterItsReferencesAreCleared)
{
    for (unsigned kind = 0; kind < 22; ++kind) {
        std::vector<UInt8> block = random_block(kind, 40 + kind);
        std::vector<UInt8> stored = block;
        ObjectBlockToDisk(stored.data(), kind);
        std::vector<UInt8> host = stored;
        ObjectBlockFromDisk(host.data(), kind);
        std::vector<UInt8> scrubbed = block;
        lv::ScrubRecordForStorage(lv::ObjectFileBlockLayout(kind), scrubbed.data());
        EXPECT_EQ(first_difference(host, scrubbed), -1) << "kind " << kind;
        lv::test::expect_stored_image(lv::ObjectFileBlockLayout(kind), scrubbed.data(), stored.data());
        // Converting the stored block back and forth again changes nothing.
        ObjectBlockToDisk(host.data(), kind);
        EXPECT_EQ(first_difference(host, stored), -1) << "kind " << kind;
    }
}

// Handles and cache references mean nothing outside the running process, so storing must replace
// them. Each one gets a different bit pattern, so a leaked value tells which field it came from.
// Two reference fields carry a length at this point and must survive: 94 for the custom path (a
// 70-byte header and two 12-byte nodes) and 1234 for the RTFD part.
TEST(ObjectBlockConversion, MemoryReferencesNeverReachTheFile)
{
    TextObjectFileBlock block {};
    ObjectRec& rec = block.common.objectRec;
    rec.set_type(kTextObject);
    rec.thePicHandle = Handle::from_ref(0x11111111);
    rec.PrevObjectRecH = ObjectRecHandle(Handle::from_ref(0x22222222));
    rec.NextObjectRecH = ObjectRecHandle(Handle::from_ref(0x33333333));
    rec.alternateStatesH = TypedHandle<AlternateStateRec>(Handle::from_ref(0x44444444));
    rec.objectCache.ref = 0x55555555;
    rec.shadowCache.ref = 0x66666666;
    rec.undoHandle = Handle::from_ref(0x77777777);
    rec.lastGoodDataH = Handle::from_ref(0x88888888);
    rec.containerPartner = ObjectRecHandle(Handle::from_ref(0x99999999));
    rec.tempData.ref = 0xAAAAAAAA;
    rec.zqExtraInfo.tempSavedHandle = Handle::from_ref(0xBBBBBBBB);
    rec.customPathHandle = TypedHandle<CustomPathRecord>(Handle::from_ref(94)); // the path part's length
    rec.nsTextStorage.ref = 1234;                                                // the RTFD part's length
    block.content.teHandle = Handle::from_ref(0xCCCCCCCC);
    block.content.kernTable = Handle::from_ref(0xDDDDDDDD);
    block.teState.txFace = 0x05;
    block.teState.pad27 = 0xEE;
    ObjectBlockToDisk(&block, kTextObject);
    const auto* b = reinterpret_cast<const UInt8*>(&block);
    // The last two offsets are the text content's teHandle and kernTable, counted from the
    // content's start at 222.
    for (UInt32 at : { 28u, 48u, 52u, 64u, 68u, 92u, 96u, 124u, 188u, 222u + 1012u, 222u + 1030u })
        EXPECT_EQ(hex(b + at, 4), "00 00 00 00") << "reference at " << at;
    EXPECT_NE(lv::load_be32(b + 56) | std::uint32_t(b[56] | b[57] | b[58] | b[59]), 0u);
    // The alternate-state handle shrinks to a flag that only tells whether there was one. Summing
    // the four bytes shows that exactly one of them is 1, whatever its position.
    EXPECT_EQ(b[56] + b[57] + b[58] + b[59], 1) << "the alternate-state flag is stored as 1";
    EXPECT_EQ(hex(b + 184, 4), "00 00 00 01");
    // 94 is 0x5E and 1234 is 0x4D2, both as big-endian longs.
    EXPECT_EQ(hex(b + 100, 4), "00 00 00 5E");
    EXPECT_EQ(hex(b + 192, 4), "00 00 04 D2");
    EXPECT_EQ(b[1768 + 26], 0x05) << "the face byte is not swapped";
    EXPECT_EQ(b[1768 + 27], 0x00) << "padding is written as zero";
}

// The face is a single byte at offset 26 with padding after it. Swapping the pair as one word
// would move it to 27, so it must stay put while the size 12 at offset 30 is swapped to 00 0C.
TEST(RecordConversion, StoredTextEditStateKeepsItsFaceByte)
{
    StoredTextEditState state {};
    state.txFace = 0x21;
    state.txSize = 12;
    StoredTextEditStateToDisk(&state);
    const auto* b = reinterpret_cast<const UInt8*>(&state);
    EXPECT_EQ(b[26], 0x21);
    EXPECT_EQ(hex(b + 30, 2), "00 0C");
    StoredTextEditStateFromDisk(&state);
    EXPECT_EQ(state.txFace, 0x21);
    EXPECT_EQ(state.txSize, 12);
}

// Covers the cache header, the chunk header and the bare long. The chunk header's reserved words
// are cleared on storing: the 9 put there is gone and only the length in the last four bytes
// remains.
TEST(RecordConversion, SmallHeadersAndLongs)
{
    RenderCacheHeader cache {};
    cache.flagsA = 0x8003;
    cache.shadowBoundsWidth = -2;
    RenderCacheHeaderToDisk(&cache);
    const auto* c = reinterpret_cast<const UInt8*>(&cache);
    EXPECT_EQ(hex(c, 2), "80 03");
    EXPECT_EQ(hex(c + 20, 2), "FF FE");
    RenderCacheHeaderFromDisk(&cache);
    EXPECT_EQ(cache.flagsA, 0x8003);

    DataChunkHeader chunk {};
    chunk.reserved[3] = 9;
    chunk.dataLength = 0x01020304;
    HostChunkHeaderToDisk(&chunk);
    EXPECT_EQ(hex(reinterpret_cast<const UInt8*>(&chunk), 16), "00 00 00 00 00 00 00 00 00 00 00 00 01 02 03 04");
    HostChunkHeaderFromDisk(&chunk);
    EXPECT_EQ(chunk.dataLength, 0x01020304u);

    UInt32 v = 0x0A0B0C0D;
    HostLongToBigEndian(&v);
    EXPECT_EQ(hex(reinterpret_cast<const UInt8*>(&v), 4), "0A 0B 0C 0D");
    BigEndianLongToHost(&v);
    EXPECT_EQ(v, 0x0A0B0C0Du);
}

// Builds a 94-byte path in host order: the header, then nodes at 70 and 82. The handle nodes are
// -1 and 1, so both a negative and a positive index pass through the conversion.
std::vector<UInt8> two_node_path_host()
{
    std::vector<UInt8> data(CustomPathRecordSize(2), 0);
    auto* rec = reinterpret_cast<CustomPathRecord*>(data.data());
    rec->nodeCount = 2;
    rec->versionWord = 0x1000 | kCustomPathVersion;
    rec->inHandleNode = -1;
    rec->outHandleNode = 1;
    rec->bounds = { 0, 0, 0x000A0000, 0x00140000 };
    rec->nodes[0] = { 0, 0, kPathMove, kPathNodeSelected };
    StoredPathNode second { 0x000A0000, 0x00140000, kPathLine, kPathNodeSmooth };
    std::memcpy(data.data() + kCustomPathHeaderSize + kStoredPathNodeSize, &second, sizeof(second));
    return data;
}

// The hex checks cover both ends of the header and both nodes. The bounds end at byte 69, and the
// kind and flags words of a node sit 8 bytes into it, hence 70 + 8.
TEST(PathConversion, StoresHeaderAndNodes)
{
    std::vector<UInt8> data = two_node_path_host();
    std::vector<UInt8> original = data;
    ASSERT_EQ(PathToDisk(data.data(), UInt32(data.size())), noErr);
    EXPECT_EQ(hex(data.data(), 6), "00 00 00 02 17 D0");
    EXPECT_EQ(hex(data.data() + 30, 8), "FF FF FF FF 00 00 00 01");
    EXPECT_EQ(hex(data.data() + 66, 4), "00 14 00 00");
    EXPECT_EQ(hex(data.data() + 70 + 8, 4), "00 01 20 00");
    EXPECT_EQ(hex(data.data() + 82, 12), "00 0A 00 00 00 14 00 00 00 02 80 00");
    ASSERT_EQ(PathFromDisk(data.data(), UInt32(data.size())), noErr);
    EXPECT_EQ(data, original);
}

// The count must be checked against the buffer size before anything is swapped, or a refused
// record would be left half converted. The short buffer has 93 of the 94 bytes needed, and the
// tiny one has 69 where the header alone takes 70.
TEST(PathConversion, RefusesACountTheDataCannotHold)
{
    std::vector<UInt8> data = two_node_path_host();
    // One byte short of the second node; exact-size buffers let the ASan build catch a
    // read past the end.
    std::vector<UInt8> shortData(data.begin(), data.end() - 1);
    std::vector<UInt8> before = shortData;
    EXPECT_EQ(PathToDisk(shortData.data(), UInt32(shortData.size())), errCoreEndianDataTooShortForFormat);
    EXPECT_EQ(shortData, before) << "a refused record is left unchanged";
    std::vector<UInt8> tiny(69, 0);
    EXPECT_EQ(PathFromDisk(tiny.data(), 69), errCoreEndianDataTooShortForFormat);
    ASSERT_EQ(PathToDisk(data.data(), UInt32(data.size())), noErr);
    // The data is in stored order now, so byte 0 is the top byte of the count. At 12 bytes a node
    // this count needs more than 32 bits can hold, so the size check must not rely on a wrapped
    // product.
    data[0] = 0x7F; // stored count 0x7F000002
    EXPECT_EQ(PathFromDisk(data.data(), UInt32(data.size())), errCoreEndianDataTooShortForFormat);
    // Read as a signed number the count is below zero, and a plain "needed size is not larger than
    // the buffer" test would accept it.
    data[0] = 0xFF; // negative
    EXPECT_EQ(PathFromDisk(data.data(), UInt32(data.size())), errCoreEndianDataTooShortForFormat);
}

// Two entries take 10 + 2 * 260 = 530 bytes, stored as 00 00 02 12. The first entry starts at 10
// with its font number at 12; the name after it is a length byte and characters, which are not
// swapped.
TEST(FontListConversion, ConvertsCountedEntriesAndRefusesTooLargeCounts)
{
    std::vector<UInt8> data(kDocumentFontListHeaderSize + 2 * kDocumentFontListEntrySize, 0);
    auto* list = reinterpret_cast<DocumentFontList*>(data.data());
    list->totalLength = UInt32(data.size());
    list->count = 2;
    list->entries[0].fontNumber = 21;
    list->entries[0].fontName[0] = 3;
    std::memcpy(list->entries[0].fontName + 1, "Abc", 3);
    std::vector<UInt8> original = data;
    ASSERT_EQ(FontListToDisk(data.data(), UInt32(data.size())), noErr);
    EXPECT_EQ(hex(data.data(), 10), "00 00 02 12 00 00 00 00 00 02");
    EXPECT_EQ(hex(data.data() + 12, 6), "00 15 03 41 62 63");
    ASSERT_EQ(FontListFromDisk(data.data(), UInt32(data.size())), noErr);
    EXPECT_EQ(data, original);
    // Holds 529 bytes: the first entry is whole and the second lacks its last byte, so a count of
    // 2 must be refused.
    std::vector<UInt8> oneEntry(data.begin(), data.end() - 1);
    EXPECT_EQ(FontListToDisk(oneEntry.data(), UInt32(oneEntry.size())), errCoreEndianDataTooShortForFormat);
    std::vector<UInt8> tiny(9, 0);
    EXPECT_EQ(FontListFromDisk(tiny.data(), 9), errCoreEndianDataTooShortForFormat);
}

// A content form is picked by its size together with the object kind. 1546 and 1216 are the
// content sizes of the current text and panel blocks; the other sizes in the table are further
// forms.
TEST(ContentFormConversion, OlderFormsRoundTripAndOtherSizesAreRefused)
{
    struct Form {
        UInt32 size;
        unsigned kind;
    };
    for (Form f : { Form { 1546, 8 }, Form { 1238, 7 }, Form { 942, 8 }, Form { 1216, 9 }, Form { 920, 10 }, Form { 386, 7 }, Form { 362, 10 } }) {
        std::vector<UInt8> original = lv::test::random_bytes(f.size, f.size);
        std::vector<UInt8> data = original;
        ASSERT_EQ(ContentFormToDisk(data.data(), f.size, f.kind), noErr) << f.size;
        // Without this check, converters that did nothing at all would pass the round trip.
        EXPECT_NE(data, original);
        ASSERT_EQ(ContentFormFromDisk(data.data(), f.size, f.kind), noErr);
        EXPECT_EQ(data, original) << f.size;
    }
    // The 516-byte form: the style's version word and the shape index after the style.
    std::vector<UInt8> form(942, 0);
    // D0 07 is 2000 in host order and is stored as 07 D0. The style begins at offset 2 and takes
    // 516 bytes, which puts the shape index at 518.
    form[0] = 3;
    form[2] = 0xD0;
    form[3] = 0x07;
    form[518] = 4;
    ASSERT_EQ(ContentFormToDisk(form.data(), 942, kTextObject), noErr);
    EXPECT_EQ(hex(form.data(), 4), "00 03 07 D0");
    EXPECT_EQ(hex(form.data() + 518, 2), "00 04");
    // The long-field form: longs first, then the colour words; the shape index after it.
    std::vector<UInt8> longForm(386, 0);
    longForm[2] = 1;   // main fill, a long
    longForm[58] = 2;  // first colour word
    longForm[155] = 9; // numOfSides, a single byte at style offset 153
    longForm[162] = 4; // shape index
    ASSERT_EQ(ContentFormToDisk(longForm.data(), 386, kTextObject), noErr);
    EXPECT_EQ(hex(longForm.data() + 2, 4), "00 00 00 01");
    EXPECT_EQ(hex(longForm.data() + 58, 2), "00 02");
    EXPECT_EQ(longForm[155], 9);
    EXPECT_EQ(hex(longForm.data() + 162, 2), "00 04");
    std::vector<UInt8> odd(1000, 0);
    // No form has 1000 bytes. 920 is accepted for kind 10 in the table above but refused for a
    // text object, so size alone is not enough.
    EXPECT_EQ(ContentFormToDisk(odd.data(), 1000, kTextObject), errCoreEndianDataDoesNotMatchFormat);
    EXPECT_EQ(ContentFormToDisk(odd.data(), 920, kTextObject), errCoreEndianDataDoesNotMatchFormat);
}

// A version 2000 record is below the current form and gets its newer fields filled in. The old
// horizontal and vertical shadow offsets of 10 and 10 become an angle of 135 degrees and a
// distance of sqrt(200), about 14.14.
TEST(StyleRecordUpgrade, The516ByteFormIsBroughtToTheCurrentRecord)
{
    StyleRecord source;
    std::memset(&source, 0x5A, sizeof(source));
    source.styleVersion = 2000;
    source.nowUnusedShadowHorOffset = 10;
    source.nowUnusedShadowVertOffset = 10;
    // The 0x5A fill would leave a width of 23130 here, outside the accepted 1 to 10, and the
    // converter would replace it.
    source.extraStyleInfo.glossRecord.glossInfo.gleamWidth = 3;
    // The copy is taken before the call because the converter writes the new version into its
    // source.
    StyleRecord original = source;
    StyleRecord dest;
    ConvertStyleRecordToCurrent(&dest, &source);
    EXPECT_EQ(source.styleVersion, 2013) << "the source is marked converted";
    EXPECT_EQ(dest.styleVersion, 2013);
    // Skips the two-byte version, which does change, and compares the 466 bytes after it, up to
    // offset 468.
    EXPECT_EQ(std::memcmp(reinterpret_cast<UInt8*>(&dest) + 2, reinterpret_cast<UInt8*>(&original) + 2, 466), 0)
        << "bytes up to the shadow angle are kept";
    EXPECT_NEAR(Float32(dest.shadowOffsetAngle), 135.0f, 1e-4);
    EXPECT_NEAR(Float32(dest.shadowOffsetDistance), std::sqrt(200.0f), 1e-4);
    for (const TileInfo* t : { &dest.mainFillTileInfo, &dest.shadowPinStripeTileInfo }) {
        EXPECT_EQ(SInt32(t->tileScale), 100);
        EXPECT_EQ(SInt32(t->numHorTiles), 1);
        EXPECT_EQ(SInt32(t->numVertTiles), 1);
        EXPECT_EQ(t->shaderBlendFactor(), 100u);
    }
    const auto* b = reinterpret_cast<const UInt8*>(&dest);
    for (UInt32 i = 684; i < 792; ++i)
        ASSERT_EQ(b[i], 0) << "byte " << i;
    // Only the upper twelve bits have to be zero; the mask leaves the low four out of the check.
    EXPECT_EQ(dest.designerExtraData.word0 & 0xFFF0, 0);
}

// Version 2005 already counts as current, so the record is copied with its version kept. The one
// field corrected is the gleam width: 1 and 10 are the limits and stay, while 0 and 11 become 3.
TEST(StyleRecordUpgrade, CurrentRecordsAreCopiedAndGleamWidthIsMended)
{
    for (auto [gleam, out] : { std::pair<SInt16, SInt16> { 0, 3 }, { 11, 3 }, { 1, 1 }, { 10, 10 } }) {
        StyleRecord source;
        std::memset(&source, 0x33, sizeof(source));
        source.styleVersion = 2005;
        source.extraStyleInfo.glossRecord.glossInfo.gleamWidth = gleam;
        StyleRecord dest;
        ConvertStyleRecordToCurrent(&dest, &source);
        EXPECT_EQ(dest.extraStyleInfo.glossRecord.glossInfo.gleamWidth, out);
        // Putting the input value back lets the comparison show that no other byte of the copy
        // changed.
        dest.extraStyleInfo.glossRecord.glossInfo.gleamWidth = gleam;
        EXPECT_EQ(std::memcmp(&dest, &source, sizeof(dest)), 0);
    }
    // Source and destination are the same record here, so the converter must not clear the
    // destination before it has read the old fields. mainFill keeps its 7, while the 0x77 bytes
    // from 600 to 649 stand for leftovers in the newer part.
    StyleRecord inPlace {};
    inPlace.styleVersion = 1999;
    inPlace.mainFill = 7;
    std::memset(reinterpret_cast<UInt8*>(&inPlace) + 600, 0x77, 50);
    ConvertStyleRecordToCurrent(&inPlace, &inPlace);
    EXPECT_EQ(inPlace.mainFill, 7);
    EXPECT_EQ(inPlace.savedMainFill, 0) << "the extension of a converted record is cleared";
    EXPECT_EQ(SInt32(inPlace.mainOutlineTileInfo.tileScale), 100);
}

}
