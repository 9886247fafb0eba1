# The object palette's layout: only the item rectangles are read; item 4 is the opacity
# button's frame, item 5 the window's content bounds.

resource 'DITL' 710 "Object palette" {
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 27, 260, 43, 296 }
    user { 0, 0, 418, 434 }
}
