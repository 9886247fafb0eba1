# Signatures of the font tool whose Type 1 output carries the "/AltRT" and "/UVec" marker
# procedures (STR# 257). Item 1 is looked for in a font's first 400 bytes, the others in
# its first 1600.

resource 'STR#' 257 "Type 1 Signatures" purgeable {
    1: "Fontographer"
    2: "Altsys"
    3: "Macromedia"
}
