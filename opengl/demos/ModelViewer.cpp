// The model viewer's keys. The help key answers with the key list for the host to show,
// where a shell command opening a terminal on a README stood, and Escape asks the host to
// close the viewer instead of ending the program.
#include "opengl/demos/ModelViewer.h"

#include "foundation/ResetRegistry.h"
#include "opengl/models/ModelWriters.h"
#include "opengl/models/PackagingModel.h"

// Turns single key presses into operations on the current packaging model or its view, and tells
// the host through the returned answer what is left for it to do, such as closing, showing the key
// list or reporting a failed write. The writers take their folder from the shared state and leave
// their error text there. Drawing reads the same state to choose between sending the triangles
// directly and calling the display list.
ModelViewerState gModelViewer;

namespace {

void reset_model_viewer() { gModelViewer = ModelViewerState {}; }

const lv::RegisterReset g_reset_model_viewer("model viewer", 894, reset_model_viewer);

// An empty string from a writer means success. The message is stored either way, so a good write
// clears the text of an earlier failure.
ModelViewerAnswer written(const std::string& error)
{
    gModelViewer.message = error;
    return error.empty() ? ModelViewerAnswer::Done : ModelViewerAnswer::WriteFailed;
}

}

ModelViewerAnswer model_viewer_keyboard(unsigned char key, std::int32_t, std::int32_t)
{
    switch (key) {
    case 27:
        return ModelViewerAnswer::Close;
    case 'H':
        return ModelViewerAnswer::Help;
    case 'W':
        ToggleWireframeMode();
        break;
    case 'E':
        return written(WriteModelCHeader(CurrentPackagingModel(), gModelViewer.folder));
    case 'X':
        return written(WriteModelBMF(CurrentPackagingModel(), gModelViewer.folder));
    // In this and the paired cases below, the first argument is the axis (0 is x, 1 is y, 2 is z)
    // and the first key of the pair turns by -1, the second by +1.
    case 's':
    case 'w':
        RotateView(0, key == 's' ? -1 : +1);
        break;
    case 'a':
    case 'd':
        RotateView(1, key == 'a' ? -1 : +1);
        break;
    case 'r':
        ResetModelView();
        break;
    case 'F':
        FlipModelNormals();
        break;
    case 'R':
        ToggleModelFrontFace();
        break;
    case '+':
        GrowModel();
        break;
    case '-':
        ShrinkModel();
        break;
    case '2':
    case '8':
        RotateModel(0, key == '2' ? -1 : +1);
        break;
    case '4':
    case '6':
        RotateModel(1, key == '4' ? -1 : +1);
        break;
    case '9':
    case '7':
        RotateModel(2, key == '9' ? -1 : +1);
        break;
    default:
        return ModelViewerAnswer::Nothing;
    }
    return ModelViewerAnswer::Done;
}

// The push and pop keep the model's matrix out of what the host draws next. The lit argument
// reaches only the immediate path; the display list is called without it.
void model_viewer_display(std::int32_t lit)
{
    PushModelMatrix();
    if (gModelViewer.immediate)
        DrawModelMeshesLit(lit);
    else
        CallModelDisplayList();
    PopModelMatrix();
}

const char* ModelViewerHelp()
{
    return "Esc  close the viewer\n"
           "H    this list\n"
           "W    wireframe on or off\n"
           "E    write the model as a C header (.h and .gl)\n"
           "X    write the model as a .bmf file\n"
           "s w  turn the view about x\n"
           "a d  turn the view about y\n"
           "r    reset the view\n"
           "F    flip the normals\n"
           "R    swap the front faces\n"
           "+ -  grow or shrink the model\n"
           "2 8  turn the model about x\n"
           "4 6  turn the model about y\n"
           "9 7  turn the model about z\n";
}
