# Texts of the web links that objects carry (STR# 273). Item 11 starts the link dialog of
# an object without a link.

resource 'STR#' 273 "Web Links" purgeable {
    11: "http://www.example.com/page.html"
}
