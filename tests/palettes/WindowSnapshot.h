// A window of the palettes drawn into a PNG of the test's output folder, to look at.
#pragma once

#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv::test {

inline void snapshot_window(WindowRef window, const char* name)
{
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    ImageView image { pixels.data(), width, height, width };
    write_png(test_output_dir() + "/" + name + ".png", image);
}

}
