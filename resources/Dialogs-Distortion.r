# The distortion options sheet: how a text's characters (or a panel's image) follow the
# object's envelope. Items 19-22 are group frames titled by items 4, 6, 5 and 7; items
# 23-29 are click zones over a choice's radio and picture; items 30-36 show the pictures
# (PNG files of the bundle folder).

resource 'DLOG' 301 "Distortion Options" {
    bounds { 100, 100, 504, 660 }
    proc 5
    visible
    items 301
    title "Distortion Options"
}

resource 'DITL' 301 "Distortion Options" {
    button { 372, 456, 392, 544 } "OK"
    button { 372, 356, 392, 444 } "Cancel"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 4, 28, 20, 190 } "Distorted characters"
    static disabled { 200, 28, 216, 130 } "Straight lines"
    static disabled { 4, 408, 20, 540 } "Undistorted"
    static disabled { 200, 300, 216, 400 } "Image fill"
    radio { 28, 26, 46, 136 } "Flexible"
    radio { 28, 146, 46, 256 } "Parallel"
    radio { 28, 266, 46, 376 } "Squared up"
    radio { 28, 406, 46, 536 } "Rectangular"
    radio { 146, 406, 164, 536 } "Built from top"
    radio { 166, 406, 184, 536 } "Built from bottom"
    checkbox { 222, 26, 240, 272 } "Curve straight lines"
    radio { 332, 26, 350, 140 } "Fast"
    radio { 332, 146, 350, 272 } "Precision"
    radio { 332, 300, 350, 410 } "Clipped"
    radio { 332, 422, 350, 540 } "Distorted"
    user disabled { 10, 16, 190, 388 }
    user disabled { 10, 396, 190, 544 }
    user disabled { 206, 16, 360, 284 }
    user disabled { 206, 292, 360, 544 }
    user disabled { 24, 20, 186, 140 }
    user disabled { 24, 140, 186, 260 }
    user disabled { 24, 260, 186, 380 }
    user disabled { 24, 400, 140, 540 }
    user disabled { 218, 20, 328, 280 }
    user disabled { 218, 296, 356, 416 }
    user disabled { 218, 418, 356, 540 }
    user disabled { 52, 30, 142, 130 }
    user disabled { 52, 150, 142, 250 }
    user disabled { 52, 270, 142, 370 }
    user disabled { 50, 420, 140, 520 }
    user disabled { 244, 100, 324, 200 }
    user disabled { 234, 305, 324, 405 }
    user disabled { 234, 429, 324, 529 }
}

resource 'ALRT' 421 "No room for the preview" {
    bounds { 0, 0, 120, 400 }
    items 421
    stages 0x5555
    position 0x300A
}

resource 'DITL' 421 "No room for the preview" {
    button { 88, 310, 108, 388 } "OK"
    static disabled { 12, 64, 76, 388 } "There is not enough memory to show this dialog. Close some windows and try again."
    icon disabled { 12, 16, 44, 48 } 0
}
