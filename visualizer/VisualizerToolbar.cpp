/*
 * Builds the visualizer's two columns of picture buttons with their popup menus and carries out
 * what is picked there: models, orbit, media, snapshots, codec and frame export. The table kPopups
 * drives it all: MakeVisualizerToolbar makes a button and a menu from each entry, and a click or
 * menu choice comes back as the entry's identifier and tag to VisualizerPopupClicked or
 * VisualizerPopupChose. Most commands change the visualizer's controls and end in apply_controls.
 * Running export, codec and media button rectangle live in the shared g_toolbar. An export is
 * started, fed one frame at a time, and must be stopped for its file to be finished.
 */
#include "visualizer/VisualizerToolbar.h"

#include "documents/FillSeriesImages.h"
#include "foundation/ResetRegistry.h"
#include "foundation/UpwardCall.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/WindowControlBlock.h"
#include "panels/controls/IconPopupButton.h"
#include "platform/core/PascalStrings.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Navigation.h"
#include "platform/toolbox/Sound.h"
#include "visualizer/MediaAssignment.h"
#include "visualizer/MediaPackage.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/ZQVisualizer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// ---- the program state of this row: the last click code and the running export ----

struct ExportSession {
    // Stays none until a reader and a writer both exist, so any other value means that frames can
    // be taken.
    VisualizerExportMode mode = VisualizerExportMode::none;
    std::unique_ptr<FrameReader> reader;
    // At most one of movie and dv is set: a start first clears both, then makes the one its mode
    // asks for.
    std::unique_ptr<FrameMovieExporter> movie;
    std::unique_ptr<FrameLiveDVExporter> dv;
    // The menu's choice for the next movie. It outlives an export, since stopping clears the
    // reader and writers but leaves the codec alone.
    ExportCodec codec = ExportCodec::animation;
};
struct ToolbarState {
    SInt32 modelSelectionIndex = 0;
    ExportSession exportSession;
    // Where the media button lies in the window (a drop on it goes to label 1).
    Rect mediaButton{};
};
ToolbarState g_toolbar;
// An export still running at the end is completed: the frames drawn so far are kept.
const lv::RegisterReset g_reset_toolbar("visualizer toolbar and export", 46, [] {
    (void)StopVisualizerExport();
    // Must come after the stop: the assignment destroys the writers, and by itself would do so
    // without calling finish() on them.
    g_toolbar = {};
});

// Only records the code, for VisualizerModelSelectionIndex to hand out. Showing a model is
// choose_model's work.
void select_model(SInt32 code) { g_toolbar.modelSelectionIndex = code; }
const lv::InstallUpwardCall g_install_select_model(lv::visualizer_select_model, select_model);

// Menu tags of the snapshot button.
enum : int {
    kTagMasked = 0,
    kTagWithBackdrop = 1,
    kTagNoExport = 20,
    // export_command casts this tag and the two DV tags straight to VisualizerExportMode, so their
    // numbers must stay equal to that enum's values.
    kTagMovieExport = 21,
    kTagDVNTSC = 22,
    kTagDVPAL = 23,
    // Keep this base above all other snapshot tags: VisualizerPopupChose takes any tag from 30 up
    // as a codec and subtracts the base to get it.
    kTagCodec = 30, // + the codec
};
// Menu tags of the media button: slot × 10 + what.
enum : int { kMediaFile = 0, kMediaCamera = 1, kMediaRemove = 2, kMediaRaindrops = 3, kMediaClouds = 4 };
// The slots as plain ints, for building tags in the table below. media_command takes a tag apart
// again with / 10 and % 10: a slot numbered 3 with kMediaRemove would give 32, hence slot 3 and
// command 2. This holds as long as the commands stay below 10.
constexpr int kMediaBackdrop = int(MediaSlot::backdropA), kMediaBackdropB = int(MediaSlot::backdropB),
              kMediaReflection = int(MediaSlot::reflection), kMediaOrbit = int(MediaSlot::orbSurface),
              kMediaLabel1 = int(MediaSlot::label1);
// Menu tags of the controls button.
enum : int {
    kTagShowControls = 0,
    kTagShowRenderModes = 1,
    kTagWireframe = 2,
    kTagStationary = 3,
    kTagSpinLeft = 4,
    kTagSpinRight = 5,
};
// Menu tags of the orbit button.
enum : int { kTagEarthOrbit = 0, kTagOrbitOff = 3 };

