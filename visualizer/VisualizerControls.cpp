#include "visualizer/VisualizerControls.h"

#include "visualizer/VisualizerLabels.h"
#include "visualizer/records/VisualizerSettingsDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>

VisualizerLabelFractions LabelFractionsFromSliders(const VisualizerLabelSliders& s)
{
    auto span = [](float w, float p, float* low, float* high) {
        const float lead = float(double(100 - w) * double(p) / 100);
        *low = lead / 100;
        *high = (w + lead) / 100;
    };
    VisualizerLabelFractions r;
    span(s.hSize, s.hPosition, &r.hLow, &r.hHigh);
    span(s.vSize, s.vPosition, &r.vLow, &r.vHigh);
    return r;
}

VisualizerLabelSliders LabelSlidersFromFractions(const VisualizerLabelFractions& r)
{
    auto place = [](float low, float high, float* size, float* position) {
        const double w = double(high) - double(low);
        *size = float(w * 100);
        const double free = 1 - w;
        *position = free > 1e-6 ? float(std::clamp(double(low) / free, 0.0, 1.0) * 100) : 0.0f;
    };
    VisualizerLabelSliders s;
    place(r.hLow, r.hHigh, &s.hSize, &s.hPosition);
    place(r.vLow, r.vHigh, &s.vSize, &s.vPosition);
    return s;
}

float ZoomFromZoomSlider(float slider) { return (5 - slider) + 0.25f; }

float ZoomSliderFromZoom(float zoom) { return (5 - zoom) + 0.25f; }

namespace {

VisualizerLabelSliders sliders_of(const VisualizerLabelRect& r)
{
    return { r.hSize, r.vSize, r.hPosition, r.vPosition };
}

VisualizerLabelRect rect_of(const VisualizerLabelSliders& s) { return { s.hSize, s.vSize, s.hPosition, s.vPosition }; }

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

void load_labels(const VisualizerSettings& s, VisualizerControls* c)
{
    c->docLabelVisible = s.zqDocLabelVisible();
    c->docLabelMirror = s.zqDocLabelMirror();
    c->docLabel = sliders_of(s.zqDocLabelImage);
    c->docLabelOpacity = s.zqDocLabelImageOpacity;
    c->docLabelSizeBasis = int(s.docLabelSizeBasis());
    for (int i = 0; i < 6; ++i) {
        const VisualizerLabelFlags flags = s.labelFlags[i];
        c->labelVisible[std::size_t(i)] = flags.visible();
        c->labels[std::size_t(i)] = sliders_of(s.labelImage[i]);
        c->labelOpacity[std::size_t(i)] = s.labelImageOpacity[i];
        c->labelSizeBasis[std::size_t(i)] = int(size_basis(s, i));
        c->labelImageRow[std::size_t(i)] = int(flags.imageRadio());
    }
}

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
    c->backdropAZoom = float(s.backdrop_A_Zoom) / 100;
    c->backdropBZoom = float(s.backdrop_B_Zoom) / 100;
    c->backdropBlend = s.backdropBlendRatio;
    c->backdropHue = int(s.backdropHueAngle());
    c->backdropInSnapshots = s.backdrop_A_IncludeBackdropInSnapshots();
    c->trackBallA[0] = s.backdrop_A_TrackBall_xRot;
    c->trackBallA[1] = s.backdrop_A_TrackBall_yRot;
    c->trackBallA[2] = s.backdrop_A_TrackBall_zRot;
    c->trackBallB[0] = s.backdrop_B_TrackBall_xRot;
    c->trackBallB[1] = s.backdrop_B_TrackBall_yRot;
    c->trackBallB[2] = s.backdrop_B_TrackBall_zRot;
    c->backdropColor = s.backdropColor;
    c->orbColor = s.orbSurfaceColor;
}

UInt8 byte_percent(int v) { return UInt8(std::clamp(v, 0, 100)); }

void store_labels(const VisualizerControls& c, VisualizerSettings* s)
{
    s->set_zqDocLabelVisible(c.docLabelVisible);
    s->set_zqDocLabelMirror(c.docLabelMirror);
    s->zqDocLabelImage = rect_of(c.docLabel);
    s->zqDocLabelImageOpacity = byte_percent(c.docLabelOpacity);
    s->set_docLabelSizeBasis(unsigned(c.docLabelSizeBasis));
    for (int i = 0; i < 6; ++i) {
        const std::size_t k = std::size_t(i);
        VisualizerLabelFlags flags = s->labelFlags[i];
        flags.set_visible(c.labelVisible[k]);
        flags.set_imageRadio(unsigned(c.labelImageRow[k]));
        s->labelFlags[i] = flags;
        s->labelImage[i] = rect_of(c.labels[k]);
        s->labelImageOpacity[i] = byte_percent(c.labelOpacity[k]);
        set_size_basis(s, i, unsigned(c.labelSizeBasis[k]));
    }
}

