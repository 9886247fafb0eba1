// The About box's credits: the bundle's credits text (Credits.txt), set in centred lines
// for a width. Each paragraph's first line is its heading, in bold.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

