# The colour icons of the panel-kinds menu (menu 293), one for each kind of object in
# the order of its items: straight text, circle text, straight panel, circle panel,
# picture, path and group.

resource 'cicn' 10000 "Straight Text" purgeable {
    colour "b" 0x1F1F, 0x4F4F, 0xB8B8
    "................"
    "................"
    "................"
    "..bbbbbbbbbbbb.."
    "..bbbbbbbbbbbb.."
    "..b....bb....b.."
    ".......bb......."
    ".......bb......."
    ".......bb......."
    ".......bb......."
    ".......bb......."
    ".......bb......."
    "......bbbb......"
    "................"
    "#######..#######"
    "................"
}

resource 'cicn' 10001 "Circle Text" purgeable {
    colour "b" 0x1F1F, 0x4F4F, 0xB8B8
    colour "g" 0x8888, 0x8888, 0x8888
    "................"
    ".....gggggg....."
    "...gg......gg..."
    "..g..........g.."
    ".g....bbbb....g."
    ".g....b.......g."
    "g.....bbb......g"
    "g.....b........g"
    "g.....bbbb.....g"
    "g..............g"
    ".g............g."
    ".g............g."
    "..g..........g.."
    "...gg......gg..."
    ".....gggggg....."
    "................"
}

resource 'cicn' 10002 "Straight Panel" purgeable {
    colour "r" 0xD6D6, 0x3A3A, 0x2828
    colour "f" 0xF6F6, 0xB0B0, 0x9494
    "................"
    "................"
    "................"
    ".##############."
    ".#rrrrrrrrrrrr#."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    ".#rrrrrrrrrrrr#."
    ".##############."
    "................"
    "................"
    "................"
}

resource 'cicn' 10003 "Circle Panel" purgeable {
    colour "r" 0xD6D6, 0x3A3A, 0x2828
    colour "f" 0xF6F6, 0xB0B0, 0x9494
    "................"
    ".....######....."
    "...##rrrrrr##..."
    "..#rrffffffrr#.."
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    "#rffffffffffffr#"
    "#rffffffffffffr#"
    "#rffffffffffffr#"
    "#rffffffffffffr#"
    ".#rffffffffffr#."
    ".#rffffffffffr#."
    "..#rrffffffrr#.."
    "...##rrrrrr##..."
    ".....######....."
    "................"
}

resource 'cicn' 10004 "Picture" purgeable {
    colour "s" 0x9C9C, 0xCCCC, 0xF0F0
    colour "y" 0xF8F8, 0xD0D0, 0x2020
    colour "m" 0x3A3A, 0x8A8A, 0x3A3A
    colour "d" 0x2424, 0x5E5E, 0x2828
    "................"
    "################"
    "#ssssssssssssss#"
    "#ssssssssssyyss#"
    "#sssssssssyyyys#"
    "#ssssssssssyyss#"
    "#sssssmssssssss#"
    "#ssssmmmsssssss#"
    "#sssmmmmmssssss#"
    "#ssmmmmmmmssdss#"
    "#smmmmmmmmmddds#"
    "#mmmmmmmmmddddd#"
    "#mmmmmmmmdddddd#"
    "################"
    "................"
    "................"
}

resource 'cicn' 10005 "Path" purgeable {
    colour "p" 0x6B6B, 0x2B2B, 0xA8A8
    colour "h" 0x1F1F, 0x4F4F, 0xB8B8
    "................"
    "..............hh"
    "..............hh"
    ".............p.."
    "............p..."
    "...pppp....p...."
    "..p....p...p...."
    ".p......p.p....."
    ".p.......pp....."
    "p..............."
    "p..............."
    "p..............."
    "p..............."
    "p..............."
    "hh.............."
    "hh.............."
}

resource 'cicn' 10006 "Group" purgeable {
    colour "r" 0xD6D6, 0x3A3A, 0x2828
    colour "b" 0x1F1F, 0x4F4F, 0xB8B8
    colour "f" 0xF6F6, 0xB0B0, 0x9494
    colour "c" 0xA8A8, 0xC4C4, 0xF0F0
    "................"
    ".#########......"
    ".#rrrrrrr#......"
    ".#rfffffr#......"
    ".#rfffffr#......"
    ".#rff#########.."
    ".#rff#bbbbbbb#.."
    ".#rrr#bcccccb#.."
    ".#####bcccccb#.."
    "......#bcccccb#."
    "......#bcccccb#."
    "......#bbbbbbb#."
    "......#########."
    "................"
    "................"
    "................"
}
