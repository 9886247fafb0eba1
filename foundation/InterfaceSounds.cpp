#include "foundation/InterfaceSounds.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/sound/Sound.h"

namespace {
void play(const char* name)
{
    Str255 s;
    lv::set_pstring(s, name);
    PlayNamedSound(s);
}
}

void PlayNamedSound(ConstStr255Param name)
{
    if (!name)
        return;
    Handle sound = GetNamedResource(FOUR_CHAR_CODE("snd "), name);
    if (!sound)
        return;
    // SndPlay copies the samples, so the resource is let go at once; a sound it cannot
    // read is skipped as a missing one is.
    (void)SndPlay(nullptr, sound, true);
    ReleaseResource(sound);
}

void PlayTabClickSound() { play("Tab Click"); }
void PlaySlideClickSound() { play("Slide Click"); }
void PlayPingSound() { play("Ping"); }