void store_model(const VisualizerControls& c, VisualizerSettings* s)
{
    s->modelCategory = c.modelIndex;
    s->modelSubCategory = c.modelSubIndex;
    s->orbCategory = c.orbIndex;
    s->orbSubCategory = c.orbSubIndex;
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
    s->floorReflectionVerticalSeparation = SInt8(std::clamp(c.floorGap, -100, 100));
    s->floorReflectionStartOpacity = byte_percent(c.floorStartOpacity);
    s->floorReflectionDecayRate = byte_percent(c.floorDecay);
    s->set_backdrop_A_ImageRadio(unsigned(c.backdropARow));
    s->set_backdrop_B_ImageRadio(unsigned(c.backdropBRow));
    s->backdrop_A_ProjectionIndex = UInt8(c.projectionA);
    s->backdrop_B_ProjectionIndex = UInt8(c.projectionB);
    s->backdrop_A_Zoom = byte_percent(int(std::lround(c.backdropAZoom * 100)));
    s->backdrop_B_Zoom = byte_percent(int(std::lround(c.backdropBZoom * 100)));
    s->backdropBlendRatio = c.backdropBlend;
    s->set_backdropHueAngle(unsigned(c.backdropHue) % 512);
    s->set_backdrop_A_IncludeBackdropInSnapshots(c.backdropInSnapshots);
    s->backdrop_A_TrackBall_xRot = c.trackBallA[0];
    s->backdrop_A_TrackBall_yRot = c.trackBallA[1];
    s->backdrop_A_TrackBall_zRot = c.trackBallA[2];
    s->backdrop_B_TrackBall_xRot = c.trackBallB[0];
    s->backdrop_B_TrackBall_yRot = c.trackBallB[1];
    s->backdrop_B_TrackBall_zRot = c.trackBallB[2];
    s->backdropColor = c.backdropColor;
    s->orbSurfaceColor = c.orbColor;
}

bool in(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

bool label_in_range(const VisualizerLabelSliders& s)
{
    return in(s.hSize, 0, 100) && in(s.vSize, 0, 100) && in(s.hPosition, 0, 100) && in(s.vPosition, 0, 100);
}

}

void LoadVisualizerControls(const VisualizerSettings& settings, VisualizerControls* c)
{
    VisualizerSettings s = settings;
    // A record the visualizer never wrote (no zoom, and black colours: a new document's
    // zeroed record, perhaps with only its kind's model set) reads as the defaults with
    // that model.
    const RGBColor colours[3] = { s.backdropColor, s.modelSurfaceColor, s.orbSurfaceColor };
    bool black = true;
    for (const RGBColor& k : colours)
        black = black && k.red == 0 && k.green == 0 && k.blue == 0;
    if (s.zoom == 0 && black) {
        const SInt16 model = s.modelCategory, sub = s.modelSubCategory;
        SetDefaultVisualizerSettings(&s);
        s.modelCategory = model;
        s.modelSubCategory = sub;
    }
    ValidateVisualizerSettings(&s);
    load_labels(s, c);
    load_model(s, c);
    load_surroundings(s, c);
}

void StoreVisualizerControls(const VisualizerControls& c, VisualizerSettings* s)
{
    store_labels(c, s);
    store_model(c, s);
    store_surroundings(c, s);
}

bool VisualizerControlsInRange(const VisualizerControls& c)
{
    bool ok = label_in_range(c.docLabel) && in(c.zoomSlider, 0.25f, 5.0f);
    for (const VisualizerLabelSliders& l : c.labels)
        ok = ok && label_in_range(l);
    for (float v : { c.pitch, c.angle, c.angleOrb, c.trackBallA[0], c.trackBallA[1], c.trackBallA[2], c.trackBallB[0],
             c.trackBallB[1], c.trackBallB[2] })
        ok = ok && in(v, -360, 360);
    ok = ok && in(c.modelHPosition, -100, 100) && in(c.modelVPosition, -100, 100);
    ok = ok && in(c.spinSpeed, -10, 10) && in(c.orbSpinSpeed, -10, 10) && in(c.backdropBlend, 0, 1);
    ok = ok && in(c.backdropAZoom, 0, 1) && in(c.backdropBZoom, 0, 1);
    for (int v : { c.docLabelOpacity, c.modelScale, c.mixRatio, c.reflection, c.modelOpacity, c.surfaceOpacity,
             c.orbScale, c.orbReflection, c.orbMixRatio, c.orbLabelOpacity, c.orbOpacity, c.floorStartOpacity,
             c.floorDecay })
        ok = ok && v >= 0 && v <= 100;
    for (int v : c.labelOpacity)
        ok = ok && v >= 0 && v <= 100;
    ok = ok && c.floorGap >= -100 && c.floorGap <= 100 && c.backdropHue >= 0 && c.backdropHue < 360;
    ok = ok && c.modelIndex >= 0 && c.modelIndex <= kVisualizerMaxModelIndex && c.orbIndex >= 0
        && c.orbIndex <= kVisualizerMaxModelIndex;
    for (int v : c.labelImageRow)
        ok = ok && v >= 0 && v <= kVisualizerMaxRadioRow;
    for (int v : c.labelSizeBasis)
        ok = ok && v >= 0 && v <= kVisualizerMaxSizeBasis;
    return ok && c.projectionA <= kVisualizerMaxProjectionRow && c.projectionB <= kVisualizerMaxProjectionRow;
}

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
    default: return { 0, 100 };
    }
}

