# Cursors: the busy cursors (cycling 7032-7039, swinging 7040-7047), the drop cursor,
# the watch, and the animated cursors made of them.

resource 'CURS' 7032 "Cycling busy 1" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##ooo#####..."
    "..#ooooo####o#.."
    ".##ooooo###oo##."
    ".#oooooo##oooo#."
    ".#oooooo#ooooo#."
    "##oooooooooooo##"
    "##oooooooooooo##"
    ".#ooooo#oooooo#."
    ".#oooo##oooooo#."
    ".##oo###ooooo##."
    "..#o####ooooo#.."
    "...#####ooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7033 "Cycling busy 2" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##oooooo##..."
    "..#ooooooooo##.."
    ".##oooooooo####."
    ".#oooooooo#####."
    ".#ooooooo######."
    "##oooooo########"
    "########oooooo##"
    ".######ooooooo#."
    ".#####oooooooo#."
    ".####oooooooo##."
    "..##ooooooooo#.."
    "...##oooooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7034 "Cycling busy 3" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##oooooo##..."
    "..#oooooooooo#.."
    ".###ooooooooo##."
    ".####ooooooooo#."
    ".#####oooooooo#."
    "#######ooooooo##"
    "##ooooooo#######"
    ".#oooooooo#####."
    ".#ooooooooo####."
    ".##ooooooooo###."
    "..#oooooooooo#.."
    "...##oooooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7035 "Cycling busy 4" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...#####ooo##..."
    "..######ooooo#.."
    ".##o####ooooo##."
    ".#ooo###oooooo#."
    ".#oooo##oooooo#."
    "##ooooo#oooooo##"
    "##oooooo#ooooo##"
    ".#oooooo##oooo#."
    ".#oooooo###ooo#."
    ".##ooooo####o##."
    "..#ooooo######.."
    "...##ooo#####..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7036 "Cycling busy 5" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##ooo#####..."
    "..#ooooo####o#.."
    ".##ooooo###oo##."
    ".#oooooo##oooo#."
    ".#oooooo#ooooo#."
    "##oooooooooooo##"
    "##oooooooooooo##"
    ".#ooooo#oooooo#."
    ".#oooo##oooooo#."
    ".##oo###ooooo##."
    "..#o####ooooo#.."
    "...#####ooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7037 "Cycling busy 6" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##oooooo##..."
    "..#ooooooooo##.."
    ".##oooooooo####."
    ".#oooooooo#####."
    ".#ooooooo######."
    "##oooooo########"
    "########oooooo##"
    ".######ooooooo#."
    ".#####oooooooo#."
    ".####oooooooo##."
    "..##ooooooooo#.."
    "...##oooooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7038 "Cycling busy 7" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...##oooooo##..."
    "..#oooooooooo#.."
    ".###ooooooooo##."
    ".####ooooooooo#."
    ".#####oooooooo#."
    "#######ooooooo##"
    "##ooooooo#######"
    ".#oooooooo#####."
    ".#ooooooooo####."
    ".##ooooooooo###."
    "..#oooooooooo#.."
    "...##oooooo##..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7039 "Cycling busy 8" purgeable {
    hotspot 7, 7
    ".......##......."
    "....########...."
    "...#####ooo##..."
    "..######ooooo#.."
    ".##o####ooooo##."
    ".#ooo###oooooo#."
    ".#oooo##oooooo#."
    "##ooooo#oooooo##"
    "##oooooo#ooooo##"
    ".#oooooo##oooo#."
    ".#oooooo###ooo#."
    ".##ooooo####o##."
    "..#ooooo######.."
    "...##ooo#####..."
    "....########...."
    ".......##......."
}

resource 'CURS' 7040 "Swinging busy 1" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    ".....o##o......."
    "...oo##o........"
    "ooo##oo........."
    "####o..........."
    "####o..........."
    "####o..........."
    "###o............"
    "##oo............"
    "ooo............."
    "................"
    "................"
    "................"
    "................"
}

