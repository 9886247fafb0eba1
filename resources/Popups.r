# The slider popup windows: the first item's rectangle is the window's content rectangle
# and, inset by 4, the slider's. The primary popup holds a vertical slider (4010), the
# secondary a horizontal one (4013).

resource 'DITL' 4010 "Primary slider popup" {
    user { 0, 0, 128, 26 }
}

resource 'DITL' 4013 "Secondary slider popup" {
    user { 0, 0, 26, 128 }
}

# The picture-grid popups: the first item's rectangle holds the 5 x 5 grid of opacity
# masks (4012, cells of 35 x 34) or bump maps (4015, cells of 37 x 37).

resource 'DITL' 4012 "Opacity mask popup" {
    user { 0, 0, 170, 175 }
}

resource 'DITL' 4015 "Bump map popup" {
    user { 0, 0, 185, 185 }
}
