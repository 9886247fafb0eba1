// The program's tests start the whole Cocoa layer, as start-up does.
#include "support/TextLayer.h"

#include "cocoa/CocoaController.h"

namespace lv::test {

void start_text_layer() { StartCocoaLayer(); }

void reset_text_layer() { lv::reset_cocoa_layer(); }

}
