# The message list: texts that messages, labels and alerts take from STR# 256.
# Item numbers belong to the code that reads them. Other files may continue this list
# (each continuation numbers its first item; see README.md).

resource 'STR#' 256 "Messages" purgeable {
    # Measurement unit names (6 inches; 7 and 8 the long and short centimetre names).
    6: "inches"
    7: "centimeters"
    8: "cm"
    9: "picas"
    10: "points"
}

resource 'STR#' 256 "Messages" purgeable {
    # The document setup dialog's screen unit (one a point).
    467: "pixels"
}

resource 'STR#' 256 "Messages" purgeable {
    241: "Lettrovane Temporary"
}
