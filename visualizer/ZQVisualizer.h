// The 3D visualizer's controller: its floating window with the OpenGL view, the render
// tick, the mouse turning the model, and the copy of a document's visualizer settings
// into the controls and back. The Cocoa layer's start-up makes the one controller; its
// window and GL context are made only when the user first shows it.
#pragma once

#include "panels/TrackBall.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "visualizer/VisualizerCommands.h"
#include "visualizer/VisualizerControls.h"
#include "visualizer/VisualizerSurroundings.h"

#include <array>
#include <memory>
#include <vector>

struct WindowControlBlock;
class OpenGLView;
struct OpaqueEventLoopTimerRef;

class ZQVisualizer {
public:
    // The one visualizer, made on first use (no window, no GL).
    static ZQVisualizer* sharedZQVisualizer();
    // A media source changed behind the controls' back (the camera went away) or a
    // label's picture row was chosen: the next tick with label media redraws the document,
    // whose template shows the labels' pictures.
    static void setSomeMediaSourceHasBeenChanged();
    static bool someMediaSourceHasBeenChanged();
    static void clearSomeMediaSourceHasBeenChanged();
    ~ZQVisualizer();

    // The visualizer's floating window; none until makeWindow.
    WindowRef window() const { return m_window; }
    // Makes the window on first use (hidden); nil when it cannot be made.
    WindowRef makeWindow();
    // The window was shown or hidden: the render tick runs only while it is shown, and
    // the GL context is let go when it hides.
    void windowVisibilityChanged();
    bool isShown() const;

    OpenGLView* openGLView() const { return m_view.get(); }
    VisualizerControls& controls() { return m_controls; }
    // Pushes the controls into the view and its exhibits.
    void syncCurrentExhibitWithUI();

    // The load and the save of the document's settings (only for the document the
    // visualizer shows; a nested load returns at once).
    void setVisualizerFromDocWindowControlBlock(WindowControlBlock* block);
    void setDocWindowControlBlockFromVisualizer(WindowControlBlock* block);
    // Before every frame: true when the current document or its change counter changed
    // (a changed document is loaded first).
    bool docTextureNeedsToBeRemade();

    // One tick of the render loop; draws and repaints when anything changed.
    void renderTick();
    // Redraws the frame now and repaints the view.
    void redraw();
    // A drag in the view turns the model (view pixels, y downwards): each pixel across
    // turns it a degree about the upright axis, each pixel down tips it a degree towards
    // the viewer. The press, each movement, the release.
    void beginTurn(int x, int y);
    void turnTo(int x, int y);
    void endTurn();
    // The arrow keys turn the model as a drag does, by π/48 a press (with Option about the
    // axis towards the viewer, as the trackball's keys do); true when the key was an arrow.
    bool turnByKey(UInt32 keyCode, bool option);
    // Tab and back-tab move the keyboard focus among the ball and its three angle fields
    // (as assistive programs see them); false when the focus is at the end (the key
    // passes on).
    bool tabFocus(bool back);
    // Writes the view's snapshot (straight alpha, cropped) as a PNG; noErr on success.
    OSErr saveSnapshot(const char* path);
    // The panel's Snapshot button: asks where, then writes the snapshot there.
    void snapshotCommand();
    // No frames are drawn while a dialog asks (paused), and again after it.
    void pauseTicks(bool paused);
    // Frees the window's timer and every GL object (program end, reset).
    void tearDown();

    // The Commands menu's command (menu item `item`, 1-based, of VisualizerCommandItems).
    void performCommand(VisualizerCommand command);
    // Shows the index-th shader demonstration in place of the package; −1 shows the package.
    void showDemonstration(int index);
    void commandChosen(int item);
    // A label's picture row was chosen: its picture and its shown state follow.
    void chooseLabelImage(int label, int row);
    // Asks where, then writes the label artwork there (PDF, or PNG for a ".png" name).
    void exportLabelImagesCommand();

    // A surrounding's row was chosen (backdrop A or B, the reflection, the orb's surface):
    // its source follows, drawn by the program when the bundle has no such picture.
    void chooseSurrounding(VisualizerSurrounding which, int row);
    // After a box (model 2) or bag (model 3) was chosen: the current document becomes that
    // kind of package with its fold-up template, in one undo step when its kind changes.
    // False, the document unchanged, for other models or when it cannot be that kind.
    bool setUpDocumentForModel(SInt16 model);

