// Drawing or outlining an object makes it the active object (its style and settings are
// loaded into the current ones). An activation scope keeps the object that was active when
// it began and makes it active again when it ends, on every way out:
//   lv::ActivationScope keep(h);   // h is about to be drawn, which makes it active
//   DrawStyledObject(h, …);
// At the end the kept object is the current one again, and its settings are loaded again
// unless it is the object the block worked on (whose settings are the ones loaded then).
#pragma once

#include "model/ActiveObject.h"
#include "model/CurrentObject.h"

namespace lv {

class [[nodiscard]] ActivationScope {
public:
    explicit ActivationScope(ObjectRecHandle worked = nullptr)
        : m_kept(gCurObjectHandle)
        , m_worked(worked)
    {
    }
    ~ActivationScope()
    {
        gCurObjectHandle = m_kept;
        if (m_kept && m_kept != m_worked)
            SetActiveObject(m_kept);
    }
    ActivationScope(const ActivationScope&) = delete;
    ActivationScope& operator=(const ActivationScope&) = delete;

    ObjectRecHandle kept() const { return m_kept; }

private:
    ObjectRecHandle m_kept;
    ObjectRecHandle m_worked;
};

}
