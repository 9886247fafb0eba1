// The object list's opacity drag: a press on a row's opacity icon opens the slider popup
// beside it, and while the mouse is held the page is drawn again into the document's live
// overlay after each step, so the new opacity of the row's object (or of the template)
// shows at once. The document's selection is left as it is.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "views/SliderPopups.h"

// Follows the press from the list's track event. With `selectRowObject` the row's object
// must still be in the document (the template row has none): a row whose object has left
// the list answers paramErr and changes nothing. The list is unhilited and the busy
// cursor back on in every case; the event's part is 1 when the press began in the list.
OSStatus TrackObjectOpacityButton(EventRef event, SliderPopupButtonData* record, Boolean selectRowObject);
