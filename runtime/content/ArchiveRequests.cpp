/*
 * Holds archive reads until a frame after the one they are stamped with, then runs them from a
 * PreUpdate hook.
 */
#include "runtime/content/ArchiveRequests.h"

#include "runtime/content/Archive.h"
#include "runtime/core/Time.h"

namespace rt {

void ArchiveRequests::Add(std::shared_ptr<ArchiveRequest> r) { _pending.push_back(std::move(r)); }

void ArchiveRequests::Poll() {
    if (_pending.empty()) return;
    const int64_t frame = Time::frameCount();
    // Completion callbacks may queue more reads: those wait for a later frame.
    std::vector<std::shared_ptr<ArchiveRequest>> due, later;
    for (auto& r : _pending) (r->_frame < frame ? due : later).push_back(std::move(r));
    // Replaced before anything runs, so an Add made by a callback lands in the new list and leaves
    // the loop over the due ones undisturbed.
    _pending = std::move(later);
    for (auto& r : due) r->Run();
}

namespace {
void Install(Engine& e) {
    e.AddHook(Phase::PreUpdate, [&e] {
        if (auto* s = e.FindService<ArchiveRequests>()) s->Poll();
    }, -50);
}
}  // namespace
RT_ENGINE_MODULE("ArchiveRequests", Install);

}  // namespace rt
