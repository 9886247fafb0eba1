# The print options dialog: printer and paper, the print style and scale, copies,
# centring and mirroring, the resolution and content of the output, and the print marks,
# beside a preview of the sheets with the tile grid (a click on a tile leaves it out).
# Items 29 to 47 are drawn by the program: the preview, the popups (menus 310 to 316),
# the style pictures, the size texts, the two menu buttons, the tile hint and two rules.

resource 'DLOG' 329 "Print Options" {
    bounds { 60, 60, 540, 740 }
    proc 5
    visible
    items 329
    title "Print"
}

resource 'CNTL' 329 "Copies arrows" {
    bounds { 0, 0, 22, 13 }
    value 1
    min 1
    max 999
    proc 96
}

resource 'CNTL' 330 "Scale arrows" {
    bounds { 0, 0, 22, 13 }
    value 100
    min 10
    max 300
    proc 96
}

resource 'CNTL' 331 "Scale slider" {
    bounds { 0, 0, 20, 200 }
    value 100
    min 10
    max 300
    proc 48
}

resource 'DITL' 329 "Print Options" {
    button { 448, 580, 468, 664 } "Print"
    button { 448, 484, 468, 568 } "Cancel"
    static disabled { 0, 0, 0, 0 } ""
    button { 448, 16, 468, 156 } "Printer Dialog…"
    button { 448, 166, 468, 326 } "Template Alignment…"
    checkbox { 318, 380, 336, 664 } "Print the page background"
    checkbox { 338, 380, 356, 664 } "Mirror left to right"
    edit { 120, 470, 136, 520 } ""
    control { 117, 526, 139, 539 } 329
    edit { 148, 470, 164, 520 } ""
    control { 145, 526, 167, 539 } 330
    control { 176, 404, 196, 640 } 331
    checkbox { 278, 380, 296, 520 } "Centre across"
    checkbox { 278, 524, 296, 664 } "Centre down"
    checkbox { 298, 380, 316, 664 } "Leave out hidden objects"
    radio { 256, 380, 274, 470 } "Fit"
    radio { 256, 478, 274, 568 } "Crop"
    radio { 256, 576, 274, 664 } "Tile"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 22, 380, 38, 460 } "Printer:"
    static disabled { 50, 380, 66, 460 } "Paper:"
    static disabled { 78, 380, 94, 460 } "Style:"
    static disabled { 120, 380, 136, 460 } "Copies:"
    static disabled { 148, 380, 164, 460 } "Scale:"
    static disabled { 148, 544, 164, 570 } "%"
    static disabled { 392, 380, 408, 466 } "Resolution:"
    static disabled { 418, 380, 434, 466 } "Content:"
    user disabled { 46, 38, 376, 354 }
    user { 20, 466, 40, 664 }
    user { 48, 466, 68, 664 }
    user { 206, 394, 250, 446 }
    user { 206, 492, 250, 544 }
    user { 206, 590, 250, 642 }
    user disabled { 180, 380, 192, 392 }
    user disabled { 176, 646, 196, 666 }
    user { 76, 466, 96, 664 }
    user disabled { 384, 16, 400, 354 }
    user disabled { 402, 16, 418, 354 }
    user disabled { 420, 16, 436, 354 }
    user { 362, 380, 382, 520 }
    user { 362, 528, 382, 664 }
    user { 390, 470, 410, 664 }
    user { 416, 470, 436, 664 }
    user disabled { 6, 16, 20, 354 }
    user disabled { 106, 380, 107, 664 }
    user disabled { 440, 16, 441, 664 }
}

resource 'MENU' 310 "Printers" {
    title "Printer"
}

resource 'MENU' 311 "Papers" {
    title "Paper"
}

resource 'MENU' 312 "Print Styles" {
    title "Style"
    item "100%"
    item "150%"
    item "200%"
    item "250%"
    item "300%"
    item "350%"
    item "400%"
    item "450%"
    item "500%"
    item "-"
    item "Tile"
    item "Crop to Page"
    item "-"
    item "Fit to Page"
    item "50%"
    item "800%"
}

resource 'MENU' 313 "Expert Options" {
    title "Expert Options"
    item "Download Fonts as Outlines"
    item "Send Binary Data"
    item "Level 3 PostScript"
    item "-"
    item "Colour Separations"
}

# Items 9 to 16 and 18 to 21 are the colour and width of the boundary lines that tiled
# sheets carry.
resource 'MENU' 314 "Print Marks" {
    title "Print Marks"
    item "Marks Outside the Artwork"
    item "-"
    item "Crop Marks"
    item "Registration Marks"
    item "-"
    item "Plate Labels"
    item "Document Name"
    item "-"
    item "Grey Tile Lines"
    item "Red Tile Lines"
    item "Green Tile Lines"
    item "Blue Tile Lines"
    item "Cyan Tile Lines"
    item "Magenta Tile Lines"
    item "Yellow Tile Lines"
    item "Black Tile Lines"
    item "-"
    item "Hairline Tile Lines"
    item "Thin Tile Lines"
    item "Medium Tile Lines"
    item "Heavy Tile Lines"
}

resource 'MENU' 315 "Output Resolution" {
    title "Resolution"
    item "72 dpi (draft)"
    item "144 dpi"
    item "216 dpi"
    item "288 dpi"
}

resource 'MENU' 316 "Print Content" {
    title "Content"
    item "Template and Objects"
    item "Raster Only"
    item "Objects Only"
}

# The page setup dialog: the printer and its papers (menus 310 and 311, filled when it
# opens), the orientation and the scale; item 13 shows the paper's size.

resource 'DLOG' 288 "Page Setup" {
    bounds { 90, 120, 300, 520 }
    proc 5
    visible
    items 288
    title "Page Setup"
}

resource 'CNTL' 288 "Page setup printer popup" {
    bounds { 16, 110, 36, 384 }
    value 1
    min 310
    max 1
    proc 1008
    visible
}

resource 'CNTL' 289 "Page setup paper popup" {
    bounds { 46, 110, 66, 384 }
    value 1
    min 311
    max 1
    proc 1008
    visible
}

resource 'DITL' 288 "Page Setup" {
    button { 176, 304, 196, 384 } "OK"
    button { 176, 212, 196, 292 } "Cancel"
    control { 16, 110, 36, 384 } 288
    control { 46, 110, 66, 384 } 289
    radio { 106, 110, 124, 220 } "Portrait"
    radio { 106, 228, 124, 384 } "Landscape"
    edit { 138, 110, 154, 160 } ""
    static disabled { 18, 16, 34, 104 } "Printer:"
    static disabled { 48, 16, 64, 104 } "Paper:"
    static disabled { 106, 16, 122, 104 } "Orientation:"
    static disabled { 138, 16, 154, 104 } "Scale:"
    static disabled { 138, 166, 154, 200 } "%"
    static disabled { 74, 110, 90, 384 } ""
}
