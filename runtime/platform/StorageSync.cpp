#include "runtime/platform/StorageSync.h"

namespace rt {

// Nothing to do: WriteFileAtomic and the preference store already sync to the disk themselves.
void SyncStorage() {}

}  // namespace rt
