#pragma once
// Included once per program, by the file that holds main(): LeakSanitizer asks for this at start
// in the sanitizer build (elsewhere it is an unused function).
// libdbus keeps one allocation for the life of the process once SDL's video starts where a display
// is set (a desktop session, Xvfb): not ours, and it would fail every GL test and the bake there.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
