// Every text the programs show has its translation: the program's texts (Russian, under app/) in lum_en.ts,
// lumctl's own messages (English, under lumctl/) in lumctl_ru.ts. A failure names each text that has none, and
// each text the sources show without marking it with LUM_TEXT (which no translation would ever reach).

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scanner/text_scanner.h"

namespace {

namespace fs = std::filesystem;

struct Translation {
  std::string text;
  bool finished = false;
};

// The messages of a .ts file by their source text.
std::map<std::string, Translation> ReadTs(const fs::path& file) {
  std::map<std::string, Translation> messages;
  QFile input(QString::fromStdString(file.string()));
  if (!input.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << file;
    return messages;
  }
  QXmlStreamReader xml(&input);
  std::string source;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("source")) {
      source = xml.readElementText().toStdString();
    } else if (xml.name() == QStringLiteral("translation")) {
      const bool finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
      messages[source] = {xml.readElementText().toStdString(), finished};
    }
  }
  if (xml.hasError()) ADD_FAILURE() << file << ": " << xml.errorString().toStdString();
  return messages;
}

std::string Read(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return bytes.str();
}

// The placeholders %1 ... %9 a text has.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  static const std::regex placeholder("%[1-9]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

struct Catalog {
  const char* ts;
  const char* folder;
  // Whether an unmarked literal would be a text the user reads.
  bool (*visible)(const std::string& value);
};

// The program's texts are Russian: any Cyrillic is one.
bool RussianText(const std::string& value) { return lum::texts::HasCyrillic(value); }
// lumctl's messages are English: words, as a sentence has them (option names and formats are none).
bool EnglishSentence(const std::string& value) {
  static const std::regex words("[A-Za-z]{2,}[ ,;:]+[A-Za-z]{2,}");
  return RussianText(value) || std::regex_search(value, words);
}

// Literals that are data, not texts: shown as stored, the same in every language.
struct Data {
  const char* file;
  const char* value;
};
constexpr Data kData[] = {
    // The default name of the automatic profile's file (config.ini "Auto save name"): a file that exists.
    {"core/config.cpp", "Авто"},
};

bool IsData(const fs::path& relative, const std::string& value) {
  return std::any_of(std::begin(kData), std::end(kData),
                     [&](const Data& data) { return relative == data.file && value == data.value; });
}

TEST(TranslationCoverage, EveryShownTextHasItsTranslation) {
  const Catalog catalogs[] = {{"lum_en.ts", "app", RussianText}, {"lumctl_ru.ts", "lumctl", EnglishSentence}};
  for (const Catalog& catalog : catalogs) {
    const fs::path root = fs::path(LUM_SOURCE_DIR) / catalog.folder;
    const std::map<std::string, Translation> translations =
        ReadTs(fs::path(LUM_SOURCE_DIR) / "translations" / catalog.ts);
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      const fs::path& path = entry.path();
      if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp")) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> untranslated, unmarked, placeholders, unreadable;
    std::size_t marked = 0;
    for (const fs::path& file : files) {
      const fs::path relative = fs::relative(file, root);
      const lum::texts::ScannedSource scanned = lum::texts::ScanSource(Read(file));
      for (const std::string& error : scanned.errors) unreadable.push_back(relative.string() + ": " + error);
      for (const lum::texts::Literal& literal : scanned.literals) {
        const std::string where = relative.string() + ":" + std::to_string(literal.line) + ": " + literal.spelling;
        if (!literal.marked) {
          if (catalog.visible(literal.value) && !IsData(relative, literal.value)) unmarked.push_back(where);
          continue;
        }
        ++marked;
        const auto found = translations.find(literal.value);
        if (found == translations.end() || !found->second.finished || found->second.text.empty()) {
          untranslated.push_back(where);
        } else if (Placeholders(found->second.text) != Placeholders(literal.value)) {
          placeholders.push_back(where + " -> " + found->second.text);
        }
      }
    }
    EXPECT_GT(marked, 0u) << catalog.folder << ": the scanner found no marked text";
    EXPECT_EQ(unreadable, std::vector<std::string>{}) << catalog.folder;
    EXPECT_EQ(untranslated, std::vector<std::string>{})
        << "texts without a finished translation in translations/" << catalog.ts
        << " (ninja update_translations adds them; then translate them in Qt Linguist)";
    EXPECT_EQ(unmarked, std::vector<std::string>{}) << "texts shown without LUM_TEXT, so never translated";
    EXPECT_EQ(placeholders, std::vector<std::string>{}) << "translations that lose or add a %N of their text";
  }
}

}  // namespace
