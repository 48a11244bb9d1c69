#include "properties/definitions_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "properties/definitions_reader.h"
#include "properties/definitions_writer.h"

namespace camera {

namespace {

// Writes `text` to a new file beside `file` and renames it over `file`.
void ReplaceFile(const std::filesystem::path& file, const std::string& text) {
  const std::string pattern = file.string() + ".XXXXXX";
  std::vector<char> name(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Can not create \"" + pattern + "\"");
  const std::string temporary(name.data());
  int error = ::fchmod(fd, 0644) == 0 ? 0 : errno;
  for (std::string_view rest = text; error == 0 && !rest.empty();) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      error = n < 0 ? errno : EIO;
    else
      rest.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw std::system_error(error, std::generic_category(), "Can not write \"" + file.string() + "\"");
  }
}

}  // namespace

void WriteDefinitionsTo(std::ostream& out, const DefinitionMap& definitions) {
  out << DefinitionsText(definitions);
  if (!out) throw std::runtime_error("output stream error");
}

void ReadDefinitionsFrom(std::istream& in, DefinitionMap& definitions) {
  // The whole file, but never more than the reader takes.
  constexpr std::size_t kPiece = 32 * 1024;
  std::string text;
  while (in && text.size() <= kMaxDefinitionsFileBytes) {
    const std::size_t had = text.size();
    text.resize(had + kPiece);
    in.read(text.data() + had, static_cast<std::streamsize>(kPiece));
    text.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw std::runtime_error("stream error");
  if (text.size() > kMaxDefinitionsFileBytes) throw DefinitionsFileError(std::string(kDefinitionsFileTooLarge));
  ReadDefinitionsText(text, definitions);
}

void WriteDefinitions(const std::filesystem::path& file) {
  const std::string text = defMap.Edit([](const DefinitionMap& map) { return DefinitionsText(map); });
  ReplaceFile(file, text);
}

void ReadDefinitions(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "stream error");
  defMap.Edit([&](DefinitionMap& map) { ReadDefinitionsFrom(in, map); });
}

}  // namespace camera
