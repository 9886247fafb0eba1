/*
 * Returns false at once, so a caller proceeds as after Cancel.
 */
#include "styles/LineOptionsDialog.h"

Boolean RunLineOptionsDialog()
{
    return false;
}
