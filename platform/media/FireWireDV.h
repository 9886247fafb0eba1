// Live DV onto a FireWire (IEEE 1394) port through libiec61883 and libraw1394, which are
// opened on first use. The sink takes DV frames as the DV encoder makes them (raw DIF
// frames: 120,000 bytes for NTSC, 144,000 for PAL) and transmits them on isochronous
// channel 63; a frame not ready in time repeats the last one. Without a FireWire port (the
// usual case on a present-day machine) open() fails and nothing is sent.
#pragma once

#include "platform/media/MediaErrors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lv {

// The size of one DV frame of the standard.
constexpr std::size_t dv_frame_bytes(bool pal) { return pal ? 144000 : 120000; }

// Why no FireWire output can be opened here: the library that cannot be loaded ("" when
// both load; a missing port is open()'s answer).
std::string firewire_library_problem();

class FireWireDVOutput {
public:
    FireWireDVOutput();
    ~FireWireDVOutput();
    FireWireDVOutput(const FireWireDVOutput&) = delete;
    FireWireDVOutput& operator=(const FireWireDVOutput&) = delete;

    // Opens the port for NTSC or PAL DV: noCodecErr without the libraries, notOpenErr
    // when the machine has no FireWire port (or none of that number), ioErr when the
    // transmission does not start.
    [[nodiscard]] OSErr open(bool pal, int port = 0);
    bool is_open() const { return bool(m_state); }
    // Queues one frame of the standard's size (paramErr for another size or when not
    // open) and lets the transmitter take what it needs.
    [[nodiscard]] OSErr send_frame(const std::uint8_t* frame, std::size_t size);
    void close();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}
