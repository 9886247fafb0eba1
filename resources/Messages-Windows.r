# Texts of the document windows (continuing STR# 256): item 3 names untitled documents
# (a number follows); 64 and 65 explain a refused 37th horizontal or vertical guide.

resource 'STR#' 256 "Messages" purgeable {
    3: "Untitled"
    64: "A page holds at most 36 horizontal guides. Drag one off the page to make room."
    65: "A page holds at most 36 vertical guides. Drag one off the page to make room."
}
