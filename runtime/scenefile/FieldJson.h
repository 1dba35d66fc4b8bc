#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/Fields.h"
#include "runtime/scenefile/JsonValue.h"

namespace rt::scenefile {

using json = nlohmann::json;
// Written files keep the order fields are declared in.
using ojson = nlohmann::ordered_json;

// A refusal while reading a file: where, and why.
struct FileError {
    std::string source;
    std::string pointer;
    std::string message;
};

// The JSON pointer of the value being read ("/children/2/components/0/fields/speed").
class JsonPointer {
public:
    void Push(std::string segment) { _segments.push_back(std::move(segment)); }
    void Push(size_t index) { _segments.push_back(std::to_string(index)); }
    void Pop() { _segments.pop_back(); }
    std::string str() const;
    std::string Child(std::string_view key) const;

private:
    std::vector<std::string> _segments;
};

// Pushes a segment for one scope.
class PointerScope {
public:
    template <typename S>
    PointerScope(JsonPointer& p, S&& segment) : _p(p) {
        _p.Push(std::forward<S>(segment));
    }
    ~PointerScope() { _p.Pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    JsonPointer& _p;
};

// Turns a reference value of a file into an object; returns why not, or an empty string.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual std::string Resolve(const JsonValue& value, RefBase& ref, const RefTarget& target) = 0;
};

// Writes a reference as a file value.
class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual ojson Write(const RefBase& ref, const RefTarget& target, const std::string& field) = 0;
};

// Reads one field (the whole value given) into a component or struct. Values pass sets every
// kind but references and sizes lists; the references pass then only wires references.
class JsonFieldReader : public FieldVisitor {
public:
    enum class Pass { Values, References };
    JsonFieldReader(Pass pass, const JsonValue& value, const std::string& source, JsonPointer& pointer,
                    RefResolver* resolver)
        : _pass(pass), _direct(&value), _source(source), _pointer(pointer), _resolver(resolver) {}

    void Visit(const char* n, bool& v) override;
    void Visit(const char* n, int& v) override;
    void Visit(const char* n, int64_t& v) override;
    void Visit(const char* n, float& v) override;
    void Visit(const char* n, double& v) override;
    void Visit(const char* n, std::string& v) override;
    void Visit(const char* n, Vec2& v) override;
    void Visit(const char* n, Vec3& v) override;
    void Visit(const char* n, Vec4& v) override;
    void Visit(const char* n, Quat& v) override;
    void Visit(const char* n, Color& v) override;
    void VisitEnum(const char* n, int& value, const EnumInfo& info) override;
    void VisitRefTo(const char* n, RefBase& ref, const RefTarget& target) override;
    void VisitList(const char* n, ListAccess& list) override;
    void VisitStruct(const char* n, StructAccess& s) override;

    [[noreturn]] void Fail(const std::string& message) const;
    // Whether the value held a reference (other than null) to wire in the references pass.
    bool sawReference() const { return _sawReference; }

private:
    // Runs `f` on the value of this field, if the file gives one.
    template <typename F>
    void With(const char* name, F&& f);
    template <typename F>
    void Values(const char* name, F&& f) {
        if (_pass == Pass::Values) With(name, f);
    }
    float Number(const JsonValue& j) const;
    template <int N>
    void Floats(const JsonValue& j, float* out) const;

    Pass _pass;
    const JsonValue* _direct;            // the value of the next field visited, when not in a struct
    const JsonValue* _struct = nullptr;  // the struct whose members are visited by name
    std::set<std::string>* _seen = nullptr;
    const std::string& _source;
    JsonPointer& _pointer;
    RefResolver* _resolver;
    bool _sawReference = false;
};

// Writes one field's value as JSON.
class JsonFieldWriter : public FieldVisitor {
public:
    JsonFieldWriter(ojson& out, RefWriter* refs) : _direct(&out), _refs(refs) {}

    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, int64_t& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override;
    void Visit(const char* n, double& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, Vec2& v) override;
    void Visit(const char* n, Vec3& v) override;
    void Visit(const char* n, Vec4& v) override;
    void Visit(const char* n, Quat& v) override;
    void Visit(const char* n, Color& v) override;
    void VisitEnum(const char* n, int& value, const EnumInfo& info) override;
    void VisitRefTo(const char* n, RefBase& ref, const RefTarget& target) override;
    void VisitList(const char* n, ListAccess& list) override;
    void VisitStruct(const char* n, StructAccess& s) override;

private:
    void Put(const char* name, ojson value);

    ojson* _direct;
    ojson* _struct = nullptr;
    RefWriter* _refs;
};

// A float as the shortest decimal that reads back to it (0.1f is written 0.1).
ojson FloatJson(float f);
ojson Vec3Json(const Vec3& v);
// Euler degrees of a rotation, snapped so that writing what was read gives the same text.
ojson EulerJson(const Quat& q);

// Reads a value with the same checks as fields have (transforms use these).
Vec3 ReadVec3(const JsonValue& j, const std::string& source, JsonPointer& pointer);
Quat ReadEuler(const JsonValue& j, const std::string& source, JsonPointer& pointer);

}  // namespace rt::scenefile
