#include "styles/CurrentStyleSettings.h"

CurrentStyleSettings gCurrentStyle;

void ResetCurrentStyleSettings()
{
    gCurrentStyle = CurrentStyleSettings {};
}
