# Texts of the page feedback (continuing STR# 256): 52 stands between a state number and
# the state count on the state tabs; 229 and 230 label the action-safe and title-safe
# frames of video pages.

resource 'STR#' 256 "Messages" purgeable {
    52: " of "
    229: "Action Safe"
    230: "Title Safe"
}
