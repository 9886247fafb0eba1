#include "palettes/PreferenceFlags.h"

#include "shell/PreferencesWindow.h"

// The preferences window owns the flag word's layout; the palettes only ask.
Boolean GetPreferenceFlag10() { return HotUpdatesWhileMouseTracking(); }
