/*
 * Carries the visualizer's state between its stored settings record and the controls a user works
 * with, and gives those controls a common integer interface. Loading repairs a copy of the record
 * before reading it; storing converts the controls back, clamping and rounding where a field is
 * narrower than its control. Between the two, a control is read and set by its enum value, as a
 * whole number within a range that applying enforces. Label controls act on the label that
 * editedLabel picks, so that has to be set first. The model table and the title lookups serve the
 * lists, whose items count from 1.
 */
#include "visualizer/VisualizerControls.h"

#include "panels/TrackBall.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/VisualizerSurroundings.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Turns a label's size and position sliders, both in percent, into the low and high edges of the
// part it covers, as fractions from 0 to 1. Position is a share of the room the label leaves free,
// not of the whole width, so a label of any size from 0 to 100 stays inside at any position from 0
// to 100.
VisualizerLabelFractions LabelFractionsFromSliders(const VisualizerLabelSliders& s)
{
    auto span = [](float w, float p, float* low, float* high) {
        // The free room before the label, in percent. Size 40 at position 50 gives (100 - 40) * 50
        // / 100 = 30, so the label runs from 0.30 to 0.70.
        const float lead = float(double(100 - w) * double(p) / 100);
        *low = lead / 100;
        *high = (w + lead) / 100;
    };
    VisualizerLabelFractions r;
    span(s.hSize, s.hPosition, &r.hLow, &r.hHigh);
    span(s.vSize, s.vPosition, &r.vLow, &r.vHigh);
    return r;
}

// The inverse of LabelFractionsFromSliders: edges 0.30 and 0.70 give size 40, free room 0.60 and
// position 0.30 / 0.60 = 50. A label that fills the whole width or height comes back with position
// 0, since every position gives it the same edges.
VisualizerLabelSliders LabelSlidersFromFractions(const VisualizerLabelFractions& r)
{
    auto place = [](float low, float high, float* size, float* position) {
        const double w = double(high) - double(low);
        *size = float(w * 100);
        // The room left beside the label is the divisor for the position. It is zero for a
        // full-size label and negative for a wider one; both take position 0 instead of being
        // divided by it.
        const double free = 1 - w;
        *position = free > 1e-6 ? float(std::clamp(double(low) / free, 0.0, 1.0) * 100) : 0.0f;
    };
    VisualizerLabelSliders s;
    place(r.hLow, r.hHigh, &s.hSize, &s.hPosition);
    place(r.vLow, r.vHigh, &s.vSize, &s.vPosition);
    return s;
}

// Slider and zoom run in opposite directions over the same span: slider 5 gives zoom 0.25 and
// slider 0.25 gives zoom 5.
float ZoomFromZoomSlider(float slider) { return (5 - slider) + 0.25f; }

// The same formula as ZoomFromZoomSlider, because 5.25 minus a value is its own inverse. A change
// to one has to be made to the other, or a load followed by a store would move the zoom.
float ZoomSliderFromZoom(float zoom) { return (5 - zoom) + 0.25f; }

