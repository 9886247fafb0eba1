// ObjectIsInList answers from an index of the list while the list stays as it is: every
// edit of the list (a new object, a reorder, a clear and its undo, a group, a deletion,
// links written by copying bytes) must be seen at once, for objects that joined as for
// objects that left.
#include "support/DocumentFixture.h"
#include "model/Grouping.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/StackingOrder.h"
#include "model/Undo.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using lv::test::DocumentTest;

class ListMembershipTest : public DocumentTest {
protected:
    // The list as a walk from the head finds it.
    std::set<UInt32> walked() const
    {
        std::set<UInt32> in;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            in.insert(h.ref());
        return in;
    }
    // Every object made so far and not disposed, asked about twice (the second question
    // of an unchanged list is answered from the index), against the walk.
    void expect_membership(const std::string& step)
    {
        const std::set<UInt32> in = walked();
        for (int pass = 0; pass < 2; ++pass)
            for (ObjectRecHandle h : m_known)
                EXPECT_EQ(ObjectIsInList(h) != 0, in.count(h.ref()) != 0)
                    << step << ": object " << h.ref() << ", question " << pass + 1;
    }
    void select_only(std::initializer_list<ObjectRecHandle> objects)
    {
        SetAllObjectsSelected(false);
        for (ObjectRecHandle h : objects)
            (*h)->set_active(1);
    }
    ObjectRecHandle made(bool active = false)
    {
        ObjectRecHandle h = make(kPanelObject, { 10, 10, 40, 40 }, active);
        m_known.push_back(h);
        return h;
    }
    void forget(ObjectRecHandle h) { std::erase(m_known, h); }
    std::vector<ObjectRecHandle> m_known;
};

TEST_F(ListMembershipTest, EveryListEditIsSeenAtOnce)
{
    ObjectRecHandle a = made(), b = made(), c = made(), d = made();
    // Objects that live outside the list: an unlinked one and a bare record.
    ObjectRecHandle outside = made(), tail, copiedOut, runFirst, runLast;
    UnlinkObject(outside);
    m_known.push_back(detached(kPanelObject));
    expect_membership("made");

    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const Step steps[] = {
        { "a new object at the front", [&] { made(); } },
        { "the last object brought to the front", [&] { MoveObjectToFrontOrBack(GetLastObject(), false); } },
        { "the front object sent to the back", [&] { MoveObjectToFrontOrBack(gTopObjectHandle, true); } },
        { "the unlinked object linked in again at the head",
            [&] {
                // Linked in again by hand at the head.
                (*outside)->PrevObjectRecH = nullptr;
                (*outside)->NextObjectRecH = gTopObjectHandle;
                (*gTopObjectHandle)->PrevObjectRecH = outside;
                gTopObjectHandle = outside;
            } },
        { "b and c cleared", [&] {
             select_only({ b, c });
             ClearSelectedObjects(true);
         } },
        { "the clear undone", [&] { PerformUndo(); } },
        { "the clear redone", [&] { PerformUndo(); } },
        { "the cleared objects purged by the next move",
            [&] {
                select_only({ a });
                MoveSelectedObjects(1, 1, false, true);
                forget(b);
                forget(c);
            } },
        { "a and d grouped", [&] {
             select_only({ a, d });
             GroupSelection();
         } },
        { "the second object taken out by copying links over its neighbours' bytes",
            [&] {
                copiedOut = (*gTopObjectHandle)->NextObjectRecH;
                ObjectRecHandle p = (*copiedOut)->PrevObjectRecH, n = (*copiedOut)->NextObjectRecH;
                std::memcpy(static_cast<void*>(&(*p)->NextObjectRecH), &n, sizeof n);
                if (n)
                    std::memcpy(static_cast<void*>(&(*n)->PrevObjectRecH), &p, sizeof p);
            } },
        { "the two objects after the head cut out together, still linked to each other",
            [&] {
                runFirst = (*gTopObjectHandle)->NextObjectRecH;
                runLast = (*runFirst)->NextObjectRecH;
                ObjectRecHandle after = (*runLast)->NextObjectRecH;
                (*gTopObjectHandle)->NextObjectRecH = after;
                if (after)
                    (*after)->PrevObjectRecH = gTopObjectHandle;
            } },
        { "the tail unlinked",
            [&] {
                tail = GetLastObject();
                UnlinkObject(tail);
            } },
    };
    for (const Step& step : steps) {
        step.edit();
        expect_membership(step.name);
    }
    // What the steps took out of the list goes with it.
    for (ObjectRecHandle h : { copiedOut, runFirst, runLast, tail })
        DisposeObject(h);
}

}
