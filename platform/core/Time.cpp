/*
 * Serves ticks from the steady clock or, while a flag is on, from a manual counter, and keeps the
 * random seed that successive Random calls advance.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
const auto g_start = std::chrono::steady_clock::now();
SInt32 g_randSeed = 1;
bool g_manualTicks = false;
UInt32 g_manualTickCount = 0;
}

namespace lv {
void set_manual_ticks(bool on)
{
    g_manualTicks = on;
    // Switching either way restarts the count at 0.
    g_manualTickCount = 0;
}
void advance_ticks(UInt32 ticks) { g_manualTickCount += ticks; }
}

UInt32 TickCount()
{
    if (g_manualTicks)
        return g_manualTickCount;
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    // Multiplying before dividing keeps the fractions of a second: 50,000 µs gives 3 ticks.
    return UInt32(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() * 60 / 1000000);
}

void Delay(UInt32 numTicks, UInt32* finalTicks)
{
    if (g_manualTicks) {
        lv::advance_ticks(numTicks);
        if (finalTicks)
            *finalTicks = TickCount();
        return;
    }
    // Widened to 64 bits because the product outgrows 32 bits from 4,295 ticks.
    std::this_thread::sleep_for(std::chrono::microseconds(UInt64(numTicks) * 1000000 / 60));
    if (finalTicks)
        *finalTicks = TickCount();
}

void GetDateTime(UInt32* secs)
{
    // 66 years with 17 leap days: 24,107 days of 86,400 seconds.
    constexpr std::int64_t kUnixFrom1904 = 2082844800;
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    *secs = UInt32(std::int64_t(now) + local.tm_gmtoff + kUnixFrom1904);
}

short Random()
{
    // Park and Miller's minimal standard generator, as QuickDraw's Random uses;
    // the result is the low 16 bits of the new seed, with −32768 mapped to 0.
    std::int64_t next = (std::int64_t(UInt32(g_randSeed) & 0x7FFFFFFF) * 16807) % 0x7FFFFFFF;
    // Zero would multiply to zero for good; masked seeds 0 and 0x7FFFFFFF both lead here.
    if (next == 0)
        next = 1;
    g_randSeed = SInt32(next);
    short r = short(SInt16(UInt16(next & 0xFFFF)));
    return r == -32768 ? 0 : r;
}

SInt32 GetQDGlobalsRandomSeed() { return g_randSeed; }
void SetQDGlobalsRandomSeed(SInt32 seed) { g_randSeed = seed; }
