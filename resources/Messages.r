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

resource 'STR#' 256 "Messages" purgeable {
    # Paste could not bring the images of the copied objects along (their package was
    # damaged or gone); the objects themselves were pasted.
    475: "The pasted objects came without some of their images, which could not be read from the clipboard. Nothing else is missing."
    # The same for objects dropped on another document's window.
    476: "The dropped objects came without some of their images, which could not be read from their document. Nothing else is missing."
}
