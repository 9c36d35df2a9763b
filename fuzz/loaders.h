#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The data loaders under fuzzing, one small function each: the only place that
// names a loader's entry point. Every loader takes one file's text; a bad file
// must end as an eng::DataError, and nothing else may escape or crash.
namespace fuzz {

void LoadScene(const std::string& text);
void LoadTemplate(const std::string& text);
void LoadDataAsset(const std::string& text);
void LoadScript(const std::string& text);
void LoadPhysicsSettings(const std::string& text);

using Loader = void (*)(const std::string& text);

// A headless engine over a private copy of the shipped assets, made once per process.
void Setup();

// Feeds DATA to LOAD; a DataError is the expected answer to bad input.
int Run(Loader load, const uint8_t* data, size_t size);

}  // namespace fuzz
