// Libraries that keep allocations for the life of the process on purpose: fontconfig
// keeps part of its parsed configuration even after FcFini, and Qt's platform plugins
// leave D-Bus connection state behind. The leak checker of sanitizer builds ignores them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
