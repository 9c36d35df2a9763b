/*
 * Hands each libFuzzer input to the scene loader through fuzz::Run.
 */
#include "fuzz/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::Run(fuzz::LoadScene, data, size); }
