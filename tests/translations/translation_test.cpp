// The pieces of the programs' language: the locale read as POSIX reads it, the texts with their arguments, a
// catalog bound and unbound, and the compiled translations read from their folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/language.h"
#include "core/translation.h"
#include "translation/qm_catalog.h"

namespace {

TEST(LanguageOf, TakesTheFirstSetVariableAndItsLanguageCode) {
  const struct {
    // The initializers fill lcAll, lcMessages and lang in that order. The first one that is not
    // empty decides alone, even when it names no known language: "C.UTF-8" in lcAll gives kOther
    // although lang says en_US.
    lum::LocaleVariables variables;
    lum::Language language;
  } cases[] = {
      {{"", "", "en_GB.UTF-8"}, lum::Language::kEnglish},
      {{"", "", "en"}, lum::Language::kEnglish},
      {{"", "", "ru_RU.UTF-8"}, lum::Language::kRussian},
      {{"", "", "ru_UA@latin"}, lum::Language::kRussian},
      {{"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, lum::Language::kRussian},  // LC_ALL first
      {{"", "en_US.UTF-8", "ru_RU.UTF-8"}, lum::Language::kEnglish},             // then LC_MESSAGES
      {{"", "", ""}, lum::Language::kOther},
      {{"C.UTF-8", "", "en_US.UTF-8"}, lum::Language::kOther},
      {{"", "", "POSIX"}, lum::Language::kOther},
      {{"", "", "eng_US"}, lum::Language::kOther},  // no "en" code, only its start
      {{"", "", "de_DE.UTF-8"}, lum::Language::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lum::LanguageOf(c.variables), c.language)
        << c.variables.lcAll << "|" << c.variables.lcMessages << "|" << c.variables.lang;
  }
}

TEST(FormatText, FillsEachPlaceholderOnceAndLeavesWhatArgumentsBring) {
  EXPECT_EQ(lum::FormatText("%2 then %1", {"a", "b"}), "b then a");
  // Replacing %1 and then %2 over the whole text would give "folder x, file x", because the "%2"
  // brought by the first argument would be filled too.
  EXPECT_EQ(lum::FormatText("folder %1, file %2", {"%2", "x"}), "folder %2, file x");  // no second pass
  EXPECT_EQ(lum::FormatText("%1 and %3", {"a"}), "a and %3");                          // no argument: stays
  // A percent sign followed by a space or by the end of the text is no placeholder and stays.
  EXPECT_EQ(lum::FormatText("100% done %", {"a"}), "100% done %");
  EXPECT_EQ(lum::FormatText("", {}), "");
  // Tr turns the int and the unsigned argument into text itself. With no catalog bound, the
  // Russian source serves as the format.
  EXPECT_EQ(lum::Tr(LUM_TEXT("%1 мин %2 с"), 2, 5u), "2 мин 5 с");
}

class MapCatalog final : public lum::TextCatalog {
 public:
  explicit MapCatalog(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
  // An absent text gives nullopt rather than an empty string, which lets Tr fall back to the
  // source. The result is a copy, independent of the map.
  std::optional<std::string> Find(const char* source) const override {
    const auto found = texts_.find(source);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, std::string> texts_;
};

TEST(TextCatalogBinding, TranslatesWhileItLivesAndGivesBackTheOneBefore) {
  const lum::text::Text shoot = LUM_TEXT("Снимок");
  const MapCatalog outer(std::map<std::string, std::string>{{"Снимок", "Picture"}});
  const MapCatalog inner(std::map<std::string, std::string>{{"Снимок", "Photo"}});
  EXPECT_EQ(lum::Tr(shoot), "Снимок");
  {
    // Bindings nest by scope. When the inner one ends, the outer catalog answers again ("Picture",
    // not the source text), and only the end of the outer one brings "Снимок" back.
    const lum::TextCatalogBinding outerBinding(outer);
    EXPECT_EQ(lum::Tr(shoot), "Picture");
    EXPECT_EQ(lum::Tr(LUM_TEXT("Нет в каталоге")), "Нет в каталоге");  // as written
    {
      const lum::TextCatalogBinding innerBinding(inner);
      EXPECT_EQ(lum::Tr(shoot), "Photo");
    }
    EXPECT_EQ(lum::Tr(shoot), "Picture");
  }
  EXPECT_EQ(lum::Tr(shoot), "Снимок");
}

TEST(QmCatalog, ReadsTheFirstFolderThatHasTheFileAndNothingElse) {
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "lum-no-translations-here";
  lum::QmCatalog english;
  // Folders are tried in order, and one without the file is passed over: the first does not exist,
  // so the file comes from the second.
  ASSERT_TRUE(english.Load(lum::kEnglishTranslation, {missing, LUM_TRANSLATIONS_DIR}));
  EXPECT_EQ(english.Find("Не подключена камера."), "No camera connected.");
  EXPECT_EQ(english.Find("no such text"), std::nullopt);

  lum::QmCatalog none;
  EXPECT_FALSE(none.Load(lum::kEnglishTranslation, {missing}));
  EXPECT_FALSE(none.Load(lum::kEnglishTranslation, {}));
  EXPECT_EQ(none.Find("Не подключена камера."), std::nullopt);

  // A file of that name that is no translation.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lum-broken-translation";
  // The folder must exist before the stream opens, as ofstream does not create it and would fail
  // silently; Load would then pass on to the good folder. A folder left by an earlier run is no
  // error here.
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / lum::kEnglishTranslation) << "not a compiled translation"; }
  lum::QmCatalog broken;
  // A file that is present but unreadable ends the search: Load fails although the next folder
  // holds a valid translation.
  EXPECT_FALSE(broken.Load(lum::kEnglishTranslation, {folder, LUM_TRANSLATIONS_DIR}));
  EXPECT_EQ(broken.Find("Не подключена камера."), std::nullopt);
  std::filesystem::remove_all(folder);
}

TEST(TranslationFolders, TheBuildTreeFirstThenTheInstalledShare) {
  // Paths compare element by element without being normalized, so
  // "/usr/bin/../share/lum/translations" would not match. The second folder is a sibling of the
  // program's folder.
  EXPECT_EQ(lum::TranslationFolders("/usr/bin"),
            (std::vector<std::filesystem::path>{"/usr/bin/translations", "/usr/share/lum/translations"}));
  EXPECT_EQ(lum::TranslationFolders(""), std::vector<std::filesystem::path>{});
}

}  // namespace
