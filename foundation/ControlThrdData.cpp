/*
 * Passes a control's six tagged bytes to and from the caller, whose buffer must hold all six; the
 * reported size is dropped.
 */
#include "foundation/ControlThrdData.h"

namespace {
constexpr ResType kThrdTag = FOUR_CHAR_CODE("thrd");
constexpr Size kThrdSize = 6;
}

OSStatus GetControlThrdData(ControlRef control, void* value)
{
    Size actual = 0;
    return GetControlData(control, 0, kThrdTag, kThrdSize, value, &actual);
}

OSStatus SetControlThrdData(ControlRef control, const void* value)
{
    return SetControlData(control, 0, kThrdTag, kThrdSize, value);
}
