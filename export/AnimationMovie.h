// The animation of the current document as a movie: one frame of the page for each span
// of the animation timeline, every animated object showing the state it has at the
// span's start, each frame lasting its span. H.264 in MP4 or the QuickTime animation
// codec in MOV. The objects show the states they showed before, whatever happens.
#pragma once

#include "export/ExportServices.h"  // what other folders call here is declared there
#include "platform/files/Files.h"
#include "platform/media/MovieWriter.h"


namespace lv {
// The scale a movie of the page is made at for the scale asked: at most the one that keeps
// the page's longer side within kMaxMovieSide pixels, at least 1.
SInt32 movie_scale_for_page(SInt32 percent, Point page);
}
