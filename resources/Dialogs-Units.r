# Measurement units (View menu): the unit of the rulers and of the sizes the dialogs
# show. Items 4-7 are the four units in the order of the ruler code (inches, centimetres,
# picas, points); item 8 is the group frame round them, titled by item 3.

resource 'DLOG' 274 "Units" {
    bounds { 100, 100, 270, 360 }
    proc 5
    invisible
    items 274
    title "Units"
}

resource 'DITL' 274 "Units" {
    button { 136, 176, 156, 246 } "OK"
    button { 136, 94, 156, 164 } "Cancel"
    static disabled { 10, 22, 26, 130 } "Measure in"
    radio { 30, 28, 48, 230 } "Inches"
    radio { 52, 28, 70, 230 } "Centimetres"
    radio { 74, 28, 92, 230 } "Picas"
    radio { 96, 28, 114, 230 } "Points"
    user disabled { 18, 14, 124, 246 }
}
