# Font substitutions used when a document names a font this system does not have: pairs
# of a font name and the font to use instead. A name may have several pairs; the first
# replacement that is installed wins, so a preferred font can come before a fallback.

resource 'STR#' 300 "Font Substitutions" purgeable {
    1: "Helvetica Neue"
    2: "Helvetica Neue LT Std"
    3: "Helvetica Neue"
    4: "Helvetica"
    5: "Arial"
    6: "Helvetica"
    7: "Lucida Grande"
    8: "Helvetica"
    9: "Times New Roman"
    10: "Times"
    11: "Georgia"
    12: "Times"
    13: "Monaco"
    14: "Courier"
    15: "Courier New"
    16: "Courier"
    17: "Chicago"
    18: "Geneva"
}
