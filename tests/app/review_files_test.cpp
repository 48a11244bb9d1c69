// The files behind the review view, without a window: the natural order of picture names and the steps
// through a folder, the desktop's trash as the freedesktop.org layout has it, the rating in an XMP sidecar
// (other programs' sidecars kept), and the check that a picture file is whole.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <span>

#include "app_fixture.h"
#include "core/natural_order.h"
#include "core/picture_check.h"
#include "core/picture_folder.h"
#include "core/review_texts.h"
#include "core/trash.h"
#include "core/xmp_sidecar.h"

namespace lum::test {
namespace {

namespace fs = std::filesystem;

// Covers two functions that depend on each other: NaturalLess orders the names, and PicturesIn and
// Neighbour must show that same order when a folder is stepped through.
TEST(ReviewFiles, NamesSortNaturallyAndTheFolderIsSteppedInThatOrder) {
  std::vector<std::string> names = {"Img#10.jpg", "Img#2.jpg", "img#3.jpg", "Img#1.jpg", "Img#02.jpg",
                                    "Img#1.bmp",  "a.jpg",     "Img#9.JPG", "Img#100.jpeg"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // Runs of digits compare by value, so 9 comes before 10 and 10 before 100, where plain text
  // order would put "Img#10" before "Img#2". Letter case does not part "img#3" from its
  // neighbours. "02" and "2" have the same value, and the tie puts "Img#02" first.
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "Img#1.bmp", "Img#1.jpg", "Img#02.jpg", "Img#2.jpg", "img#3.jpg",
                                             "Img#9.JPG", "Img#10.jpg", "Img#100.jpeg"}));
  // Two names may count as equal under NaturalLess only when they are the same string. Were
  // "Img#02.jpg" and "Img#2.jpg" equivalent, std::sort could leave them in either order, and the
  // list expected above would hold by chance.
  for (const std::string& a : names) {
    for (const std::string& b : names) EXPECT_EQ(!NaturalLess(a, b) && !NaturalLess(b, a), a == b) << a << " " << b;
  }

  TempFolder folder;
  // The listing takes "Img#9.JPG" despite its capitals and leaves out the text file and the name
  // that begins with a dot.
  for (const char* name : {"Img#10.jpg", "Img#2.jpg", "Img#1.jpg", "Img#9.JPG", "x.bmp", "notes.txt", ".hidden.jpg"}) {
    folder.Write(name, "x");
  }
  // A folder with a picture's ending must stay out of the list, so a filter by name alone is not
  // enough.
  fs::create_directory(folder.path() / "folder.jpg");
  const std::string base = folder.path().string() + "/";
  const std::vector<std::string> pictures = PicturesIn(folder.path().string());
  EXPECT_EQ(pictures, (std::vector<std::string>{base + "Img#1.jpg", base + "Img#2.jpg", base + "Img#9.JPG",
                                                base + "Img#10.jpg", base + "x.bmp"}));
  // Stepping does not wrap round: past the first or last picture the answer is an empty string. A
  // current picture that is no longer in the list still has a place in the order: "Img#5.jpg"
  // falls between 2 and 9, so +1 gives 9 and -1 gives 2.
  struct Case {
    const char* current;
    int step;
    const char* next;  // "" past either end
  } cases[] = {
      {"Img#2.jpg", 1, "Img#9.JPG"}, {"Img#9.JPG", 1, "Img#10.jpg"}, {"Img#10.jpg", -1, "Img#9.JPG"},
      {"x.bmp", 1, ""},              {"Img#1.jpg", -1, ""},           {"Img#5.jpg", 1, "Img#9.JPG"},  // gone since
      {"Img#5.jpg", -1, "Img#2.jpg"},
  };
  for (const Case& c : cases) {
    const std::string next = Neighbour(pictures, base + c.current, c.step);
    // The empty case is told apart before `base` is put in front; otherwise "past the end" would
    // be compared with the folder's own path.
    EXPECT_EQ(next, *c.next == '\0' ? std::string() : base + c.next) << c.current << " " << c.step;
  }
}

