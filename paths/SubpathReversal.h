// Reversal of one stretch of the working path, for the pen tool continuing a path from
// its other end.
#pragma once

#include "platform/core/MacTypes.h"

// Replaces the stretch first..last (along next links) by a reversed copy appended to the
// node array; `lastIndex` receives the array index of the copy's last node. Nothing
// changes when the stretch is not a valid run of the list or the copy cannot be made.
void ReverseSubpath(SInt32 first, SInt32 last, SInt32* lastIndex);
// The pen tool joining the end it draws from to another open subpath. Nodes are array
// indexes: the pen's point P, the node N being continued, the start S and the end E of
// the other subpath. Nothing happens unless N is farther from P than S or E. When S is
// the nearer end, the other subpath is reversed first. The other subpath then follows N,
// N takes the place and point of its start, and a close at P's point follows its end, so
// the two become one closed subpath and the list stays a single ring. Nodes that are not
// linked entries, or N inside S..E, leave the list unchanged.
void JoinPenSubpath(SInt32 pen, SInt32 node, SInt32 start, SInt32 end);
