// Fill series put into a style from the fill library.
//
// LV_STANDIN("documents") FIXME: the least the text fill-series commands need; the native documents subsystem loads the series' cells from the fill library.
#pragma once

#include "platform/core/Memory.h"

// Switches the style of the content record behind `content` (a text or panel record) to
// fill series `seriesID`: the use-fill-series bit set and the main fill a series fill. False
// for a missing record.
Boolean ApplyFillSeriesToStyle(Handle content, SInt16 seriesID);
