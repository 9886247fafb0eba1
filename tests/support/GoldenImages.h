// Reviewed golden images: a rendering compared with its stored golden under tests/fixtures.
#pragma once

#include "support/ImagePredicate.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lv::test {

// Compares with the golden image `relative` under tests/fixtures, after writing the actual
// image to the test output folder under the golden's file name. With LV_UPDATE_GOLDENS set
// the golden is rewritten from the actual image first.
inline ::testing::AssertionResult MatchesGolden(const std::string& relative, const ImageView& actual, int tolerance)
{
    const std::filesystem::path name = std::filesystem::path(relative).filename();
    write_png(test_output_dir() + "/" + name.string(), actual);
    const std::string golden = fixture_path(relative);
    if (std::getenv("LV_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        if (!write_png(golden, actual))
            return ::testing::AssertionFailure() << "could not write the golden image " << golden;
    }
    Image expected;
    if (!read_png(golden, expected))
        return ::testing::AssertionFailure() << "no golden image " << golden;
    return ImagesMatch(name.stem().string(), actual, expected.view(), tolerance);
}

}
