// The effect window's undo: groups of steps under a readable action name. A step is a
// routine that puts one value back; a step registered while undoing goes to the redo list
// (and the other way), so each value change registers its own inverse, as the effect
// view's setters do.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace lv {

class EffectUndo {
public:
    using Step = std::function<void()>;

    // Steps registered between these two are undone together. Groups nest; only the
    // outermost one is kept. An empty group is dropped.
    void beginGrouping();
    void endGrouping();
    // A step outside any group is a group of its own.
    void registerUndo(Step step);
    // The name of the group being built (or of the last one when none is open).
    void setActionName(const std::string& name);

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // "" when there is nothing to undo.
    std::string undoActionName() const { return m_undo.empty() ? std::string {} : m_undo.back().name; }
    std::string redoActionName() const { return m_redo.empty() ? std::string {} : m_redo.back().name; }
    void undo();
    void redo();
    void removeAllActions();

private:
    struct Group {
        std::string name;
        std::vector<Step> steps;
    };
    enum class Mode { normal, undoing, redoing };
    void run(std::vector<Group>& from, Mode mode);

    std::vector<Group> m_undo, m_redo;
    Group m_open;
    int m_depth = 0;
    Mode m_mode = Mode::normal;
};

}
