# The menus: the menu bar's menus (by the item numbers the menu command dispatcher and the
# menu enabling rely on), their hierarchical submenus and the popup menus of the palettes
# and dialogs. Command-key modifiers and command IDs are given by the code that builds the
# bar; a separator keeps its item number so the numbers after it stay fixed.

resource 'MENU' 1 "Application" {
    title "Lettrovane"
    item "About Lettrovane..."
    item "Lettrovane on the Web"
    item "-"
    item "Preferences..." key ","
    item "-"
    item "Tutorials Online"
    item "Support Online"
    item "-"
    item "Check for Updates..."
    item "-"
    item "Quit Lettrovane" key "Q"
}

resource 'MENU' 128 "File" {
    title "File"
    item "New..." key "N"
    item "Open..." key "O"
    item "-"
    item "Open as Template..." key "O"
    item "-"
    item "Media Browser"
    item "-"
    item "Close" key "W"
    item "Save" key "S"
    item "Save As..." key "S"
    item "Revert to Saved"
    item "-"
    item "Import..." key "I"
    item "-"
    item "Save a Photoshop Copy..."
    item "Save as PDF..."
    item "Export EPS..."
    item "Export JPEG..."
    item "Export PNG..."
    item "Export TIFF..."
    item "Export PICT..."
    item "Export GIF..."
    item "-"
    item "Page Setup..." key "P"
    item "Print..." key "P"
    item "-"
    item "Document Setup..." key "D"
    item "Background Image..."
}

resource 'MENU' 129 "Edit" {
    title "Edit"
    item "Undo" key "Z"
    item "Redo" key "Z"
    item "-"
    item "Cut" key "X"
    item "Copy" key "C"
    item "Paste" key "V"
    item "Clear"
    item "-"
    item "Select All" key "A"
    item "Select None" key "A"
    item "Duplicate" key "D"
    item "-"
    item "Edit Text..." key "E"
    item "-"
    item "Copy Style" key "C"
    item "Paste Style" key "V"
    item "-"
    item "Special Characters..."
}

resource 'MENU' 130 "Object" {
    title "Object"
    item "Show Object List"
    item "Align and Distribute..."
    item "Picture Options..." key "I"
    item "-"
    item "Bring to Front" key "F"
    item "Bring Forward" key "F"
    item "Send Backward" key "B"
    item "Send to Back" key "B"
    item "-"
    item "Group" key "G"
    item "Ungroup" key "U"
    item "-"
    item "Lock" key "L"
    item "Unlock All" key "L"
    item "Hide" key "H"
    item "Show All" key "H"
    item "-"
    item "Flip..."
    item "Path Parameters..."
    item "-"
    item "Make Paths" key "M"
    item "Close Open Paths"
    item "-"
    item "Convert Text to Outlines"
    item "-"
    item "Unite Paths"
    item "Combine Groups"
    item "Subtract Front"
    item "Intersect Paths"
    item "Exclude Overlaps"
    item "Divide Paths"
    item "Trim Paths"
    item "Join Paths"
    item "-"
    item "States and Presets" key "\x1B" mark 135
}

resource 'MENU' 131 "View" {
    title "View"
    item "Tile Windows"
    item "Stack Windows"
    item "-"
    item "Zoom In" key "="
    item "Zoom Out" key "-"
    item "Fit in Window" key "0"
    item "Actual Size" key "1"
    item "Zoom" key "\x1B" mark 134
    item "-"
    item "Show Tool Palette"
    item "-"
    item "Show Rulers" key "R"
    item "Units..."
    item "-"
    item "Show Guides" key ";"
    item "Snap to Guides"
    item "Lock Guides"
    item "Clear Guides"
    item "-"
    item "Image Effects..."
    item "Open Image..."
    item "Developer" key "\x1B" mark 170
}

resource 'MENU' 132 "Shape" {
    title "Shape"
    item "Shape Options..."
    item "Envelope" key "\x1B" mark 139
    item "-"
    item "Rectangle"
    item "Arch Up"
    item "Arch Down"
    item "Bulge"
    item "Pinch"
    item "Wave"
    item "Flag"
    item "Rise"
    item "Fish"
    item "Slant Up"
    item "Slant Down"
    item "Perspective Left"
    item "Perspective Right"
    item "Fan"
    item "Cone"
    item "Diamond"
    item "Pennant"
    item "Shield"
    item "Circle"
    item "Oval"
}

