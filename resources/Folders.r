# Folder and library names (STR# 271). Items 1-8, 10 and 11 also head the start-up
# message shown when that folder or library cannot be opened; item 9 follows the
# folder names 1 and 2 in that message, item 12 the library names 3-8.

resource 'STR#' 271 "Folders and Libraries" purgeable {
    1: "Lettrovane"                 # the program's folder in Documents
    2: "Lettrovane Library"         # the library folder in Application Support
    3: "Image Library"
    4: "Style Library"
    5: "Picture Library"
    6: "Fill Library"
    7: "Background Library"
    8: "Render Library"
    9: " could not be found or installed. Reinstalling Lettrovane puts it back."
    10: "Images"                    # first subfolder of the library folder
    11: "Objects"                   # second subfolder of the library folder
    12: " is of an older format than this Lettrovane reads, or is damaged. Moving it out of the Lettrovane Library folder lets Lettrovane put its own copy in its place."
}
