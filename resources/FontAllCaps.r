# STR# 301: the fonts that have capital letters only. Noting one of them as the current
# font sets the all-capitals flag, so that texts set in it are treated as capitals.

resource 'STR#' 301 "All-capitals fonts" purgeable {
    "Copperplate"
    "Copperplate Gothic Bold"
    "Copperplate Gothic Light"
    "Bank Gothic"
    "Castellar"
    "Engravers MT"
    "Felix Titling"
    "Trajan"
    "Trajan Pro"
    "Stencil"
    "Algerian"
    "Perpetua Titling MT"
}
