# The flip dialogs: across and/or down for text and panel objects (302), reverse and/or
# turn for circle objects (303), each with a preview of the chosen result.

resource 'DLOG' 302 "Flip" {
    bounds { 100, 100, 330, 440 }
    proc 5
    visible
    items 302
    title "Flip"
}

resource 'DITL' 302 "Flip" {
    button { 196, 250, 216, 320 } "OK"
    button { 196, 160, 216, 230 } "Cancel"
    static disabled { 0, 0, 0, 0 } ""
    checkbox { 40, 24, 58, 170 } "Flip across"
    checkbox { 64, 24, 82, 170 } "Flip up and down"
    checkbox { 88, 24, 106, 170 } "Characters too"
    static disabled { 11, 22, 27, 160 } "Flip"
    static disabled { 11, 194, 27, 320 } "Preview"
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 18, 12, 180, 176 }
    user disabled { 18, 184, 180, 328 }
}

resource 'DLOG' 303 "Circle Flip" {
    bounds { 100, 100, 330, 440 }
    proc 5
    visible
    items 303
    title "Flip Circle"
}

resource 'DITL' 303 "Circle Flip" {
    button { 196, 250, 216, 320 } "OK"
    button { 196, 160, 216, 230 } "Cancel"
    static disabled { 0, 0, 0, 0 } ""
    checkbox { 40, 24, 58, 170 } "Reverse direction"
    checkbox { 64, 24, 82, 170 } "Turn by 180°"
    static disabled { 11, 22, 27, 160 } "Flip"
    static disabled { 11, 194, 27, 320 } "Preview"
    static disabled { 0, 0, 0, 0 } ""
    radio { 116, 24, 134, 170 } "Keep the centre"
    radio { 140, 24, 158, 170 } "Leave where it falls"
    user disabled { 18, 12, 180, 176 }
    user disabled { 18, 184, 180, 328 }
}

# Previews: a letter F as the flip leaves it, 100 × 100; a frame when the characters are
# flipped too.
resource 'PICT' 311 "Flip across" purgeable hex {
    00280000000000640064110131000A0040005A005031000A0014001A00503100
    2C0022003A0050FF
}

resource 'PICT' 312 "Flip down" purgeable hex {
    00280000000000640064110131000A0014005A002431004A0014005A00503100
    2A001400380042FF
}

resource 'PICT' 313 "Flip across and down" purgeable hex {
    00280000000000640064110131000A0040005A005031004A0014005A00503100
    2A002200380050FF
}

resource 'PICT' 314 "Flip across, characters too" purgeable hex {
    00310000000000640064110130000200020062006231000A0040005A00503100
    0A0014001A005031002C0022003A0050FF
}

resource 'PICT' 315 "Flip down, characters too" purgeable hex {
    00310000000000640064110130000200020062006231000A0014005A00243100
    4A0014005A005031002A001400380042FF
}

resource 'PICT' 316 "Flip both, characters too" purgeable hex {
    00310000000000640064110130000200020062006231000A0040005A00503100
    4A0014005A005031002A002200380050FF
}

resource 'PICT' 318 "Reverse and turn" purgeable hex {
    00280000000000640064110131000A0014005A002431004A0014005A00503100
    2A001400380042FF
}

resource 'PICT' 319 "Reverse" purgeable hex {
    00280000000000640064110131000A0040005A005031000A0014001A00503100
    2C0022003A0050FF
}

resource 'PICT' 320 "Turn" purgeable hex {
    00280000000000640064110131000A0040005A005031004A0014005A00503100
    2A002200380050FF
}

