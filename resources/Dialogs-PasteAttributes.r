# Paste Attributes (Edit menu): which groups of the copied attributes go onto the
# selected objects. Size (6) and Position (7) exclude each other; item 9 divides the
# shape groups from the text group.

resource 'DLOG' 293 "Paste Attributes" {
    bounds { 100, 100, 268, 420 }
    proc 5
    visible
    items 293
    title "Paste Attributes"
}

resource 'DITL' 293 "Paste Attributes" {
    button { 132, 236, 152, 306 } "OK"
    button { 132, 154, 152, 224 } "Cancel"
    checkbox { 16, 20, 34, 150 } "Style"
    checkbox { 40, 20, 58, 150 } "Shape"
    checkbox { 16, 176, 34, 306 } "Font"
    checkbox { 64, 20, 82, 150 } "Size"
    checkbox { 88, 20, 106, 150 } "Position"
    static disabled { 40, 176, 100, 306 } "Font and face of text objects"
    user disabled { 10, 160, 112, 162 }
}
