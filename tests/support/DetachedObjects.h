// Bare object records for tests that need an object outside any document list: a marker,
// an object the active-object code must not find, a record a routine reads fields from.
// Every record and content record made here is disposed of when the owner goes, unless
// the code under test disposed of it first.
#pragma once

#include "model/ObjectAccess.h"
#include "platform/core/Memory.h"

#include <vector>

namespace lv::test {

class DetachedObjects {
public:
    DetachedObjects() = default;
    DetachedObjects(const DetachedObjects&) = delete;
    DetachedObjects& operator=(const DetachedObjects&) = delete;
    ~DetachedObjects() { dispose_all(); }

    // A cleared record of the kind, its three rectangles set to `r`.
    ObjectRecHandle make(unsigned kind = 0, Rect r = { 0, 0, 0, 0 })
    {
        ObjectRecHandle h(NewHandleClear(sizeof(ObjectRec)));
        m_owned.push_back(h);
        (*h)->set_type(kind);
        (*h)->rect = (*h)->actualRect = (*h)->totalImageRect = r;
        return h;
    }

    // A cleared content record of `size` bytes, stored as the object's data handle.
    Handle content(ObjectRecHandle h, Size size)
    {
        Handle c = NewHandleClear(size);
        m_owned.push_back(c);
        (*h)->dataHandle = c;
        return c;
    }

    // Takes a handle the test made some other way (a path record, a series record).
    void own(Handle h) { m_owned.push_back(h); }

    void dispose_all()
    {
        for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) {
            if (lv::is_live_handle(*it))
                DisposeHandle(*it);
        }
        m_owned.clear();
    }

private:
    std::vector<Handle> m_owned;
};

}
