/*
 * Turns the bytes of a sound resource into 16-bit samples in memory. parse_snd_resource drives the
 * steps: command_list finds the commands, header_offset picks the first one that points at a sound
 * header, and read_samples decodes that header and the samples behind it. They share one Reader,
 * which checks its reads against the resource's size, and pass plain offsets from the resource's
 * start. A step that fails answers false, and the caller then gets an empty result.
 */
#include "platform/sound/SampledSound.h"

#include <cmath>
#include <new>

namespace lv {

namespace {

constexpr uint16_t kDataPointerFlag = 0x8000;
constexpr uint16_t kSoundCmd = 80;
constexpr uint16_t kBufferCmd = 81;
constexpr uint8_t kStandardHeader = 0x00;
constexpr uint8_t kExtendedHeader = 0xFF;
constexpr std::size_t kStandardHeaderSize = 22;
constexpr std::size_t kExtendedHeaderSize = 64;
// Below this a header is taken for damaged: no sampled sound is that slow.
constexpr uint32_t kMinRate = 1000;

// Big-endian reads that answer false past the end.
class Reader {
public:
    // Borrows the bytes without copying them, so they must outlive the Reader.
    Reader(const uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool u8(std::size_t at, uint8_t& v) const
    {
        if (at >= m_size)
            return false;
        v = m_data[at];
        return true;
    }
    bool u16(std::size_t at, uint16_t& v) const
    {
        // Subtracting after the first test cannot wrap, whereas at + 2 could for an offset near
        // the top of the range.
        if (at > m_size || m_size - at < 2)
            return false;
        v = uint16_t(m_data[at] << 8 | m_data[at + 1]);
        return true;
    }
    bool u32(std::size_t at, uint32_t& v) const
    {
        uint16_t hi = 0, lo = 0;
        if (!u16(at, hi) || !u16(at + 2, lo))
            return false;
        v = uint32_t(hi) << 16 | lo;
        return true;
    }
    bool has(std::size_t at, std::size_t n) const { return at <= m_size && n <= m_size - at; }
    // Checks nothing itself: the caller must first have confirmed the range with has.
    const uint8_t* at(std::size_t offset) const { return m_data + offset; }

private:
    const uint8_t* m_data;
    std::size_t m_size;
};

// Where the command list starts, by the format word.
bool command_list(const Reader& in, std::size_t& at)
{
    uint16_t format = 0, count = 0;
    if (!in.u16(0, format))
        return false;
    if (format == 2) {
        at = 4;
        return true;
    }
    if (format != 1 || !in.u16(2, count))
        return false;
    // Each data format entry takes 6 bytes after two leading words, so a count of 1 puts the
    // commands at 4 + 6 = 10.
    at = 4 + std::size_t(count) * 6;
    return in.has(0, at);
}

// The offset of the sound header the first sound or buffer command points at.
bool header_offset(const Reader& in, std::size_t& header)
{
    std::size_t at = 0;
    uint16_t count = 0;
    if (!command_list(in, at) || !in.u16(at, count))
        return false;
    at += 2;
    // Commands are 8 bytes apart, with the command word at 0 and param2 at 4. The first match ends
    // the search, so later commands are not looked at; a list cut short before a match fails.
    for (uint16_t i = 0; i < count; ++i, at += 8) {
        uint16_t cmd = 0;
        uint32_t param2 = 0;
        if (!in.u16(at, cmd) || !in.u32(at + 4, param2))
            return false;
        // Clearing the top bit leaves the command number: 0x8051 becomes 0x51, which is 81.
        const uint16_t kind = cmd & ~kDataPointerFlag;
        if ((cmd & kDataPointerFlag) && (kind == kSoundCmd || kind == kBufferCmd)) {
            header = param2;
            return true;
        }
    }
    return false;
}

// Moves the midpoint to zero and widens to 16 bits: 0 becomes -32768, 128 becomes 0 and 255
// becomes 32512.
int16_t from_offset_binary(uint8_t v) { return int16_t((int(v) - 128) * 256); }

bool read_samples(const Reader& in, std::size_t header, SampledSound& out)
{
    uint32_t samplePtr = 0, lengthOrChannels = 0, rate = 0;
    uint8_t encoding = 0;
    // The word at 4 is the sample count in a standard header but the channel count in an extended
    // one, so it is interpreted once the encoding is known. A nonzero samplePtr is refused, since
    // samples are read only from directly behind the header.
    if (!in.u32(header, samplePtr) || !in.u32(header + 4, lengthOrChannels) || !in.u32(header + 8, rate)
        || !in.u8(header + 20, encoding) || samplePtr != 0)
        return false;
    // The rate is unsigned 16.16 (22254.5454 Hz is 0x56EE8BA3).
    const uint32_t hz = uint32_t(std::lround(rate / 65536.0));
    if (hz < kMinRate)
        return false;
    std::size_t frames = 0, start = 0;
    uint16_t channels = 1, bits = 8;
    if (encoding == kStandardHeader) {
        frames = lengthOrChannels;
        start = header + kStandardHeaderSize;
    } else if (encoding == kExtendedHeader) {
        uint32_t count = 0;
        if (lengthOrChannels < 1 || lengthOrChannels > 2 || !in.u32(header + 22, count) || !in.u16(header + 48, bits)
            || (bits != 8 && bits != 16))
            return false;
        channels = uint16_t(lengthOrChannels);
        frames = count;
        start = header + kExtendedHeaderSize;
    } else {
        return false; // compressed samples
    }
    const std::size_t bytes = bits / 8;
    // A frame takes at most 2 channels * 2 bytes = 4 bytes, so limiting frames to a quarter of the
    // range keeps the product from overflowing before has tests it.
    if (frames == 0 || !in.has(start, 0) || frames > (std::size_t(-1) / 4) || !in.has(start, frames * channels * bytes))
        return false;
    out.rate = hz;
    out.channels = channels;
    out.bitsInFile = bits;
    // This may throw when memory runs out, with out already partly filled; parse_snd_resource
    // catches that and empties it.
    out.samples.resize(frames * channels);
    const uint8_t* p = in.at(start);
    // 16-bit samples are put together high byte first, whatever the machine's byte order: 0xFF
    // 0xFE becomes -2.
    for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = bytes == 1 ? from_offset_binary(p[i]) : int16_t(uint16_t(p[2 * i] << 8 | p[2 * i + 1]));
    return true;
}

}

OSErr parse_snd_resource(const uint8_t* data, std::size_t size, SampledSound& out)
{
    // Cleared before the null test, so even that early return leaves no earlier sound behind.
    out = SampledSound {};
    if (!data)
        return badFormat;
    const Reader in(data, size);
    std::size_t header = 0;
    bool ok = false;
    try {
        // read_samples runs only once header_offset has set the header offset.
        ok = header_offset(in, header) && read_samples(in, header, out);
    } catch (const std::bad_alloc&) {
        out = SampledSound {};
        return memFullErr;
    }
    if (!ok)
        out = SampledSound {};
    return ok ? OSErr(noErr) : OSErr(badFormat);
}

}
