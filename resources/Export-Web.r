# The web page export: the texts the page is written from, the spacer image that holds
# the place of an empty cell of the page's table ('pxGF' 1128, a whole GIF file: one
# transparent pixel) and the options asked before a page is written.
#
# The page is written in a fixed order, the program putting names and numbers between
# these texts; each text accepts what follows it. Placeholders replaced before writing:
# ^x a width, ^y a height, ^0 a column span, ^1 a row span, ^2 the cell's left edge in the
# table. The page is HTML5 in UTF-8 (its names and links are escaped by the program).
#
# The table: a first row of one-pixel-high cells sets each column's width, a one-pixel
# column stands before and after the slices, and a row below them closes the page. The
# table is pulled up and left by one pixel so that the slices stand where the page has
# them.

resource 'STR#' 272 "Web page texts" {
    # The head, up to the page's name, then the styles.
    1: "<!DOCTYPE html>"
    2: "<html>"
    3: "<head>\r<meta charset=\"utf-8\">\r<meta name=\"generator\" content=\"Lettrovane\">\r<title>"
    4: "</title>\r<style>\rtable.lv-page { border-collapse: collapse; border-spacing: 0; margin: -1px 0 0 -1px; }\rtable.lv-page td { padding: 0; border: 0; vertical-align: top; }\rtable.lv-page img { display: block; border: 0; }\r</style>"
    # The data line of a button group: the record's index, then its values.
    6: "] = lvGroup("
    # The end of the head and the body's start: the page colour, an optional
    # background picture, and the rollover set-up when the page has buttons.
    7: "</head>"
    8: "<body style=\"margin: 0; background-color: #"
    9: "\">"
    10: "<!-- The page rebuilt from its slices -->"
    11: "<div class=\"lv-body\">"
    12: ""
    # A slice's image: its path, height and width, then its id, map and alt text.
    13: "<img src=\""
    14: "\" width=\""
    15: "\" height=\""
    16: "\" usemap=\"#"
    # A slice's image map and its areas.
    18: "<map name=\""
    20: "</map>"
    21: "</div>"
    22: ""
    23: ""
    24: "</body>"
    25: "</html>"
    26: "Lettrovane Web Preview"
    27: "spacer.gif"
    30: "<area shape=\"rect\" coords=\""
    31: "\" alt=\"\" href=\""
    # The page's table: its box, rows and cells.
    32: "<div class=\"lv-page\" style=\"width: ^xpx; height: ^ypx;\">\r<table class=\"lv-page\">"
    34: "</tr>"
    35: "<td width=\""
    36: "\" class=\"lv-slice"
    37: "\"></td>"
    38: "</table>\r</div>"
    41: "\" alt=\""
    42: "\" id=\""
    43: "</td>"
    45: ""
    47: "g"
    # The pointer's events on a button: up (a click), down, over and out.
    48: " onclick=\"lvUp('"
    49: " onmousedown=\"lvDown('"
    50: "\" onload=\"lvSetup()\">"
    51: "<div class=\"lv-button\""
    52: "</div>"
    53: " onmouseover=\"lvOver('"
    54: " onmouseout=\"lvOut('"
    55: "lvPreload(b, '"
    56: "lvPreload(b, '"
    57: "; background-image: url('"
    58: "'); background-repeat: repeat"
    59: "\" onclick=\"return false"
    60: ";return false"
    62: "<tr style=\"height: 1px;\">"
    63: "<td style=\"width: ^xpx; height: ^ypx;\"></td>"
    64: "<td style=\"width: ^xpx; height: ^ypx;\"></td>"
    65: "<td style=\"width: 1px; height: ^ypx;\"></td>"
    66: "<tr style=\"height: ^ypx;\">"
    67: "<td colspan=\"^0\" rowspan=\"^1\" width=\"^x\" height=\"^y\" data-left=\"^2\">"
    69: "background.gif"
    70: ";\r\t\tvar g = lvPage(b).groups;\r"
}