resource 'MENU' 134 "Zoom" {
    title "Zoom"
    item "25%"
    item "50%"
    item "75%"
    item "100%"
    item "150%"
    item "200%"
    item "250%"
    item "300%"
    item "350%"
    item "400%"
    item "450%"
    item "500%"
    item "550%"
    item "600%"
    item "650%"
    item "700%"
    item "750%"
    item "800%"
}

resource 'MENU' 136 "Style Library" {
    title "Styles"
    item "Style Workshop..."
    item "Style Browser"
    item "-"
}

resource 'MENU' 139 "Shape Options" {
    title "Envelope"
    item "No Linking" key "1"
    item "Link Top and Bottom" key "2"
    item "Mirror Top and Bottom" key "3"
    item "Link Left and Right" key "4"
    item "Mirror Left and Right" key "5"
    item "-"
    item "Curve Top" key "["
    item "Curve Bottom" key "]"
    item "-"
    item "Double Bezier"
    item "Smooth Joins"
    item "-"
    item "Options..."
}

resource 'MENU' 140 "Font" {
    title "Font"
}

resource 'MENU' 144 "Text Effects" {
    title "Text"
    item "Show Fonts" key "T"
    item "Special Characters..."
    item "Typesetting Palette"
    item "Text Attributes..."
    item "-"
    item "-"
    item "-"
    item "Normal Case"
    item "All Capitals"
    item "Small Capitals"
    item "-"
    item "No Series"
    item "Colours by Letter"
    item "Colours by Word"
    item "Colours by Line"
    item "Images by Letter"
    item "Images by Word"
    item "Images by Line"
    item "-"
    item "No Effect"
    item "Wave"
    item "Bounce"
    item "Jitter"
    item "Tilt"
    item "Grow"
    item "Shrink"
    item "Ripple"
    item "Stagger"
}

resource 'MENU' 167 "Text Alignment" {
    title "Alignment"
    item "Left"
    item "Centre"
    item "Right"
    item "Justified"
    item "Force Justified"
}

resource 'MENU' 168 "Text Spacing" {
    title "Spacing"
    item "Tight"
    item "Normal"
    item "Loose"
    item "Very Loose"
}

resource 'MENU' 169 "Text Direction" {
    title "Direction"
    item "Left to Right"
    item "Right to Left"
    item "Top to Bottom"
}

resource 'MENU' 293 "Panel Kinds" {
    title "Panels"
    item "Straight Text"
    item "Circle Text"
    item "Straight Panel"
    item "Circle Panel"
    item "Picture"
    item "Path"
    item "Group"
}

resource 'MENU' 368 "Object Names" {
    title "Names"
    item "Untitled Object"
}

resource 'MENU' 193 "Fill Types" {
    title "Fill"
    item "Flat"
    item "Linear Blend"
    item "Radial Blend"
    item "Double Blend"
    item "Stepped"
    item "No Fill Series"
    item "Fill Series 1"
    item "Fill Series 2"
    item "Fill Series 3"
    item "Fill Series 4"
    item "Fill Series 5"
    item "Fill Series 6"
}

resource 'MENU' 194 "Shadow Fill Types" {
    title "Shadow Fill"
    item "Flat"
    item "Linear Blend"
    item "Radial Blend"
    item "Double Blend"
    item "Block"
    item "Zoom"
    item "Zoom Blend"
    item "Zoom Fade"
}

resource 'MENU' 195 "Effect Options" {
    title "Options"
    item "Swap Light and Shade"
    item "Light from the Opposite Side"
    item "Default Light Direction"
}

resource 'MENU' 196 "Outline Kinds" {
    title "Outline"
    item "None"
    item "Single"
    item "Double"
    item "Triple"
}

resource 'MENU' 197 "Blend In and Out" {
    title "Blend"
    item "Outward"
    item "Inward"
}

resource 'MENU' 198 "Block and Zoom Kinds" {
    title "Kind"
    item "Straight"
    item "Tapered"
    item "Perspective"
}

# The style workshop's fill options and the fill-type popup's (160): checked as the fill
# of the page is drawn: scaled or tiled, overprinted, filled or stroked.
resource 'MENU' 260 "Workshop Fill Options" {
    title "Fill Options"
    item "Scale to Fit"
    item "Tile"
    item "-"
    item "Overprint"
    item "-"
    item "Fill"
    item "Stroke"
}

resource 'MENU' 261 "Shadow Directions" {
    title "Direction"
    item "Down Right"
    item "Down Left"
    item "Up Right"
    item "Up Left"
}

resource 'MENU' 262 "Blend Modes" {
    title "Blend"
    item "Normal"
    item "Multiply"
    item "Screen"
    item "Overlay"
}

