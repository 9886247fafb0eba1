# The align and distribute palette: the horizontal operation (menu 353: item i is code
# i - 1) and the vertical one (menu 354: item i is code i + 7), and Apply, which aligns
# the document's selection (all objects when fewer than two are selected).

resource 'MENU' 353 "Align horizontally" {
    title "Horizontal"
    item "No horizontal change"
    item "Align left edges"
    item "Align centres"
    item "Align right edges"
    item "Distribute left edges"
    item "Distribute centres"
    item "Distribute right edges"
    item "Equal horizontal gaps"
}

resource 'MENU' 354 "Align vertically" {
    title "Vertical"
    item "No vertical change"
    item "Align tops"
    item "Align centres"
    item "Align baselines"
    item "Align bottoms"
    item "Distribute tops"
    item "Distribute centres"
    item "Distribute baselines"
    item "Distribute bottoms"
    item "Equal vertical gaps"
}
