// The pivot of a text container panel: the point the pair turns about and the angle it
// had when the pivot was set. Held in the panel's temporary data slot.
//
// LV_STANDIN("cocoa") FIXME: the least the object model needs (it only reads pivots); the text container code creates and frees them.
#pragma once

#include "model/ObjectRecords.h"

struct ContainerPivot {
    float centerX;
    float centerY;
    float baseAngle; // degrees
};

// The panel's pivot, or null when it has none.
const ContainerPivot* GetContainerPivot(ObjectRecHandle panel);
// Gives the panel a pivot (replacing any), or takes it away with null.
void SetContainerPivot(ObjectRecHandle panel, const ContainerPivot* pivot);
