# The PostScript the writer includes: the path brackets and the program's procedure set
# "Lettrovane_header" (its head, its body and the separation variant of its head).
#
# An object's outline is written once as an array of path procedures, curcharprocs;
# curchar rebuilds the path from it, and each style part paints that path:
#   /curcharprocs [{ x y m x y l ... closepath }{ ... }] def
#   curchar fill      curchar stroke      curchar OutStroke

resource 'STR#' 270 "PostScript path brackets" purgeable {
    1: "/curcharprocs [{"
    2: "] def"
    3: "}"
    # Between the arcs of a full ring: drop the lone inner point, then close the outer circle.
    4: "newpath"
    5: "closepath"
}

# Head of the procedure set: opens the program's dictionary (the header closes it with
# "end") and sets the values a picture's placement adjusts.
resource 'WSTR' 270 "Lettrovane_header head" purgeable {
    "/LettrovaneDict 300 dict def LettrovaneDict begin"
    "/picOriginX 0 def /picOriginY 0 def /newXScale 1 def /newYScale 1 def /DoAdjust false def"
}

# The separation variant of the head: items 1 to 3 around the black generation and
# undercolour removal percentages, then 'WSTR' 273, then item 8.
resource 'STR#' 276 "Separation head" purgeable {
    1: "/LettrovaneDict 300 dict def LettrovaneDict begin /sepBG "
    2: " 100 div def /sepUCR "
    3: " 100 div def"
    8: "/DoAdjust false def /picOriginX 0 def /picOriginY 0 def /newXScale 1 def /newYScale 1 def"
}

# The separation rules: every colour operator is turned into the grey of the current
# plate's ink (the plate is chosen by executing cyan, magenta, yellow or black, or, for
# the plate of one custom colour, its name and spotplate). Custom colours put ink only on
# their own plate and knock out on the others; process colours put none on a custom plate.
resource 'WSTR' 273 "Separation rules" purgeable {
    " /sepPlate 3 def /sepSpot () def /sepSpotPlate false def"
    "/cyan {/sepPlate 0 def} def /magenta {/sepPlate 1 def} def /yellow {/sepPlate 2 def} def /black {/sepPlate 3 def} def"
    "/spotplate {/sepSpot exch def /sepSpotPlate true def} def"
    "/sepGray {systemdict /setgray get exec} def"
    "/sepInk {sepSpotPlate {pop pop pop pop 1 sepGray} {4 array astore sepPlate get 1 exch sub sepGray} ifelse} def"
    "/setcmykcolor {sepInk} def"
    "/setrgbcolor {/sb exch def /sg exch def /sr exch def /sc 1 sr sub def /sm 1 sg sub def /sy 1 sb sub def"
    " /sk sc sm lt {sc} {sm} ifelse dup sy gt {pop sy} if sepBG mul def /su sk sepUCR mul def"
    " sc su sub sm su sub sy su sub sk sepInk} def"
    "/setgray {dup dup setrgbcolor} def"
    "/spotink {/sst exch def /ssn exch def pop pop pop pop"
    " sepSpotPlate ssn sepSpot eq and {1 sst sub sepGray} {1 sepGray} ifelse} def"
}