// Each entry is an identifier, a click code and the menu's items with their tags. Order matters:
// MarkVisualizerControlsMenu expects "controls" first, sync_codec_marks expects "snapshot" last,
// and a model button's icon picks the first item of its list. Separators carry -1, because 0 is a
// real tag in several menus, and they hold a place in the list so that item i here is menu item i
// + 1. The buttons' actions keep pointers into this table.
const std::vector<VisualizerPopupDefinition> kPopups = {
    { "controls", 11,
        { { "Show Visualizer Controls", kTagShowControls }, { "Show Render Modes", kTagShowRenderModes }, { "-", -1 },
            { "View As Wireframe", kTagWireframe }, { "-", -1 }, { "Stationary Model", kTagStationary },
            { "Spin Model Left", kTagSpinLeft }, { "Spin Model Right", kTagSpinRight } } },
    { "plane", 0, { { "Plane", 0 } } },
    { "disc", 1, { { "Disc", 0 }, { "Vinyl LP", 1 } } },
    { "box", 2, { { "Product Box", 0 }, { "Cereal Box", 1 }, { "Snack", 2 }, { "Gift", 3 } } },
    { "bag", 3, { { "Gift Bag", 0 }, { "Product Bag", 1 }, { "Snack Bag", 2 } } },
    { "sphere", 4, { { "Sphere", 0 }, { "Egg", 21 } } },
    { "cylinder", 5, { { "Cylinder", 0 } } },
    { "cone", 6, { { "Cone", 0 } } },
    { "torus", 7, { { "Torus", 0 } } },
    { "teapot", 8, { { "Teapot", 0 } } },
    { "can", 11, { { "Pop Top", 11 }, { "Juice", 18 }, { "Soup", 19 }, { "Tuna Fish", 20 } } },
    { "bottle", 9,
        { { "Water", 0 }, { "Sport Drink", 1 }, { "Hot Sauce", 2 }, { "Fruit Juice", 3 }, { "Pill Bottle", 4 },
            { "Bordeaux", 5 }, { "Burgundy", 6 }, { "Rhine", 7 }, { "Champagne", 8 }, { "Long Neck", 9 },
            { "Stubby", 10 }, { "Perfume", 11 } } },
    { "jar", 9,
        { { "Peanut Butter Jar", 12 }, { "Salsa Jar", 13 }, { "Sauce Jar", 14 }, { "Jelly Jar", 15 },
            { "Mustard Jar", 16 }, { "Cookie Jar", 17 } } },
    { "orbit", 10, { { "Earth Orbit", kTagEarthOrbit }, { "-", -1 }, { "Turn Off Orbit", kTagOrbitOff } } },
    { "media",
      13,
      { { "Backdrop: Picture or Movie...", kMediaBackdrop * 10 + kMediaFile },
        { "Backdrop: Camera", kMediaBackdrop * 10 + kMediaCamera },
        { "Label 1: Picture or Movie...", kMediaLabel1 * 10 + kMediaFile },
        { "Label 1: Camera", kMediaLabel1 * 10 + kMediaCamera },
        { "-", -1 },
        { "Remove Backdrop Media", kMediaBackdrop * 10 + kMediaRemove },
        { "Remove Label 1 Media", kMediaLabel1 * 10 + kMediaRemove },
        { "-", -1 },
        { "Backdrop: Raindrops", kMediaBackdrop * 10 + kMediaRaindrops },
        { "Backdrop B: Clouds", kMediaBackdropB * 10 + kMediaClouds },
        { "Reflection: Picture or Movie...", kMediaReflection * 10 + kMediaFile },
        { "Orbit Surface: Picture or Movie...", kMediaOrbit * 10 + kMediaFile },
        { "-", -1 },
        { "Remove Backdrop B Media", kMediaBackdropB * 10 + kMediaRemove },
        { "Remove Reflection Media", kMediaReflection * 10 + kMediaRemove },
        { "Remove Orbit Surface Media", kMediaOrbit * 10 + kMediaRemove } } },
    { "snapshot", 12,
        { { "Snapshot (Masked Image)", kTagMasked }, { "Snapshot (Include Backdrop)", kTagWithBackdrop }, { "-", -1 },
            { "No Video Export ", kTagNoExport }, { "Live DV Export (NTSC) ", kTagDVNTSC },
            { "Live DV Export (PAL) ", kTagDVPAL }, { "Live Quicktime Movie Export ", kTagMovieExport }, { "-", -1 },
            { "Movie Codec: Animation", kTagCodec + int(ExportCodec::animation) },
            { "Movie Codec: PNG", kTagCodec + int(ExportCodec::png) },
            { "Movie Codec: H.264", kTagCodec + int(ExportCodec::h264) },
            { "Movie Codec: DV - NTSC", kTagCodec + int(ExportCodec::dvNTSC) },
            { "Movie Codec: DV - PAL", kTagCodec + int(ExportCodec::dvPAL) } } },
};

// A null on either side compares unequal, even to another null, so an absent identifier matches no
// button.
bool is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// ---- the icons: simple pictures of each family, drawn here ----

void fill_poly(CGContextRef c, std::initializer_list<CGPoint> points)
{
    bool first = true;
    for (CGPoint p : points) {
        if (first)
            CGContextMoveToPoint(c, p.x, p.y);
        else
            CGContextAddLineToPoint(c, p.x, p.y);
        first = false;
    }
    CGContextClosePath(c);
    // Filling also empties the context's current path, so the next polygon does not pick up these
    // points.
    CGContextFillPath(c);
}

