// Photos of the desktop's photo library placed into the front document: a photo of the
// album the fill-type popup shows becomes the image of a styled object's element.
#pragma once

#include "cocoa/CocoaServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"

