# The general preferences dialog: options kept in the preferences record. Items 25-30
# mark out one bevelled panel and its grooves; items 31 and 32 are the popups of the two
# text sizes (menu 319, item 20 the custom size, item 21 asks for it).

resource 'DLOG' 305 "Preferences" {
    bounds { 100, 100, 450, 600 }
    proc 5
    visible
    items 305
    title "Preferences"
}

resource 'DITL' 305 "Preferences" {
    button { 314, 410, 334, 486 } "OK"
    button { 314, 322, 334, 398 } "Cancel"
    button { 314, 14, 334, 90 } "Apply"
    checkbox { 20, 24, 38, 240 } "Remember window places"
    control { 48, 130, 68, 240 } 321
    control { 78, 130, 98, 240 } 322
    control { 108, 130, 128, 240 } 323
    radio { 168, 24, 186, 124 } "No grid"
    radio { 188, 24, 206, 124 } "Grid lines"
    radio { 208, 24, 226, 124 } "Grid dots"
    radio { 168, 264, 186, 390 } "Guides in front"
    radio { 188, 264, 206, 390 } "Guides behind"
    radio { 208, 264, 226, 390 } "No guides"
    radio { 264, 264, 282, 390 } "Show pasteboard"
    radio { 282, 264, 300, 390 } "Hide pasteboard"
    static disabled { 50, 24, 66, 126 } "Resolution:"
    static disabled { 80, 24, 96, 126 } "Preview quality:"
    static disabled { 110, 24, 126, 126 } "Smooth text:"
    static disabled { 20, 264, 36, 476 } "Text size of new text:"
    static disabled { 80, 264, 96, 476 } "Custom text size:"
    static disabled { 148, 24, 164, 240 } "Page grid"
    static disabled { 148, 264, 164, 476 } "Guides"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 246, 264, 262, 476 } "Pasteboard"
    user disabled { 10, 10, 140, 250 }
    user disabled { 10, 250, 140, 490 }
    user disabled { 140, 10, 240, 250 }
    user disabled { 140, 250, 240, 490 }
    user disabled { 240, 10, 302, 250 }
    user disabled { 240, 250, 302, 490 }
    user disabled { 42, 264, 62, 370 }
    user disabled { 102, 264, 122, 370 }
}

resource 'CNTL' 321 "Resolution" {
    bounds { 48, 130, 68, 240 }
    value 1
    min 321
    max 13
    proc 1008
    visible
}

resource 'CNTL' 322 "Preview quality" {
    bounds { 78, 130, 98, 240 }
    value 1
    min 322
    max 7
    proc 1008
    visible
}

resource 'CNTL' 323 "Smooth text" {
    bounds { 108, 130, 128, 240 }
    value 1
    min 323
    max 2
    proc 1008
    visible
}

resource 'MENU' 321 "Resolutions" {
    title "Resolution"
    item "72 dpi"
    item "75 dpi"
    item "144 dpi"
    item "150 dpi"
    item "216 dpi"
    item "225 dpi"
    item "288 dpi"
    item "300 dpi"
    item "360 dpi"
    item "375 dpi"
    item "400 dpi"
    item "600 dpi"
    item "1200 dpi"
}

resource 'MENU' 322 "Preview Quality" {
    title "Quality"
    item "1 Draft"
    item "2"
    item "3"
    item "4 Normal"
    item "5"
    item "6"
    item "7 Best"
}

resource 'MENU' 323 "Smooth Text" {
    title "Smooth Text"
    item "On"
    item "Off"
}

resource 'MENU' 319 "Text Sizes" {
    title "Size"
    item "Smaller"
    item "Larger"
    item "-"
    item "-"
    item "9"
    item "10"
    item "11"
    item "12"
    item "13"
    item "14"
    item "18"
    item "24"
    item "36"
    item "48"
    item "-"
    item "72"
    item "96"
    item "144"
    item "288"
    item "Custom"
    item "Other..."
}
