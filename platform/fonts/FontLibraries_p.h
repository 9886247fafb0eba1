// FreeType, HarfBuzz and fontconfig for the font registry, with owners for the objects
// they make. Private to the fonts layer.
#pragma once

#include "platform/core/LibraryOwner.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

namespace lv {

using FcPatternOwner = LibraryOwner<FcPattern, FcPatternDestroy>;
using FcFontSetOwner = LibraryOwner<FcFontSet, FcFontSetDestroy>;
using FcObjectSetOwner = LibraryOwner<FcObjectSet, FcObjectSetDestroy>;
using FcCharSetOwner = LibraryOwner<FcCharSet, FcCharSetDestroy>;
using FtFaceOwner = LibraryOwner<FT_FaceRec_, FT_Done_Face>;
using HbFaceOwner = LibraryOwner<hb_face_t, hb_face_destroy>;
using HbFontOwner = LibraryOwner<hb_font_t, hb_font_destroy>;
using HbBufferOwner = LibraryOwner<hb_buffer_t, hb_buffer_destroy>;

}
