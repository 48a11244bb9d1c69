// lum-text-list: the list of the program's texts that lupdate reads (the update_translations target). It
// finds every text marked with LUM_TEXT in the C++ sources under the folders given and writes each once as
// Qt's marker of a translatable text, in the program's one context:
//   lum-text-list OUTPUT.cpp FOLDER...

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/translation.h"
#include "scanner/text_scanner.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: lum-text-list OUTPUT.cpp FOLDER...\n";
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[i])) {
      const fs::path& path = entry.path();
      if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());  // the same list whatever order the folders are read in
  std::set<std::string> written;
  std::ostringstream list;
  list << "// Written by lum-text-list from the sources: the program's texts for lupdate.\n";
  bool failed = false;
  for (const fs::path& file : files) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    const lum::texts::ScannedSource scanned = lum::texts::ScanSource(bytes.str());
    for (const std::string& error : scanned.errors) {
      std::cerr << file.string() << ": " << error << "\n";
      failed = true;
    }
    for (const lum::texts::Literal& literal : scanned.literals) {
      if (literal.marked && written.insert(literal.value).second)
        list << "QT_TRANSLATE_NOOP(\"" << lum::kTranslationContext << "\", " << literal.spelling << ");\n";
    }
  }
  if (failed) return 1;
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << list.str();
  return out.good() ? 0 : 1;
}
