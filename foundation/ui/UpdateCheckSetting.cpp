/*
 * Holds the two calls behind the setting and forwards each read and write through them.
 */
#include "foundation/ui/UpdateCheckSetting.h"

lv::UpwardCall<Boolean()> lv::update_check_at_startup_call;
lv::UpwardCall<void(Boolean)> lv::set_update_check_at_startup_call;

Boolean UpdateCheckAtStartup() { return lv::update_check_at_startup_call(); }

void SetUpdateCheckAtStartup(Boolean on) { lv::set_update_check_at_startup_call(on); }
