#pragma once
#include <string>

namespace rt {

// Small key/value settings kept in "prefs.sqlite" in the data directory. Values live in memory
// as soon as they are set; Save() writes what changed in one transaction and returns once it is
// on disk. Reading a key stored as another kind gives the default. A damaged store is set aside
// and replaced by an empty one, so the game always starts; one that only cannot be written (a
// read-only or full disk) is still read, and saving is retried until the disk takes it.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int def = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the changed keys and deletions. False (and a log line) when the write failed; the
    // values stay in memory so a later Save can retry.
    static bool Save();
};

}  // namespace rt
