#include "palettes/PolygonShape.h"

#include "styles/CurrentStyleSettings.h"

PolygonShapeRec gPolygonShape { 0, 0, 0, 0, 0, 6, 6, 6 };

void SetPolygonTween(SInt16 tweenIndex, Fixed rotation)
{
    if (tweenIndex < 0 || tweenIndex >= 900)
        return;
    gPolygonShape.tweenIndex = tweenIndex;
    gPolygonShape.rotation = rotation;
}

void SetStarTween(SInt16 tweenIndex)
{
    gCurrentStyleSettings.starTweenIndex = tweenIndex;
}
