// libFuzzer entry: see FuzzTargets.h.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return scramble::fuzz::CountryList(data, size);
}
