# The shape palettes' layouts and texts: only the item rectangles of the lists are read.
# Each list gives the title, the tween strip, the strip's well, the palette's own
# controls, the large preview's clip and shape rectangles and, last, the window content.
# The strip's width divides into its cells (8 corners, 7 arcs, 11 stars, 9 polygons).

resource 'DITL' 4005 "Corner palette" {
    user { 6, 10, 22, 230 }
    user { 30, 16, 82, 224 }
    user { 28, 12, 84, 228 }
    user { 96, 170, 112, 206 }
    user { 96, 16, 112, 166 }
    user { 118, 14, 136, 226 }
    user { 144, 40, 244, 200 }
    user { 150, 70, 238, 170 }
    user { 0, 0, 254, 240 }
}

resource 'DITL' 4007 "Arc palette" {
    user { 6, 10, 22, 230 }
    user { 30, 15, 82, 225 }
    user { 28, 12, 84, 228 }
    user { 110, 14, 130, 180 }
    user { 112, 186, 128, 226 }
    user { 94, 16, 108, 200 }
    user { 152, 14, 172, 180 }
    user { 154, 186, 170, 226 }
    user { 136, 16, 150, 200 }
    user { 180, 50, 280, 190 }
    user { 185, 75, 275, 165 }
    user { 0, 0, 290, 240 }
}

resource 'DITL' 4003 "Star palette" {
    user { 6, 10, 22, 260 }
    user { 30, 14, 82, 256 }
    user { 28, 12, 84, 258 }
    user { 108, 14, 128, 210 }
    user { 110, 216, 126, 256 }
    user { 94, 16, 108, 200 }
    user { 148, 14, 168, 210 }
    user { 150, 216, 166, 256 }
    user { 134, 16, 148, 200 }
    user { 188, 14, 208, 210 }
    user { 190, 216, 206, 256 }
    user { 174, 16, 188, 200 }
    user { 228, 14, 248, 210 }
    user { 230, 216, 246, 256 }
    user { 214, 16, 228, 200 }
    user { 268, 14, 288, 210 }
    user { 270, 216, 286, 256 }
    user { 254, 16, 268, 200 }
    user { 296, 70, 396, 200 }
    user { 301, 90, 391, 180 }
    user { 0, 0, 404, 270 }
}

resource 'DITL' 4016 "Polygon palette" {
    user { 6, 10, 22, 270 }
    user { 30, 14, 86, 266 }
    user { 28, 12, 88, 268 }
    user { 114, 14, 134, 220 }
    user { 116, 226, 132, 266 }
    user { 98, 16, 112, 210 }
    user { 158, 14, 178, 220 }
    user { 160, 226, 176, 266 }
    user { 142, 16, 156, 210 }
    user { 188, 70, 288, 210 }
    user { 193, 95, 283, 185 }
    user { 0, 0, 298, 280 }
}

resource 'STR#' 256 "Messages" purgeable {
    370: "Spikes"
    371: "Spike depth (%)"
    372: "Wackiness (%)"
    373: "Inner pointiness"
    374: "Outer pointiness"
    375: "Corners"
    376: "Polygons"
}
resource 'STR#' 256 "Messages" purgeable {
    377: "Arcs"
    378: "Thickness (%)"
    379: "Centre angle"
}
resource 'STR#' 256 "Messages" purgeable {
    406: "Stars"
}
resource 'STR#' 256 "Messages" purgeable {
    430: "Sides"
    431: "Rotation (degrees)"
}
resource 'STR#' 256 "Messages" purgeable {
    450: "S-curve corners"
    451: "Corner size (%)"
}