resource 'CURS' 7041 "Swinging busy 2" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    "......o#o......."
    ".....o#o........"
    "....o##o........"
    ".ooo##o........."
    "oo###o.........."
    "#####o.........."
    "#####o.........."
    "#####o.........."
    "o####o.........."
    "ooooo..........."
    "................"
    "................"
    "................"
}

resource 'CURS' 7042 "Swinging busy 3" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    "......o#o......."
    "......o#o......."
    ".....o#o........"
    ".....o#o........"
    "...oo##o........"
    "..oo##o........."
    ".oo####o........"
    ".o#####o........"
    ".o#####o........"
    ".oo####o........"
    "..ooooo........."
    "................"
    "................"
}

resource 'CURS' 7043 "Swinging busy 4" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    ".....oo#o......."
    "....o####o......"
    "...o#####o......"
    "...o#####o......"
    "...oo####o......"
    "....o###oo......"
    ".....oooo......."
    "................"
}

resource 'CURS' 7044 "Swinging busy 5" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    ".......o#o......"
    ".......o#o......"
    ".......o#o......"
    ".......o#o......"
    ".......o#o......"
    ".......o#oo....."
    "......o####o...."
    "......o#####o..."
    "......o#####o..."
    "......o####oo..."
    "......oo###o...."
    ".......oooo....."
    "................"
}

resource 'CURS' 7045 "Swinging busy 6" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    ".......o#o......"
    ".......o#o......"
    "........o#o....."
    "........o#o....."
    "........o##oo..."
    ".........o##oo.."
    "........o####oo."
    "........o#####o."
    "........o#####o."
    "........o####oo."
    ".........ooooo.."
    "................"
    "................"
}

resource 'CURS' 7046 "Swinging busy 7" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    ".......o#o......"
    "........o#o....."
    "........o##o...."
    ".........o##ooo."
    "..........o###oo"
    "..........o#####"
    "..........o#####"
    "..........o#####"
    "..........o####o"
    "...........ooooo"
    "................"
    "................"
    "................"
}

resource 'CURS' 7047 "Swinging busy 8" purgeable {
    hotspot 7, 7
    "...o########o..."
    "...o########o..."
    "...oooo##oooo..."
    ".......o##o....."
    "........o##oo..."
    ".........oo##ooo"
    "...........o####"
    "...........o####"
    "...........o####"
    "............o###"
    "............oo##"
    ".............ooo"
    "................"
    "................"
    "................"
    "................"
}

resource 'CURS' 7048 "Drop" purgeable {
    hotspot 1, 1
    "................"
    ".##............."
    ".#o#............"
    ".#oo#..........."
    ".#ooo#.........."
    ".#oooo#........."
    ".#ooooo#........"
    ".#oooooo#......."
    ".#ooooo###......"
    ".#oo#oo#........"
    ".#o#.#oo#...##.."
    "..#..#oo#..#oo#."
    "......#oo#.#oo#."
    "......#oo#..##.."
    ".......##......."
    "................"
}

resource 'CURS' 4 "Watch" purgeable {
    hotspot 8, 7
    "....######......"
    "....#oooo#......"
    "...########....."
    "..#oooooooo#...."
    ".#ooooo#oooo#..."
    ".#ooooo#oooo#..."
    ".#ooooo#ooooo#.."
    ".#ooooo####oo#.."
    ".#ooooooooooo#.."
    ".#oooooooooo#..."
    ".#oooooooooo#..."
    "..#oooooooo#...."
    "...########....."
    "....#oooo#......"
    "....######......"
    "................"
}

resource 'acur' 128 "Cycling" { frames 7032, 7033, 7034, 7035, 7036, 7037, 7038, 7039 }
resource 'acur' 129 "Swinging" { frames 7040, 7041, 7042, 7043, 7044, 7045, 7046, 7047, 7047, 7046, 7045, 7044, 7043, 7042, 7041, 7040 }
resource 'acur' 130 "Quick cycling" { frames 7032, 7034, 7036, 7038 }
