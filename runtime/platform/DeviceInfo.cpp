/*
 * Holds one process-wide set of device facts, filled from the machine on first use and then
 * overridden in place. Defaults gathers memory, locale, build flag and model; ApplyCommandLine
 * changes only the facts whose options parse. A reset gathers the machine's facts again, so
 * overrides made before it are lost and the command line has to be applied afterwards.
 */
#include "runtime/platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "runtime/core/Application.h"
#include "runtime/core/Log.h"

namespace rt {
namespace {

struct LanguageName {
    const char* code;
    const char* name;
};

// ISO 639-1 codes of the languages a device can report.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},      {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},      {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},     {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},   {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},      {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},      {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sh", "SerboCroatian"}, {"sk", "Slovak"},   {"sl", "Slovenian"},  {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},     {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

// Taking each char as unsigned matters: std::tolower is undefined for negative values, which bytes
// of non-ASCII text can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Accepts the text only if the number uses all of it: "96" parses, while "96px", " 96", "+96", an
// empty text and a value too large for T give none.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Reads name, number and unit as a triple, so "MemTotal: 16384000 kB" gives 16384000 / 1024 =
// 16000. Without that entry it multiplies page count by page size, and returns 0 when neither
// source answers.
int MemoryMB() {
    std::ifstream in("/proc/meminfo");
    std::string name;
    long long kb = 0;
    std::string unit;
    while (in >> name >> kb >> unit)
        if (name == "MemTotal:") return static_cast<int>(kb / 1024);
    long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, since the byte count can exceed a 32-bit long.
    if (pages > 0 && size > 0) return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
    return 0;
}

// A file that is missing or unreadable gives an empty string, which Defaults takes as no product
// name.
std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

std::string Locale() {
    // The usual precedence of the locale variables for messages.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "";
}

DeviceFacts& Current() {
    static DeviceFacts facts = DeviceInfo::Defaults();
    return facts;
}

const bool kReset = Application::AddResetHook([] { DeviceInfo::Reset(); });

}  // namespace

// Matches in order: the neutral locales, the code before the first separator, then a whole
// language name. "pt_BR.UTF-8" is lowered to "pt_br.utf-8", cut to "pt" and found as "Portuguese".
std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
    std::string l = Lower(locale);
    // The "c." prefix covers forms such as "C.UTF-8"; an empty locale also counts as English.
    if (l.empty() || l == "c" || l == "posix" || l.rfind("c.", 0) == 0) return "English";
    std::string code = l.substr(0, l.find_first_of("_-.@"));
    // Handled ahead of the table because the code alone does not settle the script. The search
    // runs over the whole locale, so "zh_Hant_SG" is traditional by its tag, while "zh" and
    // "zh_CN" are simplified.
    if (code == "zh") {
        // Traditional script by region or script tag; simplified otherwise.
        for (const char* t : {"_tw", "_hk", "_mo", "-tw", "-hk", "-mo", "hant"})
            if (l.find(t) != std::string::npos) return "ChineseTraditional";
        return "ChineseSimplified";
    }
    for (const auto& lang : kLanguages)
        if (code == lang.code) return lang.name;
    // A full name ("Japanese", "chinesesimplified") is taken as it is.
    for (const auto& lang : kLanguages)
        if (l == Lower(lang.name)) return lang.name;
    // The table has no Chinese entry, so these two names need their own test.
    if (l == "chinesesimplified") return "ChineseSimplified";
    if (l == "chinesetraditional") return "ChineseTraditional";
    return "Unknown";
}