# The style workshop's window-bar menu: the active object's render level, the line
# options of the current style and adding the style to the library. Items 7 and 10 are
# not available yet.
resource 'MENU' 153 "Style Workshop" {
    title "Style Workshop"
    item "Draft Rendering"
    item "Normal Rendering"
    item "Fine Rendering"
    item "Best Rendering"
    item "-"
    item "Line Options…"
    item "Style Information…" disabled
    item "-"
    item "Add Style to Library"
    item "Library Manager…" disabled
}

# The View menu's Developer submenu: the OpenGL layer's test windows and checks.
resource 'MENU' 170 "Developer" {
    title "Developer"
    item "Texture-Range Window"
    item "OpenGL Capture Test"
    item "Surface Test Windows"
    item "Renderer Descriptions"
    item "-"
    item "Developer Keys"
    item "Bulge Demonstration"
    item "Model Viewer"
    item "View Transition"
    item "Core Image Window"
    item "Bevel View"
    item "Rubber Sheet Demonstration"
    item "Ripple Demonstration"
    item "Shadowed Room"
    item "Lighting Tutor"
    item "Folding Demonstrations"
    item "Network Browse Test"
    item "ATSUI Test"
    item "Image Wells"
    item "-"
    item "Log Editor Text"
    item "Log Editor String"
    item "Log Text Details"
    item "Change Text Object Test"
    item "Text Overlap: Fused"
    item "Text Overlap: Back to Front"
    item "Text Overlap: Front to Back"
}

resource 'MENU' 160 "Fill Options" {
    title "Fill Options"
    item "Scale to Fit"
    item "Tile"
    item "-"
    item "Overprint"
    item "-"
    item "Fill"
    item "Stroke"
}

# The colour popup's window-bar menu; its commands are not available yet.
resource 'MENU' 143 "Colour Popup" {
    title "Colours"
    item "New Colour…" disabled
    item "-"
    item "Edit Colour…" disabled
    item "-"
    item "Delete Colour" disabled
    item "-"
    item "Import Colour List…" disabled
    item "Export Colour List…" disabled
}

# The fill-type popup's album menu: five fixed items, then one item per album of the
# photo library, rebuilt whenever the popup is refreshed.
resource 'MENU' 149 "Photo Albums" {
    title "Albums"
    item "Photo Library" disabled
    item "Shotwell or the Pictures folder" disabled
    item "-"
    item "Albums" disabled
    item "-"
}

resource 'MENU' 161 "Line Widths" {
    title "Width"
    item "Hairline"
    item "1 pt"
    item "2 pt"
    item "4 pt"
    item "8 pt"
}

resource 'MENU' 162 "Line Styles" {
    title "Line"
    item "Solid"
    item "Dashed"
    item "Dotted"
}

# The star palette's window-bar menu; it carries no commands yet.
resource 'MENU' 163 "Star Palette" {
    title "Star"
    item "Star Presets" disabled
}

resource 'MENU' 164 "Style Library Popup" {
    title "Style Library"
    item "Apply to Selection"
    item "Show in Style Workshop"
}

resource 'MENU' 165 "Light Directions" {
    title "Light"
    item "Top Left"
    item "Top"
    item "Top Right"
    item "Left"
    item "Right"
    item "Bottom Left"
    item "Bottom"
    item "Bottom Right"
}

resource 'MENU' 166 "Object" {
    title "Object"
    item "Style Workshop"
    item "Draft Rendering"
    item "Normal Rendering"
    item "Fine Rendering"
    item "Best Rendering"
    item "-"
    item "Live Updates"
    item "-"
    item "Edit Text..."
    item "Text Attributes..."
    item "Make Paths"
    item "Convert Text to Outlines"
    item "-"
    item "Rename..."
    item "-"
    item "Duplicate"
    item "Delete"
    item "Select None"
    item "-"
    item "Copy Style"
    item "Paste Style"
    item "-"
    item "Flip..."
    item "Arrangement Options..."
    item "-"
    item "Rotate 180°"
    item "Rotate 90° Clockwise"
    item "Rotate 90° Counter-clockwise"
    item "-"
    item "Bring to Front"
    item "Bring Forward"
    item "Send Backward"
    item "Send to Back"
    item "-"
    item "Shape Options..."
    item "Shape Tool"
    item "-"
    item "No Linking"
    item "Link Top and Bottom"
    item "Mirror Top and Bottom"
    item "Link Left and Right"
    item "Mirror Left and Right"
    item "-"
    item "Curve Top"
    item "Curve Bottom"
    item "-"
    item "Double Bezier"
    item "Smooth Joins"
    item "-"
    item "Die-Cut Line"
    item "-"
    item "3D Model Contour"
}

