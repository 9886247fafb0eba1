# The question of the first start after a session ended with unsaved changes: ^0 is the
# number of documents kept, ^1 the folder they were kept in.

resource 'DLOG' 2210 "Recover documents" {
    bounds { 100, 100, 250, 560 }
    proc 5
    visible
    items 2210
    title ""
}

resource 'DITL' 2210 "Recover documents" {
    button { 116, 370, 136, 448 } "Open"
    button { 116, 270, 136, 358 } "Not Now"
    static disabled { 12, 16, 104, 448 } "The last session ended while Lettrovane had unsaved changes. ^0 document(s) were kept in ^1. Open them now? Each opens as a changed document without a file: save it where it belongs."
}
