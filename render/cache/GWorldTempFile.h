// Raw pixel rows of a graphics world in a temporary file (frames of image arrays).
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/files/Files.h"
#include "platform/quickdraw/QDOffscreen.h"

