// The animation export dialog (DLOG 309): before the document's animation is written as
// an animated GIF it shows the frames of the animation timeline one at a time (stepped
// with the frame slider), and edits the GIF settings the writer reads: the number of
// colours, transparency, dithering, and whether the animation covers the artwork or the
// whole page. OK writes the GIF.
#pragma once

#include "export/ExportServices.h"
#include "platform/files/Files.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <string>
#include <vector>

constexpr SInt16 kAnimationExportDialogID = 309;
constexpr MenuID kGifColourCountMenuID = 1243;

// The dialog's own procedures, while it runs: the self-drawn items (the preview and the
// readouts), the preview of the GIF (written to a temporary file for its palette and its
// size, then removed; a failure leaves the preview without them), and the event filter.
void DrawAnimationDialogItem(DialogItemIndex item, CGrafPtr port);
void DrawAnimationPreview(CGrafPtr port);
void BuildGifPreview();
Boolean AnimationDialogFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);

// The frame (0-based) of the timeline's instants that shows at `units` of the preview
// movie's time (600 a second from the first instant); the last frame past the end.
SInt32 AnimationFrameAtTime(const std::vector<SInt32>& times, SInt64 units);
// While the dialog runs: it shows the frame at that movie time, with the slider and the
// readout. Nothing for another dialog.
void ShowAnimationFrameAtTime(void* dialog, SInt64 units);
// The dialog's timer (at once, then every tenth of a second): idles the preview movie
// while the dialog's window is visible.
void IdlePreviewController(EventLoopTimerRef timer, void* userData);

// The time format of the readout under the preview: the user's locale's ('itl0', see
// TimeString) with hours 0-11 without a leading zero and blanks for the morning and
// evening words, so that the time of a frame reads as its elapsed hours, minutes and
// seconds. Made by PrepareTimeFormat (once; later calls keep it); null before, and when
// there was no memory.
extern Handle gTimeFormatIntl;
void PrepareTimeFormat();

// The most states a series of an animation or a target series has (1 when there is none).
SInt16 MaxSeriesStateCount();
// Removes a length-prefixed string's trailing and then leading blanks, in place.
void TrimPStringSpaces(StringPtr text);

namespace lv {
// The readout under the preview: the frame's time as hours:minutes:seconds:hundredths
// and "Frame k of n".
std::string animation_frame_readout(SInt32 hundredths, SInt32 frame, SInt32 frameCount);
// The time part of the readout: TimeString of the whole seconds in gTimeFormatIntl (the
// user's locale when it is not made), trimmed, then the hundredths after a colon.
std::string animation_time_readout(SInt32 hundredths);
void reset_time_format();
// The size readout beside the artwork and page choices ("120 w X 80 h").
std::string animation_size_text(SInt32 width, SInt32 height);
// What the GIF will be: its size ("File size: 12.34 K") or its download time at 3600
// bytes a second ("Download: 28.8k modem 3 s").
std::string gif_size_readout(bool fileSize, SInt32 bytes);
// The bounds of the animation's artwork: the union of every state of the animated
// objects; the page when there are none.
Rect animation_artwork_bounds();
}