    // The surface colour wells of the model and of the orbiting model: a click makes the
    // colour panel edit the well; a colour picked there while it still edits the
    // visualizer becomes the model's.
    static constexpr int kModelColourWell = 0, kOrbColourWell = 1, kColourWellCount = 2;
    void chooseColourWell(int well);
    void colourWellChanged(const RGBColor& colour);
    RGBColor colourOfWell(int well) const;
    ControlRef colourWellControl(int well) const;
    // The trackballs that turn backdrops A (0) and B (1) when they show a panorama: a
    // drag on one turns its backdrop.
    void trackBackdropBall(int backdrop);
    ControlRef backdropBallControl(int backdrop) const;
    // The well the panel was last given (−1: none).
    int activeColourWell() const { return m_colourWell; }

    // The panes of controls (the panel below the view and the surroundings beside it) and
    // the list of render modes: each shown or collapsed, the window sized to what shows.
    void toggleControlsViewOpen();
    void toggleExhibitsViewOpen();
    bool controlsViewOpen() const { return m_controlsOpen; }
    bool exhibitsViewOpen() const { return m_exhibitsOpen; }

    // A control of the panel below the view changed to `value`.
    void controlChanged(VisualizerControl control, int value);
    // The panel's widgets show the controls' values.
    void showControls();

    // The size of the drawn view, and of the panel of controls below it.
    static constexpr SInt16 kViewWidth = 640, kViewHeight = 480, kPanelHeight = 190;
    // The view's height as shown: lower than kViewHeight where the screen's free space
    // below the menu bar is too low for the whole window.
    SInt16 viewHeight() const { return m_viewHeight; }
    // The widths of the surroundings' pane and of the render modes' list.
    static constexpr SInt16 kSideWidth = 300, kModesWidth = 150;

private:
    ZQVisualizer();
    void start_timer();
    void stop_timer();

    WindowRef m_window = nullptr;
    ControlRef m_pane = nullptr;
    OpaqueEventLoopTimerRef* m_timer = nullptr;
    void make_panel();
    void make_colour_wells(SInt16 top, SInt16 left);
    void show_colour_wells();
    void make_backdrop_balls(SInt16 left);
    void make_trackball_accessible();
    // The camera's pitch and turn from the ball's angles about x and y.
    void take_camera_from_ball();
    // Turns the camera by the degrees about the upright axis and about x, and shows it.
    void turn_camera(float angle, float pitch);
    void make_commands_popup();
    void show_model_row();
    void show_command_marks();
    void make_render_modes();
    // The controls are disabled and veiled while no document is open, live again with one.
    void show_document_enabling();
    void make_veils();
    // Opens the window below the menu bar and the toolbar, the view lowered as far as the
    // panes allow when the window would reach past the bottom of the screen.
    void place_window();
    SInt16 m_viewHeight = kViewHeight;
    // The two veils and the note on them (none until made).
    std::array<ControlRef, 3> m_veils {};
    void layout_panes();
    void show_render_modes();
    // Every source's mirror and freeze follow their check boxes.
    void apply_source_flags();
    // A label's stock picture, mirrored when its check box says so and the row allows it.
    void show_stock_label(int label);
    // After a load: the surroundings shown with a picture of their list that the document
    // does not keep get that picture again.
    void restore_surroundings();
    std::vector<ControlRef> m_controlsPane, m_modesPane;
    SInt16 m_modesLeft = 0;
    MenuRef m_controlsMenu = nullptr;
    bool m_controlsOpen = true, m_exhibitsOpen = false;
    // The panel's popup menus, which the window's popups do not own.
    std::vector<MenuRef> m_menus;
    ControlRef m_commands = nullptr;

    std::unique_ptr<OpenGLView> m_view;
    struct PanelWidget {
        ControlRef widget;
        VisualizerControl control;
    };
    std::vector<PanelWidget> m_widgets;
    ControlRef m_modelName = nullptr;
    std::array<ControlRef, kColourWellCount> m_colourWells {};
    int m_colourWell = -1;
    std::array<ControlRef, 2> m_backdropBalls {};
    VisualizerControls m_controls;
    WindowControlBlock* m_curDocWindowBlock = nullptr;
    SInt32 m_docChangeCount = 0;
    UInt8 m_docKind = 0; // the shown document's kind when last loaded

    // The view's angles as assistive programs read and set them (about x and y).
    TrackBall m_ball { kViewWidth / 2.0f, kViewHeight / 2.0f, 400.0f };
    // Where the drag that turns the model was last.
    int m_turnX = 0, m_turnY = 0;
    bool m_loading = false;
    bool m_dirtyFrame = true;
};
