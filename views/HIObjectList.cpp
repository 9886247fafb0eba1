/*
 * Holds the single pointer through which other code reaches the object palette's record.
 */
#include "views/HIObjectList.h"

HIObjectList* gObjectListView = nullptr;
