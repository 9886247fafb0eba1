// The page guides of the current document: for video documents the action-safe (5 %) and
// title-safe (10 %) frames and centre marks, for other documents a layout grid. Drawn in
// XOR over the page with QuickDraw, or stroked into the overlay's Quartz context.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// The guide switches made consistent: video documents have no layout grid, others no
// safe areas. The template keeps the cleared switch.
void NormalizePageGuideSwitches();
// QuickDraw form, in XOR mode into the current port: drawing twice restores the page.
void DrawPageGuides(Rect page);
// Quartz form into the overlay context (QuickDraw orientation); `page` is the page
// rectangle in the context, moved by (dh, dv); `scale` widens the lines while the path
// tools track.
void DrawPageGuidesCG(CGRect page, CGContextRef context, CGFloat dh, CGFloat dv, CGFloat scale);

// Set by the pen and path tools while they track.
extern UInt8 gPathToolTracking;
