# The menu item preview: the font sample of each writing system (item script + 1; a
# script without its own sample uses the first) and the captions of the current choice.

resource 'STR#' 302 "Font samples" purgeable {
    "Aa Bb Gg"
}

resource 'STR#' 256 "Messages" purgeable {
    # The caption under a preview of the current choice, and of no choice.
    53: "Current choice"
    54: "None"
}
