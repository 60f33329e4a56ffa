#pragma once
// A headless engine with a fixed seed and frame time, and helpers to step it, for tests that read as
// short stories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace scramble::testing {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        engine = std::make_unique<Engine>(MakeConfig());
    }
    void TearDown() override { engine.reset(); }
    virtual EngineConfig MakeConfig() {
        EngineConfig c;
        c.seed = 1;
        return c;
    }

    Scene& scene() { return engine->GetScene(); }
    void Frame() { engine->Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Simulate(float seconds) { engine->Simulate(seconds, kFrame); }

    std::unique_ptr<Engine> engine;
};

/// Writes a file (and its folders) under `root`.
inline void WriteFile(const std::filesystem::path& root, const std::string& rel, const std::string& text) {
    auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

}  // namespace scramble::testing
