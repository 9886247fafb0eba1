/*
 * Forwards picture rendering to a hook that another layer installs.
 */
#include "foundation/ClipboardFlavors.h"

lv::UpwardCall<std::string(PicHandle)> lv::picture_png_bytes_call;

std::string lv::picture_png_bytes(PicHandle picture) { return picture_png_bytes_call(picture); }
