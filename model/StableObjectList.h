// A scope in which the current object list keeps its members, so that ObjectIsInList
// answers without walking the list.
#pragma once

#include "model/ObjectKinds.h"

#include <vector>

namespace lv {
// While one lives, the caller promises that no object joins or leaves the current list:
// membership questions (asked for every object, and for every glyph of a text, while a
// whole document is drawn) are answered from one index of the list taken at the start,
// instead of a walk of the list each. An object must also still be linked in place
// (the head, or its previous object pointing at it), so one unlinked meanwhile is out.
class StableObjectListScope {
public:
    StableObjectListScope();
    ~StableObjectListScope();
    StableObjectListScope(const StableObjectListScope&) = delete;
    StableObjectListScope& operator=(const StableObjectListScope&) = delete;
    bool contains(ObjectRecHandle h) const;

private:
    std::vector<UInt32> m_refs; // sorted
    ObjectRecHandle m_top;
    StableObjectListScope* m_outer;
};
}
