# Default object names (continuing STR# 256): given to new objects by kind and shape.
# 419 text, 420 a panel of any other shape, 421 pictures and images, 423 polygon, 424
# star, 425 path objects, 426 rectangle, 427 rounded rectangle, 428 oval. 422 is unused.

resource 'STR#' 256 "Messages" purgeable {
    419: "Text"
    420: "Shape"
    421: "Picture"
    423: "Polygon"
    424: "Star"
    425: "Path"
    426: "Rectangle"
    427: "Rounded Rectangle"
    428: "Oval"
}
