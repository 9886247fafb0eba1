// The memory the program holds back for hard times: a reserve block the event loop keeps
// allocated and gives up when memory runs short, and the warning it then shows. Drawing
// code that runs out of memory frees the reserve or raises the warning; the event loop
// (shell/events/MainEventLoop.h) renews the reserve and tells the user.
#pragma once

#include "platform/core/Memory.h"

extern Handle gMemoryReserve;
extern SInt32 gMemoryReserveSize;
// 0 none; 1 or 2 memory ran short while drawing; 3 the reserve is gone.
extern SInt32 gMemoryWarning;
