#include "shell/window/ToolPaletteWindow.h"

WindowRef gToolPaletteWindow;
