// Libraries that keep allocations for the life of the process on purpose: fontconfig
// keeps part of its parsed configuration even after FcFini, Qt's platform plugins leave
// D-Bus connection state behind, and Mesa's OpenGL driver (loaded by EGL, which the
// program never ends) keeps its screen. The leak checker of sanitizer builds, and of the
// fuzz harnesses (which link this file too), ignores them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\n";
}

// A run that met only the allocations above says nothing of them: the standard error
// stays for what the program itself has to say.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