// Screen size, dpi, texture limit and reachability are not probed; they keep the initial values of
// DeviceFacts.
DeviceFacts DeviceInfo::Defaults() {
    DeviceFacts f;
    f.systemMemoryMB = MemoryMB();
    f.systemLanguage = LanguageFromLocale(Locale());
    f.debugBuild = Application::isDebugBuild();
    utsname u{};
    if (::uname(&u) == 0) {
        f.operatingSystem = std::string(u.sysname) + " " + u.release;
        f.deviceModel = u.machine;
    } else {
        f.operatingSystem = "Linux";
    }
    std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // The firmware's product name wins over the machine type from uname, such as "x86_64"; "PC"
    // remains when both are empty.
    if (!product.empty()) f.deviceModel = product;
    if (f.deviceModel.empty()) f.deviceModel = "PC";
    return f;
}

const DeviceFacts& DeviceInfo::Get() { return Current(); }
void DeviceInfo::Set(const DeviceFacts& facts) { Current() = facts; }
void DeviceInfo::Reset() { Current() = Defaults(); }

// Each option is handled on its own: a refused one clears the result, but the others are still
// applied.
bool DeviceInfo::ApplyCommandLine() {
    DeviceFacts& f = Current();
    bool ok = true;
    auto refuse = [&ok](std::string_view key, const std::string& value, std::string_view why) {
        Log::Warning("DeviceInfo: ignored --{} '{}': {}", key, value, why);
        ok = false;
    };
    // Sizes beyond this are typing mistakes, not screens or textures.
    constexpr int kMaxPixels = 65536;

    if (auto v = CommandLine::Get("screen")) {
        std::string s = Lower(*v);
        auto x = s.find('x');
        // "1920x1080" splits at the first x into 1920 and 1080. Without an x both halves are none,
        // and "1920x1080x2" fails because "1080x2" is not wholly a number.
        auto w = x == std::string::npos ? std::nullopt : ParseNumber<int>(std::string_view(s).substr(0, x));
        auto h = x == std::string::npos ? std::nullopt : ParseNumber<int>(std::string_view(s).substr(x + 1));
        if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxPixels || *h > kMaxPixels) {
            refuse("screen", *v, "expected WIDTHxHEIGHT");
        } else {
            // Stored only after both halves pass, so a bad height cannot leave a new width beside
            // the old height.
            f.screenWidth = *w;
            f.screenHeight = *h;
        }
    }
    if (auto v = CommandLine::Get("dpi")) {
        auto d = ParseNumber<float>(*v);
        // Written as a negated range so that NaN, which from_chars can parse from "nan", fails the
        // comparison and is refused.
        if (!d || !(*d > 0.0f && *d <= 10000.0f)) {
            refuse("dpi", *v, "expected a positive number");
        } else {
            f.dpi = *d;
        }
    }
    if (auto v = CommandLine::Get("lang")) {
        std::string name = LanguageFromLocale(*v);
        // An empty value needs its own test, because LanguageFromLocale would turn it into
        // English.
        if (v->empty() || name == "Unknown") {
            refuse("lang", *v, "unknown language");
        } else {
            f.systemLanguage = name;
        }
    }
    if (auto v = CommandLine::Get("memory")) {
        auto m = ParseNumber<int>(*v);
        if (!m || *m <= 0) {
            refuse("memory", *v, "expected megabytes");
        } else {
            f.systemMemoryMB = *m;
        }
    }
    if (auto v = CommandLine::Get("max-texture-size")) {
        auto t = ParseNumber<int>(*v);
        if (!t || *t <= 0 || *t > kMaxPixels) {
            refuse("max-texture-size", *v, "expected pixels");
        } else {
            f.maxTextureSize = *t;
        }
    }
    if (auto v = CommandLine::Get("offline")) {
        std::string s = Lower(*v);
        // An empty value counts as yes, so the option can stand without one; an explicit no sets
        // local-area reachability, even if the facts said otherwise before.
        if (s.empty() || s == "1" || s == "true" || s == "yes") {
            f.networkReachability = NetworkReachability::NotReachable;
        } else if (s == "0" || s == "false" || s == "no") {
            f.networkReachability = NetworkReachability::ReachableViaLocalArea;
        } else {
            refuse("offline", *v, "expected no value, true or false");
        }
    }
    return ok;
}

}  // namespace rt
