# Menu 135, the object-states menu: the submenu "States and Presets" of the Object menu
# (its last item), where the presets and Store Document as Preset are chosen. Its commands
# also come from the object-name popup, the arrow keys and the state badges of objects
# with alternate states, and the menu command dispatcher runs them by item number:
#   1 edits the selected object's series (by its kind), 2 its web link,
#   5 and 6 show the previous and next state of every selected styled object,
#   8, 25 and 44 make or edit a button-state, animation-frame or target series,
#   51 stores the document's visible objects as one of the presets,
#   every other item applies the object preset of that number from the effects
#   library (the presets' previews: items 9-23, 26-42 and 45-49).

resource 'MENU' 135 "Object States" {
    title "States"
    item "Edit Series..."
    item "Web Link..."
    item "-"
    item "Show State" disabled
    item "Previous State"
    item "Next State"
    item "-"
    item "Button States..."
    item "Button Preset 1"
    item "Button Preset 2"
    item "Button Preset 3"
    item "Button Preset 4"
    item "Button Preset 5"
    item "Button Preset 6"
    item "Button Preset 7"
    item "Button Preset 8"
    item "Button Preset 9"
    item "Button Preset 10"
    item "Button Preset 11"
    item "Button Preset 12"
    item "Button Preset 13"
    item "Button Preset 14"
    item "Button Preset 15"
    item "-"
    item "Animation Frames..."
    item "Animation Preset 1"
    item "Animation Preset 2"
    item "Animation Preset 3"
    item "Animation Preset 4"
    item "Animation Preset 5"
    item "Animation Preset 6"
    item "Animation Preset 7"
    item "Animation Preset 8"
    item "Animation Preset 9"
    item "Animation Preset 10"
    item "Animation Preset 11"
    item "Animation Preset 12"
    item "Animation Preset 13"
    item "Animation Preset 14"
    item "Animation Preset 15"
    item "Animation Preset 16"
    item "Animation Preset 17"
    item "-"
    item "Target Series..."
    item "Target Preset 1"
    item "Target Preset 2"
    item "Target Preset 3"
    item "Target Preset 4"
    item "Target Preset 5"
    item "-"
    item "Store Document as Preset…"
}

# The question of item 51: which preset the document's visible, unlocked objects become.
# The popup (item 4) lists the presets by their names above; its menu (1240) is made
# from this menu while the dialog is open.
resource 'DLOG' 1240 "Store as Preset" {
    bounds { 120, 120, 260, 520 }
    proc 5
    visible
    items 1240
    title "Store as Preset"
}

resource 'DITL' 1240 "Store as Preset" {
    button { 100, 300, 120, 380 } "Store"
    button { 100, 200, 120, 280 } "Cancel"
    static disabled { 14, 20, 50, 380 } "The document's visible, unlocked objects replace the objects of the preset chosen below."
    control { 60, 20, 80, 380 } 1240
}

resource 'CNTL' 1240 "Preset" {
    bounds { 60, 20, 80, 380 }
    value 1
    min 1240
    max 1
    proc 1008
    title "Preset:"
    visible
}
