// Ending the program while start-up's font loader is still at work: the exit must wait for
// the loader, not destroy the tables it is reading under it (a segmentation fault with
// no message).
#include "platform/fonts/FontRegistry.h"
#include "platform/toolbox/Processes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

[[noreturn]] void exit_while_fonts_load(int delayMs)
{
    lv::start_loading_fonts();
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ExitToShell();
}

[[noreturn]] void return_while_fonts_load(int delayMs)
{
    // The normal quit's path: the loader is stopped, then static data goes.
    lv::start_loading_fonts();
    if (delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    lv::stop_loading_fonts();
    std::exit(0);
}

TEST(ExitToShellDeath, EndsCleanlyAtEveryStageOfFontLoading)
{
    // Each case runs in a fresh process, so the loader starts anew; the delays catch it
    // in fontconfig's set-up, opening the first faces and walking every family.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int round = 0; round < 3; ++round)
        for (int delayMs : { 0, 1, 5, 20, 60, 150, 300 }) {
            SCOPED_TRACE(testing::Message() << "delay " << delayMs << " ms, round " << round);
            EXPECT_EXIT(exit_while_fonts_load(delayMs), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        }
    for (int delayMs : { 0, 20, 150 }) {
        SCOPED_TRACE(testing::Message() << "delay " << delayMs << " ms");
        EXPECT_EXIT(return_while_fonts_load(delayMs), ::testing::ExitedWithCode(0), "");
    }
}

TEST(FontLoaderStop, FontsStillLoadOnFirstUseAfterAStop)
{
    lv::start_loading_fonts();
    lv::stop_loading_fonts();
    lv::stop_loading_fonts(); // a second stop changes nothing
    EXPECT_FALSE(lv::resolve_family("Helvetica").empty());
    EXPECT_NE(lv::font_for_number(21), nullptr);
}

}
