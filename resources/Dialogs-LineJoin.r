# The line join and miter limit dialog: how line widths and the shadow offset follow the
# object's size, the line join, and the miter limit shown as the cut-off angle on a dial.

resource 'DLOG' 279 "Line Joins" {
    bounds { 100, 100, 396, 460 }
    proc 5
    visible
    items 279
    title "Line Joins and Miter Limit"
}

resource 'DITL' 279 "Line Joins" {
    button { 262, 268, 282, 346 } "OK"
    button { 262, 178, 282, 256 } "Cancel"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 10, 20, 26, 170 } "Line widths"
    static disabled { 10, 190, 26, 340 } "Shadow offset"
    static disabled { 94, 20, 110, 170 } "Line joins"
    static disabled { 94, 190, 110, 340 } "Miter limit"
    radio { 36, 30, 54, 165 } "Keep as set"
    radio { 56, 30, 74, 165 } "Scale with object"
    radio { 36, 200, 54, 335 } "Keep as set"
    radio { 56, 200, 74, 335 } "Scale with object"
    radio { 122, 30, 140, 165 } "Mitred"
    radio { 150, 30, 168, 165 } "Round"
    radio { 178, 30, 196, 165 } "Bevelled"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 28, 20, 82, 170 }
    user disabled { 28, 190, 82, 340 }
    user disabled { 114, 20, 202, 170 }
    user disabled { 114, 190, 250, 340 }
    user disabled { 120, 210, 230, 320 }
    user disabled { 232, 240, 248, 300 }
}

# The pointer over the miter dial: a small open angle with a pivot.
resource 'CURS' 7049 "Miter dial" purgeable {
    hotspot 7, 7
    "......###......."
    "......#o#......."
    "......###......."
    ".....#o.o#......"
    ".....#o.o#......"
    "....#o...o#....."
    "....#o...o#....."
    "...#o.....o#...."
    "...#o.....o#...."
    "..#o.......o#..."
    "..#o.......o#..."
    ".#o.........o#.."
    ".#o.........o#.."
    "#o...........o#."
    "#o...........o#."
    "................"
}
