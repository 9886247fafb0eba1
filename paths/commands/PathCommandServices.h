// What earlier folders may call in paths/commands/: the Object menu's path combine
// commands and the glyph outline drawing of the text engine's outline tests. These are
// commands of the app library; the engine's side of paths/ is paths/PathServices.h.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/quickdraw/Quickdraw.h"

// The path combine commands of the Object menu (items 26 to 32). Each records one undo
// step, stores results as the objects' stored paths and deletes the operands that were
// used up; an operand is deleted only when the result it went into was stored.
// Item 26: the union of the selected paths.
void UniteSelectedPaths(Boolean storeResult);
// Item 27.
void IntersectSelectedPaths();
// Item 28.
void IntersectWithFrontPath();
// Item 29 (delete front 1); knock-out calls it with delete front 0.
void SubtractFrontPath(Boolean deleteFront);
// Items 30 (delete front 1) and 32 (delete front 0).
void SubtractFrontFromUnion(Boolean storeResult, Boolean deleteFront);
// Item 31: every selected object loses the selected objects in front of it.
void KnockOutFrontPaths();

// Draws the outline in the working path fitted into `frame` (keeping its proportions,
// centred, 10 pixels in) and, with narrowTop, mapped onto a quadrilateral whose top edge
// is a tenth narrower on each side, then frames `frame`. False when the path has no extent.
Boolean DrawDemoGlyphOutline(const Rect* frame, Boolean narrowTop = true);
