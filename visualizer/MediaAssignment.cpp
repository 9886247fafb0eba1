/*
 * Runs the visualizer's media slots from a source's picture to the pixels on screen, in two
 * stages. feed() asks the sources for new pictures and only queues them in the slots;
 * uploadPending(), with the view's context current, turns them into textures, passes the slots
 * after the backdrops through their own compositions, and reads label frames back to memory.
 * drawBackdrop() and drawLabels() then draw from what the last upload left. Sources that leave a
 * slot while their composition still holds a texture wait in a retired list until a context is
 * current, and releaseGL() has to run before reset() or destruction, which free no GL objects
 * themselves.
 */
#include "visualizer/MediaAssignment.h"

#include "foundation/ResetRegistry.h"
#include "model/ObjectListUtilities.h"
#include "platform/gl/GLSL.h"
#include "visualizer/Exhibit.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/ZQVisualizer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// Made by the first SharedVisualizerMedia() call and dropped by the registered reset; a call after
// that makes a fresh object, so a reference kept across the reset would dangle.
std::unique_ptr<VisualizerMedia> g_media;
// After the visualizer (48) let its GL go, textures and all.
const lv::RegisterReset g_reset_media("visualizer media sources", 49, [] { g_media.reset(); });

// Indexed by int(slot), so the order must stay that of MediaSlot.
constexpr const char* kSlotTitles[kMediaSlotCount] = { "Backdrop A", "Backdrop B", "Reflection", "Orbit Surface",
    "Label 1", "Label 2", "Label 3", "Label 4", "Label 5", "Label 6" };

// Relies on the labels being the last enumerators. It has no upper bound, so callers check the
// slot's range before they index with label_of().
bool is_label(MediaSlot slot) { return slot >= MediaSlot::label1; }

// The side of the square textures the slots' pass-through compositions draw into.
constexpr int kSlotTextureSide = 1024;
// Meaningful only for label slots: label3 is enumerator 6 and label1 is 4, which gives 2. A
// backdrop would give a negative index.
int label_of(MediaSlot slot) { return int(slot) - int(MediaSlot::label1); }

// Normal and position go to the fragment stage in eye space, where the viewer sits at the origin;
// that is why the view direction there is simply the negated position. ftransform() gives the same
// position as the fixed-function pipeline, which matters because the label is drawn at the depth
// of the surface it lies on.
const char kLabelVertex[] = R"(#version 120
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    eyeNormal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
)";

// The picture inside the label's rectangle of the model's texture space, lit as the
// model is; nothing outside it, so the artwork beneath stays.
const char kLabelFragment[] = R"(#version 120
uniform sampler2D MediaTexture;
uniform vec4 LabelRect;
uniform float Opacity;

varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 texCoord;

void main()
{
    vec2 span = max(LabelRect.zw - LabelRect.xy, vec2(0.0001));
    vec2 uv = (texCoord - LabelRect.xy) / span;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        discard;
    vec3 n = normalize(eyeNormal);
    vec3 light = normalize(vec3(-0.45, 0.65, 1.0));
    vec3 view = normalize(-eyePosition);
    if (dot(n, view) < 0.0)
        n = -n;
    float diffuse = abs(dot(n, light));
    vec4 picture = texture2D(MediaTexture, vec2(uv.x, 1.0 - uv.y));
    float a = picture.a * Opacity;
    if (a <= 0.0)
        discard;
    gl_FragColor = vec4(picture.rgb * (0.32 + 0.68 * diffuse), a);
}
)";

