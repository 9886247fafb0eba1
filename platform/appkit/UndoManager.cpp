/*
 * Collects undo actions into an open group and keeps finished groups on two stacks, one step per
 * group. When the outermost level ends, endUndoGrouping moves the open group to the stack that
 * m_state selects. Both undo and redo go through replay, which runs a group's actions inside a
 * fresh group, so what they register becomes the opposite step. Begin and end calls must balance,
 * since undo and redo refuse to run while an explicit group is open.
 */
#include "platform/appkit/UndoManager.h"

#include <utility>

namespace lv {

void UndoManager::beginUndoGrouping()
{
    // Loose registrations become a step of their own instead of merging into the explicit group.
    if (m_implicit)
        closeOpenGroup();
    ++m_level;
}

void UndoManager::endUndoGrouping()
{
    if (m_level == 0)
        return;
    if (--m_level > 0)
        return;
    m_implicit = false;
    Group g = std::move(m_open);
    m_open = {};
    // An empty group makes no step and leaves the redo stack intact.
    if (g.actions.empty())
        return;
    switch (m_state) {
    case State::Undoing:
        m_redo.push_back(std::move(g));
        break;
    case State::Redoing:
        m_undo.push_back(std::move(g));
        break;
    case State::Normal:
        // A new step: what was undone can no longer be redone.
        m_redo.clear();
        m_undo.push_back(std::move(g));
        trim();
        notify(Change::Done);
        break;
    }
}

void UndoManager::closeOpenGroup()
{
    if (m_implicit && m_level == 1)
        endUndoGrouping();
}

void UndoManager::registerUndo(Action action)
{
    if (!action)
        return;
    if (m_level == 0) {
        // Later registrations find the level at 1 and join this group until it is closed.
        ++m_level;
        m_implicit = true;
    }
    m_open.actions.push_back(std::move(action));
}

void UndoManager::setActionName(std::string name)
{
    if (m_level > 0) {
        m_open.name = std::move(name);
        return;
    }
    // After the group ended: the step just made.
    std::vector<Group>& last = m_state == State::Undoing ? m_redo : m_undo;
    if (!last.empty())
        last.back().name = std::move(name);
}

std::string UndoManager::undoActionName() const
{
    if (m_level > 0 && !m_open.actions.empty())
        return m_open.name;
    return m_undo.empty() ? std::string() : m_undo.back().name;
}

std::string UndoManager::redoActionName() const { return m_redo.empty() ? std::string() : m_redo.back().name; }

std::string UndoManager::undoMenuItemTitle() const
{
    const std::string n = undoActionName();
    return n.empty() ? "Undo" : "Undo " + n;
}

std::string UndoManager::redoMenuItemTitle() const
{
    const std::string n = redoActionName();
    return n.empty() ? "Redo" : "Redo " + n;
}

bool UndoManager::replay(std::vector<Group>& from, State state, Change change)
{
    if (from.empty() || m_state != State::Normal)
        return false;
    Group g = std::move(from.back());
    from.pop_back();
    m_state = state;
    // The inverse actions the replay registers make one group with the same name.
    beginUndoGrouping();
    m_open.name = g.name;
    // Last registered runs first: A, B, C run as C, B, A, unwinding the changes in order.
    for (auto it = g.actions.rbegin(); it != g.actions.rend(); ++it)
        (*it)();
    if (m_open.name.empty())
        m_open.name = g.name;
    endUndoGrouping();
    m_state = State::Normal;
    notify(change);
    return true;
}

bool UndoManager::undo()
{
    closeOpenGroup();
    if (m_level > 0)
        return false; // an explicit group is still open
    return replay(m_undo, State::Undoing, Change::Undone);
}

bool UndoManager::redo()
{
    // Closing an implicit group here makes a new step and clears m_redo, so the replay below finds
    // nothing and returns false.
    closeOpenGroup();
    if (m_level > 0)
        return false;
    return replay(m_redo, State::Redoing, Change::Redone);
}

void UndoManager::removeAllActions()
{
    m_undo.clear();
    m_redo.clear();
    m_open = {};
    m_level = 0;
    m_implicit = false;
    notify(Change::Cleared);
}

void UndoManager::setLevelsOfUndo(std::size_t levels)
{
    m_levels = levels;
    trim();
}

void UndoManager::trim()
{
    // With 5 steps and a limit of 3, the 2 at the front are erased.
    if (m_levels > 0 && m_undo.size() > m_levels)
        m_undo.erase(m_undo.begin(), m_undo.begin() + std::ptrdiff_t(m_undo.size() - m_levels));
}

}
