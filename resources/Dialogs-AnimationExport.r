# The animation export dialog: the preview of a frame (4) stepped with the frame slider
# (27) over its time and number (28); the GIF settings: colour count (popup 9 over menu
# 1243), transparency (14), dithering (15), sliced or whole-document animation (19, 20),
# artwork or whole page (24, 25, with their sizes in 26); what the GIF will be: its
# download time (12), its size (13) and its palette (5). The other items of the range are
# empty.

resource 'MENU' 1243 "GIF Colours" {
    title "Colours"
    item "256 colours"
    item "216 colours"
    item "128 colours"
    item "64 colours"
    item "48 colours"
    item "32 colours"
    item "24 colours"
    item "16 colours"
    item "12 colours"
    item "11 colours"
    item "10 colours"
    item "9 colours"
    item "8 colours"
    item "7 colours"
    item "6 colours"
    item "5 colours"
    item "4 colours"
}

resource 'DLOG' 309 "Export Animation" {
    bounds { 60, 60, 530, 660 }
    proc 5
    visible
    items 309
    title "Export Animation"
}

resource 'DITL' 309 "Export Animation" {
    button { 430, 500, 450, 580 } "Export"
    button { 430, 400, 450, 480 } "Cancel"
    user disabled { 0, 0, 0, 0 }
    user disabled { 20, 20, 290, 380 }
    user disabled { 318, 400, 420, 580 }
    static disabled { 20, 400, 36, 580 } "Colours"
    user disabled { 0, 0, 0, 0 }
    static disabled { 44, 400, 60, 460 } "Palette:"
    control { 42, 462, 62, 580 } 1244
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 286, 400, 298, 580 }
    user disabled { 300, 400, 312, 580 }
    checkbox { 74, 400, 92, 580 } "Transparent background"
    checkbox { 96, 400, 114, 580 } "Dither"
    user disabled { 0, 0, 0, 0 }
    static disabled { 130, 400, 146, 580 } "Animation"
    static disabled { 220, 400, 236, 580 } "Size"
    radio { 150, 400, 168, 580 } "Sliced"
    radio { 172, 400, 190, 580 } "Whole document"
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    radio { 240, 400, 258, 500 } "Artwork only"
    radio { 262, 400, 280, 500 } "Whole page"
    user disabled { 240, 504, 280, 580 }
    control { 300, 20, 320, 380 } 1245
    user disabled { 324, 20, 340, 380 }
}

resource 'CNTL' 1244 "GIF colours" {
    bounds { 42, 462, 62, 580 }
    value 1
    min 1243
    max 17
    proc 1008
    visible
}

resource 'CNTL' 1245 "Animation frame" {
    bounds { 300, 20, 320, 380 }
    value 1
    min 1
    max 1
    proc 48
    visible
}

# The GIF preview's texts: the palette item while the preview is made or missing, the
# size and download time headers (at 3600 bytes a second).
resource 'STR#' 256 "Messages" purgeable {
    208: "File size: "
    209: "Download: "
    210: "28.8k modem "
}

resource 'STR#' 256 "Messages" purgeable {
    216: "No preview"
}

resource 'STR#' 256 "Messages" purgeable {
    327: "Building the palette..."
    328: "Measuring the GIF..."
}