// Draws on the 32 by 32 grid that CreateVisualizerToolbarIcon sets up. Later shapes cover earlier
// ones, so the order of the calls within a branch is part of the picture. An identifier without a
// branch draws nothing.
void draw_icon(CGContextRef c, const char* id)
{
    // y runs upwards in the bitmap context: 0 is the bottom row.
    auto colour = [c](double r, double g, double b) { CGContextSetRGBFillColor(c, r, g, b, 1); };
    if (is(id, "controls")) {
        colour(0.35, 0.35, 0.4);
        for (int i = 0; i < 3; ++i)
            CGContextFillRect(c, CGRectMake(5, 7 + i * 8, 22, 2));
        colour(0.2, 0.45, 0.85);
        // Horizontal centres of the three knobs. A knob is 6 high from y = 5 + 8i and its bar 2
        // high from 7 + 8i, so both are centred at 8 + 8i: 8, 16 and 24.
        const double knobs[3] = { 9, 20, 14 };
        for (int i = 0; i < 3; ++i)
            CGContextFillEllipseInRect(c, CGRectMake(knobs[i] - 3, 5 + i * 8, 6, 6));
    } else if (is(id, "plane")) {
        colour(0.95, 0.95, 0.9);
        fill_poly(c, { { 4, 8 }, { 22, 5 }, { 28, 22 }, { 10, 26 } });
        colour(0.85, 0.3, 0.25);
        fill_poly(c, { { 9, 12 }, { 20, 10 }, { 23, 19 }, { 12, 21 } });
    } else if (is(id, "box")) {
        // Front, side and top in three shades. The faces share their corner points, such as (18,
        // 22), so moving one corner means changing it in each polygon that uses it.
        colour(0.75, 0.55, 0.3);
        fill_poly(c, { { 5, 6 }, { 18, 3 }, { 18, 22 }, { 5, 25 } });
        colour(0.6, 0.42, 0.22);
        fill_poly(c, { { 18, 3 }, { 27, 7 }, { 27, 26 }, { 18, 22 } });
        colour(0.88, 0.7, 0.45);
        fill_poly(c, { { 5, 25 }, { 18, 22 }, { 27, 26 }, { 14, 29 } });
    } else if (is(id, "bag")) {
        colour(0.8, 0.25, 0.35);
        fill_poly(c, { { 6, 3 }, { 26, 3 }, { 24, 21 }, { 8, 21 } });
        CGContextSetRGBStrokeColor(c, 0.5, 0.15, 0.2, 1);
        CGContextSetLineWidth(c, 2);
        // The handle: the oval spans y 16 to 28 while the bag ends at 21, so its lower part lies
        // over the bag's front.
        CGContextStrokeEllipseInRect(c, CGRectMake(11, 16, 10, 12));
    } else if (is(id, "can")) {
        colour(0.7, 0.72, 0.75);
        CGContextFillRect(c, CGRectMake(8, 5, 16, 21));
        colour(0.85, 0.2, 0.2);
        CGContextFillRect(c, CGRectMake(8, 10, 16, 10));
        colour(0.85, 0.86, 0.88);
        // The lid is centred at y = 26, just where the body ends, so its lower half overlaps the
        // body and its upper half rounds off the top.
        CGContextFillEllipseInRect(c, CGRectMake(8, 23, 16, 6));
    } else if (is(id, "bottle")) {
        colour(0.2, 0.55, 0.3);
        CGContextFillRect(c, CGRectMake(10, 3, 12, 16));
        fill_poly(c, { { 10, 19 }, { 22, 19 }, { 18, 24 }, { 14, 24 } });
        CGContextFillRect(c, CGRectMake(14, 24, 4, 5));
        colour(0.95, 0.9, 0.7);
        CGContextFillRect(c, CGRectMake(10, 7, 12, 7));
    } else if (is(id, "jar")) {
        colour(0.9, 0.88, 0.8);
        CGContextFillRect(c, CGRectMake(7, 4, 16, 19));
        // The ring has the jar's own colour, so only the part beyond the jar's right edge at x =
        // 23 stands out, as a handle.
        CGContextSetRGBStrokeColor(c, 0.9, 0.88, 0.8, 1);
        CGContextSetLineWidth(c, 3);
        CGContextStrokeEllipseInRect(c, CGRectMake(19, 8, 9, 11));
        colour(0.3, 0.5, 0.8);
        CGContextFillRect(c, CGRectMake(7, 10, 16, 6));
    } else if (is(id, "disc")) {
        colour(0.15, 0.15, 0.17);
        CGContextFillEllipseInRect(c, CGRectMake(3, 3, 26, 26));
        colour(0.85, 0.3, 0.25);
        CGContextFillEllipseInRect(c, CGRectMake(11, 11, 10, 10));
        colour(0.95, 0.95, 0.95);
        CGContextFillEllipseInRect(c, CGRectMake(15, 15, 2, 2));
    } else if (is(id, "sphere") || is(id, "orbit")) {
        // Both are a shaded ball centred on (16, 16). The orbit's is smaller, 14 across instead of
        // 24, to leave room for the ring and the small body on it.
        const bool orbit = is(id, "orbit");
        colour(0.25, 0.5, 0.85);
        CGContextFillEllipseInRect(c, orbit ? CGRectMake(9, 9, 14, 14) : CGRectMake(4, 4, 24, 24));
        colour(0.75, 0.85, 0.98);
        CGContextFillEllipseInRect(c, orbit ? CGRectMake(12, 16, 4, 4) : CGRectMake(9, 16, 7, 7));
        if (orbit) {
            CGContextSetRGBStrokeColor(c, 0.4, 0.4, 0.45, 1);
            CGContextSetLineWidth(c, 1.5);
            CGContextStrokeEllipseInRect(c, CGRectMake(2, 10, 28, 12));
            colour(0.9, 0.6, 0.2);
            CGContextFillEllipseInRect(c, CGRectMake(24, 11, 6, 6));
        }
    } else if (is(id, "cylinder")) {
        colour(0.55, 0.6, 0.7);
        CGContextFillRect(c, CGRectMake(8, 6, 16, 20));
        // Same colour as the body and centred on its lower edge at y = 6, which turns the flat
        // bottom into a curve.
        CGContextFillEllipseInRect(c, CGRectMake(8, 3, 16, 6));
        colour(0.75, 0.8, 0.88);
        CGContextFillEllipseInRect(c, CGRectMake(8, 23, 16, 6));
    } else if (is(id, "cone")) {
        colour(0.85, 0.55, 0.2);
        fill_poly(c, { { 6, 6 }, { 26, 6 }, { 16, 29 } });
        colour(0.7, 0.42, 0.15);
        CGContextFillEllipseInRect(c, CGRectMake(6, 3, 20, 6));
    } else if (is(id, "torus")) {
        CGContextSetRGBStrokeColor(c, 0.75, 0.5, 0.3, 1);
        // The thick line itself stands for the tube of the ring.
        CGContextSetLineWidth(c, 6);
        CGContextStrokeEllipseInRect(c, CGRectMake(5, 9, 22, 14));
    } else if (is(id, "teapot")) {
        colour(0.85, 0.85, 0.9);
        CGContextFillEllipseInRect(c, CGRectMake(8, 5, 16, 15));
        fill_poly(c, { { 22, 12 }, { 29, 20 }, { 27, 21 }, { 21, 15 } });
        CGContextSetRGBStrokeColor(c, 0.85, 0.85, 0.9, 1);
        CGContextSetLineWidth(c, 2);
        CGContextStrokeEllipseInRect(c, CGRectMake(3, 9, 8, 8));
        colour(0.6, 0.6, 0.7);
        CGContextFillEllipseInRect(c, CGRectMake(14, 19, 4, 4));
    } else if (is(id, "media")) {
        colour(0.2, 0.2, 0.22);
        CGContextFillRect(c, CGRectMake(3, 6, 26, 20));
        colour(0.95, 0.95, 0.95);
        // Film perforations along both edges: five holes 3 wide, starting at x = 5, 10, 15, 20 and
        // 25.
        for (int i = 0; i < 5; ++i) {
            CGContextFillRect(c, CGRectMake(5 + i * 5, 7, 3, 2));
            CGContextFillRect(c, CGRectMake(5 + i * 5, 23, 3, 2));
        }
        colour(0.4, 0.7, 0.95);
        CGContextFillRect(c, CGRectMake(6, 11, 20, 10));
    } else if (is(id, "snapshot")) {
        colour(0.25, 0.25, 0.28);
        CGContextFillRect(c, CGRectMake(3, 6, 26, 17));
        CGContextFillRect(c, CGRectMake(10, 23, 10, 4));
        colour(0.85, 0.85, 0.9);
        CGContextFillEllipseInRect(c, CGRectMake(10, 8, 12, 12));
        colour(0.25, 0.4, 0.7);
        CGContextFillEllipseInRect(c, CGRectMake(13, 11, 6, 6));
    }
}

