#include "cocoa/PlainFunctionBridge.h"

Boolean GetVisualizerVisibility() { return false; }
