#pragma once
#include <gtest/gtest.h>

#include "runtime/core/Math.h"
#include "runtime/render/GLBackend.h"
#include "runtime/render/RenderSystem.h"

namespace rt::rendertest {

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Puts the current engine on offscreen GL with a screen of that size; false where no context
// can be made (the caller skips).
inline bool UseOffscreenGL(int width, int height) {
    auto gl = GLBackend::CreateOffscreen(width, height);
    if (!gl) return false;
    auto& rs = RenderSystem::Get();
    rs.SetScreenSize(width, height);
    rs.SetBackend(std::move(gl));
    return true;
}

}  // namespace rt::rendertest
