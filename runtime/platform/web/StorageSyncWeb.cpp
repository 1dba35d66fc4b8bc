// The data directory is an IDBFS mount (the page mounts it before the game starts). Syncs run on
// the browser's main thread; one asked for while another runs follows it, so the last write lands.
#include <emscripten/emscripten.h>

#include "runtime/platform/StorageSync.h"

namespace rt {

void SyncStorage() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.syncStorage) Module.syncStorage();
    });
}

}  // namespace rt
