// Fontconfig keeps part of its parsed configuration for the life of the process (even
// after FcFini); the leak checker of sanitizer builds is told to ignore it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
