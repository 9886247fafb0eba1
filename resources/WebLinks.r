# Texts of the web links that objects carry (STR# 273). Item 11 starts the link dialog of
# an object without a link.

resource 'STR#' 273 "Web Links" purgeable {
    11: "http://www.example.com/page.html"
}

# The default web link: the factory default here, the user's own in the preferences file.
resource 'STR ' 1000 {
    "https://www.example.com/"
}

# The web link of an object (Edit Object URL): the address, or no link at all; the
# default link can be recalled, and the address typed can become the new default.
resource 'DLOG' 419 "Web Link" {
    bounds { 100, 100, 260, 520 }
    proc 5
    visible
    items 419
    title "Web Link"
}

resource 'DITL' 419 "Web Link" {
    button { 126, 336, 146, 406 } "OK"
    button { 126, 254, 146, 324 } "Cancel"
    button { 126, 14, 146, 124 } "Default Link"
    checkbox { 96, 14, 114, 240 } "Make this the default link"
    radio { 14, 14, 32, 200 } "Link to:"
    radio { 14, 210, 32, 400 } "No link"
    edit { 44, 16, 80, 404 } ""
}

# The program's own web addresses and link texts (STR# 273 items 1-10 and 12-14): the
# About box shows items 2 and 10 and opens 1 and 3; the Help menu opens 7 and 13; the
# update questions open 8 and 12.
resource 'STR#' 273 "Web Links" purgeable {
    1: "https://www.example.com/lettrovane/"
    2: "www.example.com/lettrovane"
    3: "mailto:support@example.com"
    4: ""
    5: ""
    6: ""
    7: "https://www.example.com/lettrovane/help/"
    8: "https://www.example.com/lettrovane/"
    9: ""
    10: "support@example.com"
}

resource 'STR#' 273 "Web Links" purgeable {
    12: "https://www.example.com/lettrovane/download/"
    13: "https://www.example.com/lettrovane/tutorials/"
    14: ""
}

# Questions before a web page opens: the newest version's page, and the product page.
resource 'DLOG' 490 "Open the download page" {
    bounds { 100, 100, 210, 480 }
    proc 5
    visible
    items 490
    title ""
}

resource 'DITL' 490 "Open the download page" {
    button { 76, 290, 96, 368 } "Open"
    button { 76, 200, 96, 278 } "Cancel"
    static disabled { 12, 16, 64, 368 } "A newer version of Lettrovane is available. Open its download page in your browser?"
}

resource 'DLOG' 491 "Open the product page" {
    bounds { 100, 100, 210, 480 }
    proc 5
    visible
    items 491
    title ""
}

resource 'DITL' 491 "Open the product page" {
    button { 76, 290, 96, 368 } "Open"
    button { 76, 200, 96, 278 } "Cancel"
    static disabled { 12, 16, 64, 368 } "You have the newest version of Lettrovane. Open the Lettrovane web page in your browser?"
}
