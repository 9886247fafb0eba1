/*
 * Supplies the command table of the visualizer's menu, tells which entries are checked, and
 * carries out the commands that only change a VisualizerControls: spin, wireframe, surface presets
 * and the orbit set-up. The caller picks a table row, passes its command to one of these
 * functions, and must then bring the view, the panel and the document up to date itself, since
 * nothing here redraws or saves. Apart from the orbit memory, which is one for the whole program,
 * all state lives in the controls passed in.
 */
#include "visualizer/VisualizerCommands.h"

#include "foundation/ResetRegistry.h"

namespace {

// Holds the values that the orbit set-up replaces, and whether it is on. It is not tied to one
// VisualizerControls, so entering with one and leaving with another would copy values across.
VisualizerOrbitMemory g_orbit;

// Forgets the saved values without putting them back into any controls; a later request to leave
// then only hides the orbit label.
void reset_orbit() { g_orbit = VisualizerOrbitMemory {}; }
const lv::RegisterReset g_reset_orbit("visualizer orbit set-up", 47, reset_orbit);

// The order is the menu's: commandChosen reads row item - 1, so separators count too. Item 20 is
// Bumpmap, row 19, with demonstration 0.
const VisualizerCommandItem kItems[] = {
    { "Spin Right", VisualizerCommand::spinRight },
    { "Spin Left", VisualizerCommand::spinLeft },
    { "Stationary", VisualizerCommand::stationary },
    { "Wireframe", VisualizerCommand::wireframe },
    { "-", VisualizerCommand::separator },
    { "Factory Defaults", VisualizerCommand::factoryDefaults },
    { "Clear Glass", VisualizerCommand::clearGlass },
    { "Glossy Metal", VisualizerCommand::glossyMetal },
    { "Plastic", VisualizerCommand::plastic },
    { "-", VisualizerCommand::separator },
    { "Snapshot…", VisualizerCommand::snapshot },
    { "Snapshot Without Background…", VisualizerCommand::snapshotWithoutBackground },
    { "Snapshot With Background…", VisualizerCommand::snapshotWithBackground },
    { "Export Label Artwork…", VisualizerCommand::exportLabelImages },
    { "Composition Parameters…", VisualizerCommand::compositionParameters },
    { "-", VisualizerCommand::separator },
    { "Orbit", VisualizerCommand::orbit },
    { "-", VisualizerCommand::separator },
    { "Package", VisualizerCommand::package },
    { "Bumpmap", VisualizerCommand::shaderDemonstration, 0 },
    { "Cloud1", VisualizerCommand::shaderDemonstration, 1 },
    { "Cloud2", VisualizerCommand::shaderDemonstration, 2 },
    { "Earth", VisualizerCommand::shaderDemonstration, 3 },
    { "EnvMap", VisualizerCommand::shaderDemonstration, 4 },
    { "Eroded", VisualizerCommand::shaderDemonstration, 5 },
    { "Fire", VisualizerCommand::shaderDemonstration, 6 },
    { "Gooch", VisualizerCommand::shaderDemonstration, 7 },
    { "Granite", VisualizerCommand::shaderDemonstration, 8 },
    { "VertexNoise", VisualizerCommand::shaderDemonstration, 9 },
    { "Wood1", VisualizerCommand::shaderDemonstration, 10 },
    { "Wood2", VisualizerCommand::shaderDemonstration, 11 },
    { "Wood Shader", VisualizerCommand::shaderDemonstration, 12 },
    { "EmulateFFVS", VisualizerCommand::shaderDemonstration, 13 },
    { "EmulateFFFS", VisualizerCommand::shaderDemonstration, 14 },
    { "EarthOrbit", VisualizerCommand::shaderDemonstration, 15 },
};

}

const VisualizerCommandItem* VisualizerCommandItems(int* count)
{
    *count = int(sizeof kItems / sizeof kItems[0]);
    return kItems;
}

