/*
 * Looks its key up once, in Awake, and writes the result to the label, so a language set later
 * leaves that label as it is.
 */
#include "game/l10n/LocalizedText.h"

#include "game/l10n/LocalizeManager.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Log.h"

namespace sushi {

void LocalizedText::Awake() {
    rt::Text* label = textLabel.get();
    if (!label) label = GetComponent<rt::Text>();
    if (!label) {
        rt::Log::Warning("LocalizedText: {} has no label for '{}'", name(), key);
        return;
    }
    label->SetText(LocalizeManager::Instance()->Text(key));
}

RT_REGISTER_COMPONENT(LocalizedText);

}  // namespace sushi
