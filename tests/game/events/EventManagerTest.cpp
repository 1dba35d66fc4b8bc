/*
 * Tests the event bus that connects components by event name: registration, removal, dispatch
 * order, payload types and failures. Listeners are kept apart by name and by payload type, so one
 * name can serve several independent channels. The tests create a world first, then fetch the bus,
 * register listeners that write to a trace, trigger, and compare the trace. Much of the attention
 * goes to changes made in the middle of a dispatch and to components destroyed while still
 * registered, where a careless bus would call into freed memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/AppConst.h"
#include "game/events/EventManager.h"
#include "runtime/core/Behaviour.h"
#include "tests/support/World.h"

namespace sushi {
namespace {

using Trace = std::vector<std::string>;

// A component that records what it hears, and can be told to act inside a callback.
class Ear : public rt::Behaviour {
public:
    std::string label;
    // Must be set before the first event arrives, since the callbacks write through it unchecked;
    // MakeEar does this. The trace belongs to the test.
    Trace* trace = nullptr;
    std::function<void()> onHeard;

    void Heard() {
        // Recorded before the extra action runs, so a listener that removes itself in onHeard
        // still shows that it was called.
        trace->push_back(label);
        if (onHeard) onHeard();
    }
    void HeardInt(int v) { trace->push_back(label + ":" + std::to_string(v)); }
    void HeardOther() { trace->push_back(label + "-other"); }
};

Ear* MakeEar(const std::string& label, Trace& trace) {
    auto* ear = rt::GameObject::Create(label)->AddComponent<Ear>();
    ear->label = label;
    ear->trace = &trace;
    return ear;
}

TEST(EventManager, CallsListenersInRegistrationOrderAndOnlyThoseOfTheName) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    Ear* a = MakeEar("A", trace);
    Ear* b = MakeEar("B", trace);
    Ear* c = MakeEar("C", trace);
    bus->StartListening(AppConst::EVENT_COIN_CHANGED, a, &Ear::Heard);
    bus->StartListening(AppConst::EVENT_COIN_CHANGED, b, &Ear::Heard);
    // Registered under another name, so C must be missing from the trace.
    bus->StartListening(AppConst::EVENT_ON_COINS_COLLECTED, c, &Ear::Heard);

    bus->TriggerEvent(AppConst::EVENT_COIN_CHANGED);
    EXPECT_EQ(trace, (Trace{"A", "B"}));

    trace.clear();
    // A name without listeners is not an error; the trigger simply reaches nobody.
    bus->TriggerEvent("EVENT_NOBODY_LISTENS");
    EXPECT_TRUE(trace.empty());
}

TEST(EventManager, StopListeningRemovesExactlyWhatTheComponentRegistered) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    Ear* a = MakeEar("A", trace);
    Ear* b = MakeEar("B", trace);
    bus->StartListening("E", a, &Ear::Heard);
    // The same component registers two methods under one name. Removing one must leave the other,
    // so a registration is identified by object and method together.
    bus->StartListening("E", a, &Ear::HeardOther);
    bus->StartListening("E", b, &Ear::Heard);

    bus->StopListening("E", a, &Ear::Heard);
    bus->StopListening("E", a, &Ear::Heard);                 // not registered any more: nothing
    bus->StopListening("NEVER_REGISTERED", b, &Ear::Heard);  // unknown name: nothing
    bus->TriggerEvent("E");
    EXPECT_EQ(trace, (Trace{"A-other", "B"}));
    // A's remaining method and B's; the repeated and the unknown removal took nothing else away.
    EXPECT_EQ(bus->ListenerCount("E"), 2u);
}

// A component that listens with a method its base declares.
class LoudEar : public Ear {};

TEST(EventManager, AMethodOfTheBaseIdentifiesTheListenerToo) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    auto* loud = rt::GameObject::Create("Loud")->AddComponent<LoudEar>();
    loud->label = "L";
    loud->trace = &trace;
    bus->StartListening("E", loud, &LoudEar::Heard);
    bus->TriggerEvent("E");
    // Registered through the derived name and removed through the base name. Both denote the same
    // method, so the second trigger must add nothing to the trace.
    bus->StopListening("E", loud, &Ear::Heard);
    bus->TriggerEvent("E");
    EXPECT_EQ(trace, (Trace{"L"}));
}

TEST(EventManager, PlainCallablesAreRemovedByTheirId) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    // Lambdas cannot be compared with each other, so the id returned here is the only handle for
    // removing this one later.
    ListenerId first = bus->StartListening("E", [&] { trace.push_back("1"); });
    bus->StartListening("E", [&] { trace.push_back("2"); });
    bus->StopListening("E", first);
    bus->TriggerEvent("E");
    EXPECT_EQ(trace, (Trace{"2"}));
}

TEST(EventManager, ATriggerBeforeAnyListenerIsLost) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    bus->TriggerEvent("E");
    // Nothing is queued for later: neither the plain nor the int trigger reaches the listeners
    // that register afterwards.
    bus->TriggerEvent<int>("E", 3);
    Ear* a = MakeEar("A", trace);
    bus->StartListening("E", a, &Ear::Heard);
    bus->StartListening("E", a, &Ear::HeardInt);
    EXPECT_TRUE(trace.empty());
}

TEST(EventManager, ChangesDuringDispatchApplyFromTheNextTrigger) {
    struct Case {
        const char* what;
        // What listener B does when it hears the first trigger.
        std::function<void(EventManager*, Ear* a, Ear* b, Ear* c, Ear* d)> act;
        Trace first;
        Trace second;
    };
    // B sits in the middle, so a case can touch a listener already called or one still waiting.
    // Removing C while B runs gives A, B at once, because C had not been reached. Removing A gives
    // A, B, C now and B, C next time, because A had already run. An added D waits for the second
    // trigger.
    const Case cases[] = {
        {"self-removal: called for this trigger, not the next; the others still run",
         [](EventManager* bus, Ear*, Ear* b, Ear*, Ear*) { bus->StopListening("E", b, &Ear::Heard); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"removing a later listener skips it at once",
         [](EventManager* bus, Ear*, Ear*, Ear* c, Ear*) { bus->StopListening("E", c, &Ear::Heard); },
         {"A", "B"},
         {"A", "B"}},
        {"removing an earlier listener leaves this trigger as it was",
         [](EventManager* bus, Ear* a, Ear*, Ear*, Ear*) { bus->StopListening("E", a, &Ear::Heard); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"a listener added during a trigger hears the next one",
         [](EventManager* bus, Ear*, Ear*, Ear*, Ear* d) { bus->StartListening("E", d, &Ear::Heard); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"destroying a later listener's component skips it",
         [](EventManager*, Ear*, Ear*, Ear* c, Ear*) { rt::Destroy(c->gameObject()); },
         {"A", "B"},
         {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::testing::World world;
        Trace trace;
        auto* bus = EventManager::Instance();
        Ear* ea = MakeEar("A", trace);
        Ear* eb = MakeEar("B", trace);
        Ear* ec = MakeEar("C", trace);
        Ear* ed = MakeEar("D", trace);
        bool once = false;
        eb->onHeard = [&] {
            // B must act on the first trigger only. In the destroying case the step frees C before
            // the second trigger, and acting again would use a dangling pointer.
            if (once) return;
            once = true;
            c.act(bus, ea, eb, ec, ed);
        };
        bus->StartListening("E", ea, &Ear::Heard);
        bus->StartListening("E", eb, &Ear::Heard);
        bus->StartListening("E", ec, &Ear::Heard);
        bus->TriggerEvent("E");
        EXPECT_EQ(trace, c.first);
        trace.clear();
        // Ends the frame, so a component destroyed during the first trigger is really gone before
        // the second.
        world.Step();
        bus->TriggerEvent("E");
        EXPECT_EQ(trace, c.second);
    }
}

TEST(EventManager, ADestroyedComponentLeavesNoLiveListener) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    Ear* a = MakeEar("A", trace);
    Ear* b = MakeEar("B", trace);
    bus->StartListening("E", a, &Ear::Heard);
    // A second registration on the int channel checks that destruction silences a component on
    // every channel it used, not just the plain one.
    bus->StartListening<int>("N", a, &Ear::HeardInt);
    bus->StartListening("E", b, &Ear::Heard);

    // Destroyed without ever removing its listeners; the memory is freed at the frame's end.
    rt::Destroy(a->gameObject());
    // Triggered before the step, when A is destroyed but its memory still exists. It must be
    // skipped already.
    bus->TriggerEvent("E");
    EXPECT_EQ(trace, (Trace{"B"}));
    world.Step();
    // A new component may reuse the freed memory; it registered nothing and hears nothing.
    Ear* again = MakeEar("A2", trace);
    (void)again;
    trace.clear();
    bus->TriggerEvent("E");
    bus->TriggerEvent<int>("N", 1);
    EXPECT_EQ(trace, (Trace{"B"}));
    // The count covers live listeners, so A's registration no longer shows although it was never
    // removed.
    EXPECT_EQ(bus->ListenerCount("E"), 1u);
}

TEST(EventManager, ChannelsAreSeparate) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    const std::string& name = AppConst::EVENT_ON_THEME_CHANGED;
    // One listener per payload type under the same name. The type given at registration, or its
    // absence, picks the channel.
    bus->StartListening<int>(name, [&](int v) { trace.push_back("int:" + std::to_string(v)); });
    bus->StartListening(name, [&] { trace.push_back("none"); });
    bus->StartListening<bool>(name, [&](bool v) { trace.push_back(v ? "bool:true" : "bool:false"); });
    bus->StartListening<float>(name, [&](float v) { trace.push_back("float:" + std::to_string(static_cast<int>(v))); });
    bus->StartListening<rt::GameObject*>(name, [&](rt::GameObject* go) { trace.push_back("go:" + go->name()); });
    bus->StartListening<EventObject>(name, [&](const EventObject&) { trace.push_back("object"); });

    // The argument's type selects the channel. An int converts to bool and float in C++, but the
    // bus must not use that: 7 reaches the int listener alone.
    bus->TriggerEvent(name, 7);
    EXPECT_EQ(trace, (Trace{"int:7"}));
    trace.clear();
    bus->TriggerEvent(name);
    EXPECT_EQ(trace, (Trace{"none"}));
    trace.clear();
    bus->TriggerEvent(name, true);
    bus->TriggerEvent(name, 2.0f);
    bus->TriggerEvent(name, rt::GameObject::Create("Plate"));
    bus->TriggerEvent(name, EventObject(std::string("x")));
    EXPECT_EQ(trace, (Trace{"bool:true", "float:2", "go:Plate", "object"}));
}

TEST(EventManager, UnsupportedPayloadTypesRaiseNotSupported) {
    rt::testing::World world;
    auto* bus = EventManager::Instance();
    struct Holder {
        void OnDouble(double) {}
    } holder;
    // Written out instead of using EXPECT_THROW because the message is compared too. FAIL is
    // reached only when nothing was thrown, and an exception of another type escapes and fails the
    // test as well.
    try {
        bus->TriggerEvent("E", 1.5);
        FAIL() << "no error";
    } catch (const NotSupportedException& e) {
        EXPECT_STREQ(e.what(), "double is not suported");
    }
    EXPECT_THROW(bus->StartListening<double>("E", &holder, &Holder::OnDouble), NotSupportedException);
    // Throws although nothing was registered: the payload type is refused before it matters
    // whether a listener exists.
    EXPECT_THROW(bus->StopListening("E", &holder, &Holder::OnDouble), NotSupportedException);
    // The type is spelled out because a string literal would not be deduced as std::string.
    EXPECT_THROW(bus->TriggerEvent<std::string>("E", "text"), NotSupportedException);
}

TEST(EventManager, ObjectPayloadsAreTypeChecked) {
    rt::testing::World world;
    struct Texture {
        int id;
    };
    // A plain struct, not a component, so its lifetime is up to the test: it removes its listener
    // while the struct is still alive.
    struct Listener {
        std::vector<int> got;
        void OnTexture(const Texture& t) { got.push_back(t.id); }
    } listener;
    auto* bus = EventManager::Instance();
    // The method takes a Texture, not an EventObject, so the bus unpacks the payload and calls the
    // method only if the type fits.
    bus->StartListeningObject("PHOTO", &listener, &Listener::OnTexture);
    bus->TriggerEvent("PHOTO", EventObject(Texture{4}));
    bus->TriggerEvent("PHOTO", EventObject(std::string("not a texture")));
    bus->TriggerEvent("PHOTO", EventObject());
    EXPECT_EQ(listener.got, (std::vector<int>{4}));
    // One error for the string and one for the empty object. Both were dropped, so only id 4
    // arrived.
    EXPECT_EQ(world.log().Count(rt::LogLevel::Error), 2);
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "PHOTO carried"));

    bus->StopListeningObject("PHOTO", &listener, &Listener::OnTexture);
    bus->TriggerEvent("PHOTO", EventObject(Texture{5}));
    EXPECT_EQ(listener.got, (std::vector<int>{4}));

    // A raw object listener reads the payload itself, checked too.
    const Texture* seen = nullptr;
    // As gives a pointer that is null when the payload holds another type, here an int. The
    // listener has to test it before use.
    bus->StartListening<EventObject>("PHOTO", [&](const EventObject& o) { seen = o.As<Texture>(); });
    bus->TriggerEvent("PHOTO", EventObject(7));
    EXPECT_EQ(seen, nullptr);
}

TEST(EventManager, AThrowingListenerIsLoggedAndTheOthersRun) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    bus->StartListening<int>("N", [&](int) { trace.push_back("1"); });
    // Placed between two working listeners, so the trace shows that the one after it still ran.
    // The exception must be caught for each listener and not around the whole loop, and it must
    // not reach the caller of TriggerEvent.
    bus->StartListening<int>("N", [&](int) -> void { throw std::runtime_error("broken"); });
    bus->StartListening<int>("N", [&](int) { trace.push_back("3"); });
    bus->TriggerEvent("N", 1);
    EXPECT_EQ(trace, (Trace{"1", "3"}));
    EXPECT_TRUE(world.log().Contains(rt::LogLevel::Error, "broken"));
}

TEST(EventManager, AListenerMayTriggerFromItsCallback) {
    rt::testing::World world;
    Trace trace;
    auto* bus = EventManager::Instance();
    bus->StartListening("OUTER", [&] {
        trace.push_back("outer");
        // Runs to its end inside the outer callback, so a dispatch has to survive another one
        // starting on the same bus. The trigger after it has no listeners and leaves no mark.
        bus->TriggerEvent("INNER");
        bus->TriggerEvent("OUTER_AGAIN");
    });
    bus->StartListening("INNER", [&] { trace.push_back("inner"); });
    bus->TriggerEvent("OUTER");
    EXPECT_EQ(trace, (Trace{"outer", "inner"}));
}

TEST(EventManager, TheMakiPhotoEventIsTheGunkanOne) {
    rt::testing::World world;
    int heard = 0;
    auto* bus = EventManager::Instance();
    // Listens under the gunkan constant only. The maki trigger reaches it exactly once, so code
    // that registers the same handler for both would hear each photo twice.
    bus->StartListening(AppConst::EVENT_GUNKAN_PHOTO_TAKEN, [&] { ++heard; });
    bus->TriggerEvent(AppConst::EVENT_MAKI_PHOTO_TAKEN);
    EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace sushi
