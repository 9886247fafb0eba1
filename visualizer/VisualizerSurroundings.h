// What surrounds the package in the visualizer: the two backdrop sources mixed behind it,
// the environment its surface reflects, and the surface of the model orbiting it. Each is
// chosen by a row of its own list; a row names a picture, a composition, the camera or a
// movie, and for the backdrops the projection kind and zoom it is shown with.
#pragma once

#include "platform/core/MacTypes.h"
#include "visualizer/VisualizerControls.h"

#include <memory>
#include <string>

class MediaSource;

enum class VisualizerSurrounding { backdropA, backdropB, reflection, orbSurface };

// One row of a surrounding's list: the file it shows and how.
struct VisualizerSourceChoice {
    const char* title = "";
    const char* name = nullptr; // bundle resource name; null for the system movie
    const char* type = nullptr;
    int projection = -1;  // a backdrop's projection row; −1 leaves it
    int canMirror = -1;   // −1: not set on the new source
    int mirror = -1;      // −1: not set on the new source
    float zoom = 0;       // a backdrop's zoom; 0 leaves it
    bool zoomFirst = false;       // the zoom is set before the file is looked up
    bool documentArtwork = false; // stands for the document's own artwork
    bool camera = false;
};
// The rows of each list: backdrops 0..6, the reflection 0..6, the orb surface 0..7 (a
// larger row is the last one).
int VisualizerSurroundingRowCount(VisualizerSurrounding which);
VisualizerSourceChoice VisualizerSurroundingChoice(VisualizerSurrounding which, int row);

// The controls' part of a choice: the row, the projection and zoom; a backdrop choice
// switches the base colour off (the backdrop shows its sources), an orb surface choice
// switches the orb's media on except for the document's artwork.
void ApplyVisualizerSurroundingChoice(VisualizerControls* controls, VisualizerSurrounding which, int row);

// The source a row shows: the bundle's file, the camera, or, for a still picture the
// bundle does not hold, one drawn by the program itself; null when the row's file cannot
// be found (the system movie, a composition that is not there) or the camera does not open.
std::unique_ptr<MediaSource> CreateVisualizerSurroundingSource(const VisualizerSourceChoice& choice);
// A picture drawn by the program for a still picture's name (a stage, a nebula, a
// panorama, a floor, glass...): width × height words, straight alpha.
struct MediaFrame;
std::shared_ptr<const MediaFrame> DrawVisualizerStockPicture(const std::string& name, int width, int height);