// Draws the current model again with a label slot's picture.
class MediaLabelRender : public Exhibit {
public:
    // The three fields are inputs that drawLabels() sets before each renderFrame(); with a texture
    // of 0, draw() does nothing.
    std::uint32_t texture = 0;
    // The label's rectangle in the model's texture coordinates; the fragment shader discards
    // everything outside it.
    VisualizerLabelFractions rect;
    // Multiplies the picture's own alpha, so 1 leaves the picture as opaque as it came.
    float opacity = 1;

protected:
    // A failed build is reported here and is not fatal: draw() checks for the program and returns
    // without drawing.
    void initLazy() override
    {
        if (loadShaders(kLabelVertex, kLabelFragment) != 0)
            std::fprintf(stderr, "MediaLabelRender: the label shaders did not build; labels are not drawn\n");
    }
    void draw(const ExhibitPass&) override
    {
        const GLuint p = program_object;
        if (!p || !texture)
            return;
        // Uniforms apply to the program in use, so this comes before the glUniform calls.
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "MediaTexture"), 0);
        glUniform4f(glGetUniformLocation(p, "LabelRect"), rect.hLow, rect.vLow, rect.hHigh, rect.vHigh);
        glUniform1f(glGetUniformLocation(p, "Opacity"), opacity);
        // Other code may have left another unit active; the sampler was set to read unit 0, so the
        // picture must be bound there.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        renderCurModel();
        // Texture and program are unbound again so that fixed-function drawing that follows, such
        // as draw_textured_quad(), does not run through the label shader.
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
    }
};

// Fills the square from -1 to 1, which is the whole view only under identity matrices. The
// cropping is done in texture coordinates alone, and a height of 0 counts as 4:3, so nothing is
// divided by zero.
void draw_textured_quad(std::uint32_t texture, int width, int height, float alpha)
{
    // The picture covers the view, cut to the view's 4:3 rather than stretched.
    const float view = 4.0f / 3.0f, picture = height > 0 ? float(width) / float(height) : view;
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    if (picture > view) {
        // Too wide: the sides are cut equally. For 1920 × 1080 the picture is 1.778, keep is 0.75,
        // and s runs from 0.125 to 0.875.
        const float keep = view / picture;
        s0 = (1 - keep) / 2, s1 = 1 - s0;
    } else if (picture < view) {
        // Too tall: top and bottom are cut equally. A square picture keeps 0.75 of its height, so
        // t runs from 0.125 to 0.875.
        const float keep = picture / view;
        t0 = (1 - keep) / 2, t1 = 1 - t0;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // White leaves the picture's colours unchanged under the default modulating texture mode; only
    // alpha has an effect.
    glColor4f(1, 1, 1, alpha);
    glBegin(GL_QUADS);
    // Texture rows run from the picture's top.
    glTexCoord2f(s0, t1);
    glVertex2f(-1, -1);
    glTexCoord2f(s1, t1);
    glVertex2f(1, -1);
    glTexCoord2f(s1, t0);
    glVertex2f(1, 1);
    glTexCoord2f(s0, t0);
    glVertex2f(-1, 1);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

}

VisualizerMedia& SharedVisualizerMedia()
{
    if (!g_media)
        g_media = std::make_unique<VisualizerMedia>();
    return *g_media;
}

const char* MediaSlotTitle(MediaSlot slot)
{
    const int i = int(slot);
    return i >= 0 && i < kMediaSlotCount ? kSlotTitles[i] : "";
}

// Picks the slot's row table, then the column for the source's kind. A movie, for example, gives
// row 5 on a backdrop, 4 on the reflection or a label and 2 on the orbit surface. A picture
// without a catalogue key gives -1 on every slot, so the matrix keeps its row.
int MediaSlotRadioRow(MediaSlot slot, const MediaSource& source, bool hasImageKey)
{
    // The columns: a picture with a catalogue key, a picture without, a movie, the
    // camera, a composition, a document package. A label's composition row is the
    // camera's when the composition is the camera.
    struct Row {
        int keyedImage, image, movie, camera, composition, document;
    };
    static constexpr Row kBackdropA{ 0, -1, 5, -1, -1, 0 }, kBackdropB{ 0, -1, 5, 6, 6, 0 },
        kReflection{ 0, -1, 4, 3, 3, 5 }, kOrb{ 0, -1, 2, 3, 3, 5 }, kLabel{ 6, -1, 4, 3, 5, 5 };
    const Row& r = slot == MediaSlot::backdropA ? kBackdropA
        : slot == MediaSlot::backdropB          ? kBackdropB
        : slot == MediaSlot::reflection         ? kReflection
        : slot == MediaSlot::orbSurface         ? kOrb
                                                : kLabel;
    switch (source.kind()) {
    case MediaSourceKind::image: return hasImageKey ? r.keyedImage : r.image;
    case MediaSourceKind::movie: return r.movie;
    case MediaSourceKind::camera: return r.camera;
    case MediaSourceKind::composition:
        // The two columns differ only for labels: a composition showing the camera selects row 3
        // there, another composition row 5.
        return source.useISightCamera() ? r.camera : r.composition;
    case MediaSourceKind::lettrovane: return r.document;
    }
    return -1;
}

VisualizerMedia::VisualizerMedia() = default;

// The textures went with the view's context (releaseGL); nothing of GL is called here.
VisualizerMedia::~VisualizerMedia() = default;

// The clock's starting point is unspecified, so only differences between two values mean anything;
// it does not jump when the system time is changed.
double VisualizerMedia::clock()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool VisualizerMedia::hasSources() const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [](const Slot& s) { return bool(s.source); });
}