// ---- the commands ----

std::string ask_for_file(CFStringRef title, CFStringRef name, OSType type, bool save)
{
    // Runs an open or save dialog and gives back the chosen path. A cancel and a failure both come
    // back as an empty string, which the callers take as "do nothing".
    NavDialogCreationOptions options;
    if (NavGetDefaultDialogCreationOptions(&options) != noErr)
        return {};
    options.windowTitle = title;
    options.saveFileName = name;
    NavDialogRef dialog = nullptr;
    // The file type reaches only the save dialog. The open dialog gets no filter, so the caller
    // has to check for itself what was picked.
    const OSStatus made = save ? NavCreatePutFileDialog(&options, type, FOUR_CHAR_CODE("ZQLR"), nullptr, nullptr, &dialog)
                               : NavCreateGetFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog);
    if (made != noErr || !dialog)
        return {};
    std::string path;
    NavReplyRecord reply;
    // Ticks are held only while the dialog runs, and resumed before its result is looked at, so
    // neither an error nor a cancel leaves the visualizer paused.
    ZQVisualizer::sharedZQVisualizer()->pauseTicks(true);
    const bool ran = NavDialogRun(dialog) == noErr;
    ZQVisualizer::sharedZQVisualizer()->pauseTicks(false);
    if (ran && NavDialogGetReply(dialog, &reply) == noErr) {
        const std::vector<std::string> files = lv::file_list_paths(reply.selection);
        // validRecord tells whether the user confirmed the dialog; without it the path stays
        // empty.
        if (reply.validRecord && !files.empty()) {
            if (save) {
                // When saving, the selection is the folder and the name comes separately:
                // "/Movies" and "Export Movie.mov" become "/Movies/Export Movie.mov". Without a
                // name the path stays empty, as after a cancel.
                char chosen[1024] = {};
                if (reply.saveFileName)
                    (void)CFStringGetCString(reply.saveFileName, chosen, sizeof chosen, kCFStringEncodingUTF8);
                if (chosen[0])
                    path = files.front() + "/" + chosen;
            } else {
                path = files.front();
            }
        }
        (void)NavDisposeReply(&reply);
    }
    NavDialogDispose(dialog);
    return path;
}

// The common last step once a command has changed v->controls(): the exhibit, the controls and the
// picture are brought in line, then the visualizer's state is handed to the current document's
// control block.
void apply_controls(ZQVisualizer* v)
{
    v->syncCurrentExhibitWithUI();
    v->showControls();
    v->redraw();
    v->setDocWindowControlBlockFromVisualizer(gCurDocControlBlock);
}

// The controls are set before the document is asked to change, so the model is shown even when the
// document cannot become that package. Only a box or bag picked from a menu passes setUpDocument.
void choose_model(ZQVisualizer* v, SInt16 model, SInt16 sub, bool setUpDocument = false)
{
    VisualizerControls& c = v->controls();
    c.modelIndex = model;
    c.modelSubIndex = sub;
    // A box or bag of the menus makes the document that package; the icon's click only
    // shows the model.
    if (setUpDocument)
        (void)v->setUpDocumentForModel(model); // a document that cannot be one keeps its kind
    apply_controls(v);
}

// The slot's kept file is let go (a camera or nothing takes its place): the catalogue
// drops it when nothing else uses it.
void forget_kept_media(MediaSlot slot)
{
    // With no document, or a slot whose key is already 0, there is nothing to let go; returning
    // here also keeps the document from being marked as changed.
    WindowControlBlock* block = gCurDocControlBlock;
    if (!block || !MediaSlotImageKey(block->wDocumentWindow.wVisualizerSettings, slot))
        return;
    // Clear the key before the use counts are updated, or the slot would still stand as a user of
    // the file.
    SetMediaSlotImageKey(&block->wDocumentWindow.wVisualizerSettings, slot, 0);
    (void)UpdateImageCatalogUseCounts(block, 1, 1);
    gFileIsDirty = 1;
}

// The slot shows its new source; a slot whose file the document no longer keeps lets the
// old key go.
void assign_media(ZQVisualizer* v, MediaSlot slot, std::unique_ptr<MediaSource> source, bool kept)
{
    VisualizerMedia& media = SharedVisualizerMedia();
    // kept means that the document holds the file behind this source. Its key must then survive;
    // in the other cases the slot's old key would bring back media that is no longer shown.
    if (!kept)
        forget_kept_media(slot);
    // Ownership of the source passes to the shared media here; the local pointer is empty
    // afterwards.
    media.takeMediaSource(slot, std::move(source), &v->controls(), kept);
    // A backdrop's source shows in place of the base colour.
    if (slot == MediaSlot::backdropA || slot == MediaSlot::backdropB)
        v->controls().backdropUsesBaseColor = false;
    (void)media.feed(VisualizerMedia::clock());
    apply_controls(v);
}

