# Texts of the alternate-state badge menu (continuing STR# 256). Item 243 edits the web
# link; 246, 284 and 285 run the series command of a button, animation or target series;
# 242 precedes a state number; 260-263 name the four button states.

resource 'STR#' 256 "Messages" purgeable {
    242: "State "
    243: "Web Link..."
    246: "Button States..."
    260: "Normal"
    261: "Rollover"
    262: "Pressed"
    263: "Released"
    284: "Animation Frames..."
    285: "Target Series..."
}
