// Gestalt answers the menu manager's attributes as our menu bar is laid out, and says
// so of any selector it does not know.
#include "platform/core/Gestalt.h"
#include "platform/core/MacErrors.h"

#include <gtest/gtest.h>

TEST(Gestalt, AnswersTheMenuLayoutAndRefusesUnknownSelectors)
{
    SInt32 response = 0;
    ASSERT_EQ(Gestalt(gestaltMenuMgrAttr, &response), noErr);
    EXPECT_TRUE(response & gestaltMenuMgrPresentMask);
    EXPECT_TRUE(response & gestaltMenuMgrAquaLayoutMask) << "Quit is in the application menu";
    response = 7;
    EXPECT_EQ(Gestalt(FOUR_CHAR_CODE("zzzz"), &response), gestaltUndefSelectorErr);
    EXPECT_EQ(response, 0);
    EXPECT_EQ(Gestalt(gestaltMenuMgrAttr, nullptr), paramErr);
}
