# The update check: where the version list is read, the texts of its alerts, and the
# two alerts (a note with OK, a question with OK and Cancel) that show ^0 as the title
# and ^1 as the message.

# The version list's address; the last line counts. An address ending in "/" or "="
# gets the program's identifier and ".plist" appended.
resource 'STR ' 1230 "MacPAD" {
    "https://www.example.com/lettrovane/updates/"
}

resource 'STR#' 1230 "Update check" {
    1: "Check for updates?"
    2: "Should ^0 look for a newer version each time it starts? You can change this in the preferences."
    3: "Your software is up to date"
    4: "You have the newest version of ^0."
    5: "A new version is available"
    6: "A new version of ^0 is available: version ^1. Would you like to see its web page?"
    7: "The update check failed"
    8: "^0 could not read the list of versions. Check the network connection and try again later."
}

resource 'ALRT' 1230 "Update note" {
    bounds { 0, 0, 130, 400 }
    items 1230
    stages 0x5555
    position 0x300A
}

resource 'DITL' 1230 "Update note" {
    button { 98, 310, 118, 388 } "OK"
    static disabled { 12, 64, 30, 388 } "^0"
    static disabled { 36, 64, 90, 388 } "^1"
    icon disabled { 12, 16, 44, 48 } 1
}

resource 'ALRT' 1231 "Update question" {
    bounds { 0, 0, 130, 400 }
    items 1231
    stages 0x5555
    position 0x300A
}

resource 'DITL' 1231 "Update question" {
    button { 98, 310, 118, 388 } "OK"
    button { 98, 222, 118, 300 } "Cancel"
    static disabled { 12, 64, 30, 388 } "^0"
    static disabled { 36, 64, 90, 388 } "^1"
    icon disabled { 12, 16, 44, 48 } 1
}
