/*
 * Checks which particle systems SetEmissionEnabled reaches when it walks down from a root object.
 * The tree has one system on the root and three on children: a plain one, a tagged one and an
 * inactive one.
 */
#include <gtest/gtest.h>

#include "game/util/ParticleSystemUtils.h"
#include "runtime/core/GameObject.h"
#include "runtime/particles/ParticleSystem.h"
#include "tests/support/World.h"

using namespace rt;
using sushi::ParticleSystemUtils;

TEST(ParticleSystemUtils, SwitchesEmissionOfTheTreeExceptTaggedAndInactive) {
    rt::testing::World world;
    auto* root = GameObject::Create("Root");
    auto* a = root->AddComponent<ParticleSystem>();
    auto* childGo = GameObject::Create("Child");
    childGo->transform()->SetParent(root->transform(), false);
    auto* b = childGo->AddComponent<ParticleSystem>();
    auto* taggedGo = GameObject::Create("Tagged");
    taggedGo->set_tag("Keep");
    taggedGo->transform()->SetParent(root->transform(), false);
    auto* c = taggedGo->AddComponent<ParticleSystem>();
    auto* hiddenGo = GameObject::Create("Hidden");
    hiddenGo->transform()->SetParent(root->transform(), false);
    auto* d = hiddenGo->AddComponent<ParticleSystem>();
    // Deactivated after its system was added, so the system exists with emission on and is passed
    // over only because its object is inactive.
    hiddenGo->SetActive(false);

    ParticleSystemUtils::SetEmissionEnabled(root, false, "Keep");
    EXPECT_FALSE(a->emission.enabled);
    EXPECT_FALSE(b->emission.enabled);
    EXPECT_TRUE(c->emission.enabled) << "tagged systems are skipped";
    EXPECT_TRUE(d->emission.enabled) << "inactive descendants are skipped";

    // The same call without a tag now reaches the tagged system too, which shows that the tag
    // alone held it back before.
    ParticleSystemUtils::SetEmissionEnabled(root, false);
    EXPECT_FALSE(c->emission.enabled) << "no tag: every active system";
    ParticleSystemUtils::SetEmissionEnabled(root, true, "");
    EXPECT_TRUE(a->emission.enabled && b->emission.enabled && c->emission.enabled);
    ParticleSystemUtils::SetEmissionEnabled(nullptr, true);  // nothing happens
}
