# The progress dialog of long operations: item 1 the message line, item 2 the frame of
# the bar; ^0 is the operation's title. Dialog 300 is the taller variant with room for a
# longer title.

resource 'DLOG' 296 "Progress" {
    bounds { 0, 0, 86, 360 }
    proc 1
    invisible
    items 296
    title "Progress"
}

resource 'DITL' 296 "Progress" {
    static disabled { 12, 16, 44, 344 } "^0"
    user disabled { 54, 16, 68, 344 }
}

resource 'DLOG' 300 "Progress with a long title" {
    bounds { 0, 0, 110, 420 }
    proc 1
    invisible
    items 300
    title "Progress"
}

resource 'DITL' 300 "Progress with a long title" {
    static disabled { 12, 16, 68, 404 } "^0"
    user disabled { 78, 16, 92, 404 }
}

resource 'STR#' 256 "Messages" purgeable {
    124: "Cancelled. Finishing what was started…"
}

# A placed file being drawn by an outside program: ^0 names it; Cancel (item 2), Escape
# or Command-period stops the drawing and places nothing.

resource 'DLOG' 297 "Placing" {
    bounds { 0, 0, 92, 360 }
    proc 1
    invisible
    items 297
    title "Placing"
}

resource 'DITL' 297 "Placing" {
    static disabled { 12, 16, 44, 344 } "^0"
    button { 56, 256, 76, 344 } "Cancel"
}
