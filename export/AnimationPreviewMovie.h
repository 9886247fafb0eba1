// The animation export dialog's preview movie: a movie used only as a clock. Its one
// track is 1 x 1 pixel with a blank frame for each animation frame, each lasting exactly
// as long as that frame at a time scale of 600 units a second, so that the dialog's
// play, stop and position follow the animation's own timing while the dialog draws the
// frames from its own images.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/media/MovieWriter.h"

#include <string>

// Units of the preview movie's time scale in a second.
constexpr int kPreviewMovieTimeScale = 600;

// "ZQTempMovieFile" in the temporary folder.
std::string PreviewMovieFilePath();

// Writes the preview movie of `frameCount` frames, their durations read from
// gAnimationTimes, to PreviewMovieFilePath(), replacing an old file of that name (the
// movie is made under a unique temporary name and takes the name only when complete).
// *moviePath receives the path on success and is emptied on failure. paramErr when there
// is no timeline or no frame (a movie without frames cannot be written), else the movie
// writer's error.
OSErr CreateTempMovieFile(std::string* moviePath, SInt32 frameCount);
// Opens `movie` on `path` with a track of the rectangle's size at the preview time scale,
// adds the frames and finishes the movie.
OSErr AddBlankFrameTrack(lv::MovieWriter& movie, const std::string& path, const Rect& bounds, SInt32 frameCount,
    SInt16 depth);
// One blank (white) frame of the rectangle's size for each animation frame, frame k
// lasting (item k+2 - item k+1 of gAnimationTimes) x 6 units; a single frame lasts 0.
// paramErr when there is no timeline or no frame.
OSErr AddBlankFrameSamples(lv::MovieWriter& movie, const Rect& bounds, SInt16 depth, SInt32 frameCount);
// Deletes the preview movie file (the dialog closing).
void DeletePreviewMovieFile();