# The body of the procedure set: path, paint, blend and placement procedures.
resource 'WSTR' 271 "Lettrovane_header body" purgeable {
    "/bdef {bind def} bind def /xdf {exch def} bdef"
    "/m {moveto} bdef /l {lineto} bdef /c {curveto} bdef /EXEC {exec} bdef"
    "/curcharprocs [] def /curchar {newpath curcharprocs {exec} forall} bdef"
    "/mymatrix matrix currentmatrix def /zqmatrix matrix currentmatrix def"
    # A stroke that shows only outside the outline: twice the width, clipped to the outside.
    "/OutStroke {gsave -32000 -32000 moveto 32000 -32000 lineto 32000 32000 lineto -32000 32000 lineto closepath"
    " eoclip curchar currentlinewidth 2 mul setlinewidth stroke grestore newpath} bdef"
    "/AvoidLimit {pop cvx exec} bdef"
    "/sop {pop} bdef /setrgbproc {} bdef /setpattern {pop pop pop pop} bdef"
    # Colour procedures of the blends: the position t (0 to 1) lies below their arguments.
    "/setforlog {} bdef"
    "/setrgb {/rd xdf /rs xdf /bd xdf /bs xdf /gd xdf /gs xdf /bt xdf"
    " rs rd bt mul add gs gd bt mul add bs bd bt mul add setrgbcolor} bdef"
    # Custom colours: their process components times the tint (a value of 1 is no ink).
    # (The separation rules define their own spotink first.)
    "currentdict /spotink known not {/spotink {/st xdf pop /sk xdf /sy xdf /sm xdf /sc xdf"
    " sc st mul sm st mul sy st mul sk st mul setcmykcolor} bdef} if"
    "/setcmyk {/v2 xdf /v1 xdf 6 -1 roll /bt xdf 1 v1 v2 v1 sub bt mul add sub spotink} bdef"
    "/setspotcolor {1 exch sub spotink} bdef"
    # Linear blends: clip to the outline, turn about the origin, paint bands across the
    # area toward the first colour from the second, which the writer hands first for a
    # plain blend (gradfill: the first colour at both ends, the second between). The
    # colours run over the box's extent along the blend's direction, as on the screen:
    # bdist is half of it; the bands reach bwide, half the box's diagonal, to either side.
    # (The colour procedures define bd for themselves.)
    "/blendsetup {/bm xdf /bn xdf /bproc xdf /bb xdf /br xdf /bt2 xdf /bl xdf /bang xdf /boy xdf /box xdf"
    " /bwide bl box sub dup mul bt2 boy sub dup mul add sqrt br box sub dup mul bt2 boy sub dup mul add sqrt 2 copy lt {exch} if pop"
    " bl box sub dup mul bb boy sub dup mul add sqrt br box sub dup mul bb boy sub dup mul add sqrt 2 copy lt {exch} if pop"
    " 2 copy lt {exch} if pop 1 add def"
    " /bdist br bl sub 2 div bang sin mul abs bb bt2 sub 2 div bang cos mul abs add def"
    " bdist 0.5 lt {/bdist 0.5 def} if box boy translate bang rotate} bdef"
    # The first and the last band reach out to bwide: a shape wider than its box along
    # the direction (a stroke's half width) takes the end colours there.
    "/blendbands {/bmirror xdf 0 1 bm {/bi xdf bi bm div bmirror {2 mul dup 1 gt {2 exch sub} if} {1 exch sub} ifelse bproc"
    " bwide neg bdist neg 2 bdist mul bi mul bm 1 add div add bi 0 eq {bwide bdist sub sub} if"
    " 2 bwide mul 2 bdist mul bm 1 add div 1.5 mul bi 0 eq bi bm eq or {bwide bdist sub add} if rectfill} for} bdef"
    "/dualfill {gsave blendsetup clip newpath false blendbands grestore newpath} bdef"
    "/eodualfill {gsave blendsetup eoclip newpath false blendbands grestore newpath} bdef"
    "/gradfill {gsave blendsetup clip newpath true blendbands grestore newpath} bdef"
    "/eogradfill {gsave blendsetup eoclip newpath true blendbands grestore newpath} bdef"
    # Radial blends: circles from the radius (first colour) in to the centre (second).
    "/burstsetup {/bm xdf /bn xdf /bproc xdf /brad xdf /boy xdf /box xdf} bdef"
    "/burstrings {0 1 bm {/bi xdf bi bm div bproc newpath box boy brad 1 bi bm div sub mul 0.5 add 0 360 arc fill} for} bdef"
    "/starburst {gsave burstsetup clip newpath burstrings grestore newpath} bdef"
    "/eostarburst {gsave burstsetup eoclip newpath burstrings grestore newpath} bdef"
    # Zoom and soft shadows: the outline filled in the blend's middle colour.
    # Zoom shadows: copies of the outline mapped from the object's box to boxes between
    # it and the far box, the palest first so that the darkest copy shows where they
    # overlap; the colour procedure takes the fade (0 the shadow colour, 1 the paper).
    "/zfill {/zfade xdf /zn xdf /zb2 xdf /zr2 xdf /zt2 xdf /zl2 xdf /zb1 xdf /zr1 xdf /zt1 xdf /zl1 xdf /zproc xdf"
    " zn 0 lt {/zn 0 def} if zfade 1 eq {0 1 zn} {zn -1 0} ifelse {/zi xdf /zt zn 0 eq {1} {zi zn div} ifelse def gsave"
    " zl1 zl2 zl1 sub zt mul add zt1 zt2 zt1 sub zt mul add translate"
    " zr1 zr2 zr1 sub zt mul add zl1 zl2 zl1 sub zt mul add sub zr1 zl1 sub div"
    " zb1 zb2 zb1 sub zt mul add zt1 zt2 zt1 sub zt mul add sub zb1 zt1 sub div scale"
    " zl1 neg zt1 neg translate"
    " zfade 1 eq {1 zt sub} {zfade 2 eq {zt} {0} ifelse} ifelse zproc curchar fill grestore} for newpath} bdef"
    "/dfill {pop pop pop 0.5 exch exec curchar fill} bdef"
    "/sfill {pop pop pop 0.5 exch exec curchar gsave fill grestore stroke} bdef"
    # A placed EPS file: ` begins it with its matrix, ~ ends it.
    "/` {/b4_Inc_state save def concat /dict_count countdictstack def /op_count count 1 sub def"
    " userdict begin /showpage {} def 0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit"
    " [] 0 setdash newpath false setoverprint} bdef"
    "/~ {count op_count sub {pop} repeat countdictstack dict_count sub {end} repeat b4_Inc_state restore} bdef"
}

# The starts of the plate, file and slug labels of printed marks; each opens the string
# that the writer closes after the plate name, the file name or the date.
resource 'STR#' 256 "Messages" purgeable {
    111: "(Plate: "
    112: "(Custom colour plate: "
    113: "(Document: "
    # The date slug at the foot of printed marks, closed with the date and time.
    114: "(Printed "
    # The file label of a tiled sheet's overlap.
    465: "(File: "
}
