# The preferences window: the settings kept in code (live updates while dragging, the
# guide colour, the update check) and a button that checks for updates now.

resource 'DLOG' 1233 "Preferences" {
    bounds { 100, 100, 330, 520 }
    proc 5
    visible
    items 1233
    title "Lettrovane Preferences"
}

resource 'DITL' 1233 "Preferences" {
    button { 196, 316, 216, 404 } "Done"
    checkbox { 34, 24, 52, 400 } "Update objects while dragging in the palettes"
    checkbox { 120, 24, 138, 400 } "Check for a newer version when Lettrovane starts"
    button { 148, 24, 168, 164 } "Check Now"
    button { 60, 24, 80, 164 } "Guide Colour..."
    static disabled { 10, 16, 28, 400 } "General"
    static disabled { 96, 16, 114, 400 } "Updates"
}
