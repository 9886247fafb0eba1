// The alternate-state badge drawn on an object with states: a popup part showing the
// state number and two arrows stepping to the previous and next state.
//
// LV_STANDIN("render") FIXME: the least the object model needs (the badge's geometry); the renderer completes
// the badge's drawing.
#pragma once

#include "platform/core/MacTypes.h"

constexpr SInt16 kStateBadgeHeight = 16;
constexpr SInt16 kStateBadgePopupWidth = 40;
constexpr SInt16 kStateBadgeArrowWidth = 14;

// The badge sits on the rectangle's top edge, from its left: popup, previous, next.
void GetStateBadgeRects(const Rect* r, SInt32 state, SInt32 count, Boolean buttonSeries, Rect* popup,
    Rect* previous, Rect* next, SInt32 unused);
