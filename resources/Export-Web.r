# The web page export: the spacer image that holds the place of an empty cell of the
# page's table ('pxGF' 1128, a whole GIF file: one transparent pixel), and its file name
# in the images folder (item 27 of the web page texts).

resource 'STR#' 272 "Web page texts" {
    27: "spacer.gif"
}

resource 'pxGF' 1128 "Spacer" hex {
    4749 4638 3961 0100 0100 8000 0000 0000 FFFF FF21 F904 0100 0000 002C 0000 0000
    0100 0100 0002 0244 0100 3B
}

# The web export's options, asked before the page is written: every button series
# sharing one rollover image (item 3), and the name of the folder beside the page that
# takes its images (item 5).
resource 'DLOG' 1241 "Web Page Options" {
    bounds { 120, 120, 300, 540 }
    proc 5
    visible
    items 1241
    title "Web Page Options"
}

resource 'DITL' 1241 "Web Page Options" {
    button { 140, 320, 160, 400 } "Export"
    button { 140, 220, 160, 300 } "Cancel"
    checkbox { 16, 20, 34, 400 } "All buttons share one rollover image"
    static disabled { 50, 20, 66, 400 } "Folder for the page's images (beside the page):"
    edit { 72, 20, 88, 400 } ""
    static disabled { 100, 20, 130, 400 } "Images already in that folder under the same names are replaced."
}