namespace {

// The fields go across by position in the braces: both sizes first, then both positions. rect_of
// keeps the same order on the way back.
VisualizerLabelSliders sliders_of(const VisualizerLabelRect& r)
{
    return { r.hSize, r.vSize, r.hPosition, r.vPosition };
}

VisualizerLabelRect rect_of(const VisualizerLabelSliders& s) { return { s.hSize, s.vSize, s.hPosition, s.vPosition }; }

// Each label's size basis has its own accessor in the record, so the loops over the labels come
// through here. Labels count from 0, and an index outside 0 to 4 reads the sixth label's basis.
unsigned size_basis(const VisualizerSettings& s, int label)
{
    switch (label) {
    case 0: return s.label1SizeBasis();
    case 1: return s.label2SizeBasis();
    case 2: return s.label3SizeBasis();
    case 3: return s.label4SizeBasis();
    case 4: return s.label5SizeBasis();
    default: return s.label6SizeBasis();
    }
}

// The writing partner of size_basis. Both must map an index to the same label, or a basis would
// return to a different label than it came from.
void set_size_basis(VisualizerSettings* s, int label, unsigned basis)
{
    switch (label) {
    case 0: s->set_label1SizeBasis(basis); break;
    case 1: s->set_label2SizeBasis(basis); break;
    case 2: s->set_label3SizeBasis(basis); break;
    case 3: s->set_label4SizeBasis(basis); break;
    case 4: s->set_label5SizeBasis(basis); break;
    default: s->set_label6SizeBasis(basis); break;
    }
}

// Copies the document label and the six numbered labels out of the record. editedLabel has no
// place in the record, so loading leaves it as the caller had it.
void load_labels(const VisualizerSettings& s, VisualizerControls* c)
{
    c->docLabelVisible = s.zqDocLabelVisible();
    c->docLabelMirror = s.zqDocLabelMirror();
    c->docLabel = sliders_of(s.zqDocLabelImage);
    c->docLabelOpacity = s.zqDocLabelImageOpacity;
    c->docLabelSizeBasis = int(s.docLabelSizeBasis());
    for (int i = 0; i < 6; ++i) {
        // Visibility, picture row, mirror and freeze share one flags value per label, while the
        // place, the opacity and the size basis are kept apart from it.
        const VisualizerLabelFlags flags = s.labelFlags[i];
        c->labelVisible[std::size_t(i)] = flags.visible();
        c->labels[std::size_t(i)] = sliders_of(s.labelImage[i]);
        c->labelOpacity[std::size_t(i)] = s.labelImageOpacity[i];
        c->labelSizeBasis[std::size_t(i)] = int(size_basis(s, i));
        c->labelImageRow[std::size_t(i)] = int(flags.imageRadio());
        c->labelMirror[std::size_t(i)] = flags.mirror();
        c->labelFreeze[std::size_t(i)] = flags.freeze();
    }
}

// Copies the main model's state, along with the choice of the orbiting model and its angle. The
// zoom is converted to slider terms here; the other fields go over as they are.
void load_model(const VisualizerSettings& s, VisualizerControls* c)
{
    c->modelIndex = s.modelCategory;
    c->modelSubIndex = s.modelSubCategory;
    c->orbIndex = s.orbCategory;
    c->orbSubIndex = s.orbSubCategory;
    c->zoomSlider = ZoomSliderFromZoom(s.zoom);
    c->pitch = s.pitch;
    c->angle = s.angle;
    c->angleOrb = s.angleOrb;
    c->modelHPosition = s.modelHPosition;
    c->modelVPosition = s.modelVPosition;
    c->modelVisible = s.showModel();
    c->modelInvisibleStructure = s.invisibleModel();
    c->wireFrame = s.wireFrame();
    c->modelScale = s.modelSize;
    c->mixRatio = s.colorBlend;
    c->reflection = s.labelShininess;
    c->modelOpacity = s.modelOpacity;
    c->surfaceOpacity = s.surfaceOpacity;
    c->spinModel = s.spinModelSwitch();
    c->spinSpeed = s.modelSpinRate;
    c->modelColor = s.modelSurfaceColor;
}

// Copies the orbit, floor reflection, backdrop and track ball state. Some fields change form on
// the way: zooms are scaled, one flag is inverted and orbUsesMedia is worked out from a row.
void load_surroundings(const VisualizerSettings& s, VisualizerControls* c)
{
    c->spinOrb = s.spinOrbSwitch();
    c->orbSpinSpeed = s.orbSpinRate;
    c->orbVisible = s.orbitVisible();
    c->orbLabelVisible = s.orbLabelVisible();
    c->orbScale = s.orbSize;
    c->orbReflection = s.orbLableReflection;
    c->orbMixRatio = s.orbColorBlend;
    c->orbLabelOpacity = s.orbImageOpacity;
    c->orbOpacity = s.orbOpacity;
    c->reflectionVisible = s.reflectionVisible();
    c->reflectionImageRow = int(s.reflectionImageRadio());
    c->orbitImageRow = int(s.orbitImageRadio());
    c->floorGap = s.floorReflectionVerticalSeparation;
    c->floorStartOpacity = s.floorReflectionStartOpacity;
    c->floorDecay = s.floorReflectionDecayRate;
    c->backdropARow = int(s.backdrop_A_ImageRadio());
    c->backdropBRow = int(s.backdrop_B_ImageRadio());
    c->projectionA = s.backdrop_A_ProjectionIndex;
    c->projectionB = s.backdrop_B_ProjectionIndex;
    // The record holds the zoom as whole hundredths, so 150 becomes 1.5. store_surroundings
    // multiplies by 100 again and rounds, which returns the same byte.
    c->backdropAZoom = float(s.backdrop_A_Zoom) / 100;
    c->backdropBZoom = float(s.backdrop_B_Zoom) / 100;
    c->backdropBlend = s.backdropBlendRatio;
    c->backdropHue = int(s.backdropHueAngle());
    c->backdropInSnapshots = s.backdrop_A_IncludeBackdropInSnapshots();
    // The control has the opposite sense of the record's flag: base colour on means the media
    // source mixer is off. Storing inverts it again.
    c->backdropUsesBaseColor = !s.backdrop_A_UseMediaSourceMixerForBackdrop();
    // This switch isn't stored. It is derived from the orbit's picture row, so it has to come
    // after orbitImageRow is set above, and a switch turned on while the row is 0 reads as off
    // after the next load.
    c->orbUsesMedia = c->orbitImageRow != 0;
    c->backdropAMirror = s.backdrop_A_Mirror();
    c->backdropAFreeze = s.backdrop_A_Freeze();
    c->backdropBMirror = s.backdrop_B_Mirror();
    c->backdropBFreeze = s.backdrop_B_Freeze();
    c->reflectionMirror = s.reflectionMirror();
    c->reflectionFreeze = s.reflectionFreeze();
    c->orbMirror = s.orbitMirror();
    c->orbFreeze = s.orbitFreeze();
    c->trackBallA[0] = s.backdrop_A_TrackBall_xRot;
    c->trackBallA[1] = s.backdrop_A_TrackBall_yRot;
    c->trackBallA[2] = s.backdrop_A_TrackBall_zRot;
    c->trackBallB[0] = s.backdrop_B_TrackBall_xRot;
    c->trackBallB[1] = s.backdrop_B_TrackBall_yRot;
    c->trackBallB[2] = s.backdrop_B_TrackBall_zRot;
    c->backdropColor = s.backdropColor;
    c->orbColor = s.orbSurfaceColor;
}

// Clamps before narrowing to a byte. Without the clamp 300 would wrap to 44 and -1 to 255.
UInt8 byte_percent(int v) { return UInt8(std::clamp(v, 0, 100)); }

// Writes the label controls back, the reverse of load_labels. Opacities are held to 0 to 100 on
// the way.
void store_labels(const VisualizerControls& c, VisualizerSettings* s)
{
    s->set_zqDocLabelVisible(c.docLabelVisible);
    s->set_zqDocLabelMirror(c.docLabelMirror);
    s->zqDocLabelImage = rect_of(c.docLabel);
    s->zqDocLabelImageOpacity = byte_percent(c.docLabelOpacity);
    s->set_docLabelSizeBasis(unsigned(c.docLabelSizeBasis));
    for (int i = 0; i < 6; ++i) {
        const std::size_t k = std::size_t(i);
        // Starts from the flags already in the record and sets four of their parts, so whatever
        // else they hold isn't reset by a store.
        VisualizerLabelFlags flags = s->labelFlags[i];
        flags.set_visible(c.labelVisible[k]);
        flags.set_imageRadio(unsigned(c.labelImageRow[k]));
        flags.set_mirror(c.labelMirror[k]);
        flags.set_freeze(c.labelFreeze[k]);
        s->labelFlags[i] = flags;
        s->labelImage[i] = rect_of(c.labels[k]);
        s->labelImageOpacity[i] = byte_percent(c.labelOpacity[k]);
        set_size_basis(s, i, unsigned(c.labelSizeBasis[k]));
    }
}

// The reverse of load_model. Percentages are clamped as they are narrowed, but the angles,
// positions, speed and model indices are copied as given; VisualizerControlsInRange is the test
// for those.
void store_model(const VisualizerControls& c, VisualizerSettings* s)
{
    s->modelCategory = c.modelIndex;
    s->modelSubCategory = c.modelSubIndex;
    s->orbCategory = c.orbIndex;
    s->orbSubCategory = c.orbSubIndex;
    // Back from slider terms to the record's zoom: slider 4 is stored as 1.25, which loads as
    // slider 4 again.
    s->zoom = ZoomFromZoomSlider(c.zoomSlider);
    s->pitch = c.pitch;
    s->angle = c.angle;
    s->angleOrb = c.angleOrb;
    s->modelHPosition = c.modelHPosition;
    s->modelVPosition = c.modelVPosition;
    s->set_showModel(c.modelVisible);
    s->set_invisibleModel(c.modelInvisibleStructure);
    s->set_wireFrame(c.wireFrame);
    s->modelSize = byte_percent(c.modelScale);
    s->colorBlend = byte_percent(c.mixRatio);
    s->labelShininess = byte_percent(c.reflection);
    s->modelOpacity = byte_percent(c.modelOpacity);
    s->surfaceOpacity = byte_percent(c.surfaceOpacity);
    s->set_spinModelSwitch(c.spinModel);
    s->modelSpinRate = c.spinSpeed;
    s->modelSurfaceColor = c.modelColor;
}

// The reverse of load_surroundings. Each conversion made there has its counterpart here, so a
// field whose form changes in one has to change in the other too.
void store_surroundings(const VisualizerControls& c, VisualizerSettings* s)
{
    s->set_spinOrbSwitch(c.spinOrb);
    s->orbSpinRate = c.orbSpinSpeed;
    s->set_orbitVisible(c.orbVisible);
    s->set_orbLabelVisible(c.orbLabelVisible);
    s->orbSize = byte_percent(c.orbScale);
    s->orbLableReflection = byte_percent(c.orbReflection);
    s->orbColorBlend = byte_percent(c.orbMixRatio);
    s->orbImageOpacity = byte_percent(c.orbLabelOpacity);
    s->orbOpacity = byte_percent(c.orbOpacity);
    s->set_reflectionVisible(c.reflectionVisible);
    s->set_reflectionImageRadio(unsigned(c.reflectionImageRow));
    s->set_orbitImageRadio(unsigned(c.orbitImageRow));
    // The gap may be negative, so it goes into a signed byte with its own limits and not through
    // byte_percent, which would turn a negative gap into 0.
    s->floorReflectionVerticalSeparation = SInt8(std::clamp(c.floorGap, -100, 100));
    s->floorReflectionStartOpacity = byte_percent(c.floorStartOpacity);
    s->floorReflectionDecayRate = byte_percent(c.floorDecay);
    s->set_backdrop_A_ImageRadio(unsigned(c.backdropARow));
    s->set_backdrop_B_ImageRadio(unsigned(c.backdropBRow));
    s->backdrop_A_ProjectionIndex = UInt8(c.projectionA);
    s->backdrop_B_ProjectionIndex = UInt8(c.projectionB);
    // Rounded to the nearest hundredth, since the float product may fall just short of the whole
    // number and a plain cast would lose a step. The clamp then fits it to a byte: 3.0 is held at
    // 255, which reads back as 2.55. The limits are long because lround returns long and
    // std::clamp needs one type.
    s->backdrop_A_Zoom = UInt8(std::clamp(std::lround(c.backdropAZoom * 100), 0L, 255L));
    s->backdrop_B_Zoom = UInt8(std::clamp(std::lround(c.backdropBZoom * 100), 0L, 255L));
    s->backdropBlendRatio = c.backdropBlend;
    // Keeps the hue within nine bits. Hues from 0 to 359 pass through unchanged.
    s->set_backdropHueAngle(unsigned(c.backdropHue) % 512);
    s->set_backdrop_A_IncludeBackdropInSnapshots(c.backdropInSnapshots);
    s->set_backdrop_A_UseMediaSourceMixerForBackdrop(!c.backdropUsesBaseColor);
    s->set_backdrop_A_Mirror(c.backdropAMirror);
    s->set_backdrop_A_Freeze(c.backdropAFreeze);
    s->set_backdrop_B_Mirror(c.backdropBMirror);
    s->set_backdrop_B_Freeze(c.backdropBFreeze);
    s->set_reflectionMirror(c.reflectionMirror);
    s->set_reflectionFreeze(c.reflectionFreeze);
    // The orb's tiling bit repeats its mirror bit.
    s->set_orbitMirror(c.orbMirror);
    s->set_tileOrbitImage(c.orbMirror);
    s->set_orbitFreeze(c.orbFreeze);
    s->backdrop_A_TrackBall_xRot = c.trackBallA[0];
    s->backdrop_A_TrackBall_yRot = c.trackBallA[1];
    s->backdrop_A_TrackBall_zRot = c.trackBallA[2];
    s->backdrop_B_TrackBall_xRot = c.trackBallB[0];
    s->backdrop_B_TrackBall_yRot = c.trackBallB[1];
    s->backdrop_B_TrackBall_zRot = c.trackBallB[2];
    s->backdropColor = c.backdropColor;
    s->orbSurfaceColor = c.orbColor;
}

// Both limits are included, and a NaN or an infinity is out of range whatever the limits are.
bool in(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

bool label_in_range(const VisualizerLabelSliders& s)
{
    return in(s.hSize, 0, 100) && in(s.vSize, 0, 100) && in(s.hPosition, 0, 100) && in(s.vPosition, 0, 100);
}

}

// Fills the controls from a record without changing it, since the defaults and the validation are
// applied to a local copy. The controls can therefore differ from what the record literally holds
// until they are stored back.
void LoadVisualizerControls(const VisualizerSettings& settings, VisualizerControls* c)
{
    VisualizerSettings s = settings;
    // A record the visualizer never wrote (no zoom, and black colours: a new document's
    // zeroed record, perhaps with only its kind's model set) reads as the defaults with
    // that model.
    const RGBColor colours[3] = { s.backdropColor, s.modelSurfaceColor, s.orbSurfaceColor };
    // Stays true only while all three colours have zero red, green and blue.
    bool black = true;
    for (const RGBColor& k : colours)
        black = black && k.red == 0 && k.green == 0 && k.blue == 0;
    // Both signs are required. A record with zoom 0 but one colour set is taken as written: it
    // keeps its values and goes to validation. The test looks at the raw values, so it has to come
    // before validation.
    if (s.zoom == 0 && black) {
        // Taken aside because the defaults overwrite the whole copy. Only the main model's choice
        // is put back; the orbiting model's comes from the defaults.
        const SInt16 model = s.modelCategory, sub = s.modelSubCategory;
        SetDefaultVisualizerSettings(&s);
        s.modelCategory = model;
        s.modelSubCategory = sub;
    }
    // Applies to both paths, so a model carried over from an otherwise blank record is validated
    // too.
    ValidateVisualizerSettings(&s);
    load_labels(s, c);
    load_model(s, c);
    load_surroundings(s, c);
}

// Writes the controls over an existing record. Fields with no control behind them aren't assigned,
// so pass the record being edited, not a fresh one, if they are to survive.
void StoreVisualizerControls(const VisualizerControls& c, VisualizerSettings* s)
{
    store_labels(c, s);
    store_model(c, s);
    store_surroundings(c, s);
}

// Tests the controls without correcting them, and gathers the result in one flag, so a single
// value out of range makes the answer false. It accepts more than the widgets can set in places:
// the orbit's speed may be -10 to 10 here, while its control reaches only -3 to 3.
bool VisualizerControlsInRange(const VisualizerControls& c)
{
    // The same limits as the zoom control's 25 to 500, in slider units instead of hundredths.
    bool ok = label_in_range(c.docLabel) && in(c.zoomSlider, 0.25f, 5.0f);
    for (const VisualizerLabelSliders& l : c.labels)
        ok = ok && label_in_range(l);
    // Angles may be signed or run over a full turn, so both -126.76 and 233.24 pass.
    for (float v : { c.pitch, c.angle, c.angleOrb, c.trackBallA[0], c.trackBallA[1], c.trackBallA[2], c.trackBallB[0],
             c.trackBallB[1], c.trackBallB[2] })
        ok = ok && in(v, -360, 360);
    ok = ok && in(c.modelHPosition, -100, 100) && in(c.modelVPosition, -100, 100);
    ok = ok && in(c.spinSpeed, -10, 10) && in(c.orbSpinSpeed, -10, 10) && in(c.backdropBlend, 0, 1);
    // 2.55 is the largest zoom the record can hold, a byte of 255 hundredths.
    ok = ok && in(c.backdropAZoom, 0, 2.55f) && in(c.backdropBZoom, 0, 2.55f);
    for (int v : { c.docLabelOpacity, c.modelScale, c.mixRatio, c.reflection, c.modelOpacity, c.surfaceOpacity,
             c.orbScale, c.orbReflection, c.orbMixRatio, c.orbLabelOpacity, c.orbOpacity, c.floorStartOpacity,
             c.floorDecay })
        ok = ok && v >= 0 && v <= 100;
    for (int v : c.labelOpacity)
        ok = ok && v >= 0 && v <= 100;
    // The hue stops short of 360, which would be the same colour as 0.
    ok = ok && c.floorGap >= -100 && c.floorGap <= 100 && c.backdropHue >= 0 && c.backdropHue < 360;
    ok = ok && c.modelIndex >= 0 && c.modelIndex <= kVisualizerMaxModelIndex && c.orbIndex >= 0
        && c.orbIndex <= kVisualizerMaxModelIndex;
    for (int v : c.labelImageRow)
        ok = ok && v >= 0 && v <= kVisualizerMaxRadioRow;
    for (int v : c.labelSizeBasis)
        ok = ok && v >= 0 && v <= kVisualizerMaxSizeBasis;
    return ok && c.projectionA <= kVisualizerMaxProjectionRow && c.projectionB <= kVisualizerMaxProjectionRow;
}

// Gives the limits of a control's integer value, as ApplyVisualizerControl clamps to them. Lists
// run from 1 to their number of rows, switches from 0 to 1 and percentages from 0 to 100. Values
// with a fraction are in hundredths: zoom 25 to 500 stands for 0.25 to 5.
VisualizerControlRange VisualizerControlRangeOf(VisualizerControl control)
{
    switch (control) {
    case VisualizerControl::zoom: return { 25, 500 };
    case VisualizerControl::spinModel:
    case VisualizerControl::floorReflection: return { 0, 1 };
    case VisualizerControl::backdropHue: return { 0, 359 };
    case VisualizerControl::modelRow: return { 1, VisualizerModelRowCount() };
    case VisualizerControl::labelEdited: return { 1, 6 };
    case VisualizerControl::labelImageRow: return { 1, kVisualizerLabelImageRowCount };
    case VisualizerControl::labelVisible: return { 0, 1 };
    case VisualizerControl::labelPlace: return { 1, 9 };
    case VisualizerControl::backdropARow:
    case VisualizerControl::backdropBRow:
    case VisualizerControl::reflectionRow: return { 1, 7 };
    case VisualizerControl::orbSurfaceRow: return { 1, 8 };
    // Hundredths again, with the sign giving the direction: -300 to 300 stands for speeds from -3
    // to 3.
    case VisualizerControl::orbSpinSpeed: return { -300, 300 };
    case VisualizerControl::orbSize:
    case VisualizerControl::orbLabelOpacity:
    case VisualizerControl::orbOpacity:
    case VisualizerControl::orbMix:
    case VisualizerControl::orbReflection: return { 0, 100 };
    case VisualizerControl::backdropAProjection:
    case VisualizerControl::backdropBProjection: return { 1, kVisualizerProjectionKindCount };
    // Depends on the order of the enum. A control without a case is a switch if it is labelMirror
    // or comes after it, and a percentage if it comes before. A new control placed after
    // labelMirror needs its own case unless it is on or off.
    default: return control >= VisualizerControl::labelMirror ? VisualizerControlRange { 0, 1 } : VisualizerControlRange { 0, 100 };
    }
}

// Reads a control as the same kind of integer ApplyVisualizerControl takes: fractions in
// hundredths, rows counted from 1, switches as 0 or 1. The first switch covers what doesn't depend
// on the edited label; the rest falls through to the second. A control known to neither reads as
// 0.
int VisualizerControlValue(const VisualizerControls& c, VisualizerControl control)
{
    switch (control) {
    case VisualizerControl::zoom: return int(std::lround(c.zoomSlider * 100));
    case VisualizerControl::spinModel: return c.spinModel;
    // There is no separate switch for the floor reflection; it counts as on while its starting
    // opacity is above 0.
    case VisualizerControl::floorReflection: return c.floorStartOpacity > 0;
    case VisualizerControl::docLabelHSize: return int(std::lround(c.docLabel.hSize));
    case VisualizerControl::docLabelHPosition: return int(std::lround(c.docLabel.hPosition));
    case VisualizerControl::docLabelVSize: return int(std::lround(c.docLabel.vSize));
    case VisualizerControl::docLabelVPosition: return int(std::lround(c.docLabel.vPosition));
    case VisualizerControl::backdropHue: return c.backdropHue;
    case VisualizerControl::mixRatio: return c.mixRatio;
    case VisualizerControl::modelRow: return VisualizerRowOfModel(c.modelIndex, c.modelSubIndex);
    case VisualizerControl::docLabelMirror: return c.docLabelMirror;
    // The controls count rows from 0 and the lists from 1. Clamping first makes a row beyond the
    // list show as its nearest end: row 9 reads as item 7.
    case VisualizerControl::backdropARow: return std::clamp(c.backdropARow, 0, 6) + 1;
    case VisualizerControl::backdropBRow: return std::clamp(c.backdropBRow, 0, 6) + 1;
    case VisualizerControl::backdropBaseColor: return c.backdropUsesBaseColor;
    case VisualizerControl::backdropInSnapshots: return c.backdropInSnapshots;
    case VisualizerControl::backdropAMirror: return c.backdropAMirror;
    case VisualizerControl::backdropAFreeze: return c.backdropAFreeze;
    case VisualizerControl::backdropBMirror: return c.backdropBMirror;
    case VisualizerControl::backdropBFreeze: return c.backdropBFreeze;
    case VisualizerControl::reflectionRow: return std::clamp(c.reflectionImageRow, 0, 6) + 1;
    case VisualizerControl::reflectionVisible: return c.reflectionVisible;
    case VisualizerControl::reflectionMirror: return c.reflectionMirror;
    case VisualizerControl::reflectionFreeze: return c.reflectionFreeze;
    // The orbit's surface list has eight rows where the backdrops and the reflection have seven,
    // hence the upper limit of 7.
    case VisualizerControl::orbSurfaceRow: return std::clamp(c.orbitImageRow, 0, 7) + 1;
    case VisualizerControl::orbSurfaceMedia: return c.orbUsesMedia;
    case VisualizerControl::orbMirror: return c.orbMirror;
    case VisualizerControl::orbFreeze: return c.orbFreeze;
    case VisualizerControl::orbShown: return c.orbVisible;
    case VisualizerControl::orbSpin: return c.spinOrb;
    case VisualizerControl::orbLabel: return c.orbLabelVisible;
    case VisualizerControl::orbSpinSpeed: return int(std::lround(c.orbSpinSpeed * 100));
    case VisualizerControl::orbSize: return c.orbScale;
    case VisualizerControl::orbLabelOpacity: return c.orbLabelOpacity;
    case VisualizerControl::orbOpacity: return c.orbOpacity;
    case VisualizerControl::orbMix: return c.orbMixRatio;
    case VisualizerControl::orbReflection: return c.orbReflection;
    case VisualizerControl::backdropAProjection: return std::clamp(c.projectionA, 0, kVisualizerProjectionKindCount - 1) + 1;
    case VisualizerControl::backdropBProjection: return std::clamp(c.projectionB, 0, kVisualizerProjectionKindCount - 1) + 1;
    default: break;
    }
    // The clamp keeps the index inside the six labels whatever editedLabel holds, because the
    // arrays below are indexed without a check.
    const std::size_t k = std::size_t(std::clamp(c.editedLabel, 0, 5));
    switch (control) {
    case VisualizerControl::labelEdited: return int(k) + 1;
    case VisualizerControl::labelImageRow: return std::clamp(c.labelImageRow[k], 0, kVisualizerLabelImageRowCount - 1) + 1;
    case VisualizerControl::labelVisible: return c.labelVisible[k];
    case VisualizerControl::labelOpacity: return c.labelOpacity[k];
    case VisualizerControl::labelHSize: return int(std::lround(c.labels[k].hSize));
    case VisualizerControl::labelHPosition: return int(std::lround(c.labels[k].hPosition));
    case VisualizerControl::labelVSize: return int(std::lround(c.labels[k].vSize));
    case VisualizerControl::labelVPosition: return int(std::lround(c.labels[k].vPosition));
    // The basis isn't a row number, so it goes through the popup's own mapping, which counts from
    // 0. LabelSizeBasisFromPopupItem takes the other direction when the control is set.
    case VisualizerControl::labelPlace: return PopupItemFromLabelSizeBasis(c.labelSizeBasis[k]) + 1;
    case VisualizerControl::labelMirror: return c.labelMirror[k];
    case VisualizerControl::labelFreeze: return c.labelFreeze[k];
    default: return 0;
    }
}

namespace {

// The surroundings' widgets: a list's row goes in with what the row brings along (its
// projection and zoom, the base colour off), the reflection's eye sets the model's
// opacity and reflection together.
void apply_surroundings(VisualizerControls* c, VisualizerControl control, int value)
{
    // The value has already been clamped to the control's range by ApplyVisualizerControl, so a
    // list item is at least 1 and value - 1 is at least row 0. Controls that aren't switches
    // ignore this flag.
    const bool on = value != 0;
    switch (control) {
    case VisualizerControl::docLabelMirror: c->docLabelMirror = on; break;
    case VisualizerControl::backdropARow: ApplyVisualizerSurroundingChoice(c, VisualizerSurrounding::backdropA, value - 1); break;
    case VisualizerControl::backdropBRow: ApplyVisualizerSurroundingChoice(c, VisualizerSurrounding::backdropB, value - 1); break;
    case VisualizerControl::reflectionRow: ApplyVisualizerSurroundingChoice(c, VisualizerSurrounding::reflection, value - 1); break;
    case VisualizerControl::orbSurfaceRow: ApplyVisualizerSurroundingChoice(c, VisualizerSurrounding::orbSurface, value - 1); break;
    case VisualizerControl::backdropBaseColor: c->backdropUsesBaseColor = on; break;
    case VisualizerControl::backdropInSnapshots: c->backdropInSnapshots = on; break;
    case VisualizerControl::backdropAMirror: c->backdropAMirror = on; break;
    case VisualizerControl::backdropAFreeze: c->backdropAFreeze = on; break;
    case VisualizerControl::backdropBMirror: c->backdropBMirror = on; break;
    case VisualizerControl::backdropBFreeze: c->backdropBFreeze = on; break;
    // Both numbers are overwritten in either direction and the earlier ones aren't kept: a model
    // opacity of 60 becomes 92 when this is switched on and 100 when it is switched off.
    case VisualizerControl::reflectionVisible:
        c->reflectionVisible = on;
        c->modelOpacity = on ? 92 : 100;
        c->reflection = on ? 12 : 0;
        break;
    case VisualizerControl::reflectionMirror: c->reflectionMirror = on; break;
    case VisualizerControl::reflectionFreeze: c->reflectionFreeze = on; break;
    // Changes only the switch. The orbit's picture row stays, and it is the row that is stored and
    // decides the switch at the next load.
    case VisualizerControl::orbSurfaceMedia: c->orbUsesMedia = on; break;
    case VisualizerControl::orbMirror: c->orbMirror = on; break;
    case VisualizerControl::orbFreeze: c->orbFreeze = on; break;
    case VisualizerControl::orbShown: c->orbVisible = on; break;
    case VisualizerControl::orbSpin: c->spinOrb = on; break;
    case VisualizerControl::orbLabel: c->orbLabelVisible = on; break;
    // Moving the speed starts the orbit turning.
    case VisualizerControl::orbSpinSpeed: c->orbSpinSpeed = float(value) / 100, c->spinOrb = true; break;
    case VisualizerControl::orbSize: c->orbScale = value; break;
    case VisualizerControl::orbLabelOpacity: c->orbLabelOpacity = value; break;
    case VisualizerControl::orbOpacity: c->orbOpacity = value; break;
    case VisualizerControl::orbMix: c->orbMixRatio = value; break;
    case VisualizerControl::orbReflection: c->orbReflection = value; break;
    // A projection kind shows the sources, and a panorama starts from its own turn.
    case VisualizerControl::backdropAProjection:
        c->backdropUsesBaseColor = false;
        // Item 2, Cylinder, becomes projection 1, the one kind for which the call below replaces
        // the angles. Flat and Sphere keep the rotation already there, so the call's result isn't
        // needed.
        c->projectionA = value - 1;
        (void)SetBackdropRotationForProjectionIndex(c->projectionA, c->trackBallA);
        break;
    case VisualizerControl::backdropBProjection:
        c->backdropUsesBaseColor = false;
        c->projectionB = value - 1;
        (void)SetBackdropRotationForProjectionIndex(c->projectionB, c->trackBallB);
        break;
    // Label controls arrive here as well and pass through untouched; the second switch in
    // ApplyVisualizerControl handles them.
    default: break;
    }
}

}

// Writes a starting rotation for projection 1 and returns true. For any other projection it
// returns false and leaves the angles alone.
bool SetBackdropRotationForProjectionIndex(int projection, float angles[3])
{
    if (projection != 1)
        return false;
    // A turn of about 233° about the vertical axis, within a half turn either way.
    angles[0] = 0;
    // 233.24 - 360, the same direction expressed between -180 and 180.
    angles[1] = -126.76f;
    angles[2] = 0;
    return true;
}

// Turns the track ball's rotation into backdrop angles. Projection 1 takes only the heading and
// leaves angles[0] and angles[2] as they were, so tilting the ball doesn't tilt the backdrop;
// other projections take all three angles.
void TakeBackdropRotationFromBall(int projection, const TrackBall& ball, float angles[3])
{
    // Moves angles above 180 down by one turn, so 270 becomes -90 while 180 stays. An angle that
    // isn't finite becomes 0.
    auto signed_angle = [](float a) { return std::isfinite(a) ? (a > 180 ? a - 360 : a) : 0.0f; };
    if (projection == 1) {
        // The forward axis (0, 0, 1) turned by the ball: its heading in the horizontal plane.
        const TrackBallQuaternion& q = ball.rotation();
        // The x and z parts of the turned axis, by the usual formula for a unit quaternion. For a
        // quarter turn about the vertical axis, w and y are about 0.707 and x and z are 0, so fx
        // is 1, fz is 0 and the heading comes out as 90 degrees.
        const float fx = 2 * (q.x * q.z + q.w * q.y), fz = 1 - 2 * (q.x * q.x + q.y * q.y);
        const float heading = float(std::atan2(double(fx), double(fz)) * 180 / 3.14159265358979);
        // atan2 already answers between -180 and 180, so the heading needs no folding through
        // signed_angle, only the guard against a value that isn't finite.
        angles[1] = std::isfinite(heading) ? heading : 0.0f;
        return;
    }
    const TrackBallAngles turned = ball.orientation();
    angles[0] = signed_angle(turned.x);
    angles[1] = signed_angle(turned.y);
    angles[2] = signed_angle(turned.z);
}

// Resets just the two opacities, to half; the orbit's size, speed, mix and other settings stay as
// they are.
void ResetVisualizerOrbControls(VisualizerControls* c)
{
    c->orbOpacity = 50;
    c->orbLabelOpacity = 50;
}

// Sets one control from an integer, along with whatever that control brings with it. The value
// passes through two switches: the first, with apply_surroundings as its default, covers the
// model, document label and surroundings; the second covers the edited label. A control has its
// case in only one of them, so passing through both does no harm.
void ApplyVisualizerControl(VisualizerControls* c, VisualizerControl control, int value)
{
    const VisualizerControlRange range = VisualizerControlRangeOf(control);
    // Values out of range are pulled to the nearest limit, not refused: zoom 900 is applied as
    // 500, a slider of 5. The code below relies on this when it subtracts 1 from a list item.
    value = std::clamp(value, range.minimum, range.maximum);
    switch (control) {
    case VisualizerControl::zoom: c->zoomSlider = float(value) / 100; break;
    case VisualizerControl::spinModel: c->spinModel = value != 0; break;
    // Off keeps no floor reflection; on brings back the defaults' 70 % when there was none.
    case VisualizerControl::floorReflection: c->floorStartOpacity = value ? (c->floorStartOpacity ? c->floorStartOpacity : 70) : 0; break;
    case VisualizerControl::docLabelHSize: c->docLabel.hSize = float(value); break;
    case VisualizerControl::docLabelHPosition: c->docLabel.hPosition = float(value); break;
    case VisualizerControl::docLabelVSize: c->docLabel.vSize = float(value); break;
    case VisualizerControl::docLabelVPosition: c->docLabel.vPosition = float(value); break;
    case VisualizerControl::backdropHue: c->backdropHue = value; break;
    case VisualizerControl::mixRatio: c->mixRatio = value; break;
    case VisualizerControl::modelRow:
        // Model and sub-index are set together, since the sub-index has meaning only within its
        // model. Row 7, Gift, gives model 2 and sub-index 3.
        c->modelIndex = VisualizerModelOfRow(value);
        c->modelSubIndex = VisualizerSubIndexOfRow(value);
        break;
    default: apply_surroundings(c, control, value); break;
    }
    // Taken before the switch, so choosing another label with labelEdited affects the calls that
    // follow, not this one.
    const std::size_t k = std::size_t(std::clamp(c->editedLabel, 0, 5));
    switch (control) {
    case VisualizerControl::labelEdited: c->editedLabel = value - 1; break;
    case VisualizerControl::labelImageRow: c->labelImageRow[k] = value - 1; break;
    case VisualizerControl::labelVisible: c->labelVisible[k] = value != 0; break;
    case VisualizerControl::labelOpacity: c->labelOpacity[k] = value; break;
    // The sliders rule the label's place from now on.
    case VisualizerControl::labelHSize: c->labels[k].hSize = float(value), c->labelSizeBasis[k] = 0; break;
    case VisualizerControl::labelHPosition: c->labels[k].hPosition = float(value), c->labelSizeBasis[k] = 0; break;
    case VisualizerControl::labelVSize: c->labels[k].vSize = float(value), c->labelSizeBasis[k] = 0; break;
    case VisualizerControl::labelVPosition: c->labels[k].vPosition = float(value), c->labelSizeBasis[k] = 0; break;
    // Choosing a place changes only the basis. The label's slider values stay stored, and moving
    // one of the sliders sets the basis back to 0.
    case VisualizerControl::labelPlace: c->labelSizeBasis[k] = LabelSizeBasisFromPopupItem(value - 1); break;
    case VisualizerControl::labelMirror: c->labelMirror[k] = value != 0; break;
    case VisualizerControl::labelFreeze: c->labelFreeze[k] = value != 0; break;
    default: break;
    }
    // The document label follows the same rule as the others: moving one of its sliders sets its
    // basis to 0. The comparison depends on the enum keeping the document label's size and
    // position controls together, from docLabelHSize to docLabelVPosition.
    if (control >= VisualizerControl::docLabelHSize && control <= VisualizerControl::docLabelVPosition)
        c->docLabelSizeBasis = 0;
}

namespace {
// One entry of the model list. Its row number is its place in the table plus 1, so inserting an
// entry shifts the rows after it; the record keeps model and sub-index, which don't shift. An
// entry that leaves out the sub-index is its model's variant 0.
struct ModelRow {
    const char* title;
    SInt16 model;
    SInt16 sub = 0;
};
// Every model the toolbar's popups choose, in their order and with their titles: the page
// and the disc, the boxes and bags of the fold-up templates, the turned surfaces, the
// contour models (model 9, their sub-index the bundled contour document the model turns)
// and the bundled can.
constexpr ModelRow kModelRows[] = {
    { "Plane", 0 }, { "Disc", 1 }, { "Vinyl LP", 1, 1 },
    { "Product Box", 2 }, { "Cereal Box", 2, 1 }, { "Snack", 2, 2 }, { "Gift", 2, 3 },
    { "Gift Bag", 3 }, { "Product Bag", 3, 1 }, { "Snack Bag", 3, 2 },
    { "Sphere", 4 }, { "Cylinder", 5 }, { "Cone", 6 }, { "Torus", 7 }, { "Teapot", 8 },
    { "Water", 9, 0 }, { "Sport Drink", 9, 1 }, { "Hot Sauce", 9, 2 }, { "Fruit Juice", 9, 3 },
    { "Pill Bottle", 9, 4 }, { "Bordeaux", 9, 5 }, { "Burgundy", 9, 6 }, { "Rhine", 9, 7 },
    { "Champagne", 9, 8 }, { "Long Neck", 9, 9 }, { "Stubby", 9, 10 }, { "Perfume", 9, 11 },
    { "Peanut Butter Jar", 9, 12 }, { "Salsa Jar", 9, 13 }, { "Sauce Jar", 9, 14 }, { "Jelly Jar", 9, 15 },
    { "Mustard Jar", 9, 16 }, { "Cookie Jar", 9, 17 },
    { "Juice", 9, 18 }, { "Soup", 9, 19 }, { "Tuna Fish", 9, 20 },
    { "Egg", 9, 21 },
    { "Pop Top", 11 },
};
constexpr int kModelRowCount = int(sizeof kModelRows / sizeof kModelRows[0]);
}

int VisualizerModelRowCount() { return kModelRowCount; }

// Gives an empty title for a row outside the list, not a null pointer, so the result can be used
// as a string directly.
const char* VisualizerModelRowTitle(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].title : ""; }

