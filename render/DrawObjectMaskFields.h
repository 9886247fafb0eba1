// The fields of a draw object that the mask classes read and write; each draw object
// holds its own.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

class CDrawObject;

struct DrawObjectMaskFields {
    Rect frameRect {};            // the rectangle the block-shadow sweep centres on
    Rect maskRegionRect {};       // set empty by the fill mask
    SInt32 fillStrokeWidth = 0;   // target pixels
    SInt32 pinStripeWidth = 0;
    SInt32 outlineWidth = 0;
    SInt32 shadowStrokeWidth = 0; // written by the fill mask's Quartz build
    Handle baseOutline = nullptr; // outline list at unit scale
    GWorldPtr pictureWorld = nullptr;
};

// The fields of `object`; null for a null object.
DrawObjectMaskFields* GetDrawObjectMaskFields(CDrawObject* object);
// Clears the fields of `object`.
void ForgetDrawObjectMaskFields(CDrawObject* object);
