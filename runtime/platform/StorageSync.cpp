#include "runtime/platform/StorageSync.h"

namespace rt {

void SyncStorage() {}  // files written through WriteFileAtomic and the preference store are synced

}  // namespace rt
