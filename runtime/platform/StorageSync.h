#pragma once

namespace rt {

// Makes what was just written to the data directory outlive the process. On the desktop the
// write itself is durable; in a browser the directory lives in memory and is copied to the
// page's database, so closing the tab right after a save loses nothing.
void SyncStorage();

}  // namespace rt
