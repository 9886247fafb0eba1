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

// The clock the animation export dialog plays the animation by: the preview movie's time
// in units of its time scale, running at rate 1 while playing and wrapping to the start
// when looping. Each idle moves it on by the time passed and tells its action filter, which
// shows the frame of the new time. The dialog's frame slider is the visible control.
enum : SInt16 { kPreviewActionIdle = 1 };
struct PreviewMovieController;
using PreviewMovieActionProc = Boolean (*)(PreviewMovieController* controller, SInt16 action, void* reference);
struct PreviewMovieController {
    std::string moviePath;
    SInt64 duration = 0; // the movie's length in time-scale units
    SInt64 time = 0; // the current time
    SInt64 lastShown = -1; // the time whose frame the dialog shows
    bool playing = false, looping = false;
    double lastIdle = -1; // seconds on a steady clock, -1 before the first idle
    PreviewMovieActionProc filter = nullptr;
    void* reference = nullptr;
};

// Writes the preview movie of frameCount frames (durations from gAnimationTimes) and
// makes its controller, looping and playing, with PreviewMovieActionFilter and the dialog
// as its reference; idled twice. *controller is null on failure (CreateTempMovieFile's
// error).
OSErr CreatePreviewMovie(PreviewMovieController** controller, SInt32 frameCount, void* dialog);
// The controller and the movie file (null-safe).
void DisposePreviewMovie(PreviewMovieController* controller);
// One idle of the controller now (the event clock, GetCurrentEventTime), or at the given
// time in seconds of that clock.
void MCIdle(PreviewMovieController* controller);
void MCIdleAt(PreviewMovieController* controller, double nowSeconds);
// For the idle action: when the controller's time is not the one shown, the dialog shows
// the frame at that time. Always false: the controller goes on with the action.
Boolean PreviewMovieActionFilter(PreviewMovieController* controller, SInt16 action, void* dialog);