// Splits the tag into slot and command, makes a source for the slot and hands it to assign_media.
// A cancelled dialog, an unsuitable file or a source that cannot be made returns before
// assign_media, so the source on show is not replaced.
void media_command(ZQVisualizer* v, int tag)
{
    const MediaSlot slot = MediaSlot(tag / 10);
    VisualizerMedia& media = SharedVisualizerMedia();
    std::unique_ptr<MediaSource> source;
    bool kept = false;
    switch (tag % 10) {
    case kMediaFile: {
        const std::string path = ask_for_file(CFSTR("Choose a Picture or Movie"), nullptr, 0, false);
        if (path.empty())
            return;
        // Asked before the copy is made, so that a file no source can be made from is not copied
        // into the document.
        if (!MediaSource::canCreateMediaSourceWithFile(path)) {
            SysBeep(1);
            return;
        }
        // The document keeps its own copy; one that cannot be made shows the file where it is.
        std::string copy;
        // Three outcomes follow. Without a document only the message is printed, source stays null
        // and the check at the end beeps. With a copy made, the source reads the copy and kept
        // becomes true. If copying fails, the source reads the original file and kept stays false,
        // so assign_media lets the slot's old key go.
        SInt32 key = 0;
        if (!gCurDocControlBlock)
            std::fprintf(stderr, "Visualizer media: no document keeps \"%s\"\n", path.c_str());
        else if (CopyMediaFileIntoDocument(gCurDocControlBlock, path, slot, &copy, &key) == noErr)
            source = MediaSource::mediaSourceWithFile(copy), kept = true;
        else
            source = MediaSource::mediaSourceWithFile(path);
        break;
    }
    case kMediaCamera:
        // The camera, like the raindrops and the clouds, is a bundled composition opened the way a
        // file is. kept stays false, since nothing was copied into the document.
        source = MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("ZQCamera"));
        break;
    case kMediaRaindrops:
        source = MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Raindrops"));
        break;
    case kMediaClouds:
        source = MediaSource::mediaSourceWithFile(Composition::bundledCompositionPath("Clouds"));
        break;
    // Reached by the remove commands. It has to return here: no source is made, and going on would
    // end in the beep for a null source.
    default:
        media.clear(slot);
        forget_kept_media(slot);
        v->redraw();
        return;
    }
    if (!source) {
        // Not a picture or movie we can read, or no camera.
        SysBeep(1);
        return;
    }
    assign_media(v, slot, std::move(source), kept);
}

// A drop on the visualizer: on the view it is the backdrop's, on the media button label
// 1's. Accepted only when the dropped file or picture became a source to show.
OSErr receive_media_drop(WindowRef window, void*, DragRef drag)
{
    // Works in four steps: find the slot under the mouse, collect file references and a picture
    // from the drag, let AcceptDroppedMedia turn them into a source, and assign that source. Any
    // step that fails refuses the drop.
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    Point mouse{}, global{};
    if (window != v->window() || GetDragMouse(drag, &mouse, &global) != noErr)
        return dragNotAcceptedErr;
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The drag's mouse position is in screen coordinates, while the rectangles below count from
    // the content's top left corner. With the content's top at 100, a drop at v = 150 becomes 50.
    const Point at{ SInt16(mouse.v - content.top), SInt16(mouse.h - content.left) };
    const Rect view{ 0, 0, ZQVisualizer::sharedZQVisualizer()->viewHeight(), ZQVisualizer::kViewWidth };
    MediaSlot slot = MediaSlot::backdropA;
    // The button is tested before the view, so it wins wherever the two might overlap. Until the
    // toolbar is made its rectangle is empty and contains no point.
    if (PtInRect(at, &g_toolbar.mediaButton))
        slot = MediaSlot::label1;
    else if (!PtInRect(at, &view))
        return dragNotAcceptedErr;
    std::vector<std::string> paths;
    std::vector<std::uint8_t> png;
    UInt16 items = 0;
    (void)CountDragItems(drag, &items); // none counted: nothing to take
    // Drag items are numbered from 1. An item that cannot be looked up is passed over and the
    // others still count.
    for (UInt16 i = 1; i <= items; ++i) {
        DragItemRef item = 0;
        if (GetDragItemReferenceNumber(drag, i, &item) != noErr)
            continue;
        // Both flavours are tried on each item. File references are all collected, but only the
        // first PNG is kept.
        for (FlavorType type : { FlavorType(FOUR_CHAR_CODE("furl")), FlavorType(FOUR_CHAR_CODE("PNGf")) }) {
            Size size = 0;
            if (GetFlavorDataSize(drag, item, type, &size) != noErr || size <= 0)
                continue;
            std::string bytes(std::size_t(size), '\0');
            if (GetFlavorData(drag, item, type, bytes.data(), &size, 0) != noErr)
                continue;
            // GetFlavorData may report a smaller size than was announced, so the bytes are cut to
            // what actually arrived.
            if (type == FOUR_CHAR_CODE("furl"))
                paths.push_back(bytes.substr(0, std::size_t(size)));
            else if (png.empty())
                png.assign(bytes.begin(), bytes.begin() + size);
        }
    }
    DroppedMedia dropped;
    if (!AcceptDroppedMedia(gCurDocControlBlock, slot, paths, png, &dropped)) {
        std::fprintf(stderr, "Visualizer media: the drop of %s was not taken (nothing the slot can show)\n",
                     paths.empty() ? (png.empty() ? "nothing" : "a picture") : ("\"" + paths.front() + "\"").c_str());
        SysBeep(1);
        return dragNotAcceptedErr;
    }
    assign_media(v, slot, std::move(dropped.source), dropped.kept);
    return noErr;
}

