/*
 * Passes each game event to one replaceable sink shared by the whole process, or to a log line
 * while that sink is empty; SetSink and the application's reset hook both write the same slot.
 */
#include "game/app/Analytics.h"

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace sushi {
namespace {

// Being local to the function, the slot is built on first use, whatever the order of static
// initialisation.
Analytics::Sink& CurrentSink() {
    static Analytics::Sink sink;
    return sink;
}

const bool g_reset = rt::Application::AddResetHook([] { CurrentSink() = nullptr; });

// Until the runtime's analytics service is linked in, events become log lines.
void DefaultSink(const std::string& eventName, const Analytics::Fields& fields) {
    std::string text;
    // The map is ordered, so fields print by key: b=2 and a=1 give "a=1, b=2".
    for (const auto& [k, v] : fields) text += (text.empty() ? "" : ", ") + k + "=" + v;
    rt::Log::Info("Analytics: {} {{{}}}", eventName, text);
}

}  // namespace

void Analytics::CustomEvent(const std::string& eventName, const Fields& fields) {
    (void)g_reset;
    if (CurrentSink())
        CurrentSink()(eventName, fields);
    else
        DefaultSink(eventName, fields);
}

void Analytics::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

}  // namespace sushi
