# The shape presets ('SHAP' 256): the envelopes new objects take from the shape tool and
# that the Shape menu and the shape grid apply. Entry n is shape index n; the Shape menu's
# items 4-23 are entries 0-19 under the same names, the shape grid shows entries 0-44 and
# entry 45 is the working slot. Each edge is drawn in a 100 x 100 box, as its left end,
# two control points and its right end (h v); "curve" makes the edge a Bezier curve.
# Arcs are circle bands: start angle and extent in degrees (0 at the top, clockwise).

resource 'SHAP' 256 "Shape presets" {
    # 0 Rectangle
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 0 100, 33 100, 67 100, 100 100 }
    # 1 Arch Up
    shape { top 0 0, 33 -30, 67 -30, 100 0 curve bottom 0 100, 33 70, 67 70, 100 100 curve }
    # 2 Arch Down
    shape { top 0 0, 33 30, 67 30, 100 0 curve bottom 0 100, 33 130, 67 130, 100 100 curve }
    # 3 Bulge
    shape { top 0 0, 33 -30, 67 -30, 100 0 curve bottom 0 100, 33 130, 67 130, 100 100 curve }
    # 4 Pinch
    shape { top 0 0, 33 30, 67 30, 100 0 curve bottom 0 100, 33 70, 67 70, 100 100 curve }
    # 5 Wave
    shape { top 0 0, 33 -30, 67 30, 100 0 curve bottom 0 100, 33 70, 67 130, 100 100 curve }
    # 6 Flag
    shape { top 0 0, 33 30, 67 -30, 100 0 curve bottom 0 100, 33 130, 67 70, 100 100 curve }
    # 7 Rise
    shape { top 0 30, 50 30, 50 0, 100 0 curve bottom 0 100, 50 100, 50 70, 100 70 curve }
    # 8 Fish
    shape { top 0 20, 33 -20, 67 -20, 100 40 curve bottom 0 80, 33 120, 67 120, 100 60 curve }
    # 9 Slant Up
    shape { top 0 20, 33 13, 67 7, 100 0 bottom 0 100, 33 93, 67 87, 100 80 }
    # 10 Slant Down
    shape { top 0 0, 33 7, 67 13, 100 20 bottom 0 80, 33 87, 67 93, 100 100 }
    # 11 Perspective Left
    shape { top 0 25, 33 17, 67 8, 100 0 bottom 0 75, 33 83, 67 92, 100 100 }
    # 12 Perspective Right
    shape { top 0 0, 33 8, 67 17, 100 25 bottom 0 100, 33 92, 67 83, 100 75 }
    # 13 Fan
    shape { top 0 0, 33 -30, 67 -30, 100 0 curve bottom 30 100, 43 100, 57 100, 70 100 }
    # 14 Cone
    shape { top 35 0, 45 0, 55 0, 65 0 bottom 0 100, 33 100, 67 100, 100 100 }
    # 15 Diamond
    shape { top 0 50, 50 -50, 50 -50, 100 50 curve bottom 0 50, 50 150, 50 150, 100 50 curve }
    # 16 Pennant
    shape { top 0 0, 33 13, 67 27, 100 40 bottom 0 100, 33 87, 67 73, 100 60 }
    # 17 Shield
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 0 70, 33 130, 67 130, 100 70 curve }
    # 18 Circle
    arc { start 0 extent 360 thickness 3000 }
    # 19 Oval
    shape { top 0 50, 0 -15, 100 -15, 100 50 curve bottom 0 50, 0 115, 100 115, 100 50 curve }
    # 20 Arc Top
    arc { start 270 extent 180 thickness 3000 }
    # 21 Arc Bottom
    arc { start 90 extent 180 thickness 3000 }
    # 22 Rainbow
    shape { top 0 20, 33 -25, 67 -25, 100 20 curve bottom 0 100, 33 55, 67 55, 100 100 curve }
    # 23 Valley
    shape { top 0 0, 33 30, 67 30, 100 0 curve bottom 0 100, 33 100, 67 100, 100 100 }
    # 24 Hill
    shape { top 0 0, 33 -30, 67 -30, 100 0 curve bottom 0 100, 33 100, 67 100, 100 100 }
    # 25 Bridge
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 0 100, 33 70, 67 70, 100 100 curve }
    # 26 Squeeze
    shape { top 0 0, 33 15, 67 15, 100 0 curve bottom 0 100, 33 85, 67 85, 100 100 curve }
    # 27 Inflate
    shape { top 0 0, 33 -15, 67 -15, 100 0 curve bottom 0 100, 33 115, 67 115, 100 100 curve }
    # 28 Double Wave
    shape { top 0 0, 33 -40, 67 40, 100 0 curve bottom 0 100, 33 60, 67 140, 100 100 curve }
    # 29 Ribbon
    shape { top 0 10, 33 -10, 67 30, 100 10 curve bottom 0 90, 33 70, 67 110, 100 90 curve }
    # 30 Trapezoid Up
    shape { top 15 0, 38 0, 62 0, 85 0 bottom 0 100, 33 100, 67 100, 100 100 }
    # 31 Trapezoid Down
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 15 100, 38 100, 62 100, 85 100 }
    # 32 Italic
    shape { top 20 0, 53 0, 87 0, 120 0 bottom 0 100, 33 100, 67 100, 100 100 }
    # 33 Back Slant
    shape { top -20 0, 13 0, 47 0, 80 0 bottom 0 100, 33 100, 67 100, 100 100 }
    # 34 Tilt Up
    shape { top 0 40, 33 27, 67 13, 100 0 bottom 0 100, 33 87, 67 73, 100 60 }
    # 35 Tilt Down
    shape { top 0 0, 33 13, 67 27, 100 40 bottom 0 60, 33 73, 67 87, 100 100 }
    # 36 Bow Up
    shape { top 0 0, 33 -15, 67 -15, 100 0 curve bottom 0 100, 33 85, 67 85, 100 100 curve }
    # 37 Bow Down
    shape { top 0 0, 33 15, 67 15, 100 0 curve bottom 0 100, 33 115, 67 115, 100 100 curve }
    # 38 Swell Top
    shape { top 0 0, 33 -45, 67 -45, 100 0 curve bottom 0 100, 33 100, 67 100, 100 100 }
    # 39 Swell Bottom
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 0 100, 33 145, 67 145, 100 100 curve }
    # 40 Quarter Arc
    arc { start 315 extent 90 thickness 3000 }
    # 41 Wide Arc Top
    arc { start 240 extent 240 thickness 3000 }
    # 42 Wide Arc Bottom
    arc { start 60 extent 240 thickness 3000 }
    # 43 Thin Ring
    arc { start 0 extent 360 thickness 1500 }
    # 44 Lower Quarter Arc
    arc { start 135 extent 90 thickness 3000 }
    # 45 the working slot
    shape { top 0 0, 33 0, 67 0, 100 0 bottom 0 100, 33 100, 67 100, 100 100 }
}
