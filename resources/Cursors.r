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

# The canvas tool cursors.

resource 'CURS' 7004 "Hand" purgeable {
    hotspot 8, 8
    "...ooooooooo...."
    "...o#o#o#o#o...."
    "...o#o#o#o#o...."
    "...o#o#o#o#o...."
    "...o#o#o#o#o...."
    "..oo#o#o#o#ooo.."
    "..o##########o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o#oooooooo#o.."
    "..o##########o.."
    "..oooooooooooo.."
}

resource 'CURS' 7008 "Direct selection" purgeable {
    hotspot 0, 0
    "#oo............."
    "##oo............"
    "#o#oo..........."
    "#oo#oo.........."
    "#ooo#oo........."
    "#oooo#oo........"
    "#ooooo#oo......."
    "#oooooo#oo......"
    "#ooooooo#oo....."
    "#oooooooo#oo...."
    "######oooo#oooo."
    "ooooooo.o#####o."
    "........o#ooo#o."
    "........o#ooo#o."
    "........o#ooo#o."
    "........o#####o."
}

resource 'CURS' 7009 "Zoom in" purgeable {
    hotspot 6, 6
    "...ooooooo......"
    "..oo#####oo....."
    ".oo##ooo##oo...."
    "oo#ooooooo#oo..."
    "o##ooo#ooo##o..."
    "o#oooo#oooo#o..."
    "o#oo#####oo#o..."
    "o#oooo#oooo#o..."
    "o##ooo#ooo##o..."
    "oo#ooooooo#oo..."
    ".oo##ooo####oo.."
    "..oo#####oo##oo."
    "...ooooooooo##oo"
    "...........oo##o"
    "............oo##"
    ".............ooo"
}

resource 'CURS' 7011 "Shaper" purgeable {
    hotspot 7, 7
    "ooooo.....ooooo."
    "o###ooooooo###o."
    "o#o#########o#o."
    "o###ooooooo###o."
    "oo#oo.....oo#oo."
    ".o#o.......o#o.."
    ".o#o.......o#o.."
    ".o#o.......o#o.."
    ".o#o.......o#o.."
    ".o#o.......o#o.."
    "oo#oo.....oo#oo."
    "o###ooooooo###o."
    "o#o#########o#o."
    "o###ooooooo###o."
    "ooooo.....ooooo."
    "................"
}

resource 'CURS' 7012 "Frame tool" purgeable {
    hotspot 7, 7
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "ooooooo#oooooooo"
    "###############o"
    "ooooooo#oooooooo"
    "......o#oooooooo"
    "......o#oo#####o"
    "......o#oo#ooo#o"
    "......o#oo#o.o#o"
    "......o#oo#ooo#o"
    "......o#oo#####o"
    "......oooooooooo"
}

resource 'CURS' 7014 "Pen" purgeable {
    hotspot 0, 0
    "###oooo........."
    "##o###oooo......"
    "#o#ooo###o......"
    "o#o#oooo#oo....."
    "o#oo#oooo#o....."
    "o#ooo#ooo#oo...."
    "oo#ooo#ooo#o...."
    ".o#oooo#oo#o...."
    ".o##oooo#o#oo..."
    ".ooo##ooo#o#o..."
    "...ooo###o##oo.."
    ".....oooo##o#o.."
    "........ooo##o.."
    "..........oooo.."
    "................"
    "................"
}

resource 'CURS' 7015 "Add point" purgeable {
    hotspot 0, 0
    "##oooo.........."
    "#####ooo........"
    "o##oo##o........"
    "o#o#oooo........"
    "o#oo#oo........."
    "oo#oo#oo........"
    ".o#ooo#oo......."
    ".ooo.oo#oo......"
    "......oo#oooo..."
    ".......oooo#o..."
    "..........o#o..."
    ".......oooo#oooo"
    ".......o#######o"
    ".......oooo#oooo"
    "..........o#o..."
    "..........o#o..."
}

resource 'CURS' 7016 "Remove point" purgeable {
    hotspot 0, 0
    "##oooo.........."
    "#####ooo........"
    "o##oo##o........"
    "o#o#oooo........"
    "o#oo#oo........."
    "oo#oo#oo........"
    ".o#ooo#oo......."
    ".ooo.oo#oo......"
    "......oo#o......"
    ".......ooo......"
    "................"
    ".......ooooooooo"
    ".......o#######o"
    ".......ooooooooo"
    "................"
    "................"
}

resource 'CURS' 7018 "Convert point" purgeable {
    hotspot 0, 0
    "##oooo.........."
    "#####ooo........"
    "o##oo##o........"
    "o#o#oooo........"
    "o#oo#oo........."
    "oo#oo#oo........"
    ".o#ooo#oo......."
    ".ooo.oo#oo......"
    "......oo#o..ooo."
    ".......o#oooo#o."
    ".......oo#oo#oo."
    "........oo##oo.."
    "........oo##oo.."
    ".......oo#oo#oo."
    ".......o#oooo#o."
    ".......ooo..ooo."
}