void VisualizerMedia::takeMediaSource(MediaSlot slot, std::unique_ptr<MediaSource> source, VisualizerControls* c,
    bool hasImageKey)
{
    // A null source is ignored and leaves the slot as it is; emptying a slot is the work of
    // clear().
    if (!source || int(slot) < 0 || int(slot) >= kMediaSlotCount)
        return;
    Slot& s = m_slots[std::size_t(slot)];
    if (s.source) {
        // The flags must be saved before the old source leaves. The exchange puts the new source
        // in the slot and hands the old one to retire(), so the restore that follows acts on the
        // new one.
        s.source->saveInstanceVarsToTemps();
        retire(std::exchange(s.source, std::move(source)));
        s.source->restoreInstanceVarsFromTemps();
    } else {
        s.source = std::move(source);
    }
    // A frame or redraw still queued belongs to the old source and would otherwise be uploaded as
    // if the new one had supplied it.
    s.pending.reset();
    s.renderDue = false;
    if (is_label(slot)) {
        m_labelFrames[std::size_t(label_of(slot))] = {};
        // The label shows other pictures on the document's template too.
        ZQVisualizer::setSomeMediaSourceHasBeenChanged();
    }
    // The slot's composition lets the old source's last frame go.
    if (Composition* shown = m_slotCompositions[std::size_t(slot)].get())
        (void)shown->setImageForInputKey("SourceA", {});
    // Without controls only the slot changes; no eye or radio row is touched.
    if (!c)
        return;
    // The slot's eye goes on.
    if (slot == MediaSlot::reflection)
        c->reflectionVisible = true;
    else if (slot == MediaSlot::orbSurface)
        c->orbLabelVisible = true;
    else if (is_label(slot))
        c->labelVisible[std::size_t(label_of(slot))] = true;
    // The eye is already on at this point; only the radio row is left as it was.
    if (s.source->useZQDocSpecialCase())
        return;
    const int row = MediaSlotRadioRow(slot, *s.source, hasImageKey);
    if (row < 0)
        return;
    switch (slot) {
    case MediaSlot::backdropA: c->backdropARow = row; break;
    case MediaSlot::backdropB: c->backdropBRow = row; break;
    case MediaSlot::reflection: c->reflectionImageRow = row; break;
    case MediaSlot::orbSurface: c->orbitImageRow = row; break;
    default: c->labelImageRow[std::size_t(label_of(slot))] = row; break;
    }
}

void VisualizerMedia::clear(MediaSlot slot)
{
    if (int(slot) < 0 || int(slot) >= kMediaSlotCount)
        return;
    Slot& s = m_slots[std::size_t(slot)];
    // retire() takes its argument by value, so the slot holds no source afterwards, whether the
    // old one is destroyed at once or kept. An empty slot passes null, which retire() ignores.
    retire(std::move(s.source));
    s.pending.reset();
    s.renderDue = false;
    // A width of 0 is what image_of() reads as no picture. The texture name stays with the slot,
    // to be filled by a later picture.
    s.width = s.height = 0;
    if (is_label(slot)) {
        m_labelFrames[std::size_t(label_of(slot))] = {};
        ZQVisualizer::setSomeMediaSourceHasBeenChanged();
    }
    if (Composition* shown = m_slotCompositions[std::size_t(slot)].get())
        (void)shown->setImageForInputKey("SourceA", {});
}

