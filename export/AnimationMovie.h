// The animation of the current document as a movie: one frame of the page for each span
// of the animation timeline, every animated object showing the state it has at the
// span's start, each frame lasting its span. H.264 in MP4 or the QuickTime animation
// codec in MOV. The objects show the states they showed before, whatever happens.
#pragma once

#include "platform/files/Files.h"
#include "platform/media/MovieWriter.h"

// percent: the render scale of the frames (100 gives one pixel a point). noErr;
// paramErr when the document has no animation (no timeline of two instants);
// userCanceledErr or memFullErr when a frame cannot be rendered; the movie writer's
// error otherwise. No file is written unless every frame was.
OSErr ExportAnimationMovie(const FSSpec* fsSpec, lv::MovieCodec codec, SInt32 percent);
