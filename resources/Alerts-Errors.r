# Alerts and error dialogs: the fixed alerts of operating-system errors, the generic
# error dialog that shows any other error number, and the notes shown after the current
# event (failed saves and exports, commands that need a different selection).
# Item 1 is always the OK button; in dialog 261 item 2 is the text the number is added to.

resource 'ALRT' 356 "Disk full" {
    bounds { 0, 0, 120, 400 }
    items 356
    stages 0x5555
    position 0x300A
}

resource 'DITL' 356 "Disk full" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "The disk is full. Make room on it, or save to another disk, and try again."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 357 "File not found" {
    bounds { 0, 0, 120, 400 }
    items 357
    stages 0x5555
    position 0x300A
}

resource 'DITL' 357 "File not found" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "The file could not be found. It may have been moved, renamed or deleted."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 358 "Volume locked" {
    bounds { 0, 0, 120, 400 }
    items 358
    stages 0x5555
    position 0x300A
}

resource 'DITL' 358 "Volume locked" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "The disk is locked or read-only, so nothing can be written to it."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 364 "Damaged file" {
    bounds { 0, 0, 120, 400 }
    items 364
    stages 0x5555
    position 0x300A
}

resource 'DITL' 364 "Damaged file" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "The file is damaged or is not a file Lettrovane can read."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 365 "Out of memory" {
    bounds { 0, 0, 120, 400 }
    items 365
    stages 0x5555
    position 0x300A
}

resource 'DITL' 365 "Out of memory" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "There is not enough memory to finish the operation. Close some documents or other programs and try again."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'DLOG' 261 "Error" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 261
    title "Error"
}

resource 'DITL' 261 "Error" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The operation could not be completed. Error "
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'DLOG' 480 "Export out of memory" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 480
    title "Lettrovane"
}

resource 'DITL' 480 "Export out of memory" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "There was not enough memory to export the image. Try a lower resolution or close other documents."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 481 "Save out of memory" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 481
    title "Lettrovane"
}

resource 'DITL' 481 "Save out of memory" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "There was not enough memory to save the document. Close other documents and try again."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 482 "Movie out of memory" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 482
    title "Lettrovane"
}

resource 'DITL' 482 "Movie out of memory" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "There was not enough memory to export the movie or web page."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 483 "Export disk full" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 483
    title "Lettrovane"
}

resource 'DITL' 483 "Export disk full" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The disk is full: the image could not be exported. Nothing was replaced."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 484 "Save disk full" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 484
    title "Lettrovane"
}

resource 'DITL' 484 "Save disk full" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The disk is full: the document could not be saved. The previous version on disk is unchanged."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 485 "Movie disk full" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 485
    title "Lettrovane"
}

resource 'DITL' 485 "Movie disk full" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The disk is full: the movie or web page could not be exported."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 489 "File locked" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 489
    title "Lettrovane"
}

resource 'DITL' 489 "File locked" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The file is locked or in use, so it cannot be replaced. Unlock it or save under another name."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 437 "Shape needs one object" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 437
    title "Lettrovane"
}

resource 'DITL' 437 "Shape needs one object" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "Select one text or panel object to change its envelope."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 471 "Picture options" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 471
    title "Lettrovane"
}

resource 'DITL' 471 "Picture options" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "Select one picture, or one panel made from a picture, to change its picture options."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'DLOG' 472 "Shape options" {
    bounds { 0, 0, 110, 380 }
    proc 1
    invisible
    items 472
    title "Lettrovane"
}

resource 'DITL' 472 "Shape options" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "Select one text or panel object that is not in a group to change its shape."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'ALRT' 361 "Clipboard unreadable" {
    bounds { 0, 0, 120, 400 }
    items 361
    stages 0x5555
    position 0x300A
}

resource 'DITL' 361 "Clipboard unreadable" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "The clipboard holds a picture that cannot be read, so nothing was pasted."
    icon disabled { 12, 16, 44, 48 } 0
}
