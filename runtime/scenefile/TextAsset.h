#pragma once
#include <string>

#include "runtime/core/Object.h"

namespace rt {

// A file's content as is: texts (.json, .txt, .csv) and raw bytes (.bytes).
class TextAsset : public Object {
public:
    explicit TextAsset(std::string bytes) : _bytes(std::move(bytes)) {}
    const std::string& text() const { return _bytes; }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

}  // namespace rt
