/*
 * Moves the definitions map between a stream or file and its XML text. Writing builds the text
 * under the store's lock and touches the disk after releasing it; reading opens the file first,
 * then reads and parses inside Edit, so the lock is held until the parse ends.
 */
#include "properties/definitions_file.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/replace_file.h"
#include "properties/definitions_reader.h"
#include "properties/definitions_writer.h"

namespace camera {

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
    // Cuts the buffer back to what arrived: 40000 bytes come as 32768 and then 7232.
    text.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  // Only bad() counts as an error, since reaching the end of the file sets the fail bit too.
  if (in.bad()) throw std::runtime_error("stream error");
  if (text.size() > kMaxDefinitionsFileBytes) throw DefinitionsFileError(std::string(kDefinitionsFileTooLarge));
  ReadDefinitionsText(text, definitions);
}

void WriteDefinitions(const std::filesystem::path& file) {
  const std::string text = defMap.Edit([](const DefinitionMap& map) { return DefinitionsText(map); });
  // Beside the file first, then renamed over it: a reader finds the old definitions or the new, never a part.
  std::string error;
  if (!platform::ReplaceFile(file, text, &error)) {
    // A system_error with code 0 would read as success, so EIO stands in when errno is not set.
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(),
                            "Can not write \"" + file.string() + "\": " + error);
  }
}

void ReadDefinitions(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "stream error");
  defMap.Edit([&](DefinitionMap& map) { ReadDefinitionsFrom(in, map); });
}

}  // namespace camera
