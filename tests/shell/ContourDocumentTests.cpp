// The contour documents of the bundle: each one comes into the current document as a live
// contour source the 3D views can turn, asked for through an open event to the program
// itself; a damaged one is refused and the contour the user had stays.
#include "support/DocumentFixture.h"

#include "documents/DocumentPackage.h"
#include "documents/OpenModeFlags.h"
#include "model/SelectionQueries.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/AppleEvents.h"
#include "postscript/ContourDocuments.h"
#include "shell/events/AppleEventHandlers.h"
#include "visualizer/PackagingModelGeometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace lv::test;

// Fixture for tests that ask for a contour by queueing an open event and then handle it
// themselves. SetUp points the bundle at the built contour files and installs the event handlers;
// without either, a request would find no file or no handler.
class ContourDocuments : public PathDocumentTest {
protected:
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        InstallAppleEventHandlers();
    }
    void TearDown() override
    {
        // Requests a test left unhandled are dropped here, so they cannot reach the next test's
        // queue.
        lv::reset_apple_events();
        lv::set_bundle_directory("");
        PathDocumentTest::TearDown();
    }

    // Runs the queued open event as the main loop would.
    static OSErr handle_pending()
    {
        OSErr result = noErr;
        // This check is not fatal: if no event was processed the test is marked failed, but the
        // caller still gets a result and goes on.
        EXPECT_TRUE(lv::process_next_apple_event(&result));
        return result;
    }

    static int live_contours()
    {
        int n = 0;
        // A deleted object can still be linked in the list, so the flag is tested as well as the
        // contour source.
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            n += (*h)->meshContourSource() && !(*h)->deleted();
        return n;
    }
};

TEST_F(ContourDocuments, EveryContourComesInAsOneTurnableProfile)
{
    for (int n = 0; n < kContourDocumentCount; ++n) {
        SCOPED_TRACE(ContourDocumentName(n));
        // Set again on each pass, because the import mode falls back to 0 once the last queued
        // request is handled.
        gImportingMeshContour = 1;
        gImportIntoCurrentDocument = 1;
        // Loading just queues the request; the document changes when handle_pending runs the
        // event.
        EXPECT_EQ(LoadMeshContourDocument(n), 0);
        ASSERT_EQ(lv::pending_apple_events(), 1u);
        ASSERT_EQ(handle_pending(), noErr);
        EXPECT_EQ(live_contours(), 1) << "the new contour replaces the one before";
        ObjectRecHandle source = nullptr;
        ASSERT_TRUE(GetFirstMeshContourSource(&source));
        std::int32_t segments = 0;
        ASSERT_TRUE(BuildContourPatches(source, &segments));
        EXPECT_GE(segments, 5);
    }
}

TEST_F(ContourDocuments, RequestsQueuedTogetherAllImportIntoTheSameDocument)
{
    // A drag along the model list asks for several contours before the first arrives.
    WindowControlBlock* document = gCurDocControlBlock;
    // Set once for three requests, so the mode has to outlast the first two and end with the
    // third.
    gImportingMeshContour = 1;
    for (int n : { 1, 2, 3 })
        LoadMeshContourDocument(n);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(handle_pending(), noErr);
        EXPECT_EQ(gCurDocControlBlock, document) << "imported, not opened as a document";
        EXPECT_EQ(live_contours(), 1);
    }
    EXPECT_EQ(gImportingMeshContour, 0) << "the mode ends with the last request";
}

TEST_F(ContourDocuments, ContourNumbersOutsideTheTableAskForTheFirst)
{
    // 22 is the first number past the table, whose last entry is 21; -1 is the first one below it.
    for (int n : { -1, -22, 22, 1000 }) {
        LoadMeshContourDocument(n);
        ASSERT_EQ(lv::pending_apple_events(), 1u) << n;
        AEEventClass eventClass = 0;
        AEEventID eventID = 0;
        ASSERT_TRUE(lv::front_apple_event(&eventClass, &eventID));
        EXPECT_EQ(eventID, kAEOpenDocuments);
        // Emptied without handling, or the next number would find two events where one is
        // expected.
        lv::reset_apple_events();
    }
    EXPECT_EQ(ContourDocumentPath(-5), ContourDocumentPath(0));
    // The last valid number has a file of its own, so the fallback to the first does not start one
    // too early.
    EXPECT_NE(ContourDocumentPath(21), ContourDocumentPath(0));
    // Number 3 is valid, so here it is the absent file alone that keeps an event from being
    // queued.
    lv::set_bundle_directory("/nonexistent-bundle");
    LoadMeshContourDocument(3);
    EXPECT_EQ(lv::pending_apple_events(), 0u) << "no file, nothing asked for";
}

TEST_F(ContourDocuments, ADamagedContourIsRefusedAndTheUsersContourStays)
{
    gImportingMeshContour = 1;
    LoadMeshContourDocument(0);
    ASSERT_EQ(handle_pending(), noErr);
    ASSERT_EQ(live_contours(), 1);
    // Kept to compare by identity later: a count of one could not tell the user's contour from a
    // replacement.
    ObjectRecHandle mine = nullptr;
    ASSERT_TRUE(GetFirstMeshContourSource(&mine));

    // Copies of a real contour with the contents file cut short, emptied and overwritten.
    const std::string good = ContourDocumentPath(5);
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "lv-hostile-contours";
    // A failed assertion below leaves this folder behind, and the recursive copy would throw on
    // files that already exist.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    const std::string contents = std::string("/") + kContentsFolderName + "/" + kContentsFileName;
    // Measured on the intact file, which is never altered; it sets both the halfway cut and the
    // length of the noise.
    const auto size = std::filesystem::file_size(good + contents);
    const std::vector<std::pair<const char*, std::string>> damage = {
        { "cut.zqdx", "cut" }, { "empty.zqdx", "empty" }, { "noise.zqdx", "noise" } };
    for (const auto& [name, how] : damage) {
        SCOPED_TRACE(how);
        const std::filesystem::path package = base / name;
        std::filesystem::copy(good, package, std::filesystem::copy_options::recursive);
        const std::string file = package.string() + contents;
        if (how == "cut")
            std::filesystem::resize_file(file, size / 2);
        else if (how == "empty")
            std::filesystem::resize_file(file, 0);
        else {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            // Repeatable noise of the original length: byte 0 is 0, byte 1 is 7919 >> 3 = 989,
            // stored as 0xDD.
            for (std::uintmax_t i = 0; i < size; ++i)
                out.put(char((i * 7919u) >> 3));
        }
        gImportingMeshContour = 1;
        // Posted directly, since LoadMeshContourDocument takes a table number and cannot name a
        // damaged copy.
        lv::post_apple_event(kCoreEventClass, kAEOpenDocuments, { package.string() });
        handle_pending(); // the failure is reported to the user, the event itself is handled
        EXPECT_EQ(live_contours(), 1);
        ObjectRecHandle still = nullptr;
        ASSERT_TRUE(GetFirstMeshContourSource(&still));
        EXPECT_EQ(still, mine) << "the user's contour was not set aside";
        EXPECT_EQ(gImportingMeshContour, 0) << "the mode was for that open alone";
    }
    std::filesystem::remove_all(base);
}

}
