// Raw pixel rows of a graphics world in a temporary file (frames of image arrays).
#pragma once

#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

// Creates a unique temporary file ('TEMP' prefix, creator 'ZQLR', type 'BUFF'), writes the
// pixel map's rows one after another (full row bytes, so rows wider than 16,383 bytes
// survive, as many rows as the port is high) and closes it; 0 or the file error.
OSErr WriteGWorldToTempFile(GWorldPtr world, FSSpec* fileSpec);
// Reads such a file back into a world of the same geometry. A file of the wrong size is
// refused (eofErr) and the world is left as it was.
OSErr ReadGWorldFromTempFile(GWorldPtr world, const FSSpec* fileSpec);
