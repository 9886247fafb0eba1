// The program's six library resource files (styles, pictures, fills and distortions,
// images and rendering resources), open read/write for the whole run, and the two style
// sets of the style library loaded into memory.
#pragma once

#include "documents/ui/StyleLibraryThumbnails.h"
#include "foundation/files/LibraryFiles.h"
#include "platform/core/Memory.h"
#include "platform/files/Files.h"

// The style library file as found in the library folder.
extern FSSpec gStyleLibrarySpec;
// The style library's working copy ("<library name>_T" beside it), which the run opens
// in the library's place and edits.
extern FSSpec gStyleLibraryCopySpec;
// The program's default style set, detached, kept for the style workshop.
extern Handle gDefaultStyleSet;

constexpr ResType kStyleSetType = FOUR_CHAR_CODE("STYL");
constexpr ResType kLibraryVersionType = FOUR_CHAR_CODE("LVer");
constexpr ResID kLibraryVersionID = 128;
// The style format stamp in the preferences record once the sets were tested or rebuilt.
constexpr SInt32 kStyleFormatStamp = 9803;
constexpr std::size_t kStyleFormatStampOffset = 20;
// Style records a library may hold: older or newer versions are not ours to read.
constexpr SInt16 kOldestLibraryStyleVersion = 2005;
constexpr SInt16 kNewestLibraryStyleVersion = 2203;

// Finds (or installs) the program's folders and opens the six libraries. 0 on success;
// 1, 2, 10, 11 a folder could be neither found nor made; 3-8 the library of that
// STR# 271 item is missing, unreadable or too old; opWrErr or permErr the picture
// library (item 5) is in use or locked. The first problem ends the walk.
SInt16 OpenLibraryResourceFiles();
// Closes the open libraries (items 4, 5, 6, 7, 8, 3) and marks them closed.
void CloseLibraryResourceFiles();
// Copies the style library to its working copy and opens the copy in its place
// (gStyleLibraryRefNum). A copy left behind by a run that ended without quitting holds
// that run's edits: when it is a sound library it is first taken into the library file,
// otherwise it is deleted. noErr, or the error of the copy (start-up then stops with
// alert 488).
OSErr OpenStyleLibraryWorkingCopy();
// A clean quit: the working copy's contents go into the library file and the copy (then
// holding the old contents) is deleted; a failed delete beeps. A copy that is not a sound
// library is left on disk untouched and the library keeps its old contents. The style
// library file is closed afterwards.
OSErr ExchangeStyleLibraryWorkingCopy();
// True when the style library is open and its 'LVer' 128 is at least 5.
Boolean IsStyleLibraryCopyValid(const FSSpec* copySpec);
// The Style Library menu and the style popup list the entries of gStyleLibrary (menus not
// built yet are left alone).
void RebuildStyleLibraryMenus();
// Shows the alert of an OpenLibraryResourceFiles result (nothing for 0): 492 for a
// library in use or locked, else 424 naming the folder or library.
void ReportLibraryProblem(SInt16 code);

namespace lv {
// The text alert 424 shows for a folder or library problem.
void library_problem_message(SInt16 code, Str255 message);
// The check LoadPreferenceStyles makes of a set before it uses it: false when the set's
// first entry has a version outside what this program reads.
bool style_set_is_readable(Handle set);
void reset_library_resource_files();
}
