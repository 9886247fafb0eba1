# The procedure sets an Illustrator-form EPS file carries in its prolog, so that any
# PostScript reader (a printer, Ghostscript, a page the file is placed in) can draw it.
# They are our own: they define exactly the operators and the setup and trailer calls the
# Illustrator-form writer uses, under the names the form's header and trailer call.
#
# The dictionaries live in userdict and are begun by the setup's initialize calls and
# ended by the trailer's terminate calls, in reverse order:
#   Adobe_blend_AI5 (gradients), Adobe_Illustrator_AI5 (paths, colours, painting),
#   and above them Adobe_Illustrator_AI5_vars, which holds the drawing state.
#
# Painting: every path operator paints at once, except inside a compound path (*u ... *U),
# where the paint is kept until *U fills all of its subpaths together by the even-odd rule,
# and inside a gradient instance (Bb ... BB), where the fill is the gradient's shading.

resource 'TEXT' 1011 "Adobe_level2_AI5" purgeable {
    "%%BeginResource: procset Adobe_level2_AI5 1.0 0"
    "%%Title: (Level 2 support of the Illustrator form)"
    "%%Version: 1.0 0"
    "userdict /Adobe_level2_AI5 8 dict dup begin put"
    "/initialize {} def /terminate {} def"
    "end"
    "%%EndResource"
}

resource 'TEXT' 1012 "Adobe_Illustrator_AI5" purgeable {
    "%%BeginResource: procset Adobe_Illustrator_AI5 1.0 0"
    "%%Title: (Paths, colours and painting of the Illustrator form)"
    "%%Version: 1.0 0"
    "userdict /Adobe_Illustrator_AI5_vars 64 dict put"
    "userdict /Adobe_Illustrator_AI5 96 dict dup begin put"
    "/initialize {Adobe_Illustrator_AI5 begin Adobe_Illustrator_AI5_vars begin"
    " /_fc {0 setgray} def /_sc {0 setgray} def /_cp false def /_pend false def /_pf false def /_ps false def"
    " /_grad false def /_gradients 16 dict def"
    " 0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath} def"
    "/terminate {end end} def"
    # Colours: fill (lower case) and stroke (upper case) colours are kept apart.
    "/g {[exch /setgray load] cvx /_fc exch def} def"
    "/G {[exch /setgray load] cvx /_sc exch def} def"
    # Process colours are shown as the program shows them: each ink takes away its
    # share of the light (1 - c) x (1 - k), not through a press profile.
    "/_c2r {1 exch sub /_kk exch def 3 {1 exch sub _kk mul 3 1 roll} repeat} def"
    "/k {_c2r [4 1 roll /setrgbcolor load] cvx /_fc exch def} def"
    "/K {_c2r [4 1 roll /setrgbcolor load] cvx /_sc exch def} def"
    # A custom colour: c m y k (name) t, the process inks times 1 - t.
    "/_tint {1 exch sub exch pop /_t exch def 4 {_t mul 4 1 roll} repeat} def"
    "/x {_tint k} def /X {_tint K} def"
    # Graphics state.
    "/w {setlinewidth} def /j {setlinejoin} def /J {setlinecap} def /M {setmiterlimit} def"
    "/d {setdash} def /i {setflat} def /D {pop} def /A {pop} def /O {pop} def /R {pop} def"
    # Path construction.
    "/m {moveto} def /l {lineto} def /L {lineto} def /c {curveto} def /C {curveto} def"
    "/v {currentpoint 6 2 roll curveto} def /V {currentpoint 6 2 roll curveto} def"
    "/y {2 copy curveto} def /Y {2 copy curveto} def"
    "/u {} def /U {} def /annotatepage {} def"
    # Painting: close fill stroke _op.
    "/_F {gsave _fc _cp {eofill} {fill} ifelse grestore} def"
    "/_S {gsave _sc stroke grestore} def"
    "/_op {/_ds exch def /_df exch def {closepath} if"
    " _grad {_df _ds or {_gfill} if}"
    " {_cp {/_pend true def /_pf _pf _df or def /_ps _ps _ds or def} {_df {_F} if _ds {_S} if newpath} ifelse}"
    " ifelse} def"
    "/f {true true false _op} def /F {false true false _op} def"
    "/s {true false true _op} def /S {false false true _op} def"
    "/b {true true true _op} def /B {false true true _op} def"
    "/n {false false false _op} def /N {false false false _op} def"
    "/*u {/_cp true def /_pend false def /_pf false def /_ps false def newpath} def"
    "/*U {_pend {_pf {_F} if _ps {_S} if} if /_cp false def /_pend false def newpath} def"
    # A gradient fill: the shading clipped to the path, or the flat fill colour where the
    # reader has no shadings.
    "/_gfill {/shfill where {pop gsave _cp {eoclip} {clip} ifelse newpath _gshade grestore} {_F} ifelse} def"
    "end"
    "%%EndResource"
}

