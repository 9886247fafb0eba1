# Texts of the document setup dialog (STR# 256): the safe-areas check box of video
# documents (232) and its title while hidden (231), and the caption of the size fields
# for the fold-up kinds (468) and for the others (469).

resource 'STR#' 256 "Messages" purgeable {
    231: "Show layout grid"
    232: "Show title and action safe areas"
    468: "Box size (W, H, D):"
    469: "Page size:"
}
