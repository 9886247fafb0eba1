// The engine's tests lay text objects out through the drawing text system alone.
#include "support/TextLayer.h"

#include "cocoa/text/ZQController.h"
#include "platform/cf/CFPreferences.h"

namespace lv::test {

void start_text_layer()
{
    // Made on first need; its container and layout manager are set up again, as the
    // layer's start does.
    ZQController::drawingTextController()->initializeContainerTextDrawingSystem();
}

void reset_text_layer()
{
    lv::reset_text_drawing_state();
    lv::preferences_reset_cache();
}

void drop_gl_preview_windows() { }

}
