#pragma once
// What each fuzzer does with one input, shared by the libFuzzer programs (clang, preset "fuzz") and by
// the regression test of the main build, which runs every kept input through the same function.
// Each returns 0; a fault shows as a crash, a sanitizer report or a broken invariant (abort).
#include <cstddef>
#include <cstdint>

namespace scramble::fuzz {

/// The template loader on `data` as the text of a template among the shipped ones: it loads or is
/// refused with a message naming the file, and never crashes, hangs or runs out of stack.
int TemplateText(const uint8_t* data, size_t size);
/// The country-list reader on `data` as a downloaded body: it agrees with a plain split of the text
/// into lines and codes for several codes.
int CountryList(const uint8_t* data, size_t size);
/// The preference store opening `data` as the bytes of its file: it opens (setting the file aside
/// when damaged), answers reads and takes writes that read back, whatever the bytes.
int PreferenceFile(const uint8_t* data, size_t size);

}  // namespace scramble::fuzz
