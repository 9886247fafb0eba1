# Rotate by angle (Object menu): the angle in whole degrees and the direction to turn;
# item 8 is a rule under the directions (a frame over them would take their clicks).

resource 'DLOG' 264 "Rotate" {
    bounds { 100, 100, 250, 380 }
    proc 5
    visible
    items 264
    title "Rotate"
}

resource 'DITL' 264 "Rotate" {
    button { 116, 196, 136, 266 } "OK"
    button { 116, 114, 136, 184 } "Cancel"
    edit { 20, 120, 36, 170 } ""
    static disabled { 20, 14, 36, 116 } "Angle:"
    static disabled { 20, 176, 36, 266 } "degrees"
    radio { 54, 24, 72, 250 } "Counter-clockwise"
    radio { 78, 24, 96, 250 } "Clockwise"
    user disabled { 104, 14, 105, 266 }
}
