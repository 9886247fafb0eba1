# The toolbar's web address items show the address before it opens: alert 2200 with the
# address in ^0; item 1 opens it, item 2 does not.

resource 'ALRT' 2200 "Open address" {
    bounds { 0, 0, 120, 440 }
    items 2200
    stages 0x5555
    position 0x300A
}

resource 'DITL' 2200 "Open address" {
    button { 88, 350, 108, 428 } "Open"
    button { 88, 256, 108, 334 } "Cancel"
    static disabled { 12, 64, 76, 428 } "Open this address in your web browser?\r^0"
    icon disabled { 12, 16, 44, 48 } 2
}
