#pragma once
// Replacing a file's contents so that a crash, a kill or a full disk never leaves it empty or half
// written: the bytes go into a new temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the target in one step. A failure leaves the old file as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to a new file beside `target` named "." + the target's name + ".tmp" and six more
// characters, with the usual mode of a new file (0644), and flushes it to disk. The temporary file's path,
// or nothing (with the reason in `error` when given) when it could not be written completely; then no
// temporary file is left.
std::optional<std::filesystem::path> WriteTemporaryBeside(const std::filesystem::path& target,
                                                          std::span<const std::uint8_t> bytes,
                                                          std::string* error = nullptr);

// WriteTemporaryBeside, then the rename over `target`. False (with the reason in `error`) when the target
// was not replaced; it then keeps its old contents.
bool ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 std::string* error = nullptr);
bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string* error = nullptr);

// The same for a file written piece by piece: `write` fills the open temporary file (0, or the errno of
// its failure). 0 when `target` was replaced; otherwise the errno of the first failure, the target as it
// was and no temporary file left. A picture written this way appears whole under its name or not at all.
int ReplaceFileWith(const std::filesystem::path& target, const std::function<int(int fd)>& write);

// The name of the target whose temporary file `name` is, when it has the shape WriteTemporaryBeside gives
// (one left behind by a process that ended before its rename); nothing otherwise.
std::optional<std::string_view> TemporaryTarget(std::string_view name);

}  // namespace platform
