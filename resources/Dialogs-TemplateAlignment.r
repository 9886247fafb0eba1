# The template alignment dialog: the horizontal and vertical offsets of printed output,
# in tenths of a millimetre, with little arrows; Reset and a test print of the template.
# Items 18 to 20 are separators drawn by the program.

resource 'DLOG' 331 "Template Alignment" {
    bounds { 80, 80, 330, 520 }
    proc 5
    visible
    items 331
    title "Template Alignment"
}

resource 'CNTL' 332 "Horizontal offset arrows" {
    bounds { 0, 0, 22, 13 }
    value 0
    min -1000
    max 1000
    proc 96
}

resource 'CNTL' 333 "Vertical offset arrows" {
    bounds { 0, 0, 22, 13 }
    value 0
    min -1000
    max 1000
    proc 96
}

resource 'DITL' 331 "Template Alignment" {
    button { 214, 344, 234, 424 } "OK"
    button { 214, 252, 234, 332 } "Cancel"
    button { 214, 16, 234, 96 } "Reset"
    button { 150, 16, 170, 200 } "Print Test Page"
    static disabled { 14, 16, 46, 424 } "Print the template alone, then move it until it lines up with the stock. Offsets are tenths of a millimetre."
    edit { 66, 200, 82, 260 } ""
    control { 63, 266, 85, 279 } 332
    static disabled { 66, 16, 82, 190 } "Move right by:"
    edit { 100, 200, 116, 260 } ""
    control { 97, 266, 119, 279 } 333
    static disabled { 100, 16, 116, 190 } "Move down by:"
    static disabled { 66, 288, 82, 424 } "(negative: left)"
    static disabled { 100, 288, 116, 424 } "(negative: up)"
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    static disabled { 0, 0, 0, 0 } ""
    user disabled { 54, 16, 55, 424 }
    user disabled { 136, 16, 137, 424 }
    user disabled { 200, 16, 201, 424 }
}
