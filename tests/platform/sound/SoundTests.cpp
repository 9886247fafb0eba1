// The Sound Manager: 'snd ' resources read with every length checked, and SndPlay, which
// never makes its caller wait, also when no sound server is there.
#include "platform/files/LoadableLibrary.h"
#include "platform/sound/SampledSound.h"
#include "platform/sound/Sound.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Resources are big-endian, so the high byte goes first; bits above the low 16 are dropped.
void put16(Bytes& b, unsigned v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void put32(Bytes& b, uint32_t v)
{
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

// A sound header: standard (8-bit mono) or extended (8- or 16-bit, one or two channels).
Bytes header(bool extended, uint32_t rate, uint16_t bits, uint16_t channels, const Bytes& samples)
{
    // The standard header is 22 bytes long and the extended one 64, with the samples straight
    // after. The damage offsets in RefusesDamagedResources depend on this layout.
    Bytes b;
    put32(b, 0); // the samples follow
    // A frame is one sample for every channel: 8 bytes of 16-bit stereo make 2 frames. bits must
    // be at least 8 and channels not 0, or this divides by zero.
    const uint32_t frames = uint32_t(samples.size() / (bits / 8) / channels);
    // The same field means different things: the standard header counts its samples here, the
    // extended one its channels, with the frame count following at offset 22.
    put32(b, extended ? channels : frames);
    // The rate is 16.16 fixed point, with whole hertz in the upper half, so it must stay below
    // 65536.
    put32(b, rate << 16);
    put32(b, 0);
    put32(b, 0);
    b.push_back(extended ? 0xFF : 0x00);
    b.push_back(60);
    if (extended) {
        put32(b, frames);
        b.insert(b.end(), 10, 0); // the AIFF rate, not read
        put32(b, 0);
        put32(b, 0);
        put32(b, 0);
        put16(b, bits);
        b.insert(b.end(), 14, 0);
    }
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Format 1 with one data format, or format 2; one buffer command pointing at the header.
Bytes snd(int format, const Bytes& soundHeader)
{
    Bytes b;
    put16(b, unsigned(format));
    if (format == 1) {
        put16(b, 1);
        put16(b, 5);
        put32(b, 0x80);
    } else {
        put16(b, 0);
    }
    put16(b, 1);
    put16(b, 0x8000 | 81);
    put16(b, 0);
    // The offset counts from the start of the resource and steps over its own four bytes: 16 + 4 =
    // 20 in format 1, 10 + 4 = 14 in format 2.
    put32(b, uint32_t(b.size() + 4));
    b.insert(b.end(), soundHeader.begin(), soundHeader.end());
    return b;
}

OSErr parse(const Bytes& b, lv::SampledSound& out) { return lv::parse_snd_resource(b.data(), b.size(), out); }

}

TEST(SampledSound, ReadsBothFormatsAndBothHeaders)
{
    struct Case {
        const char* what;
        Bytes resource;
        uint32_t rate;
        uint16_t channels, bits;
        std::vector<int16_t> samples;
    };
    // 8-bit samples are unsigned around 0x80 and widen as (byte - 128) * 256, so 0xC0 becomes 64 *
    // 256. 16-bit samples are signed and pass unchanged. bitsInFile still tells the depth before
    // widening.
    const Case cases[] = {
        { "format 1, standard header", snd(1, header(false, 22050, 8, 1, { 0x80, 0xFF, 0x00, 0xC0 })), 22050, 1, 8,
            { 0, 127 * 256, -128 * 256, 64 * 256 } },
        { "format 2, standard header", snd(2, header(false, 11025, 8, 1, { 0x81, 0x7F })), 11025, 1, 8, { 256, -256 } },
        { "extended header, 16-bit stereo", snd(1, header(true, 44100, 16, 2, { 0x7F, 0xFF, 0x80, 0x00, 0x00, 0x01, 0xFF, 0xFF })),
            44100, 2, 16, { 32767, -32768, 1, -1 } },
        { "extended header, 8-bit", snd(2, header(true, 8000, 8, 1, { 0x00, 0x80 })), 8000, 1, 8, { -32768, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lv::SampledSound sound;
        ASSERT_EQ(parse(c.resource, sound), noErr);
        EXPECT_EQ(sound.rate, c.rate);
        EXPECT_EQ(sound.channels, c.channels);
        EXPECT_EQ(sound.bitsInFile, c.bits);
        EXPECT_EQ(sound.samples, c.samples);
    }
}

TEST(SampledSound, RefusesDamagedResources)
{
    const Bytes good = snd(1, header(false, 22050, 8, 1, Bytes(40, 0x90)));
    const Bytes goodExtended = snd(1, header(true, 22050, 16, 1, Bytes(40, 0x10)));
    // This must stay a constant with a constant initialiser, because the lambdas below use it
    // without capturing it.
    const std::size_t at = 20; // the header of a format 1 resource
    struct Case {
        const char* what;
        const Bytes& base;
        std::function<void(Bytes&)> damage;
    };
    // Each entry changes as few bytes as its fault needs. For example, a 1 at at + 6 turns the
    // length 40 into 0x0128, or 296 samples where 40 exist, and 0x01F4 in the upper half of the
    // rate is 500 Hz.
    const Case cases[] = {
        { "format 3", good, [](Bytes& b) { b[1] = 3; } },
        { "data formats past the end", good, [](Bytes& b) { b[2] = 0x7F; } },
        { "no commands", good, [](Bytes& b) { b[11] = 0; } },
        { "a command without the data pointer flag", good, [](Bytes& b) { b[12] = 0x00; } },
        { "a command that plays no samples", good, [](Bytes& b) { b[13] = 44; } },
        { "header past the end", good, [](Bytes& b) { b[16] = 0x7F; } },
        { "samples elsewhere in memory", good, [](Bytes& b) { b[at + 3] = 1; } },
        { "rate 0", good, [](Bytes& b) { b[at + 8] = 0, b[at + 9] = 0; } },
        { "rate 500 Hz", good, [](Bytes& b) { b[at + 8] = 0x01, b[at + 9] = 0xF4; } },
        { "compressed samples", good, [](Bytes& b) { b[at + 20] = 0xFE; } },
        { "more samples than there are", good, [](Bytes& b) { b[at + 6] = 1; } },
        { "no samples", good, [](Bytes& b) { b[at + 4] = b[at + 5] = b[at + 6] = b[at + 7] = 0; } },
        { "three channels", goodExtended, [](Bytes& b) { b[at + 7] = 3; } },
        { "12-bit samples", goodExtended, [](Bytes& b) { b[at + 49] = 12; } },
        { "frames past the end", goodExtended, [](Bytes& b) { b[at + 22] = 0x40; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Work on a copy, so that every case starts from an undamaged resource.
        Bytes b = c.base;
        c.damage(b);
        lv::SampledSound sound;
        EXPECT_EQ(parse(b, sound), badFormat);
        EXPECT_TRUE(sound.samples.empty());
    }
    // Every proper prefix must be refused, from no bytes at all to one byte short, where only the
    // last sample is incomplete.
    for (const Bytes* base : { &good, &goodExtended })
        for (std::size_t n = 0; n < base->size(); ++n) {
            lv::SampledSound sound;
            ASSERT_EQ(parse(Bytes(base->begin(), base->begin() + std::ptrdiff_t(n)), sound), badFormat) << n << " bytes";
        }
}

// No sound server (a build machine, a desktop without sound): SndPlay still answers at
// once, the player drops the sound and nothing is left waiting.
TEST(SndPlay, WithoutASoundServerTheSoundIsDroppedAndNothingWaits)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/lettrovane-test-sound-server", 1);
    // Sounds from earlier tests must finish before the counts are reset, or they would be counted
    // here.
    ASSERT_TRUE(lv::wait_for_sounds(10));
    lv::reset_sound_counts();
    const Bytes resource = snd(1, header(false, 22050, 8, 1, Bytes(2205, 0x90)));
    Handle h = NewHandle(Size(resource.size()));
    ASSERT_TRUE(h);
    std::memcpy(*h, resource.data(), resource.size());
    // The missing server is not reported to the caller: the result is noErr, and only the dropped
    // count shows it.
    EXPECT_EQ(SndPlay(nullptr, h, true), noErr);
    DisposeHandle(h); // the samples were copied
    // Wait before reading the counts, since the sound is dealt with apart from the SndPlay call.
    EXPECT_TRUE(lv::wait_for_sounds(10));
    EXPECT_EQ(lv::sounds_dropped(), 1u);
    EXPECT_EQ(lv::sounds_played(), 0u);

    EXPECT_EQ(SndPlay(nullptr, nullptr, true), nilHandleErr);
    // Six bytes of 0x11 give format 0x1111, neither 1 nor 2, so the resource is refused before
    // anything is queued.
    Handle junk = NewHandle(6);
    std::memset(*junk, 0x11, 6);
    EXPECT_EQ(SndPlay(nullptr, junk, false), badFormat);
    DisposeHandle(junk);
    // The counts and the environment belong to the whole process, so both are cleared for the
    // tests that follow.
    lv::reset_sound_counts();
    unsetenv("PULSE_SERVER");
}

TEST(SndPlay, WithoutThePulseAudioLibraryTheSoundIsDroppedAndNothingWaits)
{
    ASSERT_TRUE(lv::wait_for_sounds(10));
    // A local object, so the replacement lasts past the final wait; it is made only once earlier
    // sounds are done.
    lv::ReplacedLibraryFile missing("pulse-simple", "liblettrovane-no-pulse-simple.so.0");
    lv::reset_sound_counts();
    const Bytes resource = snd(1, header(false, 22050, 8, 1, Bytes(2205, 0x90)));
    Handle h = NewHandle(Size(resource.size()));
    ASSERT_TRUE(h);
    std::memcpy(*h, resource.data(), resource.size());
    EXPECT_EQ(SndPlay(nullptr, h, true), noErr);
    // The second call shows that a failed load is also handled when it is met again, and that the
    // handle is still the caller's after the first.
    EXPECT_EQ(SndPlay(nullptr, h, true), noErr);
    DisposeHandle(h);
    EXPECT_TRUE(lv::wait_for_sounds(10));
    EXPECT_EQ(lv::sounds_dropped(), 2u);
    EXPECT_EQ(lv::sounds_played(), 0u);
    lv::reset_sound_counts();
}

// PulseAudio is opened on first use: a program built on this layer does not have the
// loader map it, and the libraries it needs, before it starts.
TEST(SndPlay, TheLayerDoesNotLinkPulseAudio)
{
    std::string listing;
    // The link is resolved here because /proc/self/exe read inside the child process would name
    // the child's own program.
    ASSERT_EQ(lv::test::run_program({ "ldd", std::filesystem::read_symlink("/proc/self/exe").string() }, &listing), 0);
    // Proves that the listing is real: an empty one would pass the next check without showing
    // anything.
    ASSERT_NE(listing.find("libc.so"), std::string::npos) << listing;
    // The bare prefix also matches libpulse-simple, and ldd lists indirect dependencies too.
    EXPECT_EQ(listing.find("libpulse"), std::string::npos) << listing;
}
