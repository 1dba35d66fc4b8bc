// What this emscripten's libc declares but does not define.
#include <errno.h>
#include <sys/random.h>
#include <unistd.h>

// The browser's crypto.getRandomValues, through getentropy (at most 256 bytes a call).
ssize_t getrandom(void* buf, size_t len, unsigned flags) {
    (void)flags;
    if (len > 256) len = 256;
    if (getentropy(buf, len) != 0) return -1;
    return (ssize_t)len;
}
