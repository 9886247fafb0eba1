# The defaults of the preferences file: the record a first start writes ('PRFS' 257, 108
# bytes, stored big-endian: byte 1 the custom text size 36, tag 'ZQX2' at byte 12, style
# stamp 0 at byte 20 so the style sets are checked once, version 822 at byte 90), the
# halftone defaults ('halF' 1999: the 3-bit fields at bytes 3-13, then 24 words of screen
# frequency and angle pairs) and the file's name.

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
    0000 0001 0001 0001 0001 0002 0000 003C
    000F 003C 004B 003C 0000 003C 002D 0055
    000F 0055 004B 0055 0000 0055 002D 0064
    002D 0085 002D 0096 002D 0000 0000
}

resource 'STR#' 256 "Messages" purgeable {
    109: "Lettrovane Preferences"
}

