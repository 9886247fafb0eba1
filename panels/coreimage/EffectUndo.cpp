/*
 * Collects undo steps into named groups and runs them back. Steps gather in m_open while m_depth
 * is above zero; the outermost endGrouping moves them to the undo or redo list, as m_mode says.
 */
#include "panels/coreimage/EffectUndo.h"

namespace lv {

void EffectUndo::beginGrouping()
{
    if (m_depth++ == 0)
        m_open = Group {};
}

void EffectUndo::endGrouping()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    if (m_open.steps.empty())
        return;
    std::vector<Group>& to = m_mode == Mode::undoing ? m_redo : m_undo;
    to.push_back(std::move(m_open));
    m_open = Group {};
    // A new change (not one made by undo or redo) ends what could be redone.
    if (m_mode == Mode::normal)
        m_redo.clear();
}

void EffectUndo::registerUndo(Step step)
{
    if (m_depth > 0) {
        m_open.steps.push_back(std::move(step));
        return;
    }
    beginGrouping();
    m_open.steps.push_back(std::move(step));
    endGrouping();
}

void EffectUndo::setActionName(const std::string& name)
{
    if (m_depth > 0)
        m_open.name = name;
    else if (!m_undo.empty() && m_mode == Mode::normal)
        m_undo.back().name = name;
}

// The group leaves its list before its steps run. Those steps register their inverses, which
// gather in m_open, and endGrouping files them on the opposite list, so the mode must hold until
// then. Nothing runs while a group is open.
void EffectUndo::run(std::vector<Group>& from, Mode mode)
{
    if (from.empty() || m_depth > 0)
        return;
    Group g = std::move(from.back());
    from.pop_back();
    const Mode was = m_mode;
    m_mode = mode;
    beginGrouping();
    m_open.name = g.name;
    // The steps put values back in the reverse of the order they were changed in.
    for (auto it = g.steps.rbegin(); it != g.steps.rend(); ++it)
        (*it)();
    // Set again in case a step changed the name.
    m_open.name = g.name;
    endGrouping();
    m_mode = was;
}

void EffectUndo::undo() { run(m_undo, Mode::undoing); }

void EffectUndo::redo() { run(m_redo, Mode::redoing); }

void EffectUndo::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_open = Group {};
    m_depth = 0;
}

}
