/*
 * Defines the shared list pointer, null until something sets it.
 */
#include "palettes/HIObjectList.h"

HIObjectList* gObjectListView = nullptr;
