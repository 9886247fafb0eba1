// The harnesses linked into the replay program, by name; the table is written by the build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lv::fuzz {

struct ReplayHarness {
    const char* name;
    int (*entry)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayHarness kReplayHarnesses[];
extern const std::size_t kReplayHarnessCount;

}
