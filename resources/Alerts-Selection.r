# Why a command that works on exactly one selected object cannot run: alert 431 when
# nothing is selected, 432 when more than one object is, 433 when the document is empty.

resource 'ALRT' 431 "Nothing selected" {
    bounds { 0, 0, 110, 380 }
    items 431
    stages 0x5555
    position 0x300A
}

resource 'DITL' 431 "Nothing selected" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "This command works on one object. Select the object first."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'ALRT' 432 "More than one selected" {
    bounds { 0, 0, 110, 380 }
    items 432
    stages 0x5555
    position 0x300A
}

resource 'DITL' 432 "More than one selected" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "This command works on one object at a time. Select only the object it should change."
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'ALRT' 433 "Empty document" {
    bounds { 0, 0, 110, 380 }
    items 433
    stages 0x5555
    position 0x300A
}

resource 'DITL' 433 "Empty document" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "The document has no objects yet. Make an object, select it, then choose the command again."
    icon disabled { 12, 16, 44, 48 } 1
}