// For spin, exactly one of Stationary, Spin Right and Spin Left is checked: a speed of 0 counts as
// stationary even while spinModel is set.
bool VisualizerCommandChecked(const VisualizerControls& c, VisualizerCommand command)
{
    switch (command) {
    case VisualizerCommand::stationary: return !c.spinModel || c.spinSpeed == 0;
    case VisualizerCommand::spinRight: return c.spinModel && c.spinSpeed > 0;
    case VisualizerCommand::spinLeft: return c.spinModel && c.spinSpeed < 0;
    case VisualizerCommand::wireframe: return c.wireFrame;
    case VisualizerCommand::orbit: return g_orbit.inOrbit;
    default: return false;
    }
}

// Choosing the direction the model already spins in stops it; otherwise it spins that way at the
// menu speed, replacing any other speed. Spinning at a positive speed, 1 stops it and -1 reverses
// it at once.
void ToggleVisualizerSpin(VisualizerControls* c, int direction)
{
    const bool sameWay = direction > 0 ? c->spinSpeed > 0 : c->spinSpeed < 0;
    if (c->spinModel && sameWay) {
        c->spinModel = false;
        return;
    }
    c->spinModel = true;
    c->spinSpeed = direction > 0 ? kVisualizerMenuSpinSpeed : -kVisualizerMenuSpinSpeed;
}

void SetVisualizerStationary(VisualizerControls* c) { c->spinModel = false; }

void ToggleVisualizerWireframe(VisualizerControls* c) { c->wireFrame = !c->wireFrame; }

// Returns false and leaves the controls untouched when the command is not one of the four presets.
bool ApplyVisualizerSurfacePreset(VisualizerControls* c, VisualizerCommand preset)
{
    struct Preset {
        VisualizerCommand command;
        int modelOpacity, surfaceOpacity, mixRatio, reflection;
    };
    static const Preset kPresets[] = {
        { VisualizerCommand::factoryDefaults, 92, 90, 10, 12 },
        { VisualizerCommand::clearGlass, 55, 45, 30, 24 },
        { VisualizerCommand::glossyMetal, 56, 100, 80, 54 },
        { VisualizerCommand::plastic, 96, 100, 10, 8 },
    };
    for (const Preset& p : kPresets)
        if (p.command == preset) {
            c->modelOpacity = p.modelOpacity;
            c->surfaceOpacity = p.surfaceOpacity;
            c->mixRatio = p.mixRatio;
            c->reflection = p.reflection;
            return true;
        }
    return false;
}

VisualizerOrbitMemory& VisualizerOrbitState() { return g_orbit; }

void SetupVisualizerForOrbit(VisualizerControls* c, bool forOrbit)
{
    VisualizerOrbitMemory& m = g_orbit;
    // Entering twice must not save again, or the orbit's own values would overwrite the remembered
    // ones.
    if (forOrbit && !m.inOrbit) {
        m.structureShown = c->modelInvisibleStructure;
        m.orbScale = c->orbScale;
        m.label1ImageRow = c->labelImageRow[0];
        m.modelIndex = c->modelIndex;
        m.modelSubIndex = c->modelSubIndex;
        c->modelIndex = kVisualizerOrbitModel;
        c->modelSubIndex = 0;
        c->spinModel = true;
        c->modelInvisibleStructure = true;
        c->orbLabelVisible = true;
        c->orbScale = 30;
        // The orbiting model is shown and sets off round the main one.
        c->orbVisible = true;
        c->spinOrb = true;
    } else if (!forOrbit && m.inOrbit) {
        // Spin and the orbiting model are switched off and the angles set to fixed values,
        // whatever they were before entering; only the fields saved above return.
        c->spinModel = false;
        c->modelInvisibleStructure = m.structureShown;
        c->labelImageRow[0] = m.label1ImageRow;
        c->orbScale = m.orbScale;
        c->modelIndex = m.modelIndex;
        c->modelSubIndex = m.modelSubIndex;
        c->orbVisible = false;
        c->spinOrb = false;
        c->pitch = 15;
        c->angle = -30;
        c->angleOrb = 0;
    }
    if (!forOrbit)
        c->orbLabelVisible = false;
    m.inOrbit = forOrbit;
}
