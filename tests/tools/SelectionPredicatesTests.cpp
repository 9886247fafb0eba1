// The selection predicates by table: which selections let the path and object commands
// run, with the alert of a path operation over too many objects.
#include "support/DocumentFixture.h"

#include "cocoa/DelayedAlerts.h"
#include "model/Grouping.h"
#include "model/ObjectList.h"
#include "tools/state/SelectionPredicates.h"

#include <functional>
#include <vector>

namespace {

// Checks the selection predicates against real objects in a fixture document. The first test runs
// a table: each row builds its own selection, and every predicate is then asked about it. The
// second fills the selection up to the path operation limit and then one past it, watching both
// the answer and the pending alert. Objects come selected from make unless its last argument is
// false.
struct SelectionPredicates : lv::test::DocumentTest { };

TEST_F(SelectionPredicates, EachPredicateByKindsAndCounts)
{
    // Rows fill these by position, so a new or moved field means changing each row. The operation
    // answer is checked against two predicates.
    struct Answers {
        bool combine, operation, onlyPathKinds, createPath, singlePlainText, singleUngroupedStyled, any;
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        Answers expected;
    };
    // The lambdas only describe the selections; nothing is created until the loop calls make.
    const Case cases[] = {
        { "nothing selected", [this] { make(kPanelObject, { 10, 10, 50, 50 }, false); },
            { false, false, false, false, false, false, false } },
        { "one panel", [this] { make(kPanelObject); },
            { false, true, true, true, false, true, true } },
        { "one text", [this] { make(kTextObject); },
            { false, true, true, true, true, true, true } },
        { "two panels", [this] {
              make(kPanelObject);
              make(kPanelObject, { 100, 100, 150, 150 });
          },
            { true, true, true, true, false, false, true } },
        { "a panel and a picture", [this] {
              // The picture rules out combining and path operations, yet a path can still be
              // created from this selection.
              make(kPanelObject);
              make(kPictureObject, { 100, 100, 150, 150 });
          },
            { false, false, false, true, false, false, true } },
        { "a group of two panels", [this] {
              make(kPanelObject);
              make(kPanelObject, { 100, 100, 150, 150 });
              GroupSelection();
          },
            // A group counts as one object: nothing to combine it with.
            { false, true, true, true, false, false, true } },
    };
    for (const Case& c : cases) {
        // Without this, objects from earlier rows would stay selected and spoil the counts.
        lv::test::dispose_current_list();
        c.make();
        EXPECT_EQ(bool(CanCombineSelectedPaths()), c.expected.combine) << c.name;
        EXPECT_EQ(bool(CanApplyPathOperationToSelection(false)), c.expected.operation) << c.name;
        EXPECT_EQ(bool(CanRunPathOperation(false)), c.expected.operation) << c.name;
        EXPECT_EQ(bool(SelectionHasOnlyPathKinds()), c.expected.onlyPathKinds) << c.name;
        EXPECT_EQ(bool(CanCreatePathFromSelection()), c.expected.createPath) << c.name;
        EXPECT_EQ(bool(IsSinglePlainTextSelected()), c.expected.singlePlainText) << c.name;
        EXPECT_EQ(bool(IsSingleUngroupedStyledSelection()), c.expected.singleUngroupedStyled) << c.name;
        EXPECT_EQ(bool(HasSelection()), c.expected.any) << c.name;
    }
}

TEST_F(SelectionPredicates, APathOperationTakesThirtyTwoObjectsAndWarnsAboutMore)
{
    // Each panel sits 2 lower than the last: i = 3 gives top 6, bottom 16.
    for (int i = 0; i < kMaxPathOperationObjects; ++i)
        make(kPanelObject, { SInt16(i * 2), 0, SInt16(i * 2 + 10), 10 });
    // The limit is inclusive, so asking for the alert here must raise none.
    EXPECT_TRUE(CanRunPathOperation(true));
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0);
    make(kPanelObject, { 300, 300, 310, 310 });
    // The quiet call comes first, so an alert found next could only be its own.
    EXPECT_FALSE(CanRunPathOperation(false));
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 0) << "no alert unless asked";
    EXPECT_FALSE(CanRunPathOperation(true));
    EXPECT_EQ(lv::take_pending_cocoa_alert(), 477);
}

}
