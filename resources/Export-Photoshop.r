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
