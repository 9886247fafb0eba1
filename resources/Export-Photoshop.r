# The layered Photoshop export: the image resources template and the shadow layer's name.

# The image resources section as the writer copies it: the section length (set by the
# writer), a ResolutionInfo block (72 dpi, replaced by the export's resolution; inches)
# and the header of the layer group block, whose size and two bytes a layer the writer
# appends.
resource 'irBK' 1000 "Photoshop image resources" hex {
    00000000
    3842494D 03ED 0000 00000010 00480000 0001 0001 00480000 0001 0001
    3842494D 0402 0000
}

resource 'STR#' 256 "Messages" purgeable {
    227: "shadow"
}

# The custom area of the Photoshop copy's put dialog (240 by 70): a label and, as the
# second item, the resolution popup over the resolutions menu (321).
resource 'DITL' 1130 "Photoshop copy options" {
    static disabled { 10, 10, 26, 90 } "Resolution:"
    control { 8, 92, 28, 230 } 1130
}

resource 'CNTL' 1130 "Photoshop copy resolution" {
    bounds { 8, 92, 28, 230 }
    value 1
    min 321
    max 13
    proc 1008
    visible
}
