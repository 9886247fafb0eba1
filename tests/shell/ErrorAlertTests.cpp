// Which alert reports which operating-system error.
#include "shell/ErrorAlerts.h"

#include <gtest/gtest.h>

TEST(OSErrorAlerts, EachErrorHasItsAlertAndNoErrorShowsNothing)
{
    struct Case {
        OSErr err;
        SInt16 alert;
    };
    const Case cases[] = { { 0, 0 }, { -34, 356 }, { -43, 357 }, { -44, 358 }, { -108, 365 }, { -4101, 364 },
        { -39, 261 }, { -192, 261 }, { 1, 261 } };
    for (const Case& c : cases)
        EXPECT_EQ(lv::alert_for_os_error(c.err), c.alert) << c.err;
    unsigned count = lv::os_error_alert_count();
    ShowOSErrorAlert(noErr);
    EXPECT_EQ(lv::os_error_alert_count(), count);
    ShowOSErrorAlert(-39);
    EXPECT_EQ(lv::os_error_alert_count(), count + 1);
    EXPECT_EQ(lv::last_os_error_alert(), -39);
}
