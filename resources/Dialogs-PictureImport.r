# The picture import options: how a placed or pasted picture enters the document
# (items 4-8, placement modes 1-5), whether its white becomes transparent (9), the
# option bit (10) and a group frame (11).

resource 'DLOG' 308 "Picture Import Options" {
    bounds { 120, 120, 380, 520 }
    proc 5
    visible
    items 308
    title "Picture Options"
}

resource 'DITL' 308 "Picture Import Options" {
    button { 224, 310, 244, 388 } "OK"
    button { 224, 218, 244, 296 } "Cancel"
    static disabled { 12, 20, 28, 380 } "Place the picture as:"
    radio { 42, 36, 60, 380 } "A picture object"
    radio { 66, 36, 84, 380 } "A panel filled with the picture"
    radio { 90, 36, 108, 380 } "The panel it was converted into"
    radio { 114, 36, 132, 380 } "A picture for the caller"
    radio { 138, 36, 156, 380 } "A picture for the caller, at its size"
    checkbox { 170, 20, 188, 380 } "White is transparent"
    checkbox { 194, 20, 212, 380 } "Keep these settings"
    user disabled { 34, 20, 162, 388 }
}

# An Illustrator EPS being placed: converted into editable paths (4) or placed as a picture
# (3), in a framed group (6).

resource 'DLOG' 146 "EPS Import Choice" {
    bounds { 140, 140, 300, 500 }
    proc 5
    visible
    items 146
    title "Place EPS"
}

resource 'DITL' 146 "EPS Import Choice" {
    button { 124, 270, 144, 344 } "OK"
    button { 124, 180, 144, 254 } "Cancel"
    radio { 64, 36, 82, 340 } "Place it as a picture"
    radio { 40, 36, 58, 340 } "Convert it into editable paths"
    static disabled { 10, 20, 26, 340 } "This EPS file comes from Illustrator."
    user disabled { 32, 20, 112, 344 }
}
