# Stop alerts with a message from STR# 1228: alert 1228 shows the message alone,
# alert 1229 the message and a number (^1).

resource 'STR#' 1228 "Stop messages" {
    1: "The operation could not be completed."
    2: "There is not enough memory to complete the operation."
    3: "The file could not be opened."
    4: "The file could not be saved."
    5: "The disk is full."
}

resource 'ALRT' 1228 "Stop message" {
    bounds { 0, 0, 110, 380 }
    items 1228
    stages 0x5555
    position 0x300A
}

resource 'DITL' 1228 "Stop message" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "^0"
    icon disabled { 12, 16, 44, 48 } 0
}

resource 'ALRT' 1229 "Stop message with number" {
    bounds { 0, 0, 110, 380 }
    items 1229
    stages 0x5555
    position 0x300A
}

resource 'DITL' 1229 "Stop message with number" {
    button { 78, 290, 98, 368 } "OK"
    static disabled { 12, 64, 68, 368 } "^0 (^1)"
    icon disabled { 12, 16, 44, 48 } 0
}
