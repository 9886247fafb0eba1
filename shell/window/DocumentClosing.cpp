/*
 * Forwards the window layer's close request to the installed slot.
 */
#include "shell/window/DocumentClosing.h"

lv::UpwardCall<SInt16()> lv::close_front_document;

SInt16 CloseFrontDocument() { return lv::close_front_document(); }
