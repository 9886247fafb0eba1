# The image series dialogs: button states (310), animation frames (311) and target
# series (312), and the three-choice question (148), with the sliders they hold and
# the texts they draw (continuing STR# 256).
#
# In 311 and 312 items 6-34 are the strip: 6 the header over the four cells, 7-10 the
# cells' captions, 11-14 the duration labels, 15-18 the duration readouts, 19-22 the
# duration sliders, 23-26 the cells, 27 the state slider, 28 the loop slider, 29 the
# caption, 30 the loop readout, 31 and 32 the loop slider's end labels, 33 and 34 the
# previous and next buttons. The target series dialog has no durations and no loop:
# those items are empty there.

resource 'STR#' 256 "Messages" purgeable {
    11: "No link"
    247: "States of the button"
    252: "Target"
    253: "Duration"
    254: "Once"
    255: " "
    256: "Forever"
    257: " repeat"
    258: " repeats"
    259: " s"
    274: "state"
    286: "Use as"
}

resource 'DLOG' 311 "Animation Frames" {
    bounds { 80, 80, 500, 600 }
    proc 5
    visible
    items 311
    title "Animation Frames"
}

resource 'DITL' 311 "Animation Frames" {
    button { 380, 420, 400, 500 } "OK"
    button { 380, 320, 400, 400 } "Cancel"
    button { 380, 20, 400, 120 } "Add Copy"
    button { 380, 130, 400, 210 } "Delete"
    user disabled { 0, 0, 0, 0 }
    user disabled { 20, 20, 40, 500 }
    user disabled { 146, 20, 160, 132 }
    user disabled { 146, 142, 160, 254 }
    user disabled { 146, 264, 160, 376 }
    user disabled { 146, 386, 160, 498 }
    user disabled { 162, 20, 176, 132 }
    user disabled { 162, 142, 176, 254 }
    user disabled { 162, 264, 176, 376 }
    user disabled { 162, 386, 176, 498 }
    user disabled { 178, 20, 192, 132 }
    user disabled { 178, 142, 192, 254 }
    user disabled { 178, 264, 192, 376 }
    user disabled { 178, 386, 192, 498 }
    control { 196, 20, 212, 132 } 3111
    control { 196, 142, 212, 254 } 3112
    control { 196, 264, 212, 376 } 3113
    control { 196, 386, 212, 498 } 3114
    user disabled { 44, 20, 144, 132 }
    user disabled { 44, 142, 144, 254 }
    user disabled { 44, 264, 144, 376 }
    user disabled { 44, 386, 144, 498 }
    control { 230, 60, 250, 460 } 3115
    control { 300, 120, 320, 400 } 3116
    user disabled { 254, 160, 270, 360 }
    user disabled { 324, 160, 340, 360 }
    user disabled { 302, 20, 316, 115 }
    user disabled { 302, 405, 316, 500 }
    button { 230, 20, 250, 50 } "<"
    button { 230, 470, 250, 500 } ">"
}

resource 'DLOG' 312 "Target Series" {
    bounds { 80, 80, 380, 600 }
    proc 5
    visible
    items 312
    title "Target Series"
}

resource 'DITL' 312 "Target Series" {
    button { 260, 420, 280, 500 } "OK"
    button { 260, 320, 280, 400 } "Cancel"
    button { 260, 20, 280, 120 } "Add Copy"
    button { 260, 130, 280, 210 } "Delete"
    user disabled { 0, 0, 0, 0 }
    user disabled { 20, 20, 40, 500 }
    user disabled { 146, 20, 160, 132 }
    user disabled { 146, 142, 160, 254 }
    user disabled { 146, 264, 160, 376 }
    user disabled { 146, 386, 160, 498 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 44, 20, 144, 132 }
    user disabled { 44, 142, 144, 254 }
    user disabled { 44, 264, 144, 376 }
    user disabled { 44, 386, 144, 498 }
    control { 190, 60, 210, 460 } 3120
    user disabled { 0, 0, 0, 0 }
    user disabled { 214, 160, 230, 360 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 0, 0, 0, 0 }
    button { 190, 20, 210, 50 } "<"
    button { 190, 470, 210, 500 } ">"
}

resource 'CNTL' 3111 "Frame duration 1" {
    bounds { 196, 20, 212, 132 }
    value 12
    min 1
    max 80
    proc 48
    visible
}

resource 'CNTL' 3112 "Frame duration 2" {
    bounds { 196, 142, 212, 254 }
    value 12
    min 1
    max 80
    proc 48
    visible
}

