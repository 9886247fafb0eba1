// A 32-bit offscreen world made current for a test, with its pixels readable and
// writable to a PNG for looking at.
#pragma once

#include "foundation/QDStateSavers.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lv::test {

// Gives a test a 32-bit world to draw in and read back. make_world resets the program state and
// switches drawing to the new world, so it has to run before pixel or save.
struct OffscreenWorldTest : ::testing::Test {
    void make_world(SInt16 width, SInt16 height)
    {
        reset_program_state();
        const Rect bounds { 0, 0, height, width };
        ASSERT_EQ(NewGWorld(&m_world, 32, &bounds, nullptr, nullptr, 0), noErr);
        m_saved = std::make_unique<StSaveGWorld>(m_world);
        EraseRect(&bounds);
    }
    void TearDown() override
    {
        // The saver goes first, so drawing has left the world before it is disposed.
        m_saved.reset();
        if (m_world)
            DisposeGWorld(m_world);
        reset_program_state();
    }
    UInt32 pixel(int x, int y) const
    {
        PixMapHandle pm = GetGWorldPixMap(m_world);
        // The row offset is in bytes, x in whole pixels. The mask drops the top byte, so tests
        // compare plain RGB.
        return reinterpret_cast<UInt32*>((*pm)->baseAddr + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    }
    void save(const std::string& name) const
    {
        PixMapHandle pm = GetGWorldPixMap(m_world);
        const Rect& b = (*pm)->bounds;
        Image shot(b.right - b.left, b.bottom - b.top);
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                shot.at(x, y) = pixel(x, y) | 0xFF000000u;
        write_png(test_output_dir() + "/" + name, shot.view());
    }
    GWorldPtr m_world = nullptr;
    std::unique_ptr<StSaveGWorld> m_saved;
};

}
