# The style workshop's window and page layouts: only the item rectangles are read.
# Lists 606-611 give the element tabs (item 1) and then each control of a pane, in the
# page's coordinates; lists 612-615 the effect panes' controls, in the page's coordinates
# after the frame of the panes (item 1) and three unused items: options button, trackball, saturation buttons,
# colour buttons, type selector, then the depth slider and its readout (the bump pane has
# its map button before the saturation buttons; the gloss pane has its width, gleam and
# softness sliders with their readouts instead of the selector and the depth slider);
# 616 the cast shadow window. The inline and outline panes of both pages keep the picture
# of where the stroke lies (item 21) left of their position radio buttons.

resource 'DITL' 605 "Workshop window" {
    user { 40, 6, 434, 304 }
    user { 8, 55, 32, 255 }
    user { 0, 0, 440, 310 }
}

resource 'DITL' 606 "Workshop fill pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 278, 10, 280, 284 }
    user { 204, 152, 218, 286 }
    user { 0, 0, 0, 0 }
    user { 220, 14, 240, 142 }
    user { 244, 14, 264, 142 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 204, 156, 244, 196 }
    user { 248, 156, 266, 256 }
    user { 208, 220, 230, 268 }
    user { 208, 202, 230, 216 }
    user { 334, 14, 356, 126 }
    user { 358, 14, 374, 76 }
    user { 358, 80, 376, 126 }
    user { 102, 156, 118, 286 }
    user { 102, 14, 120, 96 }
    user { 288, 14, 306, 32 }
    user { 288, 36, 306, 106 }
    user { 310, 14, 328, 32 }
    user { 310, 36, 328, 116 }
}

resource 'DITL' 607 "Workshop inline pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 284, 10, 286, 284 }
    user { 204, 152, 218, 286 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 220, 156, 242, 276 }
    user { 244, 156, 260, 216 }
    user { 244, 220, 262, 276 }
    user { 0, 0, 0, 0 }
    user { 102, 14, 120, 96 }
    user { 220, 14, 272, 60 }
    user { 220, 64, 238, 146 }
    user { 240, 64, 258, 146 }
    user { 260, 64, 278, 146 }
}

resource 'DITL' 608 "Workshop outline pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 284, 10, 286, 284 }
    user { 204, 152, 218, 286 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 220, 156, 242, 276 }
    user { 244, 156, 260, 216 }
    user { 244, 220, 262, 276 }
    user { 0, 0, 0, 0 }
    user { 102, 14, 120, 96 }
    user { 220, 14, 272, 60 }
    user { 220, 64, 238, 146 }
    user { 240, 64, 258, 146 }
}

resource 'DITL' 609 "Workshop shadow fill pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 278, 10, 280, 284 }
    user { 204, 152, 218, 286 }
    user { 0, 0, 0, 0 }
    user { 220, 14, 240, 142 }
    user { 244, 14, 264, 142 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 204, 156, 244, 196 }
    user { 248, 156, 266, 256 }
    user { 208, 220, 230, 268 }
    user { 208, 202, 230, 216 }
    user { 332, 14, 352, 126 }
    user { 354, 14, 370, 76 }
    user { 354, 80, 372, 126 }
    user { 320, 14, 332, 126 }
    user { 102, 14, 120, 96 }
    user { 284, 14, 300, 32 }
    user { 284, 36, 300, 106 }
    user { 302, 14, 318, 32 }
    user { 302, 36, 318, 116 }
}

resource 'DITL' 610 "Workshop shadow inline pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 284, 10, 286, 284 }
    user { 204, 152, 218, 286 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 220, 156, 242, 276 }
    user { 244, 156, 260, 216 }
    user { 244, 220, 262, 276 }
    user { 0, 0, 0, 0 }
    user { 102, 14, 120, 96 }
    user { 220, 14, 272, 60 }
    user { 220, 64, 238, 146 }
    user { 240, 64, 258, 146 }
    user { 260, 64, 278, 146 }
}

resource 'DITL' 611 "Workshop shadow outline pane" {
    user { 0, 0, 0, 0 }
    user { 70, 4, 390, 294 }
    user { 124, 10, 142, 146 }
    user { 124, 152, 142, 286 }
    user { 204, 10, 218, 146 }
    user { 284, 10, 286, 284 }
    user { 204, 152, 218, 286 }
    user { 288, 146, 360, 276 }
    user { 364, 140, 378, 276 }
    user { 144, 16, 176, 48 }
    user { 144, 58, 176, 90 }
    user { 144, 98, 175, 140 }
    user { 160, 150, 178, 186 }
    user { 160, 218, 178, 254 }
    user { 182, 150, 200, 186 }
    user { 182, 218, 200, 254 }
    user { 220, 156, 242, 276 }
    user { 244, 156, 260, 216 }
    user { 244, 220, 262, 276 }
    user { 0, 0, 0, 0 }
    user { 102, 14, 120, 96 }
    user { 220, 14, 272, 60 }
    user { 220, 64, 238, 146 }
    user { 240, 64, 258, 146 }
}

