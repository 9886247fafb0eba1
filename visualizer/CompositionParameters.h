// The composition parameter panel: the input ports of compositions shown as controls, one
// titled box per composition, and their values as the property list the user defaults
// keep under "settings" (title → input key → value). The visualizer's panel lists the
// compositions its slot renderers offer; its values also reach every composition of the
// same name that a slot shows, and a composition opened later starts from them.
#pragma once

#include "platform/cf/CFBase.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "visualizer/Composition.h"

#include <string>
#include <vector>

// One composition's rows: a check box for a Boolean port, a slider with its value beside
// it for an index or a number port with a range. Image ports get no row.
class CompositionParametersView {
public:
    explicit CompositionParametersView(Composition* renderer);
    Composition* renderer() const { return m_renderer; }
    // The input keys shown, top to bottom (a control's tag is its key's index among the
    // composition's input ports).
    const std::vector<int>& rows() const { return m_rows; }
    // Key → value of every row (numbers whether or not `propertyList` is asked: our ports
    // hold numbers only). Created; the caller releases it.
    CFMutableDictionaryRef parameters(bool propertyList) const;
    // Sets each named input to its stored number (others are passed over).
    void setParameters(CFDictionaryRef parameters);
    // A control of row `row` changed: the input takes the value and the composition's
    // resulting value (clamped, rounded) is answered for the control to show.
    double controlAction(int row, double value);

private:
    Composition* m_renderer;
    std::vector<int> m_rows;
};

class RenderParametersView {
public:
    // False (nothing added) for a null renderer, an empty title or one already shown.
    bool addRenderer(Composition* renderer, const std::string& title);
    void removeRenderer(Composition* renderer);
    void removeAllRenderers() { m_boxes.clear(); }
    std::vector<Composition*> renderers() const;
    const std::string& titleOf(int box) const { return m_boxes[std::size_t(box)].title; }
    int boxCount() const { return int(m_boxes.size()); }
    CompositionParametersView& box(int index) { return m_boxes[std::size_t(index)].view; }
    // Title → the box's parameters, only for boxes that have any. Created.
    CFMutableDictionaryRef parameters(bool propertyList) const;
    // Each box takes the dictionary stored under its title when that is not empty.
    void setParameters(CFDictionaryRef parameters);

private:
    struct Box {
        std::string title;
        CompositionParametersView view;
    };
    std::vector<Box> m_boxes;
};

// The values stored under "settings" for compositions of this name, into its inputs.
void ApplyStoredCompositionParameters(Composition& composition);
// Shows the visualizer's composition parameter panel (made on first use) in front.
void ShowCompositionParametersPanel();
// Lets the panel, its window and its compositions go (a reset, the program's end).
void DisposeCompositionParametersPanel();
// The panel's window (null until shown once), for tests and the scenario.
WindowRef CompositionParametersPanelWindow();
RenderParametersView* CompositionParametersPanelView();
// Sets row `row` of box `box` as the user does with its control (tests).
bool SetCompositionParameterFromPanel(int box, int row, double value);