int VisualizerControlValue(const VisualizerControls& c, VisualizerControl control)
{
    switch (control) {
    case VisualizerControl::zoom: return int(std::lround(c.zoomSlider * 100));
    case VisualizerControl::spinModel: return c.spinModel;
    case VisualizerControl::floorReflection: return c.floorStartOpacity > 0;
    case VisualizerControl::docLabelHSize: return int(std::lround(c.docLabel.hSize));
    case VisualizerControl::docLabelHPosition: return int(std::lround(c.docLabel.hPosition));
    case VisualizerControl::docLabelVSize: return int(std::lround(c.docLabel.vSize));
    case VisualizerControl::docLabelVPosition: return int(std::lround(c.docLabel.vPosition));
    case VisualizerControl::backdropHue: return c.backdropHue;
    case VisualizerControl::mixRatio: return c.mixRatio;
    case VisualizerControl::modelRow: return VisualizerRowOfModel(c.modelIndex, c.modelSubIndex);
    default: break;
    }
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
    case VisualizerControl::labelPlace: return PopupItemFromLabelSizeBasis(c.labelSizeBasis[k]) + 1;
    default: return 0;
    }
}

void ApplyVisualizerControl(VisualizerControls* c, VisualizerControl control, int value)
{
    const VisualizerControlRange range = VisualizerControlRangeOf(control);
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
        c->modelIndex = VisualizerModelOfRow(value);
        c->modelSubIndex = VisualizerSubIndexOfRow(value);
        break;
    default: break;
    }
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
    case VisualizerControl::labelPlace: c->labelSizeBasis[k] = LabelSizeBasisFromPopupItem(value - 1); break;
    default: break;
    }
    if (control >= VisualizerControl::docLabelHSize && control <= VisualizerControl::docLabelVPosition)
        c->docLabelSizeBasis = 0;
}

namespace {
struct ModelRow {
    const char* title;
    SInt16 model;
    SInt16 sub = 0;
};
// The packaging models are list entries 0 to 9, shown as models 11 to 20; the contour rows
// are model 9, their sub-index the bundled contour document the model turns.
constexpr ModelRow kModelRows[] = {
    { "Fold-up box", 2 }, { "Page", 0 }, { "Can", 11 }, { "Bag", 12 }, { "Billboard", 13 }, { "Football", 14 },
    { "Crate", 15 }, { "Sauce bottle", 16 }, { "Pepper sauce", 17 }, { "Tube", 18 }, { "Mug", 19 },
    { "Wine glass", 20 },
    { "Contour: classic bottle", 9, 0 }, { "Contour: tall bottle", 9, 1 }, { "Contour: round bottle", 9, 2 },
    { "Contour: flask", 9, 3 }, { "Contour: long-neck bottle", 9, 4 }, { "Contour: squat bottle", 9, 5 },
    { "Contour: waisted bottle", 9, 6 }, { "Contour: shouldered bottle", 9, 7 }, { "Contour: carafe", 9, 8 },
    { "Contour: vial", 9, 9 }, { "Contour: jug", 9, 10 }, { "Contour: tapered bottle", 9, 11 },
    { "Contour: straight jar", 9, 12 }, { "Contour: round jar", 9, 13 }, { "Contour: wide jar", 9, 14 },
    { "Contour: tall jar", 9, 15 }, { "Contour: bulged jar", 9, 16 }, { "Contour: pot", 9, 17 },
    { "Contour: standard can", 9, 18 }, { "Contour: slim can", 9, 19 }, { "Contour: short can", 9, 20 },
    { "Contour: egg", 9, 21 },
};
constexpr int kModelRowCount = int(sizeof kModelRows / sizeof kModelRows[0]);
}

int VisualizerModelRowCount() { return kModelRowCount; }

const char* VisualizerModelRowTitle(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].title : ""; }

SInt16 VisualizerModelOfRow(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].model : 2; }

SInt16 VisualizerSubIndexOfRow(int row) { return row >= 1 && row <= kModelRowCount ? kModelRows[row - 1].sub : 0; }

int VisualizerRowOfModel(SInt16 model, SInt16 subIndex)
{
    for (int i = 0; i < kModelRowCount; ++i)
        if (kModelRows[i].model == model && (model != 9 || kModelRows[i].sub == subIndex))
            return i + 1;
    return 1;
}

const char* VisualizerControlItemTitle(VisualizerControl control, int item)
{
    static const char* const kLabels[6] = { "Label 1", "Label 2", "Label 3", "Label 4", "Label 5", "Label 6" };
    switch (control) {
    case VisualizerControl::labelEdited: return item >= 1 && item <= 6 ? kLabels[item - 1] : "";
    case VisualizerControl::labelImageRow: return VisualizerLabelImageRowTitle(item - 1);
    case VisualizerControl::labelPlace: return LabelSizeBasisPopupTitle(item - 1);
    default: return "";
    }
}
