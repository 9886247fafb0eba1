# The text format dialog: alignment, letter, word and line spacing with live previews
# that can be dragged, and how overlapping letters are drawn. Dialog 284 is the free
# dialog, 318 the same items shown over a parent window. Items 19-28 are the user items
# (wells, previews, the alignment popup and the overlap picture); 31, 34 and 37 are the
# sliders (CNTL 318-320) whose readouts are items 30, 33 and 36.

resource 'DLOG' 284 "Text Format" {
    bounds { 100, 100, 536, 580 }
    proc 5
    visible
    items 284
    title "Text Format"
}

resource 'DLOG' 318 "Text Format Sheet" {
    bounds { 100, 100, 536, 580 }
    proc 5
    visible
    items 284
    title "Text Format"
}

resource 'DITL' 284 "Text Format" {
    button { 400, 390, 420, 466 } "OK"
    button { 400, 300, 420, 376 } "Cancel"
    static disabled { 300, 272, 316, 466 } "Overlapping letters"
    static disabled { 306, 20, 322, 90 } "Alignment:"
    static disabled { 10, 20, 26, 200 } "Letter spacing"
    static disabled { 100, 20, 116, 200 } "Word spacing"
    static disabled { 190, 20, 206, 200 } "Line spacing"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    radio { 324, 278, 342, 380 } "First in front"
    radio { 344, 278, 362, 380 } "Last in front"
    radio { 372, 272, 390, 322 } "Fuse"
    radio { 372, 322, 390, 384 } "Apart"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 320, 272, 366, 384 }
    user disabled { 302, 94, 324, 220 }
    user disabled { 30, 20, 90, 260 }
    user disabled { 120, 20, 180, 260 }
    user disabled { 210, 20, 290, 260 }
    user disabled { 34, 24, 86, 256 }
    user disabled { 124, 24, 176, 256 }
    user disabled { 214, 24, 286, 256 }
    user disabled { 320, 387, 392, 469 }
    user disabled { 326, 392, 386, 464 }
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 30, 272, 46, 340 } "0.00"
    control { 50, 272, 70, 466 } 318
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 120, 272, 136, 340 } "0.00"
    control { 140, 272, 160, 466 } 319
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 210, 272, 226, 340 } "0.00"
    control { 240, 272, 260, 466 } 320
}

# The spacing sliders, in hundredths: of the point size between letters, of a space
# added to each space, of a line height between lines.
resource 'CNTL' 318 "Letter spacing" {
    bounds { 50, 272, 70, 466 }
    value 0
    min -25
    max 175
    proc 48
    visible
}

resource 'CNTL' 319 "Word spacing" {
    bounds { 140, 272, 160, 466 }
    value 0
    min -100
    max 300
    proc 48
    visible
}

resource 'CNTL' 320 "Line spacing" {
    bounds { 240, 272, 260, 466 }
    value 0
    min -75
    max 200
    proc 48
    visible
}

resource 'MENU' 318 "Alignment" {
    title "Alignment"
    item "Left"
    item "Centre"
    item "Right"
}

# The overlap pictures: two letters' outlines fused into one, or one drawn over the other.
resource 'PICT' 350 "Fused letters" purgeable hex {
    003100000000003C0048110151000800040034002C510008001C003400445200
    0C00080030002852000C002000300040FF
}

resource 'PICT' 351 "First letter in front" purgeable hex {
    003100000000003C00481101510008001C0034004452000C0020003000405100
    0800040034002C52000C000800300028FF
}

resource 'PICT' 352 "Last letter in front" purgeable hex {
    003100000000003C0048110151000800040034002C52000C0008003000285100
    08001C0034004452000C002000300040FF
}

# The pointer over the line spacing preview: drag up and down.
resource 'CURS' 7050 "Vertical drag" purgeable {
    hotspot 7, 7
    ".......#........"
    "......#o#......."
    ".....#ooo#......"
    "....#ooooo#....."
    "...####o####...."
    "......#o#......."
    "......#o#......."
    "..###########..."
    "......#o#......."
    "......#o#......."
    "...####o####...."
    "....#ooooo#....."
    ".....#ooo#......"
    "......#o#......."
    ".......#........"
    "................"
}
