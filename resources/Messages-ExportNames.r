# Texts that follow the document name in the default name of an exported file
# (continuing STR# 256), by export kind; 80 serves every kind without its own.

resource 'STR#' 256 "Messages" purgeable {
    80: " Export"
    81: " Picture"
    82: " EPS"
    83: " Image"
    84: " PostScript"
    164: " GIF"
    170: " Document"
    171: " Layers"
    305: " Movie"
    322: " PDF"
    331: " Frames"
    341: " Template"
    457: " Web Page"
    459: " Animation"
    461: " Sequence"
    463: " Preview"
}
