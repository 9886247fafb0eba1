/*
 * Defines the slot that the overlay's refresh routine is installed in.
 */
#include "model/OverlayRefresh.h"

lv::UpwardCall<void()> lv::refresh_front_overlay_window;
