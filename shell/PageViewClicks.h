// Clicks in a document window's content: the rulers make guides, a click near a guide
// drags it.
//
// FIXME: only the ruler and guide clicks; the canvas tools' clicks (mover, creation,
// point editing, hand, magnify, rotate) join as the tools are built.
#pragma once

#include "shell/WindowControlBlock.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"

// The point is in window coordinates.
OSStatus HandlePageViewContentClick(Point where, EventRef event, WindowControlBlock* block);
