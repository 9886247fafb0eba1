// The visualizer's ten media slots (backdrops A and B, the reflection, the orbiting
// object's surface, labels 1 to 6): which source each shows, the controls a new source
// switches (its eye, its radio row), and the textures the newest pictures go into. The
// render loop feeds the slots by its clock while the window is shown; the view uploads
// the pictures and draws the backdrop and label slots.
#pragma once

#include "visualizer/Composition.h"
#include "visualizer/MediaSource.h"
#include "visualizer/VisualizerControls.h"
#include "visualizer/VisualizerLabels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum class MediaSlot { backdropA, backdropB, reflection, orbSurface, label1, label2, label3, label4, label5, label6 };
constexpr int kMediaSlotCount = 10;
const char* MediaSlotTitle(MediaSlot slot);

// The radio row a slot's matrix shows for a new source: -1 keeps the row it has.
int MediaSlotRadioRow(MediaSlot slot, const MediaSource& source, bool hasImageKey);

class Exhibit;

class VisualizerMedia {
public:
    VisualizerMedia();
    ~VisualizerMedia();

    // The slot takes the source: the old one's flags carry over, the slot's eye goes on
    // and its radio row follows the source's kind (unless it stands for the document's
    // own artwork); the slot's last picture is dropped.
    void takeMediaSource(MediaSlot slot, std::unique_ptr<MediaSource> source, VisualizerControls* controls,
        bool hasImageKey = false);
    // Empties the slot (its row 0: no picture).
    void clear(MediaSlot slot);
    MediaSource* source(MediaSlot slot) const { return m_slots[std::size_t(slot)].source.get(); }
    bool hasSources() const;

    // One pass of the render loop: each source with a new picture for the time hands it
    // over. True when any slot got one (the frame must be redrawn).
    bool feed(double seconds);
    // Seconds on the render loop's clock (monotonic).
    static double clock();

    // With the view's context current: the newest pictures into the slots' textures, and
    // each composition with a new frame drawn into its own.
    void uploadPending();
    // With the backdrop's identity matrices: slots A and B over the backdrop through the
    // backdrop's mixer composition (placed by their projections and zooms, B mixed in by
    // the blend control, turned by the hue). The mixer draws only when an input changed.
    void drawBackdrop(const VisualizerControls& controls);
    // The backdrop's mixer (null until the backdrop first shows media).
    const Composition* backdropMixer() const { return m_mixer.get(); }
    // The pass-through composition of the reflection, the orbiting surface or a label
    // (null for the backdrops, and until the slot first shows a picture).
    const Composition* slotComposition(MediaSlot slot) const;
    // After the model (same matrices): each visible label slot's picture on the model in
    // its label rectangle.
    void drawLabels(const VisualizerControls& controls, const Exhibit& model, float fade);
    // The picture label `label` (0..5) showed at the last tick, read back from its texture
    // when a movie, the camera, a composition or a package feeds it, for the page and the
    // exports that draw the labels on a box's or bag's template; null without such a
    // source or template, or before its first frame. (A still picture's label keeps the
    // picture chosen for it.)
    std::shared_ptr<const MediaFrame> labelFrame(int label) const;
    // Counts the frames read for the label (0 with none): a new number, a new picture.
    std::uint64_t labelFrameSerial(int label) const;
    // Whether a label's source has not handed its first picture over yet.
    bool labelFramesDue() const;
    // The texture a slot shows (0 until its first picture): the frame of the slot's
    // pass-through composition, for the exhibits that draw the reflection and the
    // orbiting object; a backdrop's picture.
    std::uint32_t texture(MediaSlot slot) const;
    // Frees the textures and the program (the view's context current).
    void releaseGL();
    // Drops every source (reset, program end).
    void reset();

private:
    struct Slot {
        std::unique_ptr<MediaSource> source;
        std::shared_ptr<const MediaFrame> pending;
        std::uint32_t texture = 0;
        int width = 0, height = 0;
        // Counts the pictures that reached the slot's texture; a composition's frame due.
        std::uint64_t generation = 0;
        bool renderDue = false;
    };
    // The slot's newest picture as its source gives it.
    static CompositionImage image_of(const Slot& slot);
    // What the slot shows: for the reflection, the orbiting surface and the labels the
    // frame their pass-through composition drew from the picture (mirrored for a camera
    // that is set so); for the backdrops (mixed by the mixer) the picture itself.
    CompositionImage shown_image(MediaSlot slot) const;
    // Draws the pass-through compositions whose picture or mirror changed.
    void render_slot_compositions();
    // Whether label `label`'s frames are read back: it has a source, and the document's
    // template can show it.
    bool label_frame_wanted(int label) const;
    // With the context current: each wanted label's new frame into its label frame.
    void read_back_label_frames();
    Composition* slot_composition(MediaSlot slot);
    // A source leaving a slot: its composition's GL objects are freed the next time the
    // context is current.
    void retire(std::unique_ptr<MediaSource> source);
    void release_retired();
    std::array<Slot, kMediaSlotCount> m_slots;
    std::vector<std::unique_ptr<MediaSource>> m_retired;
    std::unique_ptr<Composition> m_mixer;
    // The pass-through composition of each slot after the backdrops (made on first use).
    std::array<std::unique_ptr<Composition>, kMediaSlotCount> m_slotCompositions;
    std::unique_ptr<Exhibit> m_labelRender;
    struct LabelFrame {
        std::shared_ptr<const MediaFrame> frame;
        std::uint64_t generation = 0;
        std::uint32_t texture = 0;
        std::uint64_t serial = 0;
    };
    std::array<LabelFrame, kVisualizerLabelCount> m_labelFrames;
    std::uint64_t m_labelFramesRead = 0;
};

// The one set of slots, owned with a registered reset.
VisualizerMedia& SharedVisualizerMedia();
