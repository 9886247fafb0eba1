// The text system the document fixture starts before each test and ends after it. Text
// objects are laid out, drawn and outlined by the drawing text system, which the engine
// holds; the rest of the Cocoa layer (the editor, the font menus, the browsers) is the
// user interface's. A test program links one of two definitions: the engine's own tests
// (support/engine/) start the drawing text system alone, the program's tests
// (support/program/) the whole layer, as start-up does.
#pragma once

namespace lv::test {

// Makes the text system ready to lay out and draw text objects.
void start_text_layer();
// Ends it and forgets its state, as a new process would start.
void reset_text_layer();
// The first GL preview (the fill-type popup's) builds the hidden texture-range window and
// its texture slots, kept for the rest of the run: they are not the documents', and the
// program's tests drop them before counting what a test left. Nothing in the engine's.
void drop_gl_preview_windows();

}
