# The style library popup's layout: only the item rectangles are read. Item 1 frames the
# pane that holds the grid of styles, item 2 the window (its bottom 18 points lie below
# the content).

resource 'DITL' 695 "Style library popup" {
    user { 0, 0, 418, 310 }
    user { 0, 0, 436, 310 }
}
