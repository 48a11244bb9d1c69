#pragma once
// A file LUM rewrites in its program folder (the automatic profile, config.ini, props.xml), with a few
// complete versions that differ in values and in length. Versions are written through the program's own
// write path and recognised through its own loader and encoder, so a cut or mixed file is none of them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lum::faults {

class RewrittenFile {
 public:
  virtual ~RewrittenFile() = default;

  // Where the file lives in the program folder.
  virtual std::filesystem::path Path() const = 0;
  virtual std::size_t Versions() const = 0;
  // Rewrites the file with version `index` through the calls the program makes; false when it failed.
  virtual bool Write(std::size_t index) = 0;
  // The version the file holds: loaded by the program into that version's state and, byte for byte, that
  // version as the program encodes it. Nothing, with the reason in `why`, when it holds none of them.
  virtual std::optional<std::size_t> HeldVersion(std::string& why) = 0;
  // Whether `name`, a file beside Path(), is a temporary file of the file's write.
  virtual bool IsTemporary(std::string_view name) const = 0;
};

// The kinds by name: "profile", "config", "definitions".
std::unique_ptr<RewrittenFile> MakeRewrittenProfile(const std::filesystem::path& programFolder);
std::unique_ptr<RewrittenFile> MakeRewrittenConfig(const std::filesystem::path& programFolder);
std::unique_ptr<RewrittenFile> MakeRewrittenDefinitions(const std::filesystem::path& programFolder);
// Null for an unknown kind.
std::unique_ptr<RewrittenFile> MakeRewrittenFile(std::string_view kind, const std::filesystem::path& programFolder);

// The file's bytes, up to `limit` of them; nothing when it cannot be read or is larger.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace lum::faults
