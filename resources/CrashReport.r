# The crash report offered at the start after a crash: the user's comments, whether to
# include the crash report and the console lines, and the address it is mailed to.

resource 'STR#' 1232 "Crash report" {
    1: "support@example.com"
    2: "Lettrovane - Crash Report"
}

resource 'DLOG' 1232 "Crash report" {
    bounds { 100, 100, 330, 560 }
    proc 5
    visible
    items 1232
    title "Crash Report"
}

resource 'DITL' 1232 "Crash report" {
    button { 196, 352, 216, 444 } "Send"
    button { 196, 240, 216, 340 } "Don't Send"
    static disabled { 12, 16, 48, 444 } "Lettrovane quit unexpectedly the last time it ran. You can mail a report to the makers; your mail program shows it before it is sent."
    static disabled { 56, 16, 74, 444 } "Comments (what were you doing?):"
    edit { 80, 18, 140, 442 } ""
    checkbox { 150, 16, 168, 300 } "Include the crash report"
    checkbox { 170, 16, 188, 300 } "Include the program's messages"
}
