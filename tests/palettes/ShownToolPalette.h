// The tool palette made and shown for a test, disposed of when the test ends.
#pragma once

#include "palettes/ToolPalette.h"
#include "shell/menus/MenuEnabling.h"

#include <gtest/gtest.h>

namespace lv::test {

struct ShownToolPalette {
    WindowRef window = nullptr;
    ShownToolPalette()
    {
        EXPECT_EQ(CreateToolPaletteWindow(&window), noErr);
        if (window)
            ShowWindow(window);
    }
    ~ShownToolPalette()
    {
        if (window)
            DisposeWindow(window);
        gToolPaletteWindow = nullptr;
    }
    ShownToolPalette(const ShownToolPalette&) = delete;
    ShownToolPalette& operator=(const ShownToolPalette&) = delete;
};

}
