# The document setup dialog: the document kinds (items 3-10, in the order of their kind
# numbers 1, 2, 3, 8, 5, 6, 7, 4), the size fields (27-29) with their caption (22), the
# background colour button (30), the layout check boxes (31-33), and user items for the
# preview (35), the kind icons (36-43), the popups (44-46), the size label (47), the
# colour swatch (48) and the eyedropper (49). Items 11-21, 23-26 and 34 are labels and
# spacers.

resource 'DLOG' 283 "Document Setup" {
    bounds { 80, 80, 550, 660 }
    proc 5
    visible
    items 283
    title "Document Setup"
}

resource 'DITL' 283 "Document Setup" {
    button { 436, 480, 456, 560 } "OK"
    button { 436, 380, 456, 460 } "Cancel"
    radio { 30, 44, 48, 200 } "One Page"
    radio { 54, 44, 72, 200 } "Poster"
    radio { 78, 44, 96, 200 } "Banner"
    radio { 102, 44, 120, 200 } "Video"
    radio { 126, 44, 144, 200 } "Gift Bag"
    radio { 150, 44, 168, 200 } "Fold-up Box"
    radio { 174, 44, 192, 200 } "Water Bottle"
    radio { 198, 44, 216, 200 } "Labels"
    static disabled { 8, 20, 24, 200 } "Document kind:"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 228, 20, 244, 230 } "Page size:"
    static disabled { 254, 20, 270, 70 } "Width"
    static disabled { 280, 20, 296, 70 } "Height"
    static disabled { 306, 20, 322, 70 } "Depth"
    static disabled { 0, 0, 0, 0 } ""
    edit { 254, 80, 270, 170 } ""
    edit { 280, 80, 296, 170 } ""
    edit { 306, 80, 322, 170 } ""
    button { 336, 20, 356, 150 } "Background…"
    checkbox { 366, 20, 384, 240 } "Show safe areas"
    checkbox { 388, 20, 406, 240 } "Show centre marks"
    checkbox { 410, 20, 428, 240 } "Show this dialog at start-up"
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 30, 270, 336, 560 }
    user disabled { 30, 20, 46, 36 }
    user disabled { 54, 20, 70, 36 }
    user disabled { 78, 20, 94, 36 }
    user disabled { 102, 20, 118, 36 }
    user disabled { 126, 20, 142, 36 }
    user disabled { 150, 20, 166, 36 }
    user disabled { 174, 20, 190, 36 }
    user disabled { 198, 20, 214, 36 }
    user disabled { 368, 270, 388, 560 }
    user disabled { 394, 270, 414, 400 }
    user disabled { 394, 410, 414, 560 }
    user disabled { 344, 270, 362, 560 }
    user disabled { 336, 156, 356, 196 }
    user disabled { 336, 202, 356, 230 }
}
