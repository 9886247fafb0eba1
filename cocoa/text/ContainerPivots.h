// The pivot of a text container panel: the point the pair turns about and the angle it
// had when the pivot was set. Held in the panel's temporary data slot for the length of
// one rotation drag: the drag gives every selected container panel its pivot when it
// starts and takes them all away when it ends.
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
// Gives every selected container panel of the document a pivot at the centre of its
// rectangle and its present angle; answers how many it gave.
SInt32 SaveContainerPivots();
// Takes every pivot away, from the panels of the document and any left elsewhere.
void FreeContainerPivots();
// The number of pivots held, for leak checks in tests.
std::size_t ContainerPivotCount();
