#include "shell/Keyboard.h"

Boolean IsKeyDown(UInt16 keyCode)
{
    // FIXME: read the key map that the toolbox stand-in keeps from key events (GetKeys);
    // until it exists no key counts as held.
    (void)keyCode;
    return false;
}
