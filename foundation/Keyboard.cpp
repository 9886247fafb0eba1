/*
 * Reads one key's bit from the Toolbox key map.
 */
#include "foundation/Keyboard.h"

#include "platform/toolbox/Events.h"

Boolean IsKeyDown(UInt16 keyCode)
{
    if (keyCode > 127)
        return false;
    KeyMap keys {};
    GetKeys(keys);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(keys);
    // Key code 58 is byte 7, bit 2.
    return (bytes[keyCode >> 3] >> (keyCode & 7)) & 1;
}