// A running export is ended first, whatever the tag. It therefore stays ended even if the user
// then cancels the file dialog.
void export_command(ZQVisualizer* v, int tag)
{
    (void)StopVisualizerExport();
    if (tag == kTagNoExport)
        return;
    // DV and movie exports differ here in the suggested file name and the file type; the rest of
    // the way is the same.
    const bool dv = tag == kTagDVNTSC || tag == kTagDVPAL;
    const std::string path = ask_for_file(CFSTR("Export Movie"), dv ? CFSTR("Export Movie.dv") : CFSTR("Export Movie.mov"),
        dv ? FOUR_CHAR_CODE("dvc!") : FOUR_CHAR_CODE("MooV"), true);
    if (path.empty())
        return;
    const VisualizerExportMode mode = VisualizerExportMode(tag);
    // The frame size is fixed now, from the view as it stands. The codec matters only to a movie
    // export; the DV modes do not use it.
    if (!StartVisualizerExport(mode, path, ZQVisualizer::kViewWidth, ZQVisualizer::sharedZQVisualizer()->viewHeight(),
            g_toolbar.exportSession.codec))
        SysBeep(1);
    v->redraw();
}

// Borrows the backdropInSnapshots setting for one picture. The exhibit is synced twice: first so
// that the snapshot sees the borrowed value, then to put the user's own value back. A click on the
// button's icon skips this and uses the setting as it is.
void snapshot_command(ZQVisualizer* v, bool withBackdrop)
{
    VisualizerControls& c = v->controls();
    const bool was = c.backdropInSnapshots;
    c.backdropInSnapshots = withBackdrop;
    v->syncCurrentExhibitWithUI();
    v->snapshotCommand();
    c.backdropInSnapshots = was;
    v->syncCurrentExhibitWithUI();
}

// Checks the chosen codec's item and unchecks the other codecs. Items with tags below kTagCodec
// are left as they are. It must run again after each change of the codec, as the menu does not
// follow the state by itself.
void sync_codec_marks(MenuRef menu)
{
    if (!menu)
        return;
    const VisualizerPopupDefinition& snapshot = kPopups.back();
    for (std::size_t i = 0; i < snapshot.items.size(); ++i) {
        const int tag = snapshot.items[i].tag;
        if (tag >= kTagCodec)
            CheckMenuItem(menu, MenuItemIndex(i + 1), tag - kTagCodec == int(g_toolbar.exportSession.codec));
    }
}

}

const std::vector<VisualizerPopupDefinition>& VisualizerPopupDefinitions() { return kPopups; }

SInt32 VisualizerModelSelectionIndex() { return g_toolbar.modelSelectionIndex; }

// Tells whether a button and tag stand for a model, and which. On false, *model and *sub are left
// untouched, so callers may use them only after true.
bool VisualizerModelForPopup(const char* id, int tag, SInt16* model, SInt16* sub)
{
    // Only a tag of the button's own menu is a model.
    const VisualizerPopupDefinition* popup = nullptr;
    for (const VisualizerPopupDefinition& p : kPopups)
        if (is(p.identifier, id))
            popup = &p;
    // Codes above 11 are the snapshot and the media. The controls share code 11 with the can, and
    // the orbit's 10 lies within the range, so those two have to be refused by name.
    if (!popup || popup->clickCode > 11 || is(id, "controls") || is(id, "orbit"))
        return false;
    bool listed = false;
    // The tag >= 0 test keeps a separator's -1 from passing as a listed item.
    for (const VisualizerPopupItem& item : popup->items)
        listed = listed || (item.tag == tag && tag >= 0);
    if (!listed)
        return false;
    // The families of one model take the tag as the model's sub-index (the disc, the boxes,
    // the bags); the sphere's and the can's other items, the bottles and the jars are
    // contours (model 9) numbered by the tag.
    const SInt16 code = SInt16(popup->clickCode);
    // Examples: "box" with tag 2 gives model 2, sub 2; "sphere" with 21 gives 9, 21; "jar" with 12
    // gives 9, 12; "can" with 18 gives 9, 18. The can's tag 11 equals its own code and means the
    // plain can, so it gives 11, 0 and not 11, 11.
    if ((is(id, "sphere") && tag != 0) || (is(id, "can") && tag != code) || code == 9)
        *model = 9, *sub = SInt16(tag);
    else if (is(id, "can"))
        *model = code, *sub = 0;
    else
        *model = code, *sub = SInt16(tag);
    return true;
}

// The caller owns the returned image and must release it. The result is null when no bitmap
// context can be made.
CGImage* CreateVisualizerToolbarIcon(const char* identifier)
{
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    // 32 by 32 pixels with 8 bits for each of four components, hence 32 × 4 = 128 bytes a row. A
    // change of the width has to change the row bytes as well.
    CGContextRef c = CGBitmapContextCreate(nullptr, 32, 32, 8, 128, space, kCGImageAlphaPremultipliedFirst);
    // The context holds its own reference to the colour space, so ours can go at once, also when
    // the context was not made.
    CGColorSpaceRelease(space);
    if (!c)
        return nullptr;
    draw_icon(c, identifier);
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

void VisualizerPopupClicked(const char* id)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    // A model button's icon chooses its family's first item (the jar button the peanut
    // butter jar, the can button the pop-top can).
    for (const VisualizerPopupDefinition& p : kPopups) {
        SInt16 model = 0, sub = 0;
        // VisualizerModelForPopup refuses the buttons that are no models, so for these the loop
        // finds nothing and the chain below takes over.
        if (is(p.identifier, id) && !p.items.empty() && VisualizerModelForPopup(id, p.items.front().tag, &model, &sub)) {
            // The bottle's icon always turns its contour afresh (after the contour was
            // edited, or another document's came in).
            if (is(id, "bottle") && v->openGLView())
                v->openGLView()->forceNewModelOnNextSelection();
            // setUpDocument stays false: a click on the icon changes the model shown, not the kind
            // of document.
            choose_model(v, model, sub);
            return;
        }
    }
    if (is(id, "controls")) {
        v->toggleControlsViewOpen();
    } else if (is(id, "orbit")) {
        SetupVisualizerForOrbit(&v->controls(), true);
        apply_controls(v);
    } else if (is(id, "snapshot")) {
        v->snapshotCommand();
    } else if (is(id, "media")) {
        // The icon does the same as the menu's "Label 1: Picture or Movie...".
        media_command(v, kMediaLabel1 * 10 + kMediaFile);
    }
}

