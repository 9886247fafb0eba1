#include "shell/window/SystemControls.h"

// False until the start-up survey finds the system's controls.
Boolean gUseSystemControls = false;