resource 'DITL' 612 "Workshop emboss pane" {
    user { 0, 0, 0, 0 }
    user { 6, 4, 390, 294 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 150, 118, 172, 280 }
    user { 142, 16, 226, 100 }
    user { 102, 146, 120, 182 }
    user { 102, 214, 120, 250 }
    user { 96, 16, 128, 48 }
    user { 96, 58, 128, 90 }
    user { 256, 14, 331, 284 }
    user { 196, 118, 218, 232 }
    user { 198, 236, 214, 284 }
}

resource 'DITL' 613 "Workshop bevel pane" {
    user { 0, 0, 0, 0 }
    user { 6, 4, 390, 294 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 150, 118, 172, 280 }
    user { 142, 16, 226, 100 }
    user { 102, 146, 120, 182 }
    user { 102, 214, 120, 250 }
    user { 96, 16, 128, 48 }
    user { 96, 58, 128, 90 }
    user { 256, 14, 331, 284 }
    user { 196, 118, 218, 232 }
    user { 198, 236, 214, 284 }
}

resource 'DITL' 614 "Workshop bump pane" {
    user { 0, 0, 0, 0 }
    user { 6, 4, 390, 294 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 150, 118, 172, 280 }
    user { 142, 16, 226, 100 }
    user { 98, 98, 126, 136 }
    user { 102, 146, 120, 182 }
    user { 102, 214, 120, 250 }
    user { 96, 16, 128, 48 }
    user { 96, 58, 128, 90 }
    user { 256, 14, 331, 284 }
    user { 196, 118, 218, 232 }
    user { 198, 236, 214, 284 }
}

resource 'DITL' 615 "Workshop gloss pane" {
    user { 0, 0, 0, 0 }
    user { 6, 4, 390, 294 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 0, 0, 0, 0 }
    user { 150, 118, 172, 280 }
    user { 142, 16, 226, 100 }
    user { 102, 146, 120, 182 }
    user { 102, 214, 120, 250 }
    user { 96, 16, 128, 48 }
    user { 96, 58, 128, 90 }
    user { 254, 16, 276, 206 }
    user { 256, 212, 272, 276 }
    user { 294, 16, 316, 206 }
    user { 296, 212, 312, 276 }
    user { 334, 16, 356, 206 }
    user { 336, 212, 352, 276 }
}

resource 'DITL' 616 "Cast shadow window" {
    user { 0, 0, 260, 300 }
    user { 10, 10, 26, 290 }
    user { 28, 10, 44, 290 }
    user { 46, 10, 62, 290 }
    user { 64, 10, 80, 290 }
    user { 82, 10, 98, 290 }
    user { 100, 10, 116, 290 }
    user { 118, 10, 134, 290 }
    user { 136, 10, 152, 290 }
    user { 154, 10, 170, 290 }
    user { 172, 10, 188, 290 }
    user { 190, 10, 206, 290 }
    user { 208, 10, 224, 290 }
}

resource 'STR#' 256 "Messages" purgeable {
    130: "Outline"
    131: "Inline"
    132: "Blur"
    133: "Noise"
}
resource 'STR#' 256 "Messages" purgeable {
    145: "Start"
    146: "End"
}
resource 'STR#' 256 "Messages" purgeable {
    191: "Fill"
}
resource 'STR#' 256 "Messages" purgeable {
    384: "Fore"
    385: "Back"
    386: "Mask"
}
resource 'STR#' 256 "Messages" purgeable {
    441: "Scale "
    442: "Density "
}
resource 'STR#' 256 "Messages" purgeable {
    348: "Fill"
    349: "Inline"
    350: "Outline"
}
resource 'STR#' 256 "Messages" purgeable {
    362: "Main"
    363: "Shadow"
    364: "Effects"
}
resource 'STR#' 256 "Messages" purgeable {
    389: "Width"
    390: "Colours"
    391: "Source"
    392: "Fill type"
    393: "Opacity"
    394: "Position"
    395: "Saturation"
    396: "Light"
    397: "Shade"
    398: "Depth"
}
resource 'STR#' 256 "Messages" purgeable {
    380: "Emboss"
    381: "Bevel"
    382: "Bump"
    383: "Gloss"
}
resource 'STR#' 256 "Messages" purgeable {
    154: "Shallow"
    155: "Deep"
}
resource 'STR#' 256 "Messages" purgeable {
    408: "Depth"
    409: "Bevel type"
    410: "Depth"
    411: "Bump type"
    412: "Gloss width"
    413: "Gleam"
    414: "Softness"
    415: "Light height and direction"
}