// A trash whose file systems the test lays out: `top` is the top folder of a file system of its own.
class TrashTest : public ::testing::Test {
 protected:
  // Both "file systems" are plain folders inside one temporary folder. The code under test learns
  // of mounts through `places_`, so the tests need no real mount and no special rights, and the
  // user's own trash is not touched.
  TrashTest() {
    home_ = folder_.path() / "data";
    top_ = folder_.path() / "volume";
    fs::create_directories(home_);
    fs::create_directories(top_ / "pics");
    places_.dataHome = home_.string();
    places_.uid = ::getuid();
    // Stands in for the system's mount table: a path that starts with the volume's path belongs to
    // the volume, and everything else, the data home included, belongs to "/". Pictures outside
    // the volume therefore share a file system with the home trash.
    places_.mountPointOf = [this](const std::string& path) {
      const std::string top = top_.string();
      return path.compare(0, top.size(), top) == 0 ? top : std::string("/");
    };
  }
  // The file name is the same on each call, so pictures from different folders compete for one
  // name in the trash. Its '#' also has to appear as %23 in the .trashinfo. The stream is a
  // temporary, closed at the end of its statement, so the bytes are in the file before the path is
  // returned.
  fs::path Picture(const fs::path& folder, const std::string& bytes) {
    fs::create_directories(folder);
    const fs::path file = folder / "Img#0.jpg";
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  // A file that cannot be opened reads as an empty string, so comparing with expected contents
  // also fails when the file is missing.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Builds the .trashinfo text expected for a picture. `path` must already be escaped by the
  // caller. The date is in local time, worked out here in the same zone the program runs in, so
  // the comparison holds wherever the test runs.
  static std::string Info(const std::string& path) {
    std::tm local{};
    ::localtime_r(&kNow, &local);
    // A date in this format with a four-digit year takes 19 characters and the terminating zero,
    // well within the buffer.
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + path + "\nDeletionDate=" + date + "\n";
  }

  // One fixed time is given to both MoveToTrash and Info, so the deletion dates can be compared
  // exactly without regard to the clock.
  static constexpr std::time_t kNow = 1715083200;
  TempFolder folder_;
  fs::path home_;
  fs::path top_;
  TrashPlaces places_;
};

TEST_F(TrashTest, APictureGoesToTheHomeTrashWithItsPlaceAndTimeAndNoEntryIsEverReplaced) {
  const fs::path trash = home_ / "Trash";
  const fs::path first = Picture(folder_.path() / "a b", "first");
  const TrashOutcome moved = MoveToTrash(first.string(), places_, kNow);
  ASSERT_TRUE(moved.moved) << moved.reason;
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(moved.trashedAs, (trash / "files" / "Img#0.jpg").string());
  EXPECT_EQ(Read(trash / "files" / "Img#0.jpg"), "first");
  // In the home trash the path is absolute. Escaping works on each part and keeps the slashes: the
  // space of "a b" becomes %20 and '#' becomes %23.
  EXPECT_EQ(Read(trash / "info" / "Img#0.jpg.trashinfo"),
            Info(TrashInfoEscaped(folder_.path().string()) + "/a%20b/Img%230.jpg"));
  // The move itself had to create these folders, and they must be open to their owner alone.
  EXPECT_EQ(fs::status(trash / "files").permissions(), fs::perms::owner_all);

  // A second picture of that name, and a third where an entry without its .trashinfo holds the next name.
  const fs::path second = Picture(folder_.path() / "other", "second");
  ASSERT_TRUE(MoveToTrash(second.string(), places_, kNow).moved);
  // A name counts as taken if it exists under `files`, even with nothing in `info`. The numbers
  // start at 2 and go before the ending: the second picture becomes "Img#0.2.jpg", the third finds
  // 3 held by the orphan and becomes "Img#0.4.jpg".
  std::ofstream(trash / "files" / "Img#0.3.jpg") << "orphan";
  const fs::path third = Picture(folder_.path() / "third", "third");
  ASSERT_TRUE(MoveToTrash(third.string(), places_, kNow).moved);
  EXPECT_EQ(Read(trash / "files" / "Img#0.jpg"), "first");
  EXPECT_EQ(Read(trash / "files" / "Img#0.2.jpg"), "second");
  EXPECT_EQ(Read(trash / "files" / "Img#0.3.jpg"), "orphan");
  // Trying number 3 must leave no .trashinfo behind, or the orphan would gain a place and date
  // that belong to another picture.
  EXPECT_FALSE(fs::exists(trash / "info" / "Img#0.3.jpg.trashinfo"));
  EXPECT_EQ(Read(trash / "files" / "Img#0.4.jpg"), "third");
  EXPECT_EQ(Read(trash / "info" / "Img#0.4.jpg.trashinfo"), Info(TrashInfoEscaped((folder_.path() / "third").string()) + "/Img%230.jpg"));

  // A file that is gone is said, nothing is made for it.
  const TrashOutcome gone = MoveToTrash((folder_.path() / "none.jpg").string(), places_, kNow);
  EXPECT_FALSE(gone.moved);
  EXPECT_FALSE(gone.reason.empty());
}

// A picture on another file system goes to that file system's trash, never across: the administrator's
// shared $topdir/.Trash when it is a real sticky folder, else the user's own $topdir/.Trash-$uid; one that
// is no folder of the user's is not used, and the picture stays where it is.
TEST_F(TrashTest, APictureOnAnotherFileSystemGoesToItsTopFolderTrashOrStays) {
  const std::string uid = std::to_string(::getuid());
  // `layout` prepares the volume for one case. `trash` is a prefix to which the user id is added:
  // with id 1000, ".Trash-" gives ".Trash-1000" beside the shared folder's name, and ".Trash/"
  // gives ".Trash/1000" inside it.
  struct Case {
    const char* what;
    std::function<void()> layout;
    const char* trash;  // below the top folder; null: refused
  } cases[] = {
      {"nothing there yet", [] {}, ".Trash-"},
      {"a sticky .Trash", [&] { fs::create_directory(top_ / ".Trash"); ::chmod((top_ / ".Trash").c_str(), 01777); },
       ".Trash/"},
      {"a .Trash that is not sticky", [&] { fs::create_directory(top_ / ".Trash"); }, ".Trash-"},
      {"a .Trash that is a link", [&] {
         // The target of the link is itself a proper sticky folder, so being a link is the one
         // thing that rules this .Trash out.
         fs::create_directory(folder_.path() / "elsewhere");
         ::chmod((folder_.path() / "elsewhere").c_str(), 01777);
         fs::create_directory_symlink(folder_.path() / "elsewhere", top_ / ".Trash");
       }, ".Trash-"},
      {"a .Trash-uid that is a link", [&] {
         fs::create_directory(folder_.path() / "elsewhere");
         fs::create_directory_symlink(folder_.path() / "elsewhere", top_ / (".Trash-" + uid));
       }, nullptr},
      {"a .Trash-uid that is a file", [&] { std::ofstream(top_ / (".Trash-" + uid)) << "x"; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty volume; Picture makes "pics" again afterwards. remove_all
    // deletes a link and not what it points to, which is why "elsewhere", outside the volume, is
    // removed separately.
    for (const auto& entry : fs::directory_iterator(top_)) fs::remove_all(entry.path());
    fs::remove_all(folder_.path() / "elsewhere");
    c.layout();
    const fs::path picture = Picture(top_ / "pics", "picture");
    const TrashOutcome outcome = MoveToTrash(picture.string(), places_, kNow);
    if (c.trash == nullptr) {
      EXPECT_FALSE(outcome.moved);
      EXPECT_EQ(outcome.reason, text::NoTrashFor(top_.string()));
      EXPECT_EQ(Read(picture), "picture");
      // Nothing may have been written through the link into the folder it points to.
      EXPECT_FALSE(fs::exists(folder_.path() / "elsewhere" / "files"));
      continue;
    }
    ASSERT_TRUE(outcome.moved) << outcome.reason;
    const fs::path trash = top_ / (std::string(c.trash) + uid);
    EXPECT_EQ(outcome.trashedAs, (trash / "files" / "Img#0.jpg").string());
    EXPECT_EQ(Read(trash / "files" / "Img#0.jpg"), "picture");
    EXPECT_EQ(Read(trash / "info" / "Img#0.jpg.trashinfo"), Info("pics/Img%230.jpg"));  // relative to the top
    // symlink_status does not follow links, so this looks at the entry itself.
    EXPECT_EQ(fs::symlink_status(trash).permissions(), fs::perms::owner_all);
    // The home trash is not a fallback for pictures on the volume: using it would mean copying
    // across file systems.
    EXPECT_FALSE(fs::exists(home_ / "Trash"));
  }
}

TEST(ReviewFiles, TheMountPointOfAPathIsTheLongestMountAboveIt) {
  // The mount point is the fifth field of a line, with a space written as \040 in octal. The "/ho"
  // mount is a trap for matching by characters: "/home/u/Pictures" begins with "/ho" but lies
  // under "/home", and "/homework/x" begins with both yet belongs to "/". A line that cannot be
  // parsed is passed over.
  const std::string mountinfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
      "31 30 8:3 / /home/u/my\\040disk rw - vfat /dev/sdb1 rw\n"
      "32 22 0:5 / /ho rw - tmpfs tmpfs rw\n"
      "broken line\n";
  struct Case {
    const char* path;
    const char* mount;
  } cases[] = {{"/home/u/Pictures", "/home"},   {"/home/u/my disk/DCIM", "/home/u/my disk"},
               {"/home", "/home"},              {"/homework/x", "/"},
               {"/ho/x", "/ho"},                {"/var/tmp", "/"}};
  for (const Case& c : cases) EXPECT_EQ(MountPointIn(mountinfo, c.path), c.mount) << c.path;
}

constexpr const char* kRdfOpen = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";

// Sidecars as other programs write them: the rating changes where it stands or is added to the
// description, and everything else stays byte for byte; one that cannot be updated so is refused.
TEST(ReviewFiles, ARatingIsWrittenIntoASidecarKeepingWhatElseItHolds) {
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  // The rating is found by its namespace, not its prefix: `xap` bound to the same address is used
  // as it stands, while an `xmp` bound to "urn:other" forces a new prefix, xmp1. Where a value is
  // replaced, the quotes round it stay as they were, and " 2 " becomes "4" without its spaces.
  struct Case {
    const char* what;
    std::string before;
    std::string after;  // with rating 4; empty: refused
    std::optional<text::Text> why = std::nullopt;
  } cases[] = {
      {"an attribute, as darktable writes it",
       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n ") + kRdfOpen +
           "\n  <rdf:Description rdf:about=\"\" xmlns:xmp=\"" + xmp +
           "\" xmlns:darktable=\"http://darktable.sf.net/\"\n   xmp:Rating='1' darktable:xmp_version=\"5\">\n"
           "   <darktable:history><rdf:Seq/></darktable:history>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n",
       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n ") + kRdfOpen +
           "\n  <rdf:Description rdf:about=\"\" xmlns:xmp=\"" + xmp +
           "\" xmlns:darktable=\"http://darktable.sf.net/\"\n   xmp:Rating='4' darktable:xmp_version=\"5\">\n"
           "   <darktable:history><rdf:Seq/></darktable:history>\n  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n"},
      {"an element, under another prefix",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xap=\"") + xmp + "\">" + kRdfOpen +
           "<rdf:Description rdf:about=\"\"><xap:Rating> 2 </xap:Rating><xap:Label>Red</xap:Label>"
           "</rdf:Description></rdf:RDF></x:xmpmeta>",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xap=\"") + xmp + "\">" + kRdfOpen +
           "<rdf:Description rdf:about=\"\"><xap:Rating>4</xap:Rating><xap:Label>Red</xap:Label>"
           "</rdf:Description></rdf:RDF></x:xmpmeta>"},
      {"none yet, the namespace bound above",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xap=\"") + xmp + "\">" + kRdfOpen +
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"/></rdf:RDF></x:xmpmeta>",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xap=\"") + xmp + "\">" + kRdfOpen +
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xap:Rating=\"4\"/>"
           "</rdf:RDF></x:xmpmeta>"},
      {"none yet, the prefix xmp taken by another namespace",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xmp=\"urn:other\">") + kRdfOpen +
           "<rdf:Description rdf:about=\"\"></rdf:Description></rdf:RDF></x:xmpmeta>",
       std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" xmlns:xmp=\"urn:other\">") + kRdfOpen +
           "<rdf:Description rdf:about=\"\" xmlns:xmp1=\"" + xmp + "\" xmp1:Rating=\"4\"></rdf:Description>"
           "</rdf:RDF></x:xmpmeta>"},
      {"no description yet", std::string(kRdfOpen) + "</rdf:RDF>",
       std::string(kRdfOpen) + "\n  <rdf:Description rdf:about=\"\" xmlns:xmp=\"" + xmp +
           "\" xmp:Rating=\"4\"/></rdf:RDF>"},
      {"no XML", "Rating=3", "", text::kSidecarNotXmp},
      {"cut short", std::string(kRdfOpen) + "<rdf:Description", "", text::kSidecarNotXmp},
      {"a document type", std::string("<!DOCTYPE x [<!ENTITY e \"3\">]>") + kRdfOpen + "</rdf:RDF>", "",
       text::kSidecarNotXmp},
      {"a rating that holds more than text",
       std::string(kRdfOpen) + "<rdf:Description xmlns:xmp=\"" + xmp +
           "\"><xmp:Rating><rdf:Alt/></xmp:Rating></rdf:Description></rdf:RDF>",
       "", text::kSidecarNotXmp},
      {"no rdf:RDF", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>", "", text::kSidecarNoDescription},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const std::optional<std::string> after = WithRating(c.before, 4, &why);
    // An empty `after` marks a refusal, which must give its reason too. The assertion on `c.why`
    // guards the dereference below it.
    if (c.after.empty()) {
      EXPECT_FALSE(after);
      ASSERT_TRUE(c.why);
      EXPECT_EQ(why, Tr(*c.why));
      continue;
    }
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, c.after);
    EXPECT_EQ(RatingIn(*after), 4);
  }
  // These read the first two rows by index, so those rows must stay first: an attribute in single
  // quotes gives 1, and an element with spaces round its number gives 2.
  EXPECT_EQ(RatingIn(cases[0].before), 1);
  EXPECT_EQ(RatingIn(cases[1].before), 2);
  EXPECT_EQ(RatingIn(NewSidecar(5)), 5);
}

