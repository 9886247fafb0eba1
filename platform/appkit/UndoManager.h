// The editor's undo manager: undo actions gathered into groups, each group undone and
// redone as one step under its action name ("Typing", "Paste", "Font", …). An action
// registered while undoing goes to the redo stack, while redoing to the undo stack, as
// the inverse of what was just done. Observers hear of every group done, undone and
// redone, from which a document keeps its change count.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lv {

class UndoManager {
public:
    using Action = std::function<void()>;
    enum class Change { Done, Undone, Redone, Cleared };
    using Observer = std::function<void(Change)>;

    // Groups nest; only the outermost one makes a step. Registering outside any group
    // opens one that the next endUndoGrouping or closeOpenGroup ends.
    void beginUndoGrouping();
    void endUndoGrouping();
    // Ends the implicit group of single registrations, if one is open.
    void closeOpenGroup();
    std::size_t groupingLevel() const { return m_level; }

    void registerUndo(Action action);
    // Names the step being made (or, while undoing or redoing, the step it makes).
    void setActionName(std::string name);

    bool canUndo() const { return !m_undo.empty() || (m_level > 0 && !m_open.actions.empty()); }
    bool canRedo() const { return !m_redo.empty(); }
    std::string undoActionName() const;
    std::string redoActionName() const;
    // "Undo Typing", or "Undo" without a name.
    std::string undoMenuItemTitle() const;
    std::string redoMenuItemTitle() const;
    // Undoes the last step (closing an open group first); nothing when there is none.
    bool undo();
    bool redo();
    bool isUndoing() const { return m_state == State::Undoing; }
    bool isRedoing() const { return m_state == State::Redoing; }

    void removeAllActions();
    // The most steps kept (0: no limit); the oldest go first.
    void setLevelsOfUndo(std::size_t levels);
    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }

    void setObserver(Observer observer) { m_observer = std::move(observer); }

private:
    struct Group {
        std::vector<Action> actions;
        std::string name;
    };
    enum class State { Normal, Undoing, Redoing };
    void notify(Change c)
    {
        if (m_observer)
            m_observer(c);
    }
    void trim();
    bool replay(std::vector<Group>& from, State state, Change change);

    std::vector<Group> m_undo;
    std::vector<Group> m_redo;
    Group m_open;
    std::size_t m_level = 0;
    bool m_implicit = false;
    State m_state = State::Normal;
    std::size_t m_levels = 0;
    Observer m_observer;
};

}
