# Alerts of the start-up checks: each ends the program after the user dismisses it.
# Alert 424 names the folder or library in ^0 (an item of STR# 271, followed for the two
# program folders by item 9 and for a library by item 12).

resource 'ALRT' 424 "Library problem" {
    bounds { 0, 0, 130, 420 }
    items 424
    stages 0x5555
    position 0x300A
}

resource 'DITL' 424 "Library problem" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: ^0"
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 492 "Library in use" {
    bounds { 0, 0, 130, 420 }
    items 492
    stages 0x5555
    position 0x300A
}

resource 'DITL' 492 "Library in use" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: its picture library is locked or in use by another copy of Lettrovane. Quit the other copy, or unlock the library, and start again."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 407 "System too old" {
    bounds { 0, 0, 130, 420 }
    items 407
    stages 0x5555
    position 0x300A
}

resource 'DITL' 407 "System too old" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: this system is older than the oldest one Lettrovane runs on."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 478 "No media support" {
    bounds { 0, 0, 130, 420 }
    items 478
    stages 0x5555
    position 0x300A
}

resource 'DITL' 478 "No media support" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: the image and movie support it needs is not installed."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 393 "Screen depth" {
    bounds { 0, 0, 130, 420 }
    items 393
    stages 0x5555
    position 0x300A
}

resource 'DITL' 393 "Screen depth" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: the screen shows too few colours. Set it to 256 colours or more, or to black and white, and start again."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 488 "Library copy" {
    bounds { 0, 0, 130, 420 }
    items 488
    stages 0x5555
    position 0x300A
}

resource 'DITL' 488 "Library copy" {
    button { 98, 330, 118, 408 } "Quit"
    static disabled { 12, 64, 88, 408 } "Lettrovane cannot start: it could not make the working copy of its style library. Check that the library folder is writable and has room, and start again."
    icon disabled { 12, 16, 44, 48 } 0
}