void VisualizerMedia::retire(std::unique_ptr<MediaSource> source)
{
    // Only a composition that has drawn owns a texture needing a current context to be freed. Any
    // other source is destroyed when this function returns; the texture its frames went into
    // belongs to the slot.
    if (source && source->composition() && source->composition()->texture())
        m_retired.push_back(std::move(source));
}

void VisualizerMedia::release_retired()
{
    // composition() needs no null check here because retire() admits only sources that have one.
    // The GL objects go first, then the sources.
    for (std::unique_ptr<MediaSource>& s : m_retired)
        s->composition()->releaseGL();
    m_retired.clear();
}

std::uint32_t VisualizerMedia::texture(MediaSlot slot) const
{
    // shown_image() indexes the slots unchecked, so the range is tested here.
    if (int(slot) < 0 || int(slot) >= kMediaSlotCount)
        return 0;
    return shown_image(slot).texture;
}

const Composition* VisualizerMedia::slotComposition(MediaSlot slot) const
{
    const int i = int(slot);
    return i >= int(MediaSlot::reflection) && i < kMediaSlotCount ? m_slotCompositions[std::size_t(i)].get() : nullptr;
}

Composition* VisualizerMedia::slot_composition(MediaSlot slot)
{
    const int i = int(slot);
    if (i < int(MediaSlot::reflection) || i >= kMediaSlotCount)
        return nullptr;
    // A reference into the array, so the composition made below is kept for later calls. If
    // neither the shipped file nor the named composition can be had, the entry stays null and the
    // next call tries again.
    std::unique_ptr<Composition>& c = m_slotCompositions[std::size_t(i)];
    if (!c) {
        const std::string shipped = Composition::bundledCompositionPath("ZQNotMixer");
        c = shipped.empty() ? nullptr : Composition::compositionWithFile(shipped);
        if (!c)
            c = Composition::compositionNamed("ZQNotMixer");
    }
    return c.get();
}

// Works only from state already drawn and renders nothing itself, so it can be called by the const
// accessors at any time between uploads.
CompositionImage VisualizerMedia::shown_image(MediaSlot slot) const
{
    const Slot& s = m_slots[std::size_t(slot)];
    const CompositionImage picture = image_of(s);
    const Composition* shown = slotComposition(slot);
    // A composition that has not drawn this picture yet (or cannot draw) leaves the
    // picture as it is.
    if (!picture.texture || !shown || !shown->texture() || shown->needsRender())
        return picture;
    // Size and texture are the pass-through's, but the generation stays the source picture's;
    // read_back_label_frames() compares it to recognise a new picture.
    return { shown->texture(), shown->width(), shown->height(), picture.generation };
}

void VisualizerMedia::render_slot_compositions()
{
    for (int i = int(MediaSlot::reflection); i < kMediaSlotCount; ++i) {
        const Slot& s = m_slots[std::size_t(i)];
        const CompositionImage picture = image_of(s);
        // Checked before slot_composition(), so a slot that never shows a picture never gets a
        // composition made.
        if (!picture.texture)
            continue;
        Composition* shown = slot_composition(MediaSlot(i));
        if (!shown)
            continue;
        (void)shown->setImageForInputKey("SourceA", picture);
        // A composition source mirrors in its own frame; any other source that may
        // mirror (the camera) is mirrored here.
        (void)shown->setValueForInputKey("ZQMirror", !s.source->composition() && s.source->mirror() ? 1 : 0);
        // Still pictures pass once: a frame is drawn only when the picture or the mirror
        // changed.
        if (shown->needsRender())
            (void)shown->renderAtTime(clock(), kSlotTextureSide, kSlotTextureSide);
    }
}

