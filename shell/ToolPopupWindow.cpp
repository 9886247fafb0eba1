#include "shell/ToolPopupWindow.h"

// No shape tool popup window is built yet.
WindowRef GetCurrentToolPopupWindow() { return nullptr; }
