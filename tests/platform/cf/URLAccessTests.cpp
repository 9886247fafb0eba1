// Network reads through libcurl, which is opened by the first one: a computer without the
// library gets an error code, not a crash, and files are read without it.
#include "platform/cf/CoreFoundation.h"
#include "platform/files/LoadableLibrary.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The error code of a read of `address`, 0 when it succeeded.
SInt32 read_error(const std::string& address)
{
    CFStringRef text = CFStringCreateWithCString(nullptr, address.c_str(), kCFStringEncodingUTF8);
    CFURLRef url = CFURLCreateWithString(nullptr, text, nullptr);
    CFRelease(text);
    CFDataRef data = nullptr;
    SInt32 code = 1;
    const bool read = CFURLCreateDataAndPropertiesFromResource(nullptr, url, &data, nullptr, nullptr, &code);
    CFRelease(url);
    if (data)
        CFRelease(data);
    EXPECT_EQ(read, code == 0);
    return code;
}

TEST(URLAccess, ALoopbackReadFailsWithItsReasonWithOrWithoutTheLibrary)
{
    // Port 9 on this machine: nothing listens there, so the connection is refused.
    const std::string address = "http://127.0.0.1:9/list.plist";
    struct Case {
        bool libraryMissing;
        SInt32 error;
    } const cases[] = {
        { false, kCFURLRemoteHostUnavailableError },
        { true, kCFURLUnknownError },
        { false, kCFURLRemoteHostUnavailableError }, // the library comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.libraryMissing ? "without libcurl" : "with libcurl");
        std::optional<lv::ReplacedLibraryFile> missing;
        if (c.libraryMissing)
            missing.emplace("curl", "liblettrovane-no-curl.so.4");
        const unsigned before = lv::url_fetch_count();
        EXPECT_EQ(read_error(address), c.error);
        EXPECT_EQ(lv::url_fetch_count(), before + 1);
    }
}

TEST(URLAccess, FilesAreReadWithoutTheNetworkLibrary)
{
    lv::ReplacedLibraryFile missing("curl", "liblettrovane-no-curl.so.4");
    const std::filesystem::path file = std::filesystem::temp_directory_path()
        / ("lv-url-access-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "hello";
    EXPECT_EQ(read_error("file://" + file.string()), 0);
    std::filesystem::remove(file);
}

// libcurl is opened on first use: a program built on this layer does not have the loader
// map it, and the libraries it needs, before it starts.
TEST(URLAccess, TheLayerDoesNotLinkCurl)
{
    std::string listing;
    ASSERT_EQ(lv::test::run_program({ "ldd", std::filesystem::read_symlink("/proc/self/exe").string() }, &listing), 0);
    ASSERT_NE(listing.find("libc.so"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("libcurl"), std::string::npos) << listing;
}

}
