#pragma once
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/ui/Text.h"

namespace sushi {

// Fills a label with the text of a key in the device language, when created.
class LocalizedText : public rt::Behaviour {
public:
    std::string key;               // serialized
    rt::Ref<rt::Text> textLabel;   // serialized; the label on the same object when left empty

    static void Describe(rt::Fields<LocalizedText>& f) {
        f.Field("key", &LocalizedText::key).Field("textLabel", &LocalizedText::textLabel);
    }

protected:
    void Awake() override;
};

}  // namespace sushi
