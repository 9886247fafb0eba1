# The separations and halftone screens dialog (286): the plate list (item 12: a
# check box, an ink swatch, the ink name and the plate's screen in each row), the black
# generation and under-colour removal sliders with their readouts (13 to 16), the
# composite preview (17) and the four process-plate previews (18), all drawn by the
# program. Items 10 and 11 keep flags that nothing prints from yet, so they stay out of
# sight. The screen dialog (317) edits one plate's angle, frequency and dot shape under
# its ink's name (item 11, framed by item 12).

resource 'DLOG' 286 "Separations" {
    bounds { 50, 50, 600, 690 }
    proc 5
    visible
    items 286
    title "Colour Separations"
}

resource 'CNTL' 286 "Black generation slider" {
    bounds { 0, 0, 20, 130 }
    value 75
    min 0
    max 100
    proc 48
}

resource 'CNTL' 287 "Under-colour adjustment slider" {
    bounds { 0, 0, 20, 130 }
    value 0
    min -25
    max 25
    proc 48
}

resource 'DITL' 286 "Separations" {
    button { 514, 540, 534, 624 } "OK"
    button { 514, 444, 534, 528 } "Cancel"
    static disabled { 282, 16, 298, 624 } "Click a plate's box to print it or leave it out; click elsewhere in its row to change its screen."
    static disabled { 190, 16, 206, 170 } "Black generation:"
    checkbox { 186, 392, 204, 624 } "Show plates in their ink colours"
    button { 514, 16, 534, 156 } "Default Screens"
    checkbox { 206, 392, 224, 624 } "Convert custom colours to process"
    checkbox { 226, 392, 244, 624 } "Registration marks"
    checkbox { 246, 392, 264, 624 } "Bleed"
    checkbox { 0, 0, 0, 0 } ""
    checkbox { 0, 0, 0, 0 } ""
    user { 16, 16, 178, 456 }
    user disabled { 190, 312, 206, 372 }
    control { 186, 174, 206, 304 } 286
    user disabled { 222, 312, 238, 372 }
    control { 218, 174, 238, 304 } 287
    user disabled { 16, 472, 180, 624 }
    user disabled { 326, 16, 474, 624 }
    static disabled { 222, 16, 238, 170 } "Under-colour removal:"
}

resource 'MENU' 317 "Dot Shapes" {
    title "Dot Shape"
    item "Round"
    item "Diamond"
    item "Elliptical"
    item "Square"
    item "Line"
}

resource 'CNTL' 317 "Dot shape popup" {
    bounds { 104, 120, 124, 300 }
    value 1
    min 317
    max 5
    proc 1008
    visible
}

resource 'DLOG' 317 "Halftone Screen" {
    bounds { 120, 160, 300, 500 }
    proc 5
    visible
    items 317
    title "Halftone Screen"
}

resource 'DITL' 317 "Halftone Screen" {
    button { 144, 244, 164, 324 } "OK"
    button { 144, 152, 164, 232 } "Cancel"
    static disabled { 48, 16, 64, 112 } "Angle:"
    static disabled { 76, 16, 92, 112 } "Frequency:"
    static disabled { 48, 184, 64, 324 } "degrees"
    static disabled { 76, 184, 92, 324 } "lines per inch"
    static disabled { 106, 16, 122, 112 } "Dot shape:"
    edit { 48, 120, 64, 176 } ""
    edit { 76, 120, 92, 176 } ""
    control { 104, 120, 124, 300 } 317
    user disabled { 14, 20, 32, 320 }
    user disabled { 8, 12, 36, 328 }
}

# Drawn in a custom colour's row in place of its check box while custom colours are
# converted to process: a framed box with a smaller one inside, 12 x 14.
resource 'PICT' 505 "Converted to process" purgeable hex {
    001F0000 0000000C 000E1101 30000000 00000C00 0E310003 00030009 000BFF
}

resource 'STR#' 256 "Messages" purgeable {
    199: "Cyan"
    200: "Magenta"
    201: "Yellow"
    202: "Black"
    203: "Composite"
}

resource 'STR#' 256 "Messages" purgeable {
    292: "Print"
    293: "Ink"
    294: "Angle"
    295: "Frequency"
    296: "Dot"
    298: "Round"
    299: "Diamond"
    300: "Elliptical"
    301: "Square"
    302: "Line"
    303: " halftone screen"
    304: "Printed as process colours"
}
