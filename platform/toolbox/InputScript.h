// The input source the event layer reads: the Qt windows feed it in a running program;
// tests script it. With the manual clock (on while a script is installed) the event
// clock moves only by the script's pauses and by time-outs that expire, so tests of
// timers and tracking time-outs are exact and instant.
#pragma once

#include "platform/toolbox/ToolboxTypes.h"

#include <string_view>

namespace lv::input {

// Starts a script: clears pending input, switches to the manual clock, the mouse up at
// (0, 0) with no keys down.
void begin_script();
// Back to the real clock and the Qt windows.
void end_script();
bool scripted();

void mouse_down(Point global, UInt16 modifiers = 0);
void mouse_up(Point global);
void mouse_move(Point global);
// Puts the mouse at the point at once, without an event (as if it had moved while the
// program was busy and had not read its input).
void set_mouse(Point global);
void key_down(UInt16 macKeyCode, UInt8 charCode = 0);
void key_up(UInt16 macKeyCode);
// The key code of text that came without a key of its own (an input method's commit):
// no key of the key map.
inline constexpr UInt16 kTextOnlyKeyCode = 0xFF;
// Text typed in one go, as a press and release of kTextOnlyKeyCode carrying it (a
// character that has no key of its own, or an input method's commit string).
void type_text(std::u16string_view text);
// The wheel turned by `delta` notches over the point (positive: towards the top, or the
// left on the horizontal axis kEventMouseWheelAxisX).
void wheel(Point global, UInt16 axis, SInt32 delta, UInt16 modifiers = 0);
// No input for this many seconds.
void pause(double seconds);
// Scripted input not yet consumed.
std::size_t pending();

// The manual clock's time in seconds.
double now();

// Delivers input from the windows (real time).
void push_mouse_down(Point global, UInt16 modifiers);
void push_mouse_up(Point global, UInt16 modifiers);
void push_mouse_move(Point global, UInt16 modifiers);
void push_key(bool down, UInt16 macKeyCode, UInt8 charCode, UInt16 modifiers);
// A key that typed text (see type_text); the character code is the text's first
// character in Mac Roman, 0 when it has none there.
void push_key_text(bool down, UInt16 macKeyCode, std::u16string_view text, UInt16 modifiers);
void push_wheel(Point global, UInt16 axis, SInt32 delta, UInt16 modifiers);
// The keyboard went to a window that is not the program's (a file dialog, a question):
// the releases of the keys held now go there, so none of them counts as held any more.
// The modifier keys are told again by the next input from the windows.
void forget_held_keys();

}
