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
