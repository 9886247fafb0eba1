// Controls that answer for themselves to assistive programs: they appear among their
// window's children with their elements, and leave the tree when they are disposed of.
#include "platform/toolbox/Accessibility.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"

#include <gtest/gtest.h>

namespace {

// A dial of two elements: a reading that takes values from 0 to 360 and a label.
class FakeDial final : public ControlAccessibility {
public:
    // The counter is borrowed, not owned, so it has to outlive the dial.
    explicit FakeDial(int* deaths)
        : m_deaths(deaths)
    {
    }
    // Each destruction adds one, which lets the test tell a dial that was destroyed once from one
    // that was leaked.
    ~FakeDial() override { ++*m_deaths; }
    AccessibleRole role() const override { return AccessibleRole::slider; }
    std::string description() const override { return "Dial"; }
    // The cast drops any fraction, so 90.0 reads as "90" and not as "90.000000".
    std::string valueText() const override { return std::to_string(int(m_value)); }
    int elementCount() const override { return 2; }
    AccessibleElement element(int index) const override
    {
        AccessibleElement e;
        e.role = index == 0 ? AccessibleRole::valueIndicator : AccessibleRole::staticText;
        e.description = index == 0 ? "Reading" : "";
        e.title = index == 1 ? "Degrees" : "";
        return e;
    }
    bool elementValue(int index, double* value) const override
    {
        // The label has no value: the answer is false and the caller's variable stays as it was.
        if (index != 0)
            return false;
        *value = m_value;
        return true;
    }
    bool elementValueSettable(int index) const override { return index == 0; }
    bool setElementValue(int index, double value) override
    {
        // Both ends of the range are accepted. A refused value leaves the reading unchanged.
        if (index != 0 || value < 0 || value > 360)
            return false;
        m_value = value;
        return true;
    }
    bool elementFocusable(int) const override { return false; }
    bool elementFocused(int) const override { return false; }
    void setElementFocus(int) override {}

private:
    int* m_deaths;
    double m_value = 90;
};

const lv::AccessibleNode* find_dial(const lv::AccessibleNode& window)
{
    // Only direct children are searched. The result points into the window's own vector, so it
    // holds only until that vector is refilled.
    for (const lv::AccessibleNode& n : window.children)
        if (n.description == "Dial")
            return &n;
    return nullptr;
}

}

TEST(ControlAccessibility, AControlAnswersInItsWindowsTreeUntilItIsDisposedOf)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    WindowRef w = nullptr;
    Rect r { 100, 100, 200, 300 };
    ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute, &r, &w), noErr);
    ControlRef dial = nullptr;
    Rect at { 10, 20, 50, 60 };
    ASSERT_EQ(CreateUserPaneControl(w, &at, 0, &dial), noErr);
    int deaths = 0;
    // The control takes ownership of the dial here; the test keeps nothing but the counter.
    SetControlAccessibility(dial, std::make_unique<FakeDial>(&deaths));
    ASSERT_TRUE(GetControlAccessibility(dial));

    lv::AccessibleNode root;
    ASSERT_TRUE(lv::host_accessibility_tree(w, root));
    const lv::AccessibleNode* node = find_dial(root);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role, "slider");
    EXPECT_EQ(node->value, "90");
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_EQ(node->children[0].role, "value indicator");
    EXPECT_EQ(node->children[0].currentValue, 90);
    EXPECT_EQ(node->children[1].name, "Degrees");
    // An element is addressed by a path: the control's place among the window's children, then the
    // element's index. The place is worked out now, while the node still points into root.
    const int index = int(node - root.children.data());
    EXPECT_TRUE(lv::host_accessibility_set_value(w, { index, 0 }, 45));
    EXPECT_FALSE(lv::host_accessibility_set_value(w, { index, 1 }, 45)) << "a label takes no value";
    EXPECT_FALSE(lv::host_accessibility_set_value(w, { index, 7 }, 45)) << "no such element";
    // The tree is a snapshot, so it is read again to see 45, and the dial is looked up afresh
    // because the old node pointer belongs to the former contents.
    ASSERT_TRUE(lv::host_accessibility_tree(w, root));
    ASSERT_TRUE(find_dial(root));
    EXPECT_EQ(find_dial(root)->value, "45");

    DisposeControl(dial);
    EXPECT_EQ(deaths, 1) << "the answers go with the control";
    ASSERT_TRUE(lv::host_accessibility_tree(w, root));
    EXPECT_FALSE(find_dial(root));
    DisposeWindow(w);
}
