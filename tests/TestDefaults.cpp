// Compiled into every test program.
#include <cstdlib>

namespace {

// The window host decides once, on first use, whether a display exists. A test that
// reaches it before any test has reset the program state would otherwise settle it
// "headless" for the rest of the run when the program is run by hand, so later tests
// that need windows would fail or pass depending on the order. ctest sets the same.
const bool gOffscreenByDefault = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

} // namespace
