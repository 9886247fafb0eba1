# The colour list editor (dialog 299): the document's colours with swatches; a colour's
# name, model and components; new, delete, copy and paste. Items 19-28 are user items:
# the list, the swatch, a separator, the four component bars, the model popup (menu 151)
# and the columns of the component letters and percent signs. Dialog 289 chooses a
# colour of the list and a tint; the colour table editor (dialog 295) edits the screen
# colour table cell by cell.

resource 'DLOG' 299 "Colour List" {
    bounds { 80, 100, 420, 560 }
    proc 5
    visible
    items 299
    title "Colour List"
}

resource 'DITL' 299 "Colour List" {
    button { 306, 370, 326, 448 } "OK"
    button { 306, 284, 326, 362 } "Cancel"
    button { 210, 224, 230, 384 } "Edit Colour..."
    button { 240, 224, 260, 300 } "New"
    button { 240, 308, 260, 384 } "Delete"
    button { 270, 224, 290, 300 } "Copy"
    button { 270, 308, 290, 384 } "Paste"
    edit { 64, 270, 80, 446 } ""
    edit { 104, 390, 120, 424 } ""
    edit { 128, 390, 144, 424 } ""
    edit { 152, 390, 168, 424 } ""
    edit { 176, 390, 192, 424 } ""
    static disabled { 64, 224, 80, 266 } "Name:"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 12, 12, 292, 212 }
    user disabled { 12, 224, 52, 300 }
    user disabled { 92, 224, 93, 448 }
    user disabled { 106, 244, 118, 380 }
    user disabled { 130, 244, 142, 380 }
    user disabled { 154, 244, 166, 380 }
    user disabled { 178, 244, 190, 380 }
    user disabled { 22, 310, 42, 440 }
    user disabled { 104, 224, 196, 240 }
    user disabled { 104, 428, 196, 446 }
}

resource 'DLOG' 289 "Choose a Colour" {
    bounds { 100, 100, 380, 400 }
    proc 5
    visible
    items 289
    title "Choose a Colour"
}

resource 'DITL' 289 "Choose a Colour" {
    button { 246, 210, 266, 288 } "OK"
    button { 246, 120, 266, 198 } "Cancel"
    user disabled { 12, 12, 232, 180 }
    user disabled { 12, 192, 72, 288 }
    static disabled { 86, 192, 102, 240 } "Tint:"
    edit { 86, 244, 102, 276 } "100"
    static disabled { 86, 278, 102, 290 } "%"
}

resource 'MENU' 151 "Colour Models" {
    title "Model"
    item "RGB"
    item "CMY"
    item "CMYK"
}

resource 'DLOG' 295 "Colour Table" {
    bounds { 80, 100, 396, 488 }
    proc 5
    visible
    items 295
    title "Colour Table"
}

resource 'DITL' 295 "Colour Table" {
    button { 282, 300, 302, 376 } "OK"
    button { 282, 214, 302, 290 } "Cancel"
    button { 40, 300, 60, 376 } "Undo"
    button { 70, 300, 90, 376 } "Copy"
    button { 100, 300, 120, 376 } "Paste"
    button { 130, 300, 150, 376 } "Edit..."
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 12, 12, 276, 276 }
    user disabled { 168, 288, 188, 384 }
}

resource 'ALRT' 382 "The colour list is full" {
    bounds { 0, 0, 110, 380 }
    items 382
    stages 0x5555
    position 0x300A
}

resource 'DITL' 382 "The colour list is full" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 70, 368 } "The colour list holds 100 colours, as many as it can. Delete a colour before adding another."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 392 "The colour cannot be deleted" {
    bounds { 0, 0, 110, 380 }
    items 392
    stages 0x5555
    position 0x300A
}

resource 'DITL' 392 "The colour cannot be deleted" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 70, 368 } "This colour cannot be deleted: it is the only colour of the list, or a style uses it."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 394 "The cell cannot be changed" {
    bounds { 0, 0, 110, 380 }
    items 394
    stages 0x5555
    position 0x300A
}

resource 'DITL' 394 "The cell cannot be changed" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 70, 368 } "The first and last colours of the table are white and black and cannot be changed."
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'STR#' 256 "Messages" purgeable {
    4: "Choose a colour:"
    101: "New Colour"
}