resource 'CURS' 7019 "Direct selection on point" purgeable {
    hotspot 0, 0
    "#oo............."
    "##oo............"
    "#o#oo..........."
    "#oo#oo.........."
    "#ooo#oo........."
    "#oooo#oo........"
    "#ooooo#oo......."
    "#oooooo#oo......"
    "#ooooooo#oo....."
    "#oooooooo#oo...."
    "######oooo#oooo."
    "ooooooo.o#####o."
    "........o#####o."
    "........o#####o."
    "........o#####o."
    "........o#####o."
}

resource 'CURS' 7020 "Scissors" purgeable {
    hotspot 7, 7
    "....o#oooo#o...."
    "....oo#oo#oo...."
    ".....o#oo#o....."
    ".....oo##oo....."
    "......o##o......"
    "......o##o......"
    ".....oo##oo....."
    ".....o#oo#o....."
    "..oooo#oo#oooo.."
    ".oo###oooo###oo."
    ".o##o##oo##o##o."
    ".o#ooo#oo#ooo#o."
    ".o##o##oo##o##o."
    ".oo###oooo###oo."
    "..ooooo..ooooo.."
    "................"
}

resource 'CURS' 7021 "Text" purgeable {
    hotspot 7, 7
    "..oooooooooooo.."
    "..o#####o####o.."
    "..ooooo##ooooo.."
    "......o#oo......"
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "..ooooo#oooooo.."
    "..o#####o####o.."
    "..oooooooooooo.."
}

resource 'CURS' 7025 "Zoom out" purgeable {
    hotspot 6, 6
    "...ooooooo......"
    "..oo#####oo....."
    ".oo##ooo##oo...."
    "oo#ooooooo#oo..."
    "o##ooooooo##o..."
    "o#ooooooooo#o..."
    "o#oo#####oo#o..."
    "o#ooooooooo#o..."
    "o##ooooooo##o..."
    "oo#ooooooo#oo..."
    ".oo##ooo####oo.."
    "..oo#####oo##oo."
    "...ooooooooo##oo"
    "...........oo##o"
    "............oo##"
    ".............ooo"
}

resource 'CURS' 7026 "Crosshair" purgeable {
    hotspot 7, 7
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "ooooooo#oooooooo"
    "###############o"
    "ooooooo#oooooooo"
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......ooo......."
}

resource 'CURS' 7027 "Crosshair with dot" purgeable {
    hotspot 7, 7
    "......o#o......."
    "......o#oooooo.."
    "......o#oo###o.."
    "......o#oo###o.."
    "......o#oo###o.."
    "......o#oooooo.."
    "ooooooo#oooooooo"
    "###############o"
    "ooooooo#oooooooo"
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......ooo......."
}

resource 'CURS' 7031 "Zoom limit" purgeable {
    hotspot 6, 6
    "...ooooooo......"
    "..oo#####oo....."
    ".oo##ooo##oo...."
    "oo#ooooooo#oo..."
    "o##ooooooo##o..."
    "o#ooooooooo#o..."
    "o#ooooooooo#o..."
    "o#ooooooooo#o..."
    "o##ooooooo##o..."
    "oo#ooooooo#oo..."
    ".oo##ooo####oo.."
    "..oo#####oo##oo."
    "...ooooooooo##oo"
    "...........oo##o"
    "............oo##"
    ".............ooo"
}

resource 'CURS' 7051 "Eyedropper" purgeable {
    hotspot 15, 0
    "..........oooooo"
    "..........o#####"
    "..........o#####"
    ".........oo#####"
    "........oo######"
    ".......oo#######"
    "......oo##oooooo"
    ".....oo##oo....."
    "....oo##oo......"
    "...oo##oo......."
    "..oo##oo........"
    ".oo##oo........."
    "oo##oo.........."
    "o##oo..........."
    "##oo............"
    "#oo............."
}

resource 'CURS' 7052 "Headline text" purgeable {
    hotspot 7, 7
    ".oooooooooooooo."
    ".o############o."
    ".o#oooooooooo#o."
    ".o#oooooooo.o#o."
    ".o#oo#####o.o#o."
    ".o#oooo#ooo.o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#o..o#o...o#o."
    ".o#oooooooooo#o."
    ".o############o."
    ".oooooooooooooo."
}

resource 'CURS' 7053 "Resize vertical" purgeable {
    hotspot 7, 7
    ".....oo#oo......"
    "....oo###oo....."
    "...oo#o#o#oo...."
    "...o#oo#oo#o...."
    "...oooo#oooo...."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "......o#o......."
    "...oooo#oooo...."
    "...o#oo#oo#o...."
    "...oo#o#o#oo...."
    "....oo###oo....."
    ".....oo#oo......"
}