resource 'TEXT' 1014 "Adobe_screens_AI5" purgeable {
    "%%BeginResource: procset Adobe_screens_AI5 1.1 0"
    "%%Title: (Screens of the Illustrator form)"
    "%%Version: 1.1 0"
    "userdict /Adobe_screens_AI5 8 dict dup begin put"
    "/initialize {} def /terminate {} def"
    "end"
    "%%EndResource"
}

# Gradients. A definition is
#   (name) radial stops Bd [ ramps model [ stop ... BD
# where each stop is its colour (g 0, c m y k 1, or c m y k (name) t 3), its midpoint and
# its ramp point (0 to 100); the colours between the stops are interpolated, and the hex
# ramps are left to readers that want them. An instance is
#   Bb [0 0 0 0 Bh] flag (name) x y angle length a b c d tx ty Bg {a b c d tx ty Bm|Bc}
#   <paint operator> flag BB
# A radial gradient fills circles about (x, y): ramp point 0 at the centre, 100 at length.
# A linear one is drawn piece by piece as its matrices place them on the unit square: the
# first Bc cap in the colour of ramp point 0, then each Bm ramp, which runs from ramp
# point 0 at the start edge towards 100 (two ramps share the way), then the end cap in the
# colour of 100.
# Flag 2 strokes the path afterwards.
resource 'TEXT' 1016 "Adobe_blend_AI5" purgeable {
    "%%BeginResource: procset Adobe_blend_AI5 1.3 0"
    "%%Title: (Gradients of the Illustrator form)"
    "%%Version: 1.3 0"
    "userdict /Adobe_blend_AI5 48 dict dup begin put"
    "/initialize {pop pop Adobe_blend_AI5 begin} def /terminate {end} def"
    "/Bn {pop} def"
    "/Bd {pop /_dtype exch def /_dname exch def} def"
    "/BD {counttomark array astore /_gst exch def pop cleartomark _gdef} def"
    # The stops read from the last: [ramp point as 0 to 1, components] each.
    # Process colours become the program's RGB, as the k operator shows them.
    "/_c2r {1 exch sub /_kk exch def 3 {1 exch sub _kk mul 3 1 roll} repeat} def"
    "/_gstop {_gst _gi get 100 div _gst _gi 2 sub get dup 0 eq"
    " {pop [_gst _gi 3 sub get] /_gi _gi 4 sub def}"
    " {1 eq {[_gst _gi 6 sub 4 getinterval aload pop _c2r] /_gi _gi 7 sub def}"
    " {/_t 1 _gst _gi 3 sub get sub def [_gst _gi 8 sub 4 getinterval {_t mul} forall _c2r] /_gi _gi 9 sub def}"
    " ifelse} ifelse 2 array astore} def"
    "/_gsort {/_ga exch def _ga length 1 sub -1 1 {1 sub 0 1 3 -1 roll {/_gj exch def"
    " _ga _gj get 0 get _ga _gj 1 add get 0 get gt"
    " {_ga _gj get _ga _gj 1 add get _ga exch _gj exch put _ga exch _gj 1 add exch put} if} for} for _ga} def"
    "/_gfunction {/_ga exch def _ga length 1 eq {/_ga [_ga 0 get dup] def} if"
    " << /FunctionType 3 /Domain [0 1]"
    " /Functions [0 1 _ga length 2 sub {/_gj exch def << /FunctionType 2 /Domain [0 1] /N 1"
    " /C0 _ga _gj get 1 get /C1 _ga _gj 1 add get 1 get >>} for]"
    " /Bounds [1 1 _ga length 2 sub {_ga exch get 0 get} for]"
    " /Encode [0 1 _ga length 2 sub {pop 0 1} for] >>} def"
    "/_gdef {/_gi _gst length 1 sub def mark {_gi 0 lt {exit} if _gstop} loop ] _gsort"
    " dup 0 get 1 get length 1 eq {/DeviceGray} {/DeviceRGB} ifelse /_gcs exch def _gfunction /_gfn exch def"
    " _gst length 0 gt {_gradients _dname [_dtype _gcs _gfn] put} if} def"
    "/Bb {/_grad true def} def"
    "/Bh {pop pop pop pop} def"
    "/Bg {6 {pop} repeat /_glen exch def /_gang exch def /_goy exch def /_gox exch def /_gnm exch def pop"
    " _glen abs 0.01 lt {/_glen 0.01 def} if /_gms 0 def /_gmarr 16 array def"
    " _gradients _gnm known"
    " {_gradients _gnm get aload pop /_gfn exch def /_gcs exch def /_gr exch def"
    " /_gsh << /ShadingType _gr 0 ne {3} {2} ifelse /ColorSpace _gcs /Function _gfn /Extend [true true]"
    " /Coords _gr 0 ne {[_gox _goy 0 _gox _goy _glen]}"
    " {[_gox _goy _gox _gang cos _glen mul add _goy _gang sin _glen mul add]} ifelse >> def}"
    " {/_grad false def} ifelse} def"
    "/_gadd {2 array astore _gms 16 lt {_gmarr _gms 3 -1 roll put /_gms _gms 1 add def} {pop} ifelse} def"
    "/Bm {6 array astore false _gadd} def /Bc {6 array astore true _gadd} def"
    # One piece on the unit square: the ramp points from e0 at its left to e1 at its right.
    "/_gpiece {[3 1 roll] /_genc exch def"
    " << /ShadingType 2 /ColorSpace _gcs /Coords [0 0 1 0] /Extend [true true]"
    " /Function << /FunctionType 3 /Domain [0 1] /Functions [_gfn] /Bounds [] /Encode _genc >> >> shfill} def"
    "/_glinear {/_gn 0 def 0 1 _gms 1 sub {_gmarr exch get 1 get not {/_gn _gn 1 add def} if} for"
    " /_gj 0 def /_gstart true def"
    " 0 1 _gms 1 sub {_gmarr exch get aload pop /_gisc exch def /_gmx exch def"
    " _gmx 0 get _gmx 3 get mul _gmx 1 get _gmx 2 get mul sub abs 0.000001 gt"
    " {gsave _gmx concat 0 0 1 1 rectclip"
    " _gisc {_gstart {0 0} {1 1} ifelse _gpiece}"
    " {_gj _gn div _gj 1 add _gn div _gpiece /_gj _gj 1 add def} ifelse grestore} if"
    " _gisc {/_gstart false def} if} for} def"
    "/_gshade {_gr 0 ne _gms 0 eq or {_gsh shfill} {_glinear} ifelse} def"
    "/BB {_grad {2 eq {_S} if newpath /_pend false def} {pop} ifelse /_grad false def} def"
    "end"
    "%%EndResource"
}
