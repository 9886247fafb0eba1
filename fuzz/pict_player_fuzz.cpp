// libFuzzer entry: the picture player over arbitrary bytes, drawing into a small world.
#include "platform/quickdraw/QDOffscreen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GWorldPtr world = [] {
        GWorldPtr w = nullptr;
        Rect r = { 0, 0, 64, 64 };
        NewGWorld(&w, 32, &r, nullptr, nullptr, 0);
        return w;
    }();
    SetGWorld(world, nullptr);
    Rect dst = { 0, 0, 64, 64 };
    // Any answer is fine here: the harness looks for crashes and reads past the end.
    (void)lv::check_picture_bytes(data, size);
    (void)lv::play_picture_bytes(data, size, &dst);
    return 0;
}
