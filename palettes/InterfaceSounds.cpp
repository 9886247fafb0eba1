#include "palettes/InterfaceSounds.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"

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
    // FIXME: no sound output yet; the resource is looked up and released as when played.
    ReleaseResource(sound);
}

void PlayTabClickSound() { play("Tab Click"); }
void PlaySlideClickSound() { play("Slide Click"); }
void PlayPingSound() { play("Ping"); }