CompositionImage VisualizerMedia::image_of(const Slot& s)
{
    // Width is set only when a picture reaches the GPU, so 0 means there is none yet even if a
    // source is present.
    if (!s.source || s.width <= 0)
        return {};
    Composition* c = s.source->composition();
    // A composition draws into a texture of its own; frames from other sources live in the slot's
    // texture. A composition that has not drawn yet gives 0 and therefore an empty image.
    const std::uint32_t t = c ? c->texture() : s.texture;
    return t ? CompositionImage{ t, s.width, s.height, s.generation } : CompositionImage{};
}

// Several calls may pass between two uploads: a newer frame replaces the one still pending, so
// only the latest is uploaded.
bool VisualizerMedia::feed(double seconds)
{
    bool any = false;
    for (Slot& s : m_slots) {
        if (!s.source || !s.source->isNewImageAvailableForTime(seconds))
            continue;
        if (s.source->composition()) {
            // Drawn on the GPU when the context is next current.
            s.renderDue = true;
            any = true;
            continue;
        }
        // A source may announce a picture and still return null; the slot then keeps what was
        // pending and does not ask for a redraw.
        if (auto frame = s.source->copyImageForTime(seconds)) {
            s.pending = std::move(frame);
            any = true;
        }
    }
    return any;
}

void VisualizerMedia::uploadPending()
{
    // Done first because the context is known to be current here, which retired compositions were
    // waiting for.
    release_retired();
    for (Slot& s : m_slots) {
        Composition* c = s.source ? s.source->composition() : nullptr;
        if (c && s.renderDue) {
            // Cleared before drawing, so a failed render is not repeated on each upload but waits
            // until the slot is marked again.
            s.renderDue = false;
            // The cast rests on the rule that only a CompositionSource returns a non-null
            // composition(); a new source class that returns one would break it.
            auto* source = static_cast<CompositionSource*>(s.source.get());
            (void)c->setValueForInputKey("ZQMirror", source->mirror() ? 1 : 0);
            // The size of the frames the shipped compositions are made for.
            if (c->renderAtTime(source->compositionTime(clock()), 640, 480)) {
                s.width = c->width();
                s.height = c->height();
                ++s.generation;
                source->frameRendered();
            }
            continue;
        }
        if (!s.pending)
            continue;
        const MediaFrame& f = *s.pending;
        // Rows are taken as tightly packed. A frame with fewer words than width × height is
        // dropped, since GL would read past its end.
        if (f.width > 0 && f.height > 0 && f.words.size() >= std::size_t(f.width) * std::size_t(f.height)) {
            if (!s.texture)
                glGenTextures(1, &s.texture);
            glBindTexture(GL_TEXTURE_2D, s.texture);
            // The texture has no mipmaps. GL's default minifying filter expects them and would
            // leave the texture incomplete, so this setting is required.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Pixels are 4 bytes, so rows are aligned at any width and need no padding. GL_BGRA
            // with the reversed 8-8-8-8 type reads each word as 0xAARRGGBB whatever the machine's
            // byte order.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            if (f.width == s.width && f.height == s.height)
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, f.width, f.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, f.words.data());
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, f.width, f.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    f.words.data());
            glBindTexture(GL_TEXTURE_2D, 0);
            s.width = f.width;
            s.height = f.height;
            ++s.generation;
        }
        // Runs for a rejected frame too, so a malformed one is not tried again on the next upload.
        s.pending.reset();
    }
    // The order matters: the pass-throughs sample the slot textures filled above, and the
    // read-back takes the frames the pass-throughs have just drawn.
    render_slot_compositions();
    read_back_label_frames();
}

bool VisualizerMedia::label_frame_wanted(int label) const
{
    // Only a box's or bag's template shows the labels off the model: with another
    // document, a camera or a movie on a can's label costs no read-back of its frames.
    return m_slots[std::size_t(int(MediaSlot::label1) + label)].source && IsFoldUpDocKind();
}

