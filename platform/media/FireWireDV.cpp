/*
 * Sends DV frames to a FireWire port, with both libraries loaded at run time. open() builds a
 * State holding the raw1394 handle and the DV transmitter, and send_frame() queues a copy of a
 * frame and runs the library's event loop once. The transmitter pulls its data through
 * State::fill(), which cuts the queued frames into DIF blocks. Data therefore moves on only while
 * the caller keeps calling send_frame().
 */
#include "platform/media/FireWireDV.h"

#include "platform/core/MacErrors.h"
#include "platform/files/LoadableLibrary.h"

#include "platform/media/CLinkageBegin_p.h"
#include <libiec61883/iec61883.h>
#include <libraw1394/raw1394.h>
#include "platform/media/CLinkageEnd_p.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace lv {

namespace {

struct FireWireCalls {
    decltype(&::raw1394_new_handle) raw1394_new_handle;
    decltype(&::raw1394_destroy_handle) raw1394_destroy_handle;
    decltype(&::raw1394_get_port_info) raw1394_get_port_info;
    decltype(&::raw1394_set_port) raw1394_set_port;
    decltype(&::raw1394_loop_iterate) raw1394_loop_iterate;
    decltype(&::iec61883_dv_xmit_init) iec61883_dv_xmit_init;
    decltype(&::iec61883_dv_xmit_start) iec61883_dv_xmit_start;
    decltype(&::iec61883_dv_xmit_stop) iec61883_dv_xmit_stop;
    decltype(&::iec61883_dv_close) iec61883_dv_close;
} g_fw;

LoadableLibrary& raw1394()
{
    static LoadableLibrary& library = *new LoadableLibrary("raw1394", LV_SONAME_libraw1394,
        { LV_LIBRARY_ENTRY(g_fw, raw1394_new_handle), LV_LIBRARY_ENTRY(g_fw, raw1394_destroy_handle),
            LV_LIBRARY_ENTRY(g_fw, raw1394_get_port_info), LV_LIBRARY_ENTRY(g_fw, raw1394_set_port),
            LV_LIBRARY_ENTRY(g_fw, raw1394_loop_iterate) });
    return library;
}

LoadableLibrary& iec61883()
{
    static LoadableLibrary& library = *new LoadableLibrary("iec61883", LV_SONAME_libiec61883,
        { LV_LIBRARY_ENTRY(g_fw, iec61883_dv_xmit_init), LV_LIBRARY_ENTRY(g_fw, iec61883_dv_xmit_start),
            LV_LIBRARY_ENTRY(g_fw, iec61883_dv_xmit_stop), LV_LIBRARY_ENTRY(g_fw, iec61883_dv_close) });
    return library;
}

// Gives the call table only when both libraries are available; otherwise `why`, when given, gets
// the error of the first one that is not.
const FireWireCalls* firewire(std::string* why)
{
    for (LoadableLibrary* library : { &raw1394(), &iec61883() })
        if (!library->available()) {
            if (why)
                *why = library->error();
            return nullptr;
        }
    return &g_fw;
}

// The unit in which the transmitter asks for data: an NTSC frame is 120,000 / 480 = 250 blocks, a
// PAL frame 144,000 / 480 = 300.
constexpr std::size_t kDIFBlockBytes = 480;
// Frames waiting beyond this are dropped oldest first: the output shows the present.
constexpr std::size_t kMaxQueuedFrames = 4;

}

// The transmitter keeps a raw pointer to this object for fill(), so it must stay at one address
// while `dv` is open.
struct FireWireDVOutput::State {
    raw1394handle_t handle = nullptr;
    iec61883_dv_t dv = nullptr;
    bool pal = false;
    std::deque<std::vector<std::uint8_t>> queue;
    std::vector<std::uint8_t> current; // the frame being sent (repeated when none is queued)
    // Bytes of `current` already handed to the transmitter.
    std::size_t offset = 0;

    // The transmitter was created on the handle, so it is stopped and closed before the handle
    // goes. Null checks let this also clean up after an open() that failed part way.
    ~State()
    {
        if (dv) {
            g_fw.iec61883_dv_xmit_stop(dv);
            g_fw.iec61883_dv_close(dv);
        }
        if (handle)
            g_fw.raw1394_destroy_handle(handle);
    }

    // The transmitter asks for the next DIF blocks of the stream.
    static int fill(unsigned char* data, int blocks, unsigned int, void* self)
    {
        auto* s = static_cast<State*>(self);
        // A negative count would become a huge size once converted to unsigned, so it is taken as
        // 0.
        std::size_t wanted = std::size_t(std::max(blocks, 0)) * kDIFBlockBytes;
        while (wanted > 0) {
            // The next frame is taken only when the current one is used up, so frames are never
            // mixed within one picture. With an empty queue only the offset goes back to 0, which
            // repeats the current frame.
            if (s->offset >= s->current.size()) {
                if (!s->queue.empty()) {
                    s->current = std::move(s->queue.front());
                    s->queue.pop_front();
                }
                s->offset = 0;
                if (s->current.empty())
                    return -1; // nothing to send yet
            }
            // A request may span two frames: with 960 bytes wanted at offset 119,520 of an NTSC
            // frame, this pass copies the last 480 and the next pass takes 480 from the start of
            // the following frame.
            const std::size_t n = std::min(wanted, s->current.size() - s->offset);
            std::memcpy(data, s->current.data() + s->offset, n);
            data += n;
            s->offset += n;
            wanted -= n;
        }
        return 0;
    }
};

std::string firewire_library_problem()
{
    std::string why;
    return firewire(&why) ? std::string() : why;
}

// Defined here because the unique_ptr needs the complete State to destroy it.
FireWireDVOutput::FireWireDVOutput() = default;
FireWireDVOutput::~FireWireDVOutput() = default;

void FireWireDVOutput::close() { m_state.reset(); }

OSErr FireWireDVOutput::open(bool pal, int port)
{
    close();
    if (!firewire(nullptr))
        return noCodecErr;
    // Held locally until everything has started, so each failure return below releases what was
    // opened so far.
    auto s = std::make_unique<State>();
    s->pal = pal;
    s->handle = g_fw.raw1394_new_handle();
    if (!s->handle)
        return notOpenErr;
    raw1394_portinfo ports[16];
    const int count = g_fw.raw1394_get_port_info(s->handle, ports, 16);
    if (count <= 0 || port < 0 || port >= count || g_fw.raw1394_set_port(s->handle, port) < 0)
        return notOpenErr;
    s->dv = g_fw.iec61883_dv_xmit_init(s->handle, pal ? 1 : 0, &State::fill, s.get());
    if (!s->dv || g_fw.iec61883_dv_xmit_start(s->dv, 63) < 0)
        return ioErr;
    // Moving the unique_ptr leaves the State where it is, so the pointer given to the transmitter
    // stays valid.
    m_state = std::move(s);
    return noErr;
}

OSErr FireWireDVOutput::send_frame(const std::uint8_t* frame, std::size_t size)
{
    // The exact size check also keeps `current` a whole number of DIF blocks.
    State* s = m_state.get();
    if (!s || !frame || size != dv_frame_bytes(s->pal))
        return paramErr;
    if (s->queue.size() >= kMaxQueuedFrames)
        s->queue.pop_front();
    s->queue.emplace_back(frame, frame + size);
    return g_fw.raw1394_loop_iterate(s->handle) < 0 ? OSErr(ioErr) : OSErr(noErr);
}

}
