// Built only with the sanitizers: libgettextpo keeps a few bytes of its
// parser and of its message checks that no call of its interface releases.
// They are its own, not this program's, so LeakSanitizer is told to pass
// over them.
extern "C" const char *__lsan_default_suppressions() { return "leak:libgettextpo.so\n"; }
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }
