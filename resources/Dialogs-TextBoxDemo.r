# The text engine's text box demonstration (nothing in the program opens it): items 1-3
# choose the flush, 4 is the preview, 5 the justification slider (CNTL 1256, in ten
# thousandths), 6 and 7 the orientation; 8 closes the dialog.

resource 'DLOG' 1256 "Text Box" {
    bounds { 80, 80, 520, 660 }
    proc 5
    visible
    items 1256
    title "Text Box"
}

resource 'DITL' 1256 "Text Box" {
    radio { 14, 20, 32, 140 } "Flush left"
    radio { 38, 20, 56, 140 } "Centred"
    radio { 62, 20, 80, 140 } "Flush right"
    user disabled { 100, 20, 420, 560 }
    control { 38, 170, 58, 400 } 1256
    radio { 70, 170, 88, 280 } "Horizontal"
    radio { 70, 290, 88, 400 } "Vertical"
    button { 14, 470, 34, 560 } "Done"
    static disabled { 14, 170, 30, 400 } "Justification"
}

resource 'CNTL' 1256 "Justification" {
    bounds { 38, 170, 58, 400 }
    value 0
    min 0
    max 10000
    proc 48
    visible
}
