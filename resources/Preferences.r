# The defaults of the preferences file: the record a first start writes ('PRFS' 257, 108
# bytes, stored big-endian: byte 1 the custom text size 36, tag 'ZQX2' at byte 12, style
# stamp 0 at byte 20 so the style sets are checked once, version 822 at byte 90), the
# halftone defaults ('halF' 1999: the 3-bit dot shapes at bytes 3-13, all round; then 24
# words for bytes 42-89 of the record: the angles of cyan, magenta, yellow, black, the
# composite and a sixth screen in hundredths of a degree (15, 75, 0, 45, 45, 45), their
# frequencies in hundredths of a line per inch (60 for the inks, 85 for the other two),
# and the black generation of 75 percent at byte 72) and the file's name.

resource 'PRFS' 257 "Preferences" hex {
    0024 0000 0000 0000 0000 0000 5A51 5832
    0000 0000 0000 0000 0000 0000 0000 0000
    0000 0000 0000 0000 0000 0000 0000 0000
    0000 0000 0000 0000 0000 0000 0000 0000
    0000 0000 0000 0000 0000 0000 0000 0000
    0000 0000 0000 0000 0000 0000 0336 0000
    0000 0000 0000 0000 0000 0000
}

resource 'halF' 1999 "Halftone defaults" hex {
    0000 0000 0000 0000 0000 0000 0000 05DC
    1D4C 0000 1194 1194 1194 1770 1770 1770
    1770 2134 2134 0000 0000 0000 004B 0000
    0000 0000 0000 0000 0000 0000 0000
}

resource 'STR#' 256 "Messages" purgeable {
    109: "Lettrovane Preferences"
}

