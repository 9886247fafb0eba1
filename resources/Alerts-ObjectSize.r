# The object size limit: alert 410 asks whether to cut an object that would grow past
# the largest size the renderer draws (item 1 cuts it, item 2 cancels the change);
# dialog 412 tells it after the current event. ^0 is the name of the measurement unit.

resource 'ALRT' 410 "Size limit question" {
    bounds { 0, 0, 130, 420 }
    items 410
    stages 0x5555
    position 0x300A
}

resource 'DITL' 410 "Size limit question" {
    button { 98, 330, 118, 408 } "Cut to Fit"
    button { 98, 236, 118, 314 } "Cancel"
    static disabled { 12, 64, 86, 408 } "The object would be larger than the largest size Lettrovane can draw. It can be cut to the largest size in ^0, or the change cancelled."
    icon disabled { 12, 16, 44, 48 } 2
}

resource 'DLOG' 412 "Size limit note" {
    bounds { 0, 0, 120, 420 }
    proc 1
    invisible
    items 412
    title "Lettrovane"
}

resource 'DITL' 412 "Size limit note" {
    button { 88, 330, 108, 408 } "OK"
    static disabled { 12, 64, 76, 408 } "The object was larger than the largest size Lettrovane can draw and has been cut to fit."
    icon disabled { 12, 16, 44, 48 } 1
}

# Dialog 411 tells, after the current event, that a dragged rectangle was too small to
# make an object of (smaller than one point of the page at the current zoom).
resource 'DLOG' 411 "Size too small" {
    bounds { 0, 0, 120, 420 }
    proc 1
    invisible
    items 411
    title "Lettrovane"
}

resource 'DITL' 411 "Size too small" {
    button { 88, 330, 108, 408 } "OK"
    static disabled { 12, 64, 76, 408 } "The rectangle was too small to make an object of. Drag a larger rectangle, or zoom out and drag again."
    icon disabled { 12, 16, 44, 48 } 1
}
