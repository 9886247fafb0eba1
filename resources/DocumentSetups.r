# The page setups: the built-in setup of a new document ('docX' 257), the saved setups of
# the setup dialog ('docZ', named as their menu items; ids in thousands, one separator
# between thousands) and the menu they are appended to. Fold-up lengths are thousandths
# of an inch, ratios thousandths.

resource 'MENU' 299 "Saved Setups" {
    title "Saved Setups"
    item "Custom Size"
    item "-"
    item "Saved Setups" disabled
    item "-"
}

# The units of the setup dialog: item n shows sizes in setup unit n - 1.
resource 'MENU' 370 "Setup Units" {
    title "Units"
    item "Screen Units"
    item "Inches"
    item "Centimetres"
    item "Picas"
    item "Points"
}

# The construction templates of the setup dialog. Item 1 is no template (also the video
# templates, which come with the kind); each template type has a fixed item (type 1 the
# box at item 3, types 12 and 13 the gift bags at items 17 and 18). The items between are
# the places of types the program does not make: they are separators, which the menu
# folds into one line.
resource 'MENU' 309 "Construction Templates" {
    title "Template"
    item "None"
    item "-"
    item "Fold-Up Box"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "-"
    item "Gift Bag"
    item "Gift Bag with Winged Closure Flap"
    item "-"
    item "-"
    item "-"
    item "-"
}

resource 'docX' 257 {
    page { 0, 0, 792, 612 }
    kind 1
    unit 1
    item 1
    background 65535, 65535, 65535
    printable
}

resource 'docZ' 1000 "US Letter" {
    page { 0, 0, 792, 612 }
    kind 1
    unit 1
    background 65535, 65535, 65535
    printable
    default
}

resource 'docZ' 1001 "US Letter Landscape" {
    page { 0, 0, 612, 792 }
    kind 1
    unit 1
    background 65535, 65535, 65535
    printable
}

resource 'docZ' 1002 "A4" {
    page { 0, 0, 842, 595 }
    kind 1
    unit 2
    background 65535, 65535, 65535
    printable
}

resource 'docZ' 2000 "Poster 18 x 24 in" {
    page { 0, 0, 1728, 1296 }
    kind 2
    unit 1
    background 65535, 65535, 65535
    default
}

resource 'docZ' 2100 "Banner 8.5 x 44 in" {
    page { 0, 0, 612, 3168 }
    kind 3
    unit 1
    background 65535, 65535, 65535
    default
}

resource 'docZ' 2200 "Label 4 x 3 in" {
    page { 0, 0, 216, 288 }
    kind 4
    unit 1
    background 65535, 65535, 65535
    columns 4, 3
    default
}

resource 'docZ' 3000 "Gift Bag 8 x 10 x 4 in" {
    kind 5
    unit 1
    template 12
    fold 8000, 10000, 4000
    bag 500, 1000, 500, 250, 1500
    holes 1
    background 65535, 65535, 65535
    default
}

resource 'docZ' 3100 "Fold-up Box 3.1 x 4.3 x 1.7 in" {
    kind 6
    unit 1
    template 1
    fold 3100, 4300, 1700
    background 65535, 65535, 65535
    default
}

resource 'docZ' 3200 "Water Bottle Label 8 x 2.5 in" {
    page { 0, 0, 180, 576 }
    kind 7
    unit 1
    background 65535, 65535, 65535
    default
}

resource 'docZ' 4000 "Video 720 x 480" {
    page { 0, 0, 480, 720 }
    kind 8
    unit 0
    template 100
    video
    safeareas
    background 0, 0, 0
    default
}
