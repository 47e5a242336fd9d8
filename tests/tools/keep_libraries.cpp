// Preloaded into the program in the sanitizer build's window tests: dlclose does
// nothing, so every library that the program loads stays mapped until it ends.
// LeakSanitizer reports at exit and finds live blocks through the data of the
// libraries mapped then. Qt's Wayland client loads Mesa's EGL stack, and its DRI
// driver, which keeps blocks in its own globals, is unloaded as Qt shuts down: those
// blocks would be reported as leaks of "<unknown module>", a name that no suppression
// can match, while our own leaks go on being reported with their full stacks.
extern "C" int dlclose(void * /*handle*/)
{
    return 0;
}
