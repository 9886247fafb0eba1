// The Sound Manager, as far as the program plays sounds: sampled 'snd ' resources
// handed to SndPlay, which returns at once while the sound plays on the Sound Manager's
// own thread through the desktop's sound server (PulseAudio or PipeWire's PulseAudio
// service). Without a sound server (a build machine, Xvfb) sounds are silent: that is no
// error, and nothing waits for a server.
#pragma once

#include "platform/core/Memory.h"

enum : OSErr {
    notEnoughHardwareErr = -201, // no channel can be made
    badFormat = -206, // a 'snd ' resource this Sound Manager cannot read
};

struct SndChannel;
using SndChannelPtr = SndChannel*;
// A 'snd ' resource's handle.
using SndListHandle = Handle;

// Plays the first sampled sound of a 'snd ' resource (format 1 or 2; a standard header
// of 8-bit samples or an extended header of 8- or 16-bit samples, one or two channels).
// The samples are copied before SndPlay returns, so the caller may release the resource
// at once. Always asynchronous, whatever `async` says: a sound never holds up the
// interface. `chan` is ignored (every sound goes to the default channel). noErr, nilHandleErr
// for a missing handle, badFormat for a resource that is not such a sound.
[[nodiscard]] OSErr SndPlay(SndChannelPtr chan, SndListHandle sndHandle, Boolean async);

namespace lv {
// Waits until every sound handed to SndPlay so far has been played or dropped, at most
// `seconds`; false when the time ran out. For tests and for quitting.
bool wait_for_sounds(double seconds);
// Sounds that reached the sound server, and sounds dropped because no server took them.
unsigned sounds_played();
unsigned sounds_dropped();
void reset_sound_counts();
}