resource 'CURS' 7054 "Resize horizontal" purgeable {
    hotspot 7, 7
    "................"
    "................"
    "................"
    "..ooo......ooo.."
    ".oo#o......o#oo."
    "oo#oo......oo#oo"
    "o#oooooooooooo#o"
    "################"
    "o#oooooooooooo#o"
    "oo#oo......oo#oo"
    ".oo#o......o#oo."
    "..ooo......ooo.."
    "................"
    "................"
    "................"
    "................"
}

resource 'CURS' 7055 "Resize diagonal down" purgeable {
    hotspot 7, 7
    "ooooooo........."
    "o#####o........."
    "o##oooo........."
    "o#o#oo.........."
    "o#oo#oo........."
    "o#ooo#oo........"
    "ooo.oo#oo......."
    ".....oo#oo......"
    "......oo#oo....."
    ".......oo#oo.ooo"
    "........oo#ooo#o"
    ".........oo#oo#o"
    "..........oo#o#o"
    ".........oooo##o"
    ".........o#####o"
    ".........ooooooo"
}

resource 'CURS' 7056 "Resize diagonal up" purgeable {
    hotspot 7, 7
    ".........ooooooo"
    ".........o#####o"
    ".........oooo##o"
    "..........oo#o#o"
    ".........oo#oo#o"
    "........oo#ooo#o"
    ".......oo#oo.ooo"
    "......oo#oo....."
    ".....oo#oo......"
    "ooo.oo#oo......."
    "o#ooo#oo........"
    "o#oo#oo........."
    "o#o#oo.........."
    "o##oooo........."
    "o#####o........."
    "ooooooo........."
}

resource 'CURS' 7060 "Rotate 0" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooo..."
    "..oo########oo.."
    ".oo##oooooo##oo."
    ".o##oo....oo##o."
    ".o#oo......oo#o."
    "oo#o........o#oo"
    "o##o........o###"
    "o##o........o###"
    "oo#o........o###"
    ".o#oo......oo#oo"
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...oooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7061 "Rotate 315" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooo..."
    "..oo########oo.."
    ".oo##oooooo##oo."
    ".o##oo....oo##o."
    ".o#oo......oo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#oo.....ooo#o."
    ".o##oo....o###o."
    ".oo##oooooo###o."
    "..oo##########o."
    "...oooo##oooooo."
    "......oooo......"
}

resource 'CURS' 7062 "Rotate 270" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooo..."
    "..oo########oo.."
    ".oo##oooooo##oo."
    ".o##oo....oo##o."
    ".o#oo......oo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#oo......oo#o."
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...ooo###oooo..."
    ".....o###o......"
}

resource 'CURS' 7063 "Rotate 225" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooo..."
    "..oo########oo.."
    ".oo##oooooo##oo."
    ".o##oo....oo##o."
    ".o#oo......oo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#ooo.....oo#o."
    ".o###o....oo##o."
    ".o###oooooo##oo."
    ".o##########oo.."
    ".oooooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7064 "Rotate 180" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooo..."
    "..oo########oo.."
    ".oo##oooooo##oo."
    ".o##oo....oo##o."
    "oo#oo......oo#o."
    "o###o.......o#oo"
    "o###o.......o##o"
    "o###o.......o##o"
    "oo#oo.......o#oo"
    ".o#oo......oo#o."
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...oooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7065 "Rotate 135" purgeable {
    hotspot 7, 7
    "......oooo......"
    ".oooooo##oooo..."
    ".o##########oo.."
    ".o###oooooo##oo."
    ".o###o....oo##o."
    ".o#ooo.....oo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#oo......oo#o."
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...oooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7066 "Rotate 90" purgeable {
    hotspot 7, 7
    "......ooooo....."
    "...oooo###ooo..."
    "..oo########oo.."
    ".oo##oo###o##oo."
    ".o##oooooooo##o."
    ".o#oo......oo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#oo......oo#o."
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...oooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7067 "Rotate 45" purgeable {
    hotspot 7, 7
    "......oooo......"
    "...oooo##oooooo."
    "..oo##########o."
    ".oo##oooooo###o."
    ".o##oo....o###o."
    ".o#oo.....ooo#o."
    "oo#o........o#oo"
    "o##o........o##o"
    "o##o........o##o"
    "oo#o........o#oo"
    ".o#oo......oo#o."
    ".o##oo....oo##o."
    ".oo##oooooo##oo."
    "..oo########oo.."
    "...oooo##oooo..."
    "......oooo......"
}

resource 'CURS' 7068 "Rotation centre" purgeable {
    hotspot 7, 7
    "......o#o......."
    "......o#o......."
    "....ooo#ooo....."
    "...oo#####oo...."
    "..oo##o#o##oo..."
    "..o##oo#oo##o..."
    "ooo#ooo#ooo#oooo"
    "###############o"
    "ooo#ooo#ooo#oooo"
    "..o##oo#oo##o..."
    "..oo##o#o##oo..."
    "...oo#####oo...."
    "....ooo#ooo....."
    "......o#o......."
    "......o#o......."
    "......ooo......."
}
