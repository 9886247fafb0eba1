/*
 * Holds the background picture; nulling it prevents a second KillPicture.
 */
#include "render/page/BackgroundPicture.h"

PicHandle gBackgroundPicture = nullptr;

void lv::reset_background_picture()
{
    if (gBackgroundPicture)
        KillPicture(gBackgroundPicture);
    gBackgroundPicture = nullptr;
}
