// The view classes' program-wide state, reset together (tests).
#pragma once

namespace lv {

void reset_view_globals();

}
