// The toolkit's own windows, which are not windows of the Window Manager stand-in, take
// the levels of the program's windows of their kind; its panels pass the program's
// command keys on.
#pragma once

class QWidget;

namespace lv {

// A panel (the font and colour panels) floats above the document windows while the
// program is active, as a palette does, and drops to the normal level while another
// program is. Command keys typed in it (but its fields' text keys) go to the program,
// whose menus answer them.
void host_keep_floating(QWidget* panel);
// An alert or a file dialog stands above every window, palettes included: it is never
// hidden behind a document while it waits for an answer.
void host_keep_above_all(QWidget* dialog);

}
