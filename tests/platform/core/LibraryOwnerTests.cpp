/*
 * Checks that an owner which carries its destroy function in its type calls it once per object,
 * however the object leaves scope. The test's objects point at a counter outside themselves, so
 * the count can still be read after they are deleted.
 */
#include "platform/core/LibraryOwner.h"

#include <gtest/gtest.h>

namespace {

struct Thing {
    int* destroyed;
};

void destroy_thing(Thing* thing)
{
    // Counted before the delete, since the pointer to the counter lives inside the object.
    ++*thing->destroyed;
    delete thing;
}

// Some libraries' destroy calls answer a status.
int destroy_thing_with_status(Thing* thing)
{
    destroy_thing(thing);
    return 7;
}

using ThingOwner = lv::LibraryOwner<Thing, destroy_thing>;
using StatusThingOwner = lv::LibraryOwner<Thing, destroy_thing_with_status>;

TEST(LibraryOwner, DestroysOnceOnEveryWayOut)
{
    int destroyed = 0;
    auto leave_early = [&](bool early) {
        ThingOwner thing(new Thing { &destroyed });
        if (early)
            return 1;
        return 2;
    };
    EXPECT_EQ(leave_early(true), 1);
    EXPECT_EQ(leave_early(false), 2);
    EXPECT_EQ(destroyed, 2);

    {
        StatusThingOwner thing(new Thing { &destroyed });
        // The move empties the first owner, so two owners leave scope but the count rises by one,
        // from 2 to 3.
        StatusThingOwner moved = std::move(thing);
        EXPECT_EQ(thing, nullptr);
    }
    EXPECT_EQ(destroyed, 3);

    // Handed over: the new owner destroys it, not the old.
    ThingOwner thing(new Thing { &destroyed });
    Thing* raw = thing.release();
    EXPECT_EQ(destroyed, 3);
    destroy_thing(raw);
    EXPECT_EQ(destroyed, 4);

    ThingOwner empty; // a null owner calls nothing
}

}
