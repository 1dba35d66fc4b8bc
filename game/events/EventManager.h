#pragma once
#include <concepts>
#include <string_view>
#include <type_traits>

#include "game/events/CustomEventManager.h"
#include "game/events/EventObject.h"
#include "game/events/NotSupportedException.h"
#include "runtime/core/ComponentType.h"
#include "runtime/core/GameObject.h"

namespace sushi {

// The process-wide event bus: events by name, delivered at once, in the order listeners
// registered. Parameterless events live here; bool, int, float, scene object (rt::GameObject*)
// and object (EventObject) payloads each have their own channel, so one name on two channels is
// two unrelated events. Any other payload type raises NotSupportedException.
//
// Listeners register with (name, this, &Class::Method) and are removed by the same triple, or by
// the id StartListening returns. Inside a callback a listener may start or stop listening (itself
// included) and trigger other events; the running trigger keeps to the list as it stood, skipping
// what was removed since. A listener that throws is logged; the others still run.
class EventManager : public Singleton<EventManager> {
public:
    class BoolEventManager : public CustomEventManager<BoolEventManager, bool> {};
    class IntEventManager : public CustomEventManager<IntEventManager, int> {};
    class FloatEventManager : public CustomEventManager<FloatEventManager, float> {};
    class SceneObjectEventManager : public CustomEventManager<SceneObjectEventManager, rt::GameObject*> {};
    class ObjectEventManager : public CustomEventManager<ObjectEventManager, EventObject> {
    public:
        using CustomEventManager::StartListening;
        using CustomEventManager::StopListening;

        // A listener that wants a P: the payload is checked, and a payload of another type is
        // logged and not delivered.
        template <typename P, typename C>
        requires(!std::same_as<P, EventObject>) ListenerId
            StartListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(const P&)) {
            return Event(eventName).Add(
                detail::ListenerKey::Of(target, method),
                [target, method, name = std::string(eventName)](const EventObject& o) {
                    if (const P* p = o.As<P>())
                        (target->*method)(*p);
                    else
                        rt::Log::Error("EventManager: {} carried {} where {} was expected; not delivered", name,
                                       o.has_value() ? rt::DemangledName(o.type()) : std::string("nothing"),
                                       rt::DemangledName(typeid(P)));
                },
                detail::NextListenerId());
        }
        template <typename P, typename C>
        requires(!std::same_as<P, EventObject>) void StopListening(std::string_view eventName,
                                                                   std::type_identity_t<C>* target,
                                                                   void (C::*method)(const P&)) {
            if (auto* e = Find(eventName)) e->Remove(detail::ListenerKey::Of(target, method));
        }
    };

    // The channel of a payload type, or void when there is none.
    template <typename S>
    using ChannelOf = std::conditional_t<
        std::is_same_v<S, bool>, BoolEventManager,
        std::conditional_t<
            std::is_same_v<S, int>, IntEventManager,
            std::conditional_t<
                std::is_same_v<S, float>, FloatEventManager,
                std::conditional_t<std::is_same_v<S, rt::GameObject*>, SceneObjectEventManager,
                                   std::conditional_t<std::is_same_v<S, EventObject>, ObjectEventManager, void>>>>>;

    template <typename S>
    static constexpr bool kSupported = !std::is_void_v<ChannelOf<S>>;
    template <typename S>
    using ParamOf = std::conditional_t<std::is_scalar_v<S>, S, const S&>;
    template <typename S>
    static NotSupportedException Unsupported() {
        return NotSupportedException(rt::DemangledName(typeid(S)));
    }

    void Initialize() override {}

    // Parameterless events.
    template <typename C>
    ListenerId StartListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)()) {
        return Event(eventName).Add(
            detail::ListenerKey::Of(target, method), [target, method] { (target->*method)(); },
            detail::NextListenerId());
    }
    ListenerId StartListening(std::string_view eventName, std::function<void()> fn, const rt::Object* owner = nullptr);
    template <typename C>
    void StopListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)()) {
        if (auto* e = Find(eventName)) e->Remove(detail::ListenerKey::Of(target, method));
    }
    void StopListening(std::string_view eventName, ListenerId id);
    void TriggerEvent(std::string_view eventName);

    // Payload events, forwarded to the channel of S (deduced from the method when not given).
    template <typename C, typename P>
    ListenerId StartListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(P)) {
        return StartListening<std::decay_t<P>, C, P>(eventName, target, method);
    }
    template <typename S, typename C, typename P>
    ListenerId StartListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(P)) {
        if constexpr (!kSupported<S>)
            throw Unsupported<S>();
        else
            return ChannelOf<S>::Instance()->StartListening(eventName, target, method);
    }
    template <typename S>
    ListenerId StartListening(std::string_view eventName, std::function<void(ParamOf<S>)> fn,
                              const rt::Object* owner = nullptr) {
        if constexpr (!kSupported<S>)
            throw Unsupported<S>();
        else
            return ChannelOf<S>::Instance()->StartListening(eventName, std::move(fn), owner);
    }
    template <typename C, typename P>
    void StopListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(P)) {
        StopListening<std::decay_t<P>, C, P>(eventName, target, method);
    }
    template <typename S, typename C, typename P>
    void StopListening(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(P)) {
        if constexpr (!kSupported<S>)
            throw Unsupported<S>();
        else
            ChannelOf<S>::Instance()->StopListening(eventName, target, method);
    }
    template <typename S>
    void StopListening(std::string_view eventName, ListenerId id) {
        if constexpr (!kSupported<S>)
            throw Unsupported<S>();
        else
            ChannelOf<S>::Instance()->StopListening(eventName, id);
    }
    template <typename S>
    void TriggerEvent(std::string_view eventName, const S& param) {
        if constexpr (!kSupported<S>)
            throw Unsupported<S>();
        else
            ChannelOf<S>::Instance()->TriggerEvent(eventName, param);
    }

    // Object listeners that want a particular type P (checked at each trigger).
    template <typename P, typename C>
    ListenerId StartListeningObject(std::string_view eventName, std::type_identity_t<C>* target,
                                    void (C::*method)(const P&)) {
        return ObjectEventManager::Instance()->StartListening(eventName, target, method);
    }
    template <typename P, typename C>
    void StopListeningObject(std::string_view eventName, std::type_identity_t<C>* target, void (C::*method)(const P&)) {
        ObjectEventManager::Instance()->StopListening(eventName, target, method);
    }

    size_t ListenerCount(std::string_view eventName) const;

private:
    using Parameterless = detail::EventListenerList<>;
    Parameterless& Event(std::string_view name);
    Parameterless* Find(std::string_view name);
    const Parameterless* Find(std::string_view name) const;

    std::unordered_map<std::string, Parameterless, detail::NameHash, std::equal_to<>> _eventDictionary;
};

}  // namespace sushi
