// The visualizer's entry points for the rest of the program: the document switch, the
// reader and writer, and the package thumbnail reach the visualizer through these.
// Every one of them works, and does something sensible, while the visualizer has not
// been shown (its window and GL are made only then).
#pragma once

#include "visualizer/VisualizerServices.h"

struct WindowControlBlock;
