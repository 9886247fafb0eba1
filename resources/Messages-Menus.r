# Menu item texts that change with the program's state (STR# 256), and the names of the
# undoable operations that follow "Undo" or "Redo" in the Edit menu.

resource 'STR#' 256 "Messages" purgeable {
    25: "Hide Rulers"
    26: "Show Rulers"
    32: "Show Tool Palette"
    33: "Hide Tool Palette"
    34: "Unlock Guides"
    35: "Lock Guides"
}

resource 'STR#' 256 "Messages" purgeable {
    66: "Undo"
    67: "Redo"
    68: "Delete"
    69: "Move"
    70: "Shape Change"
    71: ""
    72: "Resize"
    73: "Rotate"
    74: "Paste"
}

resource 'STR#' 256 "Messages" purgeable {
    125: "Align"
}

resource 'STR#' 256 "Messages" purgeable {
    196: "Change"
    197: "Pen Drawing"
}

resource 'STR#' 256 "Messages" purgeable {
    344: "Lettrovane Help"
    345: "Check for Updates..."
}
