// 'snd ' resources through the Sound Manager's reader, whatever commands, offsets and
// lengths the bytes claim.
#include "platform/sound/SampledSound.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lv::SampledSound sound;
    const OSErr err = lv::parse_snd_resource(data, size, sound);
    if (err == noErr && (sound.channels == 0 || sound.samples.size() % sound.channels != 0))
        std::abort();
    if (err != noErr && !sound.samples.empty())
        std::abort();
    return 0;
}
