/*
 * Maps event names to ordered listener lists for one payload type. Starting to listen creates a
 * name's list on demand through Event, while stopping and triggering go through Find and so never
 * add a name. Registration splits a listener into a key, used to recognise it later, and a
 * callable that the list invokes. Listeners run inside TriggerEvent, before it returns to its
 * caller.
 */
#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "game/events/EventListenerList.h"
#include "game/app/Singleton.h"

namespace sushi {

namespace detail {
// Together with std::equal_to<>, is_transparent lets the map be searched by string_view without
// building a std::string for each lookup. Stored names are hashed as views too, so both forms of a
// name give the same hash.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
ListenerId NextListenerId();
}  // namespace detail

// One channel of the event bus: events by name whose listeners take one S.
template <typename T, typename S>
class CustomEventManager : public Singleton<T> {
public:
    // Small values travel by value, objects by reference.
    using Param = std::conditional_t<std::is_scalar_v<S>, S, const S&>;
    using CustomEvent = detail::EventListenerList<Param>;

    void Initialize() override {}

    // C is deduced from the method alone, because type_identity_t keeps target out of deduction; a
    // derived object can thus register a method of its base. P may be S or const S&, as both decay
    // to S.
    template <typename C, typename P>
    requires std::same_as<std::decay_t<P>, S> ListenerId StartListening(std::string_view eventName,
                                                                        std::type_identity_t<C>* target,
                                                                        void (C::*method)(P)) {
        // The callable holds a bare pointer to target. Raise checks it only for targets derived
        // from rt::Object; another kind of target has to stop listening before it is destroyed.
        return Event(eventName).Add(
            detail::ListenerKey::Of(target, method), [target, method](Param v) { (target->*method)(v); },
            detail::NextListenerId());
    }
    // A plain callable; `owner` (optional) is a runtime object whose destruction drops it.
    ListenerId StartListening(std::string_view eventName, std::function<void(Param)> fn,
                              const rt::Object* owner = nullptr) {
        // The key gets no target or method type, so it never matches in a removal by method. Such
        // a listener goes by its id, or through its owner's destruction.
        detail::ListenerKey key;
        if (owner) {
            key.ref.assign(owner);
            key.tracked = true;
        }
        return Event(eventName).Add(std::move(key), std::move(fn), detail::NextListenerId());
    }

    template <typename C, typename P>
    requires std::same_as<std::decay_t<P>, S>
    void StopListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(P)) {
        // Registering the same pair twice makes two entries, and one call here removes only the
        // later of them.
        if (auto* e = Find(eventName)) e->Remove(detail::ListenerKey::Of(target, method));
    }
    void StopListening(std::string_view eventName, ListenerId id) {
        if (auto* e = Find(eventName)) e->Remove(id);
    }

    void TriggerEvent(std::string_view eventName, Param param) {
        if (auto* e = Find(eventName)) e->Raise(eventName, param);
    }

    size_t ListenerCount(std::string_view eventName) const {
        auto it = _eventDictionary.find(eventName);
        return it == _eventDictionary.end() ? 0 : it->second.size();
    }

protected:
    CustomEvent& Event(std::string_view name) {
        auto it = _eventDictionary.find(name);
        // An unordered_map keeps its elements in place as it grows, so a listener may register a
        // new name during a trigger without moving the list being raised.
        if (it == _eventDictionary.end()) it = _eventDictionary.emplace(std::string(name), CustomEvent{}).first;
        return it->second;
    }
    CustomEvent* Find(std::string_view name) {
        auto it = _eventDictionary.find(name);
        return it == _eventDictionary.end() ? nullptr : &it->second;
    }

private:
    // Emptied events stay: a name once used keeps its (possibly empty) list.
    std::unordered_map<std::string, CustomEvent, detail::NameHash, std::equal_to<>> _eventDictionary;
};

}  // namespace sushi
