// The style workshop's main and shadow pages keep their element panes in one record type,
// one instance per page: the shared routines set the radios and find the readouts of the
// page they are given and of no other, and the window's reset clears the whole record.
#include "palettes/workshop/WorkshopPaneState.h"

#include "foundation/ResetRegistry.h"
#include "palettes/StyleWorkshopWindowFixture.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopControls.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

using WorkshopPaneStateTest = StyleWorkshopWindowTest;

// The values of a row of radios, in the record's order.
template <std::size_t N>
std::vector<SInt32> values(ControlRef const (&radios)[N])
{
    std::vector<SInt32> v;
    for (ControlRef r : radios)
        v.push_back(WorkshopValue(r));
    return v;
}

TEST_F(WorkshopPaneStateTest, EachPageSetsItsOwnRadiosFromTheSameRecordType)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(gMainPane.pagePane, nullptr);
    ASSERT_NE(gShadowPane.pagePane, nullptr);
    for (int e = 0; e < 3; ++e) {
        ASSERT_NE(gMainPane.inlineRadios[e], nullptr) << e;
        ASSERT_NE(gShadowPane.inlineRadios[e], nullptr) << e;
        EXPECT_NE(gMainPane.widthSliders[e], gShadowPane.widthSliders[e]) << e;
    }

    struct Page {
        const char* name;
        WorkshopPaneState& pane;
        WorkshopPaneState& other;
        void (*setInline)(SInt32);
        void (*setOutline)(SInt32);
        void (*setFillStroke)(SInt32);
    };
    const Page pages[] = {
        { "main", gMainPane, gShadowPane, SetInlinePositionRadios, SetOutlinePositionRadios, SetFillStrokeRadios },
        { "shadow", gShadowPane, gMainPane, SetShadowInlinePositionRadios, SetShadowOutlinePositionRadios,
            SetShadowFillStrokeRadios },
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::vector<SInt32> otherInline = values(page.other.inlineRadios);
        // 0 inner, 1 centre, 2 outer: one radio on, the others off.
        for (SInt32 position = 0; position < 3; ++position) {
            page.setInline(position);
            std::vector<SInt32> expected(3, 0);
            expected[std::size_t(position)] = 1;
            EXPECT_EQ(values(page.pane.inlineRadios), expected) << position;
        }
        // 0 outer, 1 centre.
        page.setOutline(1);
        EXPECT_EQ(values(page.pane.outlineRadios), (std::vector<SInt32> { 0, 1 }));
        page.setOutline(0);
        EXPECT_EQ(values(page.pane.outlineRadios), (std::vector<SInt32> { 1, 0 }));
        page.setFillStroke(1);
        EXPECT_EQ(WorkshopValue(page.pane.fillFillRadio), 0);
        EXPECT_EQ(WorkshopValue(page.pane.fillStrokeRadio), 1);
        // The other page's radios are not touched.
        EXPECT_EQ(values(page.other.inlineRadios), otherInline);
    }
}

TEST_F(WorkshopPaneStateTest, AWidthReadoutLeadsToItsOwnPagesTextAndSlider)
{
    ASSERT_NE(open(), nullptr);
    for (int e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        ControlRef text = nullptr, slider = nullptr;
        GetElementWidthReadoutControls(gMainPane.widthPanes[e], &text, &slider);
        EXPECT_EQ(text, gMainPane.widthTexts[e]);
        EXPECT_EQ(slider, gMainPane.widthSliders[e]);
        GetShadowWidthReadoutControls(gShadowPane.widthPanes[e], &text, &slider);
        EXPECT_EQ(text, gShadowPane.widthTexts[e]);
        EXPECT_EQ(slider, gShadowPane.widthSliders[e]);
        // A readout of the other page leaves the answers as they were.
        ControlRef kept = nullptr, keptSlider = nullptr;
        GetShadowWidthReadoutControls(gMainPane.widthPanes[e], &kept, &keptSlider);
        GetElementWidthReadoutControls(gShadowPane.widthPanes[e], &kept, &keptSlider);
        EXPECT_EQ(kept, nullptr);
        EXPECT_EQ(keptSlider, nullptr);
    }
}

TEST_F(WorkshopPaneStateTest, TheWindowsResetClearsItsWholeRecordBeforeTheShellCloses)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(gWorkshopWindowState.shadowPage.kindRadios[0], nullptr);
    lv::reset_style_workshop_window();
    EXPECT_EQ(gStyleWorkshopWindow, nullptr);
    EXPECT_EQ(gWorkshopPageContainer, nullptr);
    EXPECT_EQ(gMainPane.pagePane, nullptr);
    EXPECT_EQ(gShadowPane.pagePane, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(gMainPane.widthSliders), std::end(gMainPane.widthSliders),
        [](ControlRef c) { return c == nullptr; }));
    EXPECT_EQ(gWorkshopWindowState.mainPage.fillKindRadios[0], nullptr);
    EXPECT_EQ(gWorkshopWindowState.shadowPage.kindRadios[0], nullptr);
    EXPECT_EQ(gPageSegmentWidth, 0);

    // The program-wide reset runs it once, before the shell closes the document windows.
    const std::vector<lv::RegisteredReset> resets = lv::registered_resets();
    const auto at = [&](std::string_view name) {
        return std::find_if(resets.begin(), resets.end(), [&](const lv::RegisteredReset& r) { return r.name == name; });
    };
    ASSERT_NE(at("style workshop window"), resets.end());
    EXPECT_EQ(at("style workshop window")->routine, &lv::reset_style_workshop_window);
    EXPECT_LT(at("style workshop window"), at("shell"));
    EXPECT_LT(at("shape palettes"), at("shell"));
}

}
