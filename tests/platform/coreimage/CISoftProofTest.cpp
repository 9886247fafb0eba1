// Soft proofing opens lcms2 only when a profile is first read: start-up never maps it, and
// a computer without it gets no proof rather than a program that cannot start.
#include "platform/coreimage/CISoftProof.h"
#include "platform/files/LoadableLibrary.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kPrinterProfile = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";

bool mapped(const std::string& prefix)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

TEST(CISoftProof, TheLayerDoesNotLinkLcms2)
{
    std::string listing;
    ASSERT_EQ(lv::test::run_program({ "ldd", std::filesystem::read_symlink("/proc/self/exe").string() }, &listing), 0);
    ASSERT_NE(listing.find("libc.so"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("liblcms2"), std::string::npos) << listing;
}

TEST(CISoftProof, WithoutLcms2NothingIsProofedAndNothingBreaks)
{
    if (!std::filesystem::exists(kPrinterProfile))
        GTEST_SKIP() << "Ghostscript's CMYK profile is not installed";
    {
        const lv::ReplacedLibraryFile missing("lcms2", "liblcms2-not-here.so.2");
        EXPECT_TRUE(CISoftProofCube(kPrinterProfile, 8).empty());
        EXPECT_TRUE(CIListProfiles({ std::filesystem::path(kPrinterProfile).parent_path().string() }).empty());
    }
    // Once it can be found, the same calls proof: a CMYK press cannot print pure sRGB blue.
    const std::vector<double> cube = CISoftProofCube(kPrinterProfile, 8);
    ASSERT_EQ(cube.size(), std::size_t(8 * 8 * 8 * 4));
    EXPECT_TRUE(mapped("liblcms2"));
    const std::size_t blue = std::size_t(7 * 64) * 4;
    EXPECT_GT(cube[blue], 0.05) << "blue's red is raised by the press's gamut";
    EXPECT_EQ(cube[3], 1.0);
    const auto found = CIListProfiles({ std::filesystem::path(kPrinterProfile).parent_path().string() });
    EXPECT_FALSE(found.empty());
}

}
