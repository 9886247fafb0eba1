#include "styles/CurrentStyleSettings.h"

CurrentStyleSettings gCurrentStyleSettings;

void ResetCurrentStyleSettings()
{
    gCurrentStyleSettings = CurrentStyleSettings {};
}