// Rows count from 1. A row outside the list gives model 0, and VisualizerSubIndexOfRow gives 0 as
// well, so together they name the first row, Plane.
SInt16 VisualizerModelOfRow(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].model : 0; }

SInt16 VisualizerSubIndexOfRow(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].sub : 0; }

// Finds the list row for a stored model by searching the table, and always returns a row that
// exists. Model 9 with sub-index 3 gives row 19, Fruit Juice; model 2 with sub-index 7 has no row
// of its own and gives row 4, Product Box; model 10 isn't in the table and gives row 1.
int VisualizerRowOfModel(SInt16 model, SInt16 subIndex)
{
    int first = 0;
    for (int i = 0; i < kModelRowCount; ++i) {
        if (kModelRows[i].model != model)
            continue;
        if (kModelRows[i].sub == subIndex)
            return i + 1;
        // Remembers the model's first entry but goes on searching, because the exact variant may
        // come later. 0 means nothing found yet, which can't be confused with a row since rows
        // start at 1.
        if (!first)
            first = i + 1;
    }
    // A variant no row shows reads as its model's first row.
    return first ? first : 1;
}

namespace {
// Checks the item against the list's length before asking for the choice, and gives an empty title
// outside it.
const char* surrounding_title(VisualizerSurrounding which, int item)
{
    return item >= 1 && item <= VisualizerSurroundingRowCount(which) ? VisualizerSurroundingChoice(which, item - 1).title : "";
}
}

