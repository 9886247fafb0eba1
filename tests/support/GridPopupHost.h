// A window holding an opacity-mask popup button whose grid popup is bound to a recorded
// mask index: what the grid popup tests press. The popup window itself is made by the
// test (directly, or by start-up as the program makes it).
#pragma once

#include "platform/files/Bundle.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/InputScript.h"
#include "support/HostWindow.h"
#include "views/GridPopups.h"

#include <gtest/gtest.h>

#include <vector>

namespace lv::test {

struct GridPopupHost {
    static inline SInt16 mask = 0;
    static inline std::vector<SInt16> stores;
    WindowRef window = nullptr;
    HIViewRef button = nullptr;

    // Reads the program's resources and scripts the input; call before the popup exists.
    static void begin()
    {
        lv::reopen_application_resources();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        mask = 0;
        stores.clear();
        GridPopupBinding binding;
        binding.read = [] { return mask; };
        binding.store = [](SInt16 index) {
            mask = index;
            stores.push_back(index);
        };
        SetGridPopupBinding(kOpacityMaskGrid, binding);
    }
    // The host window's content at `corner` (100, 100 unless said), 300 wide and 200 high,
    // with the button at 20, 20 of it.
    void open(Point corner = { 100, 100 })
    {
        const Rect r { corner.v, corner.h, SInt16(corner.v + 200), SInt16(corner.h + 300) };
        ControlRef root = nullptr;
        ASSERT_TRUE(open_host_window(r, &window, &root));
        const Rect bounds { 20, 20, 51, 62 };
        button = CreateOpacityMaskPopupButton(&bounds, FOUR_CHAR_CODE("OBOP"), root);
        ASSERT_NE(button, nullptr);
    }
    void close()
    {
        if (window)
            DisposeWindow(window);
        window = nullptr;
        FlushEventQueue(GetMainEventQueue());
        if (lv::input::scripted())
            lv::input::end_script();
        lv::set_bundle_directory("");
    }
};

}
