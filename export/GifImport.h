// GIF files placed into the document: every image of the file laid over the ones before
// it (so that each gives the whole picture at that moment), the first as a picture
// object and every later one as an animation state of it with its own delay.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"