resource 'MENU' 294 "Colour Tables" {
    title "Colour Tables"
}

# The style library popup of the dialogs: two fixed items, then the library's styles from
# item 3 on (filled in when the library loads); its preview of item n is style n - 3.
resource 'MENU' 295 "Library Styles" {
    title "Style"
    item "Current Style"
    item "-"
}

resource 'MENU' 297 "Colour Depths" {
    title "Depth"
    item "Black and White"
    item "16 Grays"
    item "256 Colours"
    item "Thousands"
    item "Millions"
}

# The shape preset popup: the Shape menu's presets (its items 4-23) as items 1-20; its
# preview of item n is the Shape menu's picture of item n + 3 (PICT 2000 + n - 1).
resource 'MENU' 298 "Shape Presets" {
    title "Shape"
    item "Rectangle"
    item "Arch Up"
    item "Arch Down"
    item "Bulge"
    item "Pinch"
    item "Wave"
    item "Flag"
    item "Rise"
    item "Fish"
    item "Slant Up"
    item "Slant Down"
    item "Perspective Left"
    item "Perspective Right"
    item "Fan"
    item "Cone"
    item "Diamond"
    item "Pennant"
    item "Shield"
    item "Circle"
    item "Oval"
}

resource 'MENU' 292 "Tool Icons" {
    title "Tools"
    item "Arrow"
    item "Text"
    item "Shape"
}

resource 'MENU' 296 "Object Icons" {
    title "Objects"
    item "Text"
    item "Panel"
    item "Picture"
}

resource 'MENU' 363 "Export Sizes" {
    title "Size"
    item "Actual Size"
    item "Fit Width"
    item "Fit Height"
}

resource 'MENU' 202 "Compression" {
    title "Compression"
    item "None"
    item "Low"
    item "Medium"
    item "High"
}

# The letter-shape popup: the Text menu's letter shapes (items 20-28) as its items 1-9;
# its preview of item n is the Text menu's picture of item n + 19 (PICT 3000 + n + 9).
resource 'MENU' 141 "Letter Shapes" {
    title "Letter Shape"
    item "No Effect"
    item "Wave"
    item "Bounce"
    item "Jitter"
    item "Tilt"
    item "Grow"
    item "Shrink"
    item "Ripple"
    item "Stagger"
}

resource 'MENU' 302 "Stroke Widths" {
    title "Stroke Widths"
    item "Thin"
    item "Medium"
    item "Thick"
}

resource 'MENU' 303 "Stroke Caps" {
    title "Stroke Caps"
    item "Butt"
    item "Round"
    item "Square"
}

resource 'MENU' 304 "Dash Patterns" {
    title "Dash Patterns"
    item "Solid"
    item "Dash"
    item "Dot"
    item "Dash Dot"
}

resource 'MENU' 305 "Arrow Heads" {
    title "Arrow Heads"
    item "None"
    item "Arrow"
    item "Circle"
    item "Square"
}

resource 'MENU' 306 "Arrow Tails" {
    title "Arrow Tails"
    item "None"
    item "Arrow"
    item "Circle"
    item "Square"
}

resource 'MENU' 307 "Gradient Steps" {
    title "Gradient Steps"
    item "Smooth"
    item "8 Steps"
    item "16 Steps"
}

resource 'MENU' 308 "Gradient Shapes" {
    title "Gradient Shapes"
    item "Linear"
    item "Radial"
    item "Square"
    item "Conical"
}

# The fill-series popup: the series kinds 0-6, the Text menu's items 12-18; its preview of
# item n is the Text menu's picture of item n + 11 (PICT 3000 + n + 2).
resource 'MENU' 147 "Fill Series" {
    title "Fill Series"
    item "No Series"
    item "Colours by Letter"
    item "Colours by Word"
    item "Colours by Line"
    item "Images by Letter"
    item "Images by Word"
    item "Images by Line"
}

resource 'MENU' 201 "JPEG Quality" {
    title "Quality"
    item "Low"
    item "Medium"
    item "High"
    item "Maximum"
}

resource 'MENU' 204 "Web Page Layout" {
    title "Layout"
    item "Single Image"
    item "Sliced Image"
}

resource 'MENU' 205 "Movie Formats" {
    title "Movie"
    item "QuickTime"
    item "MPEG-4"
}

resource 'MENU' 150 "Paste Options" {
    title "Paste"
    item "Paste as Object"
    item "Paste as Picture"
    item "Paste Text"
}
