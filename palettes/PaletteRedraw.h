// Bringing the object palette's list up to date after the document's objects changed:
// SendControlRedrawEvent, declared with the object model's notices.
#pragma once

#include "model/PaletteNotices.h"
