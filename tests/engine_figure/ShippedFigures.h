#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"

// The game's own figures, read from the resources folder the tests run in.
inline std::shared_ptr<SkeletonData> LoadFigure(const std::string& name) {
    Resources::SetRoot("resources");
    Log::SetEcho(false);
    auto data = Resources::Load<SkeletonData>("Figures/" + name);
    EXPECT_TRUE(data) << name;
    return data;
}