namespace {

void controls_command(ZQVisualizer* v, int tag)
{
    VisualizerControls& c = v->controls();
    switch (tag) {
    // The two panel toggles return at once, since they change no value in the controls; the cases
    // that do so break out to apply_controls.
    case kTagShowControls: v->toggleControlsViewOpen(); return;
    case kTagShowRenderModes: v->toggleExhibitsViewOpen(); return;
    case kTagWireframe: ToggleVisualizerWireframe(&c); break;
    case kTagStationary: SetVisualizerStationary(&c); break;
    case kTagSpinLeft: ToggleVisualizerSpin(&c, -1); break;
    case kTagSpinRight: ToggleVisualizerSpin(&c, 1); break;
    default: return;
    }
    apply_controls(v);
}

}

// Model tags are tried first, because the same numbers mean different things in different menus: 0
// is a box in one and a panel toggle in another. VisualizerModelForPopup looks at the identifier
// too and so tells them apart.
void VisualizerPopupChose(const char* id, int tag)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    SInt16 model = 0, sub = 0;
    if (VisualizerModelForPopup(id, tag, &model, &sub)) {
        choose_model(v, model, sub, is(id, "box") || is(id, "bag"));
        return;
    }
    if (is(id, "controls")) {
        controls_command(v, tag);
    } else if (is(id, "orbit")) {
        // Any tag other than kTagOrbitOff turns the orbit on.
        SetupVisualizerForOrbit(&v->controls(), tag != kTagOrbitOff);
        apply_controls(v);
    } else if (is(id, "media")) {
        media_command(v, tag);
    } else if (is(id, "snapshot")) {
        // The order of these tests sorts the tags: 0 and 1 are snapshots, 30 and up set the codec,
        // and what is left, 20 to 23, goes to export_command. A new codec takes effect with the
        // next export; a running movie keeps the one it was created with.
        if (tag == kTagMasked || tag == kTagWithBackdrop)
            snapshot_command(v, tag == kTagWithBackdrop);
        else if (tag >= kTagCodec)
            g_toolbar.exportSession.codec = ExportCodec(tag - kTagCodec);
        else
            export_command(v, tag);
    }
}

// Brings the check marks of the controls menu in line with the state passed in. The menu must be
// the one MakeVisualizerToolbar returned, since items are matched by their position in the first
// table entry.
void MarkVisualizerControlsMenu(MenuRef menu, bool controlsOpen, bool renderModesOpen, const VisualizerControls& c)
{
    if (!menu)
        return;
    const std::vector<VisualizerPopupItem>& items = kPopups.front().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool on = false;
        switch (items[i].tag) {
        case kTagShowControls: on = controlsOpen; break;
        case kTagShowRenderModes: on = renderModesOpen; break;
        case kTagWireframe: on = VisualizerCommandChecked(c, VisualizerCommand::wireframe); break;
        case kTagStationary: on = VisualizerCommandChecked(c, VisualizerCommand::stationary); break;
        case kTagSpinLeft: on = VisualizerCommandChecked(c, VisualizerCommand::spinLeft); break;
        case kTagSpinRight: on = VisualizerCommandChecked(c, VisualizerCommand::spinRight); break;
        // Separators have no mark to set.
        default: continue;
        }
        CheckMenuItem(menu, MenuItemIndex(i + 1), on);
    }
}

namespace {

// Where a button stands: its column and its row. The first column holds the controls, the
// page, box, bag, can, bottle and jar, then after a gap the media and the snapshot; the
// second the orbit and the other models beside them.
Rect toolbar_place(const char* id, SInt16 left)
{
    // The two lists together must name each identifier in kPopups, and the loop limits 9 and 7
    // must match their lengths. An identifier found in neither would get column 0, row 0 and land
    // on the controls button.
    static const char* const kFirst[] = { "controls", "plane", "box", "bag", "can", "bottle", "jar", "media", "snapshot" };
    static const char* const kSecond[] = { "orbit", "disc", "sphere", "cylinder", "cone", "torus", "teapot" };
    int column = 0, row = 0;
    for (int i = 0; i < 9; ++i)
        if (is(kFirst[i], id))
            row = i;
    for (int i = 0; i < 7; ++i)
        if (is(kSecond[i], id))
            column = 1, row = i;
    // Buttons are 40 square, 44 apart down and 48 across. Row 6, the jar, starts at 8 + 264 = 272;
    // row 7, the media, at 8 + 308 + 24 = 340; row 8, the snapshot, gets both gaps: 8 + 352 + 48 =
    // 408.
    const SInt16 top = SInt16(8 + 44 * row + (row >= 7 ? 24 : 0) + (row >= 8 ? 24 : 0));
    const SInt16 x = SInt16(left + 4 + 48 * column);
    return { top, x, SInt16(top + 40), SInt16(x + 40) };
}

}

