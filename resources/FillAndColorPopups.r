# The workshop's drawers and the toolbar's opacity popup: only the item rectangles are
# read. 620: tabs, swatch grid, image well, window content of the fill-type popup;
# the content's last 144 rows hold the GL distort preview and its mapping popup;
# 621 and 622: the tiling and shader panes inside the well, item 0 the pane itself.
# 640: tabs, readout line, colour well, tint button, window content of the colour popup.
# 670: label, opacity track (600 wide), slider frame, sample, window content. The slider
# starts below the close dot in the top-left corner, so that the dot covers no track.

resource 'DITL' 620 "Fill-type popup" {
    user { 8, 7, 292, 303 }
    user { 34, 7, 284, 303 }
    user { 298, 7, 448, 303 }
    user { 0, 0, 600, 310 }
}

resource 'DITL' 621 "Fill-type tiling pane" {
    user { 0, 0, 150, 296 }
    user { 8, 196, 88, 276 }
    user { 8, 280, 88, 292 }
    user { 92, 196, 104, 276 }
    user { 110, 4, 111, 292 }
    user { 114, 4, 146, 154 }
    user { 120, 206, 140, 284 }
    user { 8, 134, 58, 184 }
    user { 64, 112, 78, 126 }
    user { 24, 8, 42, 48 }
    user { 24, 58, 42, 98 }
    user { 68, 8, 86, 48 }
    user { 84, 112, 98, 126 }
    user { 64, 58, 78, 72 }
    user { 84, 58, 98, 72 }
}

resource 'DITL' 622 "Fill-type shader pane" {
    user { 0, 0, 150, 296 }
    user { 8, 8, 88, 88 }
    user { 120, 206, 140, 284 }
    user { 96, 8, 110, 100 }
    user { 10, 150, 26, 250 }
    user { 10, 254, 26, 292 }
    user { 10, 96, 26, 148 }
    user { 36, 150, 52, 250 }
    user { 36, 254, 52, 292 }
    user { 36, 96, 52, 148 }
    user { 62, 150, 78, 250 }
    user { 62, 254, 78, 292 }
    user { 62, 96, 78, 148 }
}

resource 'DITL' 640 "Colour popup" {
    user { 8, 7, 200, 183 }
    user { 206, 7, 221, 183 }
    user { 228, 7, 262, 60 }
    user { 236, 130, 254, 183 }
    user { 0, 0, 290, 190 }
}

resource 'DITL' 670 "Opacity popup" {
    user { 64, 440, 80, 626 }
    user { 32, 18, 52, 618 }
    user { 24, 0, 60, 636 }
    user { 64, 18, 84, 90 }
    user { 0, 0, 110, 636 }
}

resource 'STR#' 256 "Messages" purgeable {
    360: "Swatches"
    361: "Named"
}
resource 'STR#' 256 "Messages" purgeable {
    417: "Images"
    418: "Albums"
}
resource 'STR#' 256 "Messages" purgeable {
    407: "Opacity: "
}
resource 'STR#' 256 "Messages" purgeable {
    452: "Shaders"
    453: "Height"
    454: "Scale"
    455: "Hue"
}
