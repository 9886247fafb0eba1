/*
 * Defines the call slot and forwards UpdateRulerMarkers through it unchanged.
 */
#include "foundation/ui/RulerMarkerCall.h"

lv::UpwardCall<void(SInt16)> lv::update_ruler_markers_call;

void UpdateRulerMarkers(SInt16 erase) { lv::update_ruler_markers_call(erase); }
