#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sushi::fuzz {

// One parser of outside input, fed raw bytes. The same functions run under libFuzzer
// (`make fuzz`) and in the ordinary tests, which replay the saved crash inputs through them.
// An entry returns normally for any input; a crash, a sanitizer report or a hang is a fault.
using Entry = void (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the folder of its seeds and saved crashes
    Entry entry;
    size_t maxLen;     // the largest input worth trying
};

const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

}  // namespace sushi::fuzz