// WriteRating returns nullopt on success and the reason as text on failure, whereas nullopt from
// ReadRating means that there is no rating to be had.
TEST(ReviewFiles, TheSidecarIsMadeReReadAndNeverBrokenWhenItCannotBeUpdated) {
  TempFolder folder;
  const std::string picture = (folder.path() / "Img#0.jpg").string();
  folder.Write("Img#0.jpg", "picture");
  EXPECT_EQ(WriteRating(picture, 0), std::nullopt);  // nothing to clear: no file made
  EXPECT_FALSE(fs::exists(SidecarPath(picture)));
  EXPECT_EQ(WriteRating(picture, 3), std::nullopt);
  EXPECT_EQ(folder.Read("Img#0.jpg.xmp"), NewSidecar(3));
  EXPECT_EQ(ReadRating(picture), 3);
  // Once a sidecar exists, clearing the rating writes 0 into it and keeps the file, so it reads
  // back as 0 and not as nullopt.
  EXPECT_EQ(WriteRating(picture, 0), std::nullopt);
  EXPECT_EQ(ReadRating(picture), 0);

  // Refused: the file stays as it was.
  const std::string other = (folder.path() / "Img#1.jpg").string();
  folder.Write("Img#1.jpg.xmp", "not XMP at all");
  EXPECT_EQ(WriteRating(other, 5), Tr(text::kSidecarNotXmp));
  EXPECT_EQ(folder.Read("Img#1.jpg.xmp"), "not XMP at all");
  EXPECT_EQ(ReadRating(other), std::nullopt);
  const std::string linked = (folder.path() / "Img#2.jpg").string();
  // The link leads to the sidecar that is not XMP. Getting kSidecarNotAFile here, not
  // kSidecarNotXmp, shows that the link is refused for what it is, before its contents count.
  fs::create_symlink(folder.path() / "Img#1.jpg.xmp", SidecarPath(linked));
  EXPECT_EQ(WriteRating(linked, 5), Tr(text::kSidecarNotAFile));
  EXPECT_EQ(folder.Read("Img#1.jpg.xmp"), "not XMP at all");
}