void VisualizerMedia::read_back_label_frames()
{
    for (int i = 0; i < kVisualizerLabelCount; ++i) {
        const MediaSlot slot = MediaSlot(int(MediaSlot::label1) + i);
        LabelFrame& kept = m_labelFrames[std::size_t(i)];
        const CompositionImage shown = label_frame_wanted(i) ? shown_image(slot) : CompositionImage {};
        // A label that is not wanted, has no picture or exceeds 4096 on a side loses its kept
        // frame, and labelFrame() then gives null with serial 0.
        if (!shown.texture || shown.width <= 0 || shown.height <= 0 || shown.width > 4096 || shown.height > 4096) {
            kept = {};
            continue;
        }
        // Only a new frame is read: a movie's pictures come at its own rate, a still
        // picture once.
        if (kept.frame && kept.generation == shown.generation && kept.texture == shown.texture)
            continue;
        // A new object for each read: whoever still holds the previous shared frame keeps an
        // unchanged picture.
        auto frame = std::make_shared<MediaFrame>();
        frame->width = shown.width;
        frame->height = shown.height;
        // Sized for the whole level, because glGetTexImage writes all of it. A 1024 × 1024
        // pass-through frame takes 4 MiB.
        frame->words.assign(std::size_t(shown.width) * std::size_t(shown.height), 0);
        // The textures hold the picture's top row first, as it was handed over.
        glBindTexture(GL_TEXTURE_2D, shown.texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame->words.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // One counter serves all labels and is never set back, so a serial does not return when a
        // label is emptied and filled again. It is incremented before use, which leaves 0 to mean
        // no frame.
        kept = { std::move(frame), shown.generation, shown.texture, ++m_labelFramesRead };
    }
}

std::shared_ptr<const MediaFrame> VisualizerMedia::labelFrame(int label) const
{
    return label >= 0 && label < kVisualizerLabelCount ? m_labelFrames[std::size_t(label)].frame : nullptr;
}

std::uint64_t VisualizerMedia::labelFrameSerial(int label) const
{
    return label >= 0 && label < kVisualizerLabelCount ? m_labelFrames[std::size_t(label)].serial : 0;
}

// Labels whose frames are not wanted do not count, so with a document that is not a box or bag
// this is false whatever the slots hold.
bool VisualizerMedia::labelFramesDue() const
{
    for (int i = 0; i < kVisualizerLabelCount; ++i)
        if (label_frame_wanted(i) && !m_labelFrames[std::size_t(i)].frame)
            return true;
    return false;
}

void VisualizerMedia::drawBackdrop(const VisualizerControls& c)
{
    // The backdrops have no pass-through composition, so their pictures go to the mixer directly.
    // One slot alone is enough to draw; the other then goes in as an empty image.
    const CompositionImage a = image_of(m_slots[std::size_t(MediaSlot::backdropA)]);
    const CompositionImage b = image_of(m_slots[std::size_t(MediaSlot::backdropB)]);
    if (!a.texture && !b.texture)
        return;
    if (!m_mixer) {
        const std::string shipped = Composition::bundledCompositionPath("ZQMixer");
        m_mixer = shipped.empty() ? nullptr : Composition::compositionWithFile(shipped);
        if (!m_mixer)
            m_mixer = Composition::compositionNamed("ZQMixer");
    }
    Composition& m = *m_mixer;
    (void)m.setImageForInputKey("SourceA", a);
    (void)m.setImageForInputKey("SourceB", b);
    (void)m.setValueForInputKey("SourceMix", c.backdropBlend);
    (void)m.setValueForInputKey("HueAngle", c.backdropHue);
    // A zoom the controls never set (0) shows the picture at its size.
    (void)m.setValueForInputKey("Z_Position_A", c.backdropAZoom > 0 ? c.backdropAZoom : 1);
    (void)m.setValueForInputKey("Z_Position_B", c.backdropBZoom > 0 ? c.backdropBZoom : 1);
    (void)m.setValueForInputKey("ProjectionIndex_A", c.projectionA);
    (void)m.setValueForInputKey("ProjectionIndex_B", c.projectionB);
    (void)m.setValueForInputKey("X_Rotation_A", c.trackBallA[0]);
    (void)m.setValueForInputKey("Y_Rotation_A", c.trackBallA[1]);
    (void)m.setValueForInputKey("X_Rotation_B", c.trackBallB[0]);
    (void)m.setValueForInputKey("Y_Rotation_B", c.trackBallB[1]);
    // Still pictures mix once: the mixer draws again only when an input changed.
    if (m.needsRender() && !m.renderAtTime(0, 640, 480))
        return;
    if (!m.texture())
        return;
    // The quad must lie behind whatever is drawn next, so it neither tests nor writes depth.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(0);
    glEnable(GL_BLEND);
    // Where the mixed picture is transparent, the backdrop already drawn shows through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_textured_quad(m.texture(), m.width(), m.height(), 1);
    glDisable(GL_BLEND);
    // The mask has to be on again before the next depth clear too, since glClear obeys it.
    glDepthMask(1);
    glEnable(GL_DEPTH_TEST);
}

// Draws the model once more for each visible label, with everything outside that label's rectangle
// discarded. It returns early when no label has a picture or the model is hidden, so the label
// program is not even created until it is needed.
void VisualizerMedia::drawLabels(const VisualizerControls& c, const Exhibit& model, float fade)
{
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        const Slot& s = m_slots[std::size_t(int(MediaSlot::label1) + i)];
        any = any || (image_of(s).texture && c.labelVisible[std::size_t(i)]);
    }
    if (!any || !model.modelVisible)
        return;
    if (!m_labelRender)
        m_labelRender = std::make_unique<MediaLabelRender>();
    auto& render = static_cast<MediaLabelRender&>(*m_labelRender);
    if (render.modelIndex != model.modelIndex || render.meshContourIndex != model.meshContourIndex) {
        // The packaging mesh is the program's one current model: the main exhibit loaded it.
        render.modelIndex = model.modelIndex;
        render.meshContourIndex = model.meshContourIndex;
    }
    // Drawn on the model's own surface: nearer or equal depth wins, a little pulled forward.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Where rectangles overlap, the equal-depth test lets a later label blend over an earlier one,
    // so label 6 ends up on top.
    for (int i = 0; i < 6; ++i) {
        const CompositionImage picture = shown_image(MediaSlot(int(MediaSlot::label1) + i));
        if (!picture.texture || !c.labelVisible[std::size_t(i)])
            continue;
        render.texture = picture.texture;
        // The same place on the model as the label pictures the model draws itself.
        render.rect = LabelRectForSizeBasis(c.labels[std::size_t(i)], c.labelSizeBasis[std::size_t(i)]);
        const int opacity = c.labelOpacity[std::size_t(i)];
        // Percent to a fraction, with 0 or less taken as never set and so as 100. An opacity of 50
        // at a fade of 0.5 gives 0.25.
        render.opacity = float(opacity > 0 ? opacity : 100) / 100 * fade;
        render.renderFrame({});
    }
    // Offset and depth test return to GL's defaults, so geometry drawn later is not pulled
    // forward.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
}

