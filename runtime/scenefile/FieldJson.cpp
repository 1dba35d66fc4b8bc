/*
 * Carries field values between JSON and the program's objects, in both directions, through the
 * field visitor interface. The reader and the writer share one scheme: a direct slot holds the
 * value for the next visit and is used up by it, otherwise the field is found by name in the
 * current struct. Lists and structs save those slots, point them at their own contents, and put
 * them back afterwards. Reading takes a values pass, then a references pass once the lists have
 * their sizes; a refusal is thrown as a FileError carrying the pointer to the value.
 */
#include "runtime/scenefile/FieldJson.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rt::scenefile {

std::string JsonPointer::str() const {
    // The document itself shows as "/", so an error at the root still has a visible place.
    if (_segments.empty()) return "/";
    std::string out;
    for (auto& s : _segments) {
        out += '/';
        for (char c : s) {
            // Escaping keeps a key that contains a slash as one segment: "a/b" comes out as
            // "/a~1b".
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out;
}

// Works on a copy, so the pointer shared with the reader and its scopes stays as it was.
std::string JsonPointer::Child(std::string_view key) const {
    JsonPointer p = *this;
    p.Push(std::string(key));
    return p.str();
}

// ---------------------------------------------------------------- reading

void JsonFieldReader::Fail(const std::string& message) const { throw FileError{_source, _pointer.str(), message}; }

template <typename F>
void JsonFieldReader::With(const char* name, F&& f) {
    // A direct value is cleared before `f` runs, so a later visit cannot take it again. No segment
    // is pushed here: whoever set the value has already moved the pointer to it.
    if (_direct) {
        const JsonValue* j = _direct;
        _direct = nullptr;
        f(*j);
        return;
    }
    if (!_struct) return;
    std::optional<JsonValue> member = _struct->find(name);
    // A member the file leaves out is no error; the field keeps the value it had.
    if (!member) return;
    // Noted before `f` runs and for references too, since VisitStruct refuses the names that are
    // missing from this set.
    if (_seen) _seen->insert(name);
    PointerScope scope(_pointer, std::string(name));
    f(*member);
}

float JsonFieldReader::Number(const JsonValue& j) const {
    if (!j.is_number()) Fail("expected a number");
    double d = j.get_double();
    // Checked while still a double, because casting one beyond float range is undefined; 1e39 is
    // refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail("number out of range");
    return static_cast<float>(d);
}

template <int N>
void JsonFieldReader::Floats(const JsonValue& j, float* out) const {
    // The exact count keeps the writes below within `out`. Callers pass the address of x, so the
    // components must lie next to each other in memory.
    if (!j.is_array() || j.size() != N) Fail(fmt::format("expected a list of {} numbers", N));
    j.ForEachItem([&](size_t i, const JsonValue& item) {
        if (!item.is_number()) Fail(fmt::format("expected a list of {} numbers", N));
        out[i] = Number(item);
    });
}

namespace {
// Gives a whole number within lo..hi, however the file spells it. On false `out` may already have
// been written, so callers must not use it.
bool WholeNumber(const JsonValue& j, int64_t lo, int64_t hi, int64_t& out) {
    if (j.is_number_unsigned()) {
        uint64_t u = j.get_uint64();
        // Compared as unsigned, since a value above the int64 range would turn negative in the
        // cast. `lo` is not tested, which holds because the callers pass a negative one.
        if (u > static_cast<uint64_t>(hi)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get_int64();
        return out >= lo && out <= hi;
    }
    if (j.is_number_float()) {
        double d = j.get_double();
        // A float without a fraction counts as whole: for an int, 3.0 gives 3, while 2.5 and 3e9
        // are refused.
        if (std::trunc(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Like the other plain kinds, goes through Values and so does nothing in the references pass.
// There is no coercion: 1 or "true" is refused.
void JsonFieldReader::Visit(const char* n, bool& v) {
    Values(n, [&](const JsonValue& j) {
        if (!j.is_boolean()) Fail("expected true or false");
        v = j.get_bool();
    });
}

void JsonFieldReader::Visit(const char* n, int& v) {
    Values(n, [&](const JsonValue& j) {
        int64_t x = 0;
        if (!WholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x))
            Fail("expected a whole number (32-bit)");
        v = static_cast<int>(x);
    });
}

void JsonFieldReader::Visit(const char* n, int64_t& v) {
    Values(n, [&](const JsonValue& j) {
        int64_t x = 0;
        if (!WholeNumber(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), x))
            Fail("expected a whole number");
        v = x;
    });
}

void JsonFieldReader::Visit(const char* n, float& v) {
    Values(n, [&](const JsonValue& j) { v = Number(j); });
}

void JsonFieldReader::Visit(const char* n, double& v) {
    Values(n, [&](const JsonValue& j) {
        if (!j.is_number()) Fail("expected a number");
        v = j.get_double();
    });
}

void JsonFieldReader::Visit(const char* n, std::string& v) {
    Values(n, [&](const JsonValue& j) {
        if (!j.is_string()) Fail("expected a string");
        v = std::string(j.get_string());
    });
}

void JsonFieldReader::Visit(const char* n, Vec2& v) {
    Values(n, [&](const JsonValue& j) { Floats<2>(j, &v.x); });
}

void JsonFieldReader::Visit(const char* n, Vec3& v) {
    Values(n, [&](const JsonValue& j) { Floats<3>(j, &v.x); });
}

void JsonFieldReader::Visit(const char* n, Vec4& v) {
    Values(n, [&](const JsonValue& j) { Floats<4>(j, &v.x); });
}

void JsonFieldReader::Visit(const char* n, Quat& v) {
    Values(n, [&](const JsonValue& j) {
        // Tested ahead of Floats, which would refuse a wrong count too but without saying that
        // angles are meant.
        if (!j.is_array() || j.size() != 3) Fail("expected Euler angles in degrees [x, y, z]");
        Vec3 e;
        Floats<3>(j, &e.x);
        v = math::Euler(e);
    });
}

void JsonFieldReader::Visit(const char* n, Color& v) {
    Values(n, [&](const JsonValue& j) {
        const char* expected = "expected a colour \"#RRGGBBAA\" or [r, g, b, a]";
        if (j.is_string()) {
            const std::string_view s = j.get_string();
            // The length is seven or nine: the '#' and two digits for each of three or four
            // channels. Alpha stays 1 when left out.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(expected);
            float ch[4] = {1, 1, 1, 1};
            // For "#FF8000", i takes 1, 3 and 5, giving 255, 128 and 0, hence about (1, 0.502, 0,
            // 1).
            for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) Fail(expected);
                ch[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            v = Color{ch[0], ch[1], ch[2], ch[3]};
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // List channels are taken as they are, not clamped, so values above 1 survive.
            float ch[4] = {1, 1, 1, 1};
            j.ForEachItem([&](size_t i, const JsonValue& item) {
                if (!item.is_number()) Fail(expected);
                ch[i] = Number(item);
            });
            v = Color{ch[0], ch[1], ch[2], ch[3]};
        } else {
            Fail(expected);
        }
    });
}

void JsonFieldReader::VisitEnum(const char* n, int& value, const EnumInfo& info) {
    Values(n, [&](const JsonValue& j) {
        if (j.is_string()) {
            if (!info.ValueOf(std::string(j.get_string()), value))
                Fail(fmt::format("'{}' is not a value of this enumeration", j.get_string()));
            return;
        }
        int64_t x = 0;
        if (!WholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x))
            Fail("expected the name or the number of an enumeration value");
        // A number must belong to a named value, unless the enumeration lists none; then whatever
        // fits 32 bits is taken.
        if (!info.values.empty() && !info.NameOf(static_cast<int>(x)))
            Fail(fmt::format("{} is not a value of this enumeration", x));
        value = static_cast<int>(x);
    });
}

// Uses With directly because it has work in both passes: the first checks the shape and notes that
// wiring is needed, the second hands the value to the resolver.
void JsonFieldReader::VisitRefTo(const char* n, RefBase& ref, const RefTarget& target) {
    With(n, [&](const JsonValue& j) {
        if (!j.is_null() && !j.is_string() && !j.is_object())
            Fail("expected a reference: a path, {\"object\": ..., \"component\": ...}, {\"asset\": ...} or null");
        if (_pass == Pass::Values) {
            // A null needs no wiring: clear it now (it may override a template's reference).
            if (j.is_null())
                ref.reset();
            else
                _sawReference = true;
            return;
        }
        if (!_resolver) Fail("references cannot be resolved here");
        std::string why = _resolver->Resolve(j, ref, target);
        if (!why.empty()) Fail(why);
    });
}

void JsonFieldReader::VisitList(const char* n, ListAccess& list) {
    With(n, [&](const JsonValue& j) {
        if (!j.is_array()) Fail("expected a list");
        // Only the values pass sizes the list. If the size differs by the references pass, indexes
        // no longer match the file's items, so nothing is wired.
        if (_pass == Pass::Values)
            list.Resize(j.size());
        else if (list.Size() != j.size())
            return;
        const JsonValue* savedStruct = _struct;
        auto* savedSeen = _seen;
        j.ForEachItem([&](size_t i, const JsonValue& item) {
            PointerScope scope(_pointer, i);
            // Each item becomes the direct value of one element, with no struct behind it, so an
            // element cannot pick up members of the enclosing struct.
            _direct = &item;
            _struct = nullptr;
            _seen = nullptr;
            list.VisitElement(i, *this);
        });
        // An element that visited nothing would leave this pointing at an item that lives only for
        // its callback.
        _direct = nullptr;
        _struct = savedStruct;
        _seen = savedSeen;
    });
}

void JsonFieldReader::VisitStruct(const char* n, StructAccess& s) {
    With(n, [&](const JsonValue& j) {
        if (!j.is_object()) Fail("expected an object of fields");
        const JsonValue* savedStruct = _struct;
        auto* savedSeen = _seen;
        // Each struct has its own set, so a nested struct's field names do not count as known in
        // the outer one.
        std::set<std::string> seen;
        _direct = nullptr;
        _struct = &j;
        _seen = &seen;
        s.VisitFields(*this);
        _struct = savedStruct;
        _seen = savedSeen;
        if (_pass == Pass::Values)
            j.ForEachMember([&](std::string_view key, const JsonValue&) {
                if (!seen.count(std::string(key))) {
                    PointerScope scope(_pointer, std::string(key));
                    Fail(fmt::format("unknown field '{}'", key));
                }
            });
    });
}

// The empty name is not looked up, as the value is given directly; no resolver is needed for a
// plain value.
Vec3 ReadVec3(const JsonValue& j, const std::string& source, JsonPointer& pointer) {
    Vec3 v;
    JsonFieldReader r(JsonFieldReader::Pass::Values, j, source, pointer, nullptr);
    r.Visit("", v);
    return v;
}

Quat ReadEuler(const JsonValue& j, const std::string& source, JsonPointer& pointer) {
    Quat q;
    JsonFieldReader r(JsonFieldReader::Pass::Values, j, source, pointer, nullptr);
    r.Visit("", q);
    return q;
}

// ---------------------------------------------------------------- writing

ojson FloatJson(float f) {
    // Widening 0.1f directly would print as 0.10000000149011612; going through its shortest text
    // gives the double 0.1.
    std::string s = fmt::format("{}", f);
    return ojson(std::strtod(s.c_str(), nullptr));
}

ojson Vec3Json(const Vec3& v) { return ojson::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

ojson EulerJson(const Quat& q) {
    Vec3 e = math::EulerAngles(q);
    ojson out = ojson::array();
    for (int i = 0; i < 3; ++i) {
        // Rounding to thousandths hides conversion noise, so 89.99999 becomes 90. Angles above 180
        // then move down a turn: 270 is written as -90.
        float a = std::round(e[i] * 1000.0f) / 1000.0f;
        if (a > 180.0f) a -= 360.0f;
        if (a == 0.0f) a = 0.0f;  // no "-0.0"
        out.push_back(FloatJson(a));
    }
    return out;
}

void JsonFieldWriter::Put(const char* name, ojson value) {
    // Mirrors the reader's With: the direct slot takes one value, and later ones go to the struct
    // by name.
    if (_direct) {
        *_direct = std::move(value);
        _direct = nullptr;
    } else if (_struct) {
        (*_struct)[name] = std::move(value);
    }
}

void JsonFieldWriter::Visit(const char* n, float& v) { Put(n, FloatJson(v)); }
void JsonFieldWriter::Visit(const char* n, Vec2& v) { Put(n, ojson::array({FloatJson(v.x), FloatJson(v.y)})); }
void JsonFieldWriter::Visit(const char* n, Vec3& v) { Put(n, Vec3Json(v)); }
void JsonFieldWriter::Visit(const char* n, Vec4& v) {
    Put(n, ojson::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}));
}
void JsonFieldWriter::Visit(const char* n, Quat& v) { Put(n, EulerJson(v)); }

void JsonFieldWriter::Visit(const char* n, Color& v) {
    // Hex when every channel is a whole 1/255 step, which reads back exactly.
    float ch[4] = {v.r, v.g, v.b, v.a};
    bool hex = true;
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        // The division repeats what the reader does with hex, so equality means an exact round
        // trip. 0.5 scales to 127.5 and rounds to 128, but 128/255 is not 0.5, so that colour is
        // written as a list.
        float scaled = std::round(ch[i] * 255.0f);
        bytes[i] = static_cast<int>(scaled);
        if (scaled < 0 || scaled > 255 || scaled / 255.0f != ch[i]) hex = false;
    }
    if (hex)
        Put(n, fmt::format("#{:02X}{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2], bytes[3]));
    else
        Put(n, ojson::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}));
}

void JsonFieldWriter::VisitEnum(const char* n, int& value, const EnumInfo& info) {
    if (const char* name = info.NameOf(value))
        Put(n, name);
    else
        Put(n, value);
}

void JsonFieldWriter::VisitRefTo(const char* n, RefBase& ref, const RefTarget& target) {
    // Without a writer each reference goes out as null, which the reader takes as a cleared one.
    Put(n, _refs ? _refs->Write(ref, target, n) : ojson());
}

void JsonFieldWriter::VisitList(const char* n, ListAccess& list) {
    ojson arr = ojson::array();
    ojson* savedDirect = _direct;
    ojson* savedStruct = _struct;
    for (size_t i = 0; i < list.Size(); ++i) {
        // Starts as null, so an element that writes nothing still holds its place in the list.
        ojson el;
        _direct = &el;
        _struct = nullptr;
        list.VisitElement(i, *this);
        arr.push_back(std::move(el));
    }
    // Restored before Put, so the finished list lands in the slot or struct that was current on
    // entry.
    _direct = savedDirect;
    _struct = savedStruct;
    Put(n, std::move(arr));
}

void JsonFieldWriter::VisitStruct(const char* n, StructAccess& s) {
    ojson obj = ojson::object();
    ojson* savedDirect = _direct;
    ojson* savedStruct = _struct;
    // With the direct slot empty, the fields go into `obj` by name instead of the first one
    // filling the outer slot.
    _direct = nullptr;
    _struct = &obj;
    s.VisitFields(*this);
    _direct = savedDirect;
    _struct = savedStruct;
    Put(n, std::move(obj));
}

}  // namespace rt::scenefile
