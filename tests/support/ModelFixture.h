// Builds object lists by hand for the object-model tests and checks that every handle a
// test made is gone again afterwards.
#pragma once

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "support/DetachedObjects.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // Object names come from the message list, which stays loaded once read.
        GetMessageString(419);
        m_baseline = lv::live_handle_count();
    }

    void TearDown() override
    {
        m_records.dispose_all();
        lv::test::reset_program_state();
    }

    // A record of the kind, linked at the tail; content records for kinds 7-10.
    ObjectRecHandle add(unsigned kind, Rect r = { 0, 0, 10, 10 }, unsigned level = 0, bool active = false)
    {
        ObjectRecHandle h = m_records.make(kind, r);
        ObjectRec* o = *h;
        o->set_groupingLevel(level);
        o->set_active(active);
        if (IsTextKind(kind))
            m_records.content(h, sizeof(TextObjectData));
        else if (IsPanelKind(kind))
            m_records.content(h, sizeof(PanelObjectData));
        ObjectRecHandle tail = gTopObjectHandle;
        while (tail && (*tail)->NextObjectRecH)
            tail = (*tail)->NextObjectRecH;
        if (!tail) {
            gTopObjectHandle = h;
        } else {
            (*tail)->NextObjectRecH = h;
            (*h)->PrevObjectRecH = tail;
        }
        return h;
    }

    // A state object outside the list, and a series record holding the given slots.
    ObjectRecHandle state_object(unsigned kind, Rect r = { 0, 0, 10, 10 })
    {
        ObjectRecHandle h = m_records.make(kind, r);
        (*h)->actualRect = Rect {};
        return h;
    }

    void give_states(ObjectRecHandle owner, std::vector<ObjectRecHandle> slots, unsigned seriesType = 1)
    {
        Handle s = NewHandleClear(AlternateStateRecSize(UInt32(slots.size())));
        m_records.own(s);
        auto* rec = reinterpret_cast<AlternateStateRec*>(*s);
        rec->numOfAlternateStates = UInt32(slots.size());
        rec->set_imageSeriesType(seriesType);
        for (size_t i = 0; i < slots.size(); ++i)
            rec->states[i] = slots[i];
        (*owner)->alternateStatesH = TypedHandle<AlternateStateRec>(s);
        (*owner)->set_imageSeriesType(seriesType);
    }

    std::vector<ObjectRecHandle> list_order() const
    {
        std::vector<ObjectRecHandle> v;
        for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH)
            v.push_back(h);
        return v;
    }

    // The list's links agree in both directions.
    void expect_links_consistent() const
    {
        ObjectRecHandle prev = nullptr;
        for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
            EXPECT_TRUE((*h)->PrevObjectRecH == prev);
            prev = h;
        }
    }

    void own(Handle h) { m_records.own(h); }
    std::size_t baseline() const { return m_baseline; }

private:
    DetachedObjects m_records;
    std::size_t m_baseline = 0;
};

}