void VisualizerMedia::releaseGL()
{
    release_retired();
    if (m_mixer)
        m_mixer->releaseGL();
    for (std::unique_ptr<Composition>& shown : m_slotCompositions)
        if (shown)
            shown->releaseGL();
    for (Slot& s : m_slots) {
        if (Composition* c = s.source ? s.source->composition() : nullptr) {
            c->releaseGL();
            // The composition's frame went with its texture, and feed() may have nothing new to
            // report; marking it due makes the next upload draw it again.
            s.renderDue = true;
        }
        if (s.texture)
            glDeleteTextures(1, &s.texture);
        // Deleting leaves the old name in the variable; 0 makes uploadPending() generate one in
        // the next context.
        s.texture = 0;
        s.width = s.height = 0;
        // The next context gets the newest picture again.
        if (s.source)
            s.pending = s.source->posterImage();
    }
    if (m_labelRender)
        m_labelRender->releaseGL();
}

void VisualizerMedia::reset()
{
    // The view let the GL objects go first (its releaseGL); none is freed here.
    for (Slot& s : m_slots) {
        s.source.reset();
        s.pending.reset();
        s.renderDue = false;
    }
    m_labelFrames = {};
    // Retired sources are dropped here without releaseGL(), which holds only because the view's
    // release has already emptied this list.
    m_retired.clear();
    m_mixer.reset();
    for (std::unique_ptr<Composition>& shown : m_slotCompositions)
        shown.reset();
}
