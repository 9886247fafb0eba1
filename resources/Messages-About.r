# The About window's texts (continuing STR# 256): 56 is the line under the company line.

resource 'STR#' 256 "Messages" purgeable {
    56: "Thank you for using Lettrovane."
}