// Encodes in memory, so the cases can cut the bytes at chosen places without files. A failed write
// is not reported here.
QByteArray Encoded(const QImage& image, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

TEST(ReviewFiles, APictureCutShortIsToldFromAWholeOne) {
  // Neither side is a multiple of 8, the side of a JPEG block (97 = 12 × 8 + 1, 61 = 7 × 8 + 5),
  // so the last column and row of blocks are partly filled. The varied pixels give the encoder
  // real data to cut into.
  QImage image(97, 61, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 4, (x * y) & 0xFF));
  }
  const QByteArray jpeg = Encoded(image, "jpeg");
  const QByteArray progressive = Encoded(image, "jpeg", true);
  const QByteArray bmp = Encoded(image, "bmp");
  // The cuts below need a real file behind them: with an encoder that wrote nothing, left(40) and
  // the half would all be empty.
  ASSERT_GT(jpeg.size(), 100);
  // Format and completeness are separate answers: a picture cut short is still recognised by its
  // beginning. The last two bytes of a JPEG are its end marker, and anything after that marker is
  // allowed. The BMP headers take at least 54 bytes here, so 30 bytes end inside them.
  struct Case {
    const char* what;
    QByteArray bytes;
    PictureFormat format;
    bool whole;
  } cases[] = {
      {"a JPEG", jpeg, PictureFormat::kJpeg, true},
      {"a JPEG with bytes after its end", jpeg + QByteArray(100, 'x'), PictureFormat::kJpeg, true},
      {"a JPEG without its end marker", jpeg.left(jpeg.size() - 2), PictureFormat::kJpeg, false},
      {"a JPEG cut in its data", jpeg.left(jpeg.size() / 2), PictureFormat::kJpeg, false},
      {"a JPEG cut in its headers", jpeg.left(40), PictureFormat::kJpeg, false},
      {"a progressive JPEG", progressive, PictureFormat::kJpeg, true},
      {"a progressive JPEG cut in a scan", progressive.left(progressive.size() * 2 / 3), PictureFormat::kJpeg, false},
      {"a BMP", bmp, PictureFormat::kBmp, true},
      {"a BMP short of its last row", bmp.left(bmp.size() - 10), PictureFormat::kBmp, false},
      {"a BMP header alone", bmp.left(30), PictureFormat::kBmp, false},
      {"text", QByteArray("Hello, this is no picture"), PictureFormat::kUnknown, false},
  };
  for (const Case& c : cases) {
    // The span only refers to the bytes held by `c`, which outlives it.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()),
                                              static_cast<std::size_t>(c.bytes.size()));
    EXPECT_EQ(FormatOf(bytes), c.format) << c.what;
    // PictureComplete gets the expected format, not the result of FormatOf, so a mistake in one
    // check does not show up as a failure of the other.
    EXPECT_EQ(PictureComplete(bytes, c.format), c.whole) << c.what;
  }
}

}  // namespace
}  // namespace lum::test
