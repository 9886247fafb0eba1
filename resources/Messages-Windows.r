# Texts of the document windows (continuing STR# 256): item 3 names untitled documents
# (a number follows), 25 and 26 are the rulers item of the View menu while the rulers
# are shown and hidden, 64 and 65 explain a refused 37th horizontal or vertical guide.

resource 'STR#' 256 "Messages" purgeable {
    3: "Untitled"
    25: "Hide Rulers"
    26: "Show Rulers"
    64: "A page holds at most 36 horizontal guides. Drag one off the page to make room."
    65: "A page holds at most 36 vertical guides. Drag one off the page to make room."
}
