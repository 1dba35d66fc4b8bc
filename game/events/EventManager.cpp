/*
 * Implements the parameterless events of the bus and hands out the listener ids, which the payload
 * channels use as well. Registering creates a name's list when needed; stopping, triggering and
 * counting only look the name up, so an unknown name is ignored or counts as zero.
 */
#include "game/events/EventManager.h"

namespace sushi {

namespace detail {
ListenerId NextListenerId() {
    // One counter serves all channels and names. It starts at 1, so a caller can use 0 for "not
    // registered".
    static ListenerId next = 1;
    return next++;
}
}  // namespace detail

ListenerId EventManager::StartListening(std::string_view eventName, std::function<void()> fn, const rt::Object* owner) {
    detail::ListenerKey key;
    if (owner) {
        key.ref.assign(owner);
        // Makes Raise test the handle before each call; without an owner the listener stays until
        // it is removed by id.
        key.tracked = true;
    }
    return Event(eventName).Add(std::move(key), std::move(fn), detail::NextListenerId());
}

void EventManager::StopListening(std::string_view eventName, ListenerId id) {
    // The id is searched for only under this name.
    if (auto* e = Find(eventName)) e->Remove(id);
}

void EventManager::TriggerEvent(std::string_view eventName) {
    if (auto* e = Find(eventName)) e->Raise(eventName);
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    const Parameterless* e = Find(eventName);
    return e ? e->size() : 0;
}

EventManager::Parameterless& EventManager::Event(std::string_view name) {
    auto it = _eventDictionary.find(name);
    if (it == _eventDictionary.end()) it = _eventDictionary.emplace(std::string(name), Parameterless{}).first;
    return it->second;
}

EventManager::Parameterless* EventManager::Find(std::string_view name) {
    auto it = _eventDictionary.find(name);
    return it == _eventDictionary.end() ? nullptr : &it->second;
}

const EventManager::Parameterless* EventManager::Find(std::string_view name) const {
    auto it = _eventDictionary.find(name);
    return it == _eventDictionary.end() ? nullptr : &it->second;
}

}  // namespace sushi