// Returns the controls button's menu, for MarkVisualizerControlsMenu to mark later, or null if
// that button or menu could not be made.
MenuRef MakeVisualizerToolbar(WindowRef window, SInt16 left)
{
    // Files and pictures dropped on the view or the media button become media.
    (void)InstallReceiveHandler(receive_media_drop, window, nullptr); // without it only the menus choose media
    // Two columns beside the view: under the panel the window would reach past the bottom
    // of a laptop's screen.
    MenuRef controlsMenu = nullptr;
    for (const VisualizerPopupDefinition& popup : kPopups) {
        const Rect bounds = toolbar_place(popup.identifier, left);
        // Remembered for receive_media_drop, which needs the button's place to send a drop to
        // label 1.
        if (is(popup.identifier, "media"))
            g_toolbar.mediaButton = bounds;
        ZQImagePopUpButton* button = ZQImagePopUpButton::create(window, bounds);
        // A button that cannot be made is left out and the rest of the toolbar is still built.
        if (!button)
            continue;
        ZQImagePopUpButtonCell& cell = button->cell();
        cell.setUsesItemFromMenu(false);
        cell.setCommandOnClickCode(popup.clickCode);
        if (CGImageRef icon = CreateVisualizerToolbarIcon(popup.identifier)) {
            button->setIconImage(icon);
            CGImageRelease(icon);
        }
        MenuRef menu = nullptr;
        if (CreateNewMenu(0, 0, &menu) == noErr && menu) {
            for (const VisualizerPopupItem& item : popup.items) {
                // AppendMenu turns a lone "-" into a dividing line. The line counts as an item,
                // which keeps menu positions in step with the table.
                if (is(item.title, "-")) {
                    Str255 line;
                    lv::set_pstring(line, "-");
                    AppendMenu(menu, line);
                    continue;
                }
                // Titles go in as CFStrings because this call takes them literally. AppendMenu
                // would read the "(" in "Snapshot (Masked Image)" as a sign to disable the item.
                CFStringRef title = CFStringCreateWithCString(nullptr, item.title, kCFStringEncodingUTF8);
                (void)AppendMenuItemTextWithCFString(menu, title, 0, 0, nullptr);
                if (title)
                    CFRelease(title);
            }
            cell.setMenu(menu);
            if (is(popup.identifier, "snapshot"))
                sync_codec_marks(menu);
            if (is(popup.identifier, "controls"))
                controlsMenu = menu;
        }
        // The actions run long after this loop, so they capture pointers into the constant table
        // kPopups and not anything local to the loop.
        const char* id = popup.identifier;
        const VisualizerPopupDefinition* s = &popup;
        cell.setAction([id] { VisualizerPopupClicked(id); });
        cell.setMenuChoiceAction([id, s, menu](int item) {
            // The menu counts its items from 1, so item 1 is items[0]. Numbers out of range and
            // separators, with their negative tags, are ignored.
            if (item < 1 || std::size_t(item) > s->items.size() || s->items[std::size_t(item - 1)].tag < 0)
                return;
            VisualizerPopupChose(id, s->items[std::size_t(item - 1)].tag);
            if (is(id, "snapshot"))
                sync_codec_marks(menu);
        });
    }
    return controlsMenu;
}

// ---- frame export ----

bool StartVisualizerExport(VisualizerExportMode mode, const std::string& path, int width, int height, ExportCodec codec,
    OSErr* error)
{
    (void)StopVisualizerExport();
    ExportSession& e = g_toolbar.exportSession;
    OSErr err = noErr;
    // Asking for mode none is a plain stop and counts as success.
    if (mode == VisualizerExportMode::none)
        return true;
    e.reader = FrameReader::create(width, height, false);
    if (!e.reader)
        err = paramErr;
    else if (mode == VisualizerExportMode::movie)
        e.movie = FrameMovieExporter::create(path, codec, width, height, 30, &err);
    else
        e.dv = FrameLiveDVExporter::create(mode == VisualizerExportMode::dvPAL ? 1 : 0, path, width, height, &err);
    if (error)
        *error = err;
    // A writer can be missing even without an error code, so both are tested. Whatever was made so
    // far is dropped again, leaving the session as if no start had been tried.
    if (err != noErr || (!e.movie && !e.dv)) {
        e.reader.reset();
        e.movie.reset();
        e.dv.reset();
        return false;
    }
    // Set last, so that VisualizerExportRunning answers true only when reader and writer are in
    // place.
    e.mode = mode;
    return true;
}

// Finishes the running export's file and returns the result of that. With nothing running the
// pointers are null and it returns noErr, which is why a start can call it unconditionally.
OSErr StopVisualizerExport()
{
    ExportSession& e = g_toolbar.exportSession;
    OSErr err = noErr;
    // Without a frame there is no movie: the dropped writer leaves nothing behind.
    if (e.movie && e.movie->framesWritten() > 0)
        err = e.movie->finish();
    if (e.dv && e.dv->framesWritten() > 0)
        err = e.dv->finish();
    // The writers go only after finish() has been called, and whether or not it succeeded.
    e.movie.reset();
    e.dv.reset();
    e.reader.reset();
    e.mode = VisualizerExportMode::none;
    return err;
}

bool VisualizerExportRunning() { return g_toolbar.exportSession.mode != VisualizerExportMode::none; }

ExportCodec VisualizerExportCodec() { return g_toolbar.exportSession.codec; }

// Takes the view's present picture into the running export, and returns at once when there is
// none.
void VisualizerExportFrame(const OpenGLView& view)
{
    ExportSession& e = g_toolbar.exportSession;
    if (e.mode == VisualizerExportMode::none || !e.reader)
        return;
    // A null frame is no error: nothing is written this time and the export goes on.
    std::shared_ptr<const FramePixels> frame = e.reader->readFrame(view.frameWords(), view.frameWidth(), view.frameHeight());
    if (!frame)
        return;
    // Whichever writer exists gets the frame; if there were neither, paramErr would end the export
    // below.
    const OSErr err = e.movie ? e.movie->exportFrame(*frame) : e.dv ? e.dv->exportFrame(*frame) : OSErr(paramErr);
    if (err != noErr) {
        // The export ends with what it has; the user hears that it stopped.
        (void)StopVisualizerExport();
        SysBeep(1);
    }
}
