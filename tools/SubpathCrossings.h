// Path tool code that no tool, command or event reaches: an analysis of where the
// subpaths of the active path object cross (a drawing and diagnosis aid), a QuickDraw
// twin of the 45-degree constraint, a second entry to the direct-selection click, and a
// count of subpaths. Kept small and tested, so that it stays correct if a tool takes it up.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// The subpath starts of the working node list.
SInt32 CountOutlineSubpaths();
// The QuickDraw point form of ConstrainPointTo45Degrees.
void ConstrainQDPointTo45Degrees(Point* point, Point origin, const SInt16* mode);
// The direct-selection click as the page view runs it.
OSStatus HandleDirectSelectionClickQD(WindowRef window, EventRef event, Point click, Boolean shift);
// Finds where straight steps of different subpaths of the active, selected path object
// cross (only subpaths whose bounds overlap are compared; fewer than 1000 subpaths), marks
// each crossing with a cross in the current port and inserts an anchor there on both
// segments, without storing the outline. Answers the number of crossings.
SInt32 AnalyseSubpathCrossings();
