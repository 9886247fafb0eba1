// The interface sounds: named 'snd ' resources played asynchronously; a missing
// resource is skipped silently.
#pragma once

#include "platform/core/MacTypes.h"

void PlayNamedSound(ConstStr255Param name);
// "Tab Click": a tool palette button was clicked.
void PlayTabClickSound();
void PlaySlideClickSound();
void PlayPingSound();
