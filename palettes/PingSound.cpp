#include "palettes/PingSound.h"

#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"

void PlayPingSound()
{
    Str255 name;
    lv::set_pstring(name, "Ping");
    Handle sound = GetNamedResource(FOUR_CHAR_CODE("snd "), name);
    if (!sound)
        return;
    // FIXME: no sound output yet; the resource is looked up and released as when played.
    ReleaseResource(sound);
}