# The rollover script of a page with buttons. Each button group's images stand in the
# cell of its first slice; a button shows its state 1 under the pointer, 2 while pressed
# and 3 once released (each when it has it), and its normal state again when the pointer
# leaves. A button's links make target series show one of their states: the link of its
# state 1 while the pointer is over it, that of state 2 when pressed (kept, toggled,
# shown while the button is active, or stepped on, by the group's action), that of
# state 3 when released.
resource 'TEXT' 2000 "Rollover script" {
    "<script>"
    "var lvPages = {};"
    "function lvPage(base) {"
    "  if (!lvPages[base]) lvPages[base] = { groups: [], counts: {}, images: [], held: [] };"
    "  return lvPages[base];"
    "}"
    "function lvCell(base, row, column) { return document.getElementById(base + '_' + row + '_' + column); }"
    "function lvFile(img, state) {"
    "  if (!img.lvFirst) img.lvFirst = img.getAttribute('src');"
    "  return img.lvFirst.replace(/_0\\.[A-Za-z]+$/, '_' + state + lvExtension);"
    "}"
    "function lvPreload(base, cell) {"
    "  var p = cell.split('_'), img = lvCell(base, p[0], p[1]), page = lvPage(base);"
    "  var key = p[0] + '_' + p[1], state = +p[2];"
    "  page.counts[key] = Math.max(page.counts[key] || 0, state + 1);"
    "  if (!img) return;"
    "  var i = new Image();"
    "  i.src = lvFile(img, state);"
    "  page.images.push(i);"
    "}"
    "function lvGroup(row, column, isButton, keep, action, d, a, last, t1, s1, t2, s2, t3, s3) {"
    "  return { row: row, column: column, isButton: isButton, keep: keep, action: action, last: last,"
    "    links: [[t1, s1], [t2, s2], [t3, s3]], shown: 0 };"
    "}"
    "function lvShow(base, serial, state) {"
    "  var page = lvPage(base), g = page.groups[serial];"
    "  if (!g || state < 0 || state >= (page.counts[g.row + '_' + g.column] || 1)) return false;"
    "  var img = lvCell(base, g.row, g.column);"
    "  if (!img) return false;"
    "  img.src = lvFile(img, state);"
    "  g.shown = state;"
    "  return true;"
    "}"
    "function lvHold(base, target, state) {"
    "  var g = lvPage(base).groups[target];"
    "  if (!g) return;"
    "  var before = g.shown;"
    "  if (lvShow(base, target, state)) lvPage(base).held.push([target, before, state]);"
    "}"
    "function lvFollow(base, g, k, action) {"
    "  var target = g.links[k][0], state = g.links[k][1], t = lvPage(base).groups[target];"
    "  if (target < 0 || !t) return;"
    "  if (action == 1) lvShow(base, target, state);"
    "  else if (action == 2) lvShow(base, target, t.shown == state ? 0 : state);"
    "  else if (action == 3) lvHold(base, target, state);"
    "  else if (action == 4) lvShow(base, target, (t.shown + 1) % (g.last + 1));"
    "}"
}

# The image files' extension of GIF slices, and of JPEG slices.
resource 'TEXT' 2002 "GIF slices" {
    "var lvExtension = '.gif';"
}

resource 'TEXT' 2003 "JPEG slices" {
    "var lvExtension = '.jpg';"
}

# The pointer's events on a button group; the page's base name follows, ending the line.
resource 'TEXT' 2004 "Rollover events" {
    "function lvOver(base, serial) {"
    "  var g = lvPage(base).groups[serial];"
    "  if (!g) return;"
    "  lvShow(base, serial, 1);"
    "  lvFollow(base, g, 0, 3);"
    "}"
    "function lvDown(base, serial) {"
    "  var g = lvPage(base).groups[serial];"
    "  if (!g) return;"
    "  lvShow(base, serial, 2);"
    "  lvFollow(base, g, 1, g.action);"
    "}"
    "function lvUp(base, serial) {"
    "  var g = lvPage(base).groups[serial];"
    "  if (!g) return;"
    "  lvShow(base, serial, 3) || lvShow(base, serial, 1);"
    "  lvFollow(base, g, 2, 1);"
    "}"
    "lvPage('\\"
}

resource 'TEXT' 2005 "Rollover out" {
    "');"
    "function lvOut(base, serial) {"
    "  var page = lvPage(base);"
    "  lvShow(base, serial, 0);"
    "  while (page.held.length) {"
    "    var h = page.held.pop(), t = page.groups[h[0]];"
    "    if (t && t.shown == h[2]) lvShow(base, h[0], h[1]);"
    "  }"
    "}"
    "var lvBase = '\\"
}

# The page's set-up, run when it has loaded: the state images are loaded ahead and the
# button groups made (their lines follow).
resource 'TEXT' 2006 "Rollover set-up" {
    "';"
    "function lvSetup() {"
    "  var b = '\\"
}

resource 'TEXT' 2007 "Rollover end" {
    "}"
    "</script>"
}

resource 'pxGF' 1128 "Spacer" hex {
    4749 4638 3961 0100 0100 8000 0000 0000 FFFF FF21 F904 0100 0000 002C 0000 0000
    0100 0100 0002 0244 0100 3B
}

# The web export's options, asked before the page is written: every button series
# sharing one rollover image (item 3), and the name of the folder beside the page that
# takes its images (item 5).
resource 'DLOG' 1241 "Web Page Options" {
    bounds { 120, 120, 300, 540 }
    proc 5
    visible
    items 1241
    title "Web Page Options"
}

resource 'DITL' 1241 "Web Page Options" {
    button { 140, 320, 160, 400 } "Export"
    button { 140, 220, 160, 300 } "Cancel"
    checkbox { 16, 20, 34, 400 } "All buttons share one rollover image"
    static disabled { 50, 20, 66, 400 } "Folder for the page's images (beside the page):"
    edit { 72, 20, 88, 400 } ""
    static disabled { 100, 20, 130, 400 } "Images already in that folder under the same names are replaced."
}
