// Linked into the sanitizer builds of the tests that open a window. SDL
// unloads the desktop libraries it opened for the window (X, dbus, Mesa...)
// when it quits; what they keep for their whole life is then reported lost
// at exit, with no library on its frames for a suppression to name. Here
// every library stays loaded until the process ends, so their memory is
// still theirs when the leak checker looks, and their true leaks carry
// their names for the suppressions of tests/lsan-desktop.supp.
extern "C" int dlclose(void*) { return 0; }

// Read by the leak checker as it starts; LSAN_OPTIONS still overrides it.
extern "C" const char* __lsan_default_options() { return "suppressions=" PIMO_DESKTOP_SUPPRESSIONS; }
