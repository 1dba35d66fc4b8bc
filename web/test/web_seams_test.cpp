// The browser build's own stand-ins, checked under node: what the desktop gets from OpenSSL and
// libc++ must come out the same here. Run by scripts/web/test-web.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "runtime/content/Sha256.h"
#include "runtime/render/GLProfile.h"

namespace {
int g_failed = 0;
void Check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++g_failed;
}

// FIPS 180-4 examples, and lengths on each side of the padding's 56-byte edge, where a digest
// that mishandles the length block goes wrong.
void Sha256Digests() {
    struct Case {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        Check(rt::Sha256::HexOf(c.text) == c.hex, "sha256 of " + std::to_string(c.text.size()) + " bytes");
        // The same bytes fed in uneven pieces, as a download arrives.
        rt::Sha256 s;
        for (size_t i = 0; i < c.text.size();) {
            size_t n = std::min<size_t>(1 + i % 67, c.text.size() - i);
            s.Update(c.text.data() + i, n);
            i += n;
        }
        Check(rt::Sha256::ToHex(s.Finish()) == c.hex, "sha256 in pieces of " + std::to_string(c.text.size()) + " bytes");
    }
    // Finish starts the next message afresh.
    rt::Sha256 s;
    s.Update("x", 1);
    s.Finish();
    s.Update("abc", 3);
    Check(rt::Sha256::ToHex(s.Finish()) == cases[1].hex, "sha256 after a finished message");
}

// Floating-point from_chars as the desktop's libstdc++ parses: the value, where it stopped, errors.
void FloatParsing() {
    struct Case {
        const char* text;
        std::errc ec;
        double value;
        size_t used;
    } cases[] = {
        {"2.5", std::errc{}, 2.5, 3},         {"-0.125", std::errc{}, -0.125, 6},
        {"3.5x", std::errc{}, 3.5, 3},        {"1e3", std::errc{}, 1000, 3},
        {"abc", std::errc::invalid_argument, 0, 0},  {"", std::errc::invalid_argument, 0, 0},
        {"+1", std::errc::invalid_argument, 0, 0},   {" 1", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 0, 5},
        {"0x1p3", std::errc{}, 0, 1},                {"-0x10", std::errc{}, -0.0, 2},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        double v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        bool ok = r.ec == c.ec && static_cast<size_t>(r.ptr - text.data()) == c.used;
        if (c.ec == std::errc{}) ok = ok && v == c.value;
        Check(ok, std::string("from_chars \"") + c.text + "\"");
    }
    // A float parses in the same way; a parse that fails leaves the value alone.
    float f = 7;
    std::string bad = "nope";
    std::from_chars(bad.data(), bad.data() + bad.size(), f);
    Check(f == 7, "from_chars keeps the value on failure");
    std::string good = "0.75";
    std::from_chars(good.data(), good.data() + good.size(), f);
    Check(f == 0.75f, "from_chars float");
}

void ShaderHeader() {
    const std::string s = rt::GLProfile::ShaderSource("#version 330 core\nlayout(location = 0) in vec3 aPos;\n");
    Check(s.rfind("#version 300 es\n", 0) == 0, "shaders start with the ES version line");
    Check(s.find("330") == std::string::npos, "no desktop version line is left");
    Check(s.find("precision highp sampler2DShadow;") != std::string::npos, "the shadow sampler has a precision");
    Check(s.find("layout(location = 0) in vec3 aPos;") != std::string::npos, "the body is kept");
}
}  // namespace

int main() {
    Sha256Digests();
    FloatParsing();
    ShaderHeader();
    std::printf("web seams: %s\n", g_failed ? "FAILED" : "passed");
    return g_failed ? 1 : 0;
}
