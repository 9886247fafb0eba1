# The text size entry: a number field for the custom size of the size menus.

resource 'DLOG' 259 "Text Size" {
    bounds { 100, 100, 210, 360 }
    proc 5
    visible
    items 259
    title "Text Size"
}

resource 'DITL' 259 "Text Size" {
    button { 76, 176, 96, 246 } "OK"
    button { 76, 96, 96, 166 } "Cancel"
    edit { 18, 150, 34, 200 } ""
    static disabled { 18, 14, 34, 146 } "Custom size:"
    static disabled { 18, 206, 34, 246 } "points"
    static disabled { 44, 14, 60, 246 } "From 6 to 200 points."
    user disabled { 66, 14, 67, 246 }
}
