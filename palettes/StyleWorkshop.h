// The style workshop's chosen element and its fill-type buttons, as the object model
// reaches them.
//
// FIXME: the least the object model needs; the style workshop completes it.
#pragma once

#include "platform/core/MacTypes.h"

// 0 main elements, 1 shadow elements.
extern SInt16 gWorkshopPage;
// 0 fill, 1 pin stripe, 2 outline.
extern SInt16 gWorkshopElement;

// Sets the four fill-type buttons from the current main fill settings.
void RefreshWorkshopFillTypeButtons();

namespace lv {
unsigned workshop_button_refresh_count();
}
