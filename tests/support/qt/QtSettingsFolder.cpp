// Qt's widgets keep their own state (a file dialog's folders and columns) in a settings
// file whose folder Qt settles on first use and writes whenever a dialog goes. A test
// that points the settings folder at a folder of its own, and removes it afterwards,
// would otherwise leave that file behind in a folder made again after the test. It is
// kept in the test program's own settings folder instead, from the start.
#include <QSettings>

const char* lv_test_config_home();

namespace {

const bool gQtSettingsPinned = [] {
    const QString folder = QString::fromUtf8(lv_test_config_home());
    if (folder.isEmpty())
        return false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    return true;
}();

} // namespace
