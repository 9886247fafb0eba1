#include "shell/SystemControls.h"

// Every system the program runs on has the system controls.
Boolean gUseSystemControls = true;
