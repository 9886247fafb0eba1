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
