/*
 * Holds the values these globals have until start-up code sets them.
 */
#include "foundation/files/ApplicationResourceFile.h"

SInt16 gAppResFile = kResFileNotOpened;
SInt32 gSystemVersion = 0x1000;
