// The keys and drawing of the developer's model viewer over the current packaging model:
// rotations of the model and the view, wireframe, winding and normal flips, growing and
// shrinking, and writing the model as a C header or a .bmf file.
#pragma once

#include <cstdint>
#include <string>

enum class ModelViewerAnswer {
    Nothing,       // an unknown key
    Done,          // the model or the view changed
    Close,         // Escape: the host closes the viewer (and nothing else)
    Help,          // "H": the host shows ModelViewerHelp()
    WriteFailed,   // "E" or "X" could not write; the message is in ModelViewerState::message
};

struct ModelViewerState {
    bool immediate = true;       // draw the triangles directly rather than the display list
    std::string folder = ".";    // where "E" and "X" write their files
    std::string message;         // the last writer's failure
};
extern ModelViewerState gModelViewer;

// One key (case matters); the pointer position is not used.
ModelViewerAnswer model_viewer_keyboard(unsigned char key, std::int32_t x, std::int32_t y);
void model_viewer_display(std::int32_t lit);
// The keys, one a line, for the help key.
const char* ModelViewerHelp();
