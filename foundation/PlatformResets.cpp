// Resets of the platform layer's own program-wide state. The platform sits below the
// program's reset list, so the program registers them: a test hook on shown dialogs, the
// navigation services' queued answers, the counts of sounds played and the seeded random
// numbers.
#include "foundation/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/sound/Sound.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Navigation.h"

namespace {

// Noise and other seeded drawing repeat from one reset to the next, so it runs last.
void reset_random_seed() { SetQDGlobalsRandomSeed(1); }

const lv::RegisterReset g_reset_dialog_shown_hook("dialog shown hook", 260, lv::reset_dialog_shown_hook);
const lv::RegisterReset g_reset_navigation("navigation", 270, lv::nav::reset_navigation);
const lv::RegisterReset g_reset_sound_counts("sound counts", 280, lv::reset_sound_counts);
const lv::RegisterReset g_reset_random_seed("random seed", 1000, reset_random_seed);

}
