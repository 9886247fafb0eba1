// The interface sounds: the program's three 'snd ' resources are there and are sampled
// sounds the Sound Manager reads; playing them, or a name no resource has, never waits
// for a sound server.
#include "foundation/InterfaceSounds.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/sound/SampledSound.h"
#include "platform/sound/Sound.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class InterfaceSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sounds an earlier test played may still be on their way to the player: they
        // finish before the counts are cleared, or they would count here.
        EXPECT_TRUE(lv::wait_for_sounds(10));
        lv::test::reset_program_state();
        setenv("PULSE_SERVER", "unix:/nonexistent/lettrovane-test-sound-server", 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(lv::wait_for_sounds(10));
        unsetenv("PULSE_SERVER");
        lv::test::reset_program_state();
    }
};

}

TEST_F(InterfaceSounds, TheThreeSoundsAreShortSampledSounds)
{
    struct Case {
        const char* name;
        uint16_t bits;
        double longest; // seconds
    };
    const Case cases[] = { { "Tab Click", 8, 0.05 }, { "Slide Click", 8, 0.05 }, { "Ping", 16, 1.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Str255 name;
        lv::set_pstring(name, c.name);
        Handle h = GetNamedResource(FOUR_CHAR_CODE("snd "), name);
        ASSERT_TRUE(h);
        lv::SampledSound sound;
        ASSERT_EQ(lv::parse_snd_resource(reinterpret_cast<const uint8_t*>(*h), std::size_t(GetHandleSize(h)), sound), noErr);
        EXPECT_EQ(sound.bitsInFile, c.bits);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.rate, 22050u);
        EXPECT_GT(sound.frames(), 100u);
        EXPECT_LE(double(sound.frames()) / sound.rate, c.longest);
        // Not silence: the samples swing well away from the middle.
        int loudest = 0;
        for (int16_t s : sound.samples)
            loudest = std::max(loudest, std::abs(int(s)));
        EXPECT_GT(loudest, 8000);
        ReleaseResource(h);
    }
}

TEST_F(InterfaceSounds, PlayingGoesToThePlayerAndAMissingSoundIsSkipped)
{
    PlayTabClickSound();
    PlaySlideClickSound();
    PlayPingSound();
    Str255 missing;
    lv::set_pstring(missing, "No Such Sound");
    PlayNamedSound(missing);
    PlayNamedSound(nullptr);
    ASSERT_TRUE(lv::wait_for_sounds(10));
    // No server in the test: the three sounds reach the player, which drops them.
    EXPECT_EQ(lv::sounds_played() + lv::sounds_dropped(), 3u);
}
