/*
 * Defines the upward call and the function that forwards events through it.
 */
#include "foundation/EventDispatch.h"

lv::UpwardCall<void(const EventRecord*)> lv::dispatch_classic_event;

void DispatchClassicEvent(const EventRecord* event) { lv::dispatch_classic_event(event); }