resource 'CNTL' 3113 "Frame duration 3" {
    bounds { 196, 264, 212, 376 }
    value 12
    min 1
    max 80
    proc 48
    visible
}

resource 'CNTL' 3114 "Frame duration 4" {
    bounds { 196, 386, 212, 498 }
    value 12
    min 1
    max 80
    proc 48
    visible
}

resource 'CNTL' 3115 "Frame" {
    bounds { 230, 60, 250, 460 }
    value 1
    min 1
    max 1
    proc 48
    visible
}

resource 'CNTL' 3116 "Loop" {
    bounds { 300, 120, 320, 400 }
    value 101
    min 1
    max 101
    proc 48
    visible
}

resource 'CNTL' 3120 "State" {
    bounds { 190, 60, 210, 460 }
    value 1
    min 1
    max 1
    proc 48
    visible
}

# Button states: 4 the header naming the four states, 5 the title, 6-8 the boxes of
# states 1-3, 9-11 their link popups, 13-16 the thumbnails of states 0-3 and 17-19 the
# previews of the linked target states. Items 3 and 12 are empty. Under the thumbnails of
# states 1-3 the header draws icon 1160 (5-21 pixels below them) and caption 286 (22-33
# below), which lead down to each state's box.
resource 'DLOG' 310 "Button States" {
    bounds { 80, 80, 460, 600 }
    proc 5
    visible
    items 310
    title "Button States"
}

resource 'DITL' 310 "Button States" {
    button { 342, 420, 362, 500 } "OK"
    button { 342, 320, 362, 400 } "Cancel"
    user disabled { 0, 0, 0, 0 }
    user disabled { 40, 20, 60, 500 }
    user disabled { 12, 20, 30, 500 }
    checkbox { 202, 142, 220, 254 } "Rollover"
    checkbox { 202, 264, 220, 376 } "Pressed"
    checkbox { 202, 386, 220, 498 } "Released"
    user disabled { 224, 142, 244, 254 }
    user disabled { 224, 264, 244, 376 }
    user disabled { 224, 386, 244, 498 }
    user disabled { 0, 0, 0, 0 }
    user disabled { 64, 20, 164, 132 }
    user disabled { 64, 142, 164, 254 }
    user disabled { 64, 264, 164, 376 }
    user disabled { 64, 386, 164, 498 }
    user disabled { 250, 142, 330, 254 }
    user disabled { 250, 264, 330, 376 }
    user disabled { 250, 386, 330, 498 }
}

# The small arrow under each of states 1-3 of the button states dialog.
resource 'ics#' 1160 "Button state arrow" {
    "................"
    "......####......"
    "......#oo#......"
    "......#oo#......"
    "......#oo#......"
    "......#oo#......"
    "......#oo#......"
    "......#oo#......"
    "..#####oo#####.."
    "...#oooooooo#..."
    "....#oooooo#...."
    ".....#oooo#....."
    "......#oo#......"
    ".......##......."
    "................"
    "................"
}

# The link menu of the popups under states 1-3 (items 9-11): its first five items are the
# actions, the dialog appends a state item for every state of every target series.
resource 'MENU' 206 "Button Links" {
    title "Link"
    item "No Link"
    item "Show and Keep"
    item "Toggle"
    item "Show While Active"
    item "Show Next"
}

# The three-choice question: radio buttons 5-7, a button that only beeps (8), a setting
# of five positions (9) and the frame around the choices (10).
resource 'DLOG' 148 "Choose" {
    bounds { 120, 120, 330, 460 }
    proc 5
    visible
    items 148
    title "Choose"
}

resource 'DITL' 148 "Choose" {
    button { 170, 240, 190, 320 } "OK"
    button { 170, 140, 190, 220 } "Cancel"
    static disabled { 12, 20, 28, 320 } "Choose one:"
    static disabled { 0, 0, 0, 0 } ""
    radio { 40, 30, 58, 300 } "First choice"
    radio { 62, 30, 80, 300 } "Second choice"
    radio { 84, 30, 102, 300 } "Third choice"
    button { 124, 20, 144, 100 } "Test"
    control { 124, 120, 144, 320 } 3121
    user disabled { 34, 20, 108, 320 }
}

resource 'CNTL' 3121 "Three-choice setting" {
    bounds { 124, 120, 144, 320 }
    value 1
    min 1
    max 5
    proc 48
    visible
}
