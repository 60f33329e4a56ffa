#pragma once
// A whole file in large reads: a character at a time through a stream iterator costs more than the
// hashing or parsing of what it reads.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace scramble {

/// The bytes of `file`, or nothing when it cannot be opened. What cannot be read (a folder, say)
/// reads as empty.
inline std::optional<std::string> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    // Only a hint: a file that grows or shrinks meanwhile is read as it is.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
        auto size = std::filesystem::file_size(file, error);
        if (!error) bytes.reserve(size_t(size));
    }
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, size_t(in.gcount()));
    return bytes;
}

}  // namespace scramble