// The title of a list control's item, counted from 1 as in VisualizerControlValue. Controls that
// have no titles here give an empty string; modelRow is one of them, its titles coming from
// VisualizerModelRowTitle.
const char* VisualizerControlItemTitle(VisualizerControl control, int item)
{
    static const char* const kLabels[6] = { "Label 1", "Label 2", "Label 3", "Label 4", "Label 5", "Label 6" };
    switch (control) {
    case VisualizerControl::labelEdited: return item >= 1 && item <= 6 ? kLabels[item - 1] : "";
    case VisualizerControl::labelImageRow: return VisualizerLabelImageRowTitle(item - 1);
    case VisualizerControl::labelPlace: return LabelSizeBasisPopupTitle(item - 1);
    case VisualizerControl::backdropARow: return surrounding_title(VisualizerSurrounding::backdropA, item);
    case VisualizerControl::backdropBRow: return surrounding_title(VisualizerSurrounding::backdropB, item);
    case VisualizerControl::reflectionRow: return surrounding_title(VisualizerSurrounding::reflection, item);
    case VisualizerControl::orbSurfaceRow: return surrounding_title(VisualizerSurrounding::orbSurface, item);
    case VisualizerControl::backdropAProjection:
    case VisualizerControl::backdropBProjection: {
        // The order has to match the projection index, which is the item less 1: 0 Flat, 1
        // Cylinder, 2 Sphere. If the count grows, a title must be added here, or the extra entry
        // is a null pointer.
        static const char* const kKinds[kVisualizerProjectionKindCount] = { "Flat", "Cylinder", "Sphere" };
        return item >= 1 && item <= kVisualizerProjectionKindCount ? kKinds[item - 1] : "";
    }
    default: return "";
    }
}
