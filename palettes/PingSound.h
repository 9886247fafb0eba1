// The "Ping" sound of the palettes.
#pragma once

// Plays the sound resource named "Ping" when it exists; does nothing otherwise.
void PlayPingSound();
