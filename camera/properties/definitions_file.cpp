#include "properties/definitions_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/archive/archive_exception.hpp>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "properties/definitions_archive.h"

namespace {

constexpr std::string_view kRootStart = "<boost_serialization signature=\"serialization::archive\" version=\"";
constexpr std::string_view kFileArchiveVersion = "4";

// Boost writes its own library version into the root and one line break too many at the end; the file
// carries version 4 (the layout below the root is the same) and ends with a single line break.
std::string FileText(std::string text) {
  const std::size_t start = text.find(kRootStart);
  const std::size_t digits = start == std::string::npos ? start : start + kRootStart.size();
  const std::size_t end = digits == std::string::npos ? digits : text.find('"', digits);
  if (end == std::string::npos) throw std::runtime_error("unexpected archive header");
  text.replace(digits, end - digits, kFileArchiveVersion);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
  return text;
}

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
    if (n <= 0) error = n < 0 ? errno : EIO;
    else rest.remove_prefix(static_cast<std::size_t>(n));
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
  out << FileText(ArchiveDefinitions(definitions));
  if (!out) throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
}

void ReadDefinitionsFrom(std::istream& in, DefinitionMap& definitions) { UnarchiveDefinitions(in, definitions); }

void WriteDefinitions(const std::filesystem::path& file) {
  const std::string text = defMap.Edit([](const DefinitionMap& map) { return FileText(ArchiveDefinitions(map)); });
  ReplaceFile(file, text);
}

void ReadDefinitions(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Boost would call a missing file "unrecognized XML syntax"; the log should say what happened.
  if (!in) throw std::system_error(errno, std::generic_category(), "stream error");
  defMap.Edit([&](DefinitionMap& map) { ReadDefinitionsFrom(in, map); });
}
