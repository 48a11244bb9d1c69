// The exposure read from a picture's Exif: a virtual camera's settings come back from its saved file, the
// summary tells them as the program tells its settings, and broken or hostile bytes read as no Exif or as
// the fields that are sound, never past their end.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "app_fixture.h"
#include "core/exif_summary.h"
#include "core/save_page_state.h"
#include "ptp/codes.h"
#include "ui/dlg_save.h"
#include "ui/lum_dlg.h"
#include "ui/shot_overlay.h"

namespace lum::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// TIFF types.
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;
constexpr std::uint16_t kSignedRational = 10;

// An entry of the Exif IFD: its value in the entry, or `external` words in the data area after the IFD
// (the entry then holds their offset, or `offset` where a test puts one of its own).
struct Field {
  // `count` is only what the entry claims; nothing ties it to the number of words in `external`,
  // so a test can declare 0 or 0x20000000 values over a single fraction.
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint32_t value = 0;
  // Each word is written as 32 bits, so a fraction takes two, numerator first. When this is empty
  // the entry carries `value` itself and `offset` is ignored.
  std::vector<std::uint32_t> external = {};
  std::optional<std::uint32_t> offset = {};
};

Field Rational(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator) {
  return {tag, kRational, 1, 0, {numerator, denominator}};
}

// Appends integers to `bytes` in one fixed byte order, so the same building code yields both the
// Intel and the Motorola form of a structure.
class Writer {
 public:
  explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
  void U16(std::uint32_t value) { Put(value, 2); }
  void U32(std::uint32_t value) { Put(value, 4); }
  Bytes bytes;

 private:
  void Put(std::uint32_t value, int width) {
    // The shift picks the byte to write next. For the 16-bit 0x8769, big-endian shifts by 8 and
    // then 0, giving 87 69; little-endian shifts by 0 and then 8, giving 69 87. Bits above `width`
    // bytes are dropped.
    for (int i = 0; i < width; ++i)
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * (bigEndian_ ? width - 1 - i : i))));
  }
  bool bigEndian_;
};

// A TIFF structure: IFD0 at 8 with only the Exif IFD's pointer (`exifAt`, or right after IFD0), the Exif
// IFD with `fields` and their data area.
Bytes Tiff(const std::vector<Field>& fields, bool bigEndian = false, std::optional<std::uint32_t> exifAt = {}) {
  // The header takes 8 bytes, then IFD0 its entry count (2), one entry (12) and the offset of the
  // next IFD (4), so the Exif IFD begins at 26.
  constexpr std::uint32_t kExifIfd = 8 + 2 + 12 + 4;
  Writer out(bigEndian);
  out.bytes = {bigEndian ? std::uint8_t{'M'} : std::uint8_t{'I'}, bigEndian ? std::uint8_t{'M'} : std::uint8_t{'I'}};
  out.U16(42);
  out.U32(8);
  out.U16(1);
  out.U16(0x8769);
  out.U16(kLong);
  out.U32(1);
  // `exifAt` changes only this pointer. The Exif IFD is still written at 26, so a test can point
  // elsewhere while the rest of the structure stays sound.
  out.U32(exifAt.value_or(kExifIfd));
  out.U32(0);
  // The values that don't fit in an entry are collected apart, because the entries come first in
  // the output; they are appended once the IFD is complete.
  Writer data(bigEndian);
  // Offsets count from the start of the TIFF structure. With four fields the data area begins at
  // 26 + 2 + 48 + 4 = 80.
  const auto dataAt = static_cast<std::uint32_t>(kExifIfd + 2 + 12 * fields.size() + 4);
  out.U16(static_cast<std::uint32_t>(fields.size()));
  for (const Field& field : fields) {
    out.U16(field.tag);
    out.U16(field.type);
    out.U32(field.count);
    if (field.external.empty()) {
      // A SHORT occupies the first two bytes of the four-byte value, whatever the byte order.
      // Written with U32 in Motorola order, 200 would land in the last two bytes and the first two
      // would read as 0.
      if (field.type == kShort) {
        out.U16(field.value);
        out.U16(0);
      } else {
        out.U32(field.value);
      }
      continue;
    }
    // The offset must be taken before the field's words are added, while the size of `data` still
    // marks where they will start. For kCanonFields the three fractions get 80, 88 and 96.
    out.U32(field.offset.value_or(dataAt + static_cast<std::uint32_t>(data.bytes.size())));
    for (const std::uint32_t word : field.external) data.U32(word);
  }
  out.U32(0);
  out.bytes.insert(out.bytes.end(), data.bytes.begin(), data.bytes.end());
  return out.bytes;
}

// The length counts its own two bytes but not the marker, and is big-endian even when the TIFF
// inside is Intel order: 14 bytes of data give 00 10. It has 16 bits, so `data` may hold at most
// 65533 bytes.
Bytes Segment(std::uint8_t marker, const Bytes& data) {
  const std::size_t length = data.size() + 2;
  Bytes segment = {0xFF, marker, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
  segment.insert(segment.end(), data.begin(), data.end());
  return segment;
}

// The six bytes of the identifier come before the TIFF structure and are not counted in its
// offsets.
Bytes ExifData(const Bytes& tiff) {
  Bytes data = {'E', 'x', 'i', 'f', 0, 0};
  data.insert(data.end(), tiff.begin(), tiff.end());
  return data;
}

// A JPEG's beginning: the start of image, `segments`, and the start of the picture's data.
Bytes Jpeg(const std::vector<Bytes>& segments) {
  Bytes jpeg = {0xFF, 0xD8};
  for (const Bytes& segment : segments) jpeg.insert(jpeg.end(), segment.begin(), segment.end());
  // A start-of-scan header with the bare length 2, followed by two bytes of picture data. The
  // truncation test relies on these being 6 bytes in all.
  const Bytes scan = {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34};
  jpeg.insert(jpeg.end(), scan.begin(), scan.end());
  return jpeg;
}

Bytes ExifJpeg(const Bytes& tiff) { return Jpeg({Segment(0xE1, ExifData(tiff))}); }

// The tags ascend, as TIFF asks of an IFD. The ISO speed is the one value held in its entry; the
// bias numerator 0xFFFFFFFE is -2 in two's complement.
const std::vector<Field> kCanonFields = {
    Rational(0x829A, 1, 250),
    Rational(0x829D, 56, 10),
    {0x8827, kShort, 1, 200},
    {0x9204, kSignedRational, 1, 0, {0xFFFFFFFE, 3}},  // -2/3
};
const ExposureFields kCanonExposure = {ExifFraction{1, 250}, ExifFraction{56, 10}, 200u, ExifFraction{-2, 3}};

TEST(ExifSummary, ReadsTheFieldsWhereverTheSegmentAndItsValuesLie) {
  const Bytes jfif = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
  // This segment has the same marker as the Exif one, 0xE1, so a reader that stopped at the first
  // such segment would miss the Exif after it.
  const Bytes xmp = Segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', 0});
  struct Case {
    const char* what;
    Bytes jpeg;
    std::optional<ExposureFields> fields;
  };
  Bytes filled = ExifJpeg(Tiff(kCanonFields));
  // Position 2 is just after the start of image, so the Exif marker is now preceded by two extra
  // 0xFF bytes.
  filled.insert(filled.begin() + 2, {0xFF, 0xFF});  // fill bytes before a marker
  // The last two cases differ in kind: a readable TIFF structure without an Exif IFD gives a
  // result with no field set, while a file without an Exif segment gives no result at all.
  const Case cases[] = {
      {"Intel order", ExifJpeg(Tiff(kCanonFields)), kCanonExposure},
      {"Motorola order", ExifJpeg(Tiff(kCanonFields, true)), kCanonExposure},
      {"after JFIF and XMP", Jpeg({jfif, xmp, Segment(0xE1, ExifData(Tiff(kCanonFields)))}), kCanonExposure},
      {"after fill bytes", filled, kCanonExposure},
      {"ISO as a LONG, bias as a RATIONAL",
       ExifJpeg(Tiff({{0x8827, kLong, 1, 1600}, Rational(0x9204, 1, 2)})),
       ExposureFields{{}, {}, 1600u, ExifFraction{1, 2}}},
      {"Exif 2.3 ISO speed", ExifJpeg(Tiff({{0x8833, kLong, 1, 3200}})), ExposureFields{{}, {}, 3200u, {}}},
      {"no Exif IFD", ExifJpeg(Tiff({}, false, 0)), ExposureFields{}},
      {"no Exif segment", Jpeg({jfif, xmp}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadExposureFields(c.jpeg), c.fields) << c.what;
}

// Each broken structure either reads as no Exif or loses only the fields it breaks.
TEST(ExifSummary, BrokenOrHostileBytesReadAsNoExifOrAsTheSoundFields) {
  const Bytes sound = ExifJpeg(Tiff(kCanonFields));
  constexpr std::size_t kTiffAt = 2 + 4 + 6;  // after SOI, the APP1 marker and length, "Exif\0\0"
  // Overwrites bytes in a copy of the sound file and leaves its size alone. The file is in Intel
  // order, so multi-byte patches are given low byte first and a single byte replaces the low one:
  // {43} turns the magic 42 into 43.
  auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
    Bytes jpeg = sound;
    std::copy(bytes.begin(), bytes.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
    return jpeg;
  };
  const ExposureFields none;
  ExposureFields withoutTime = kCanonExposure;
  withoutTime.exposureTime.reset();
  ExposureFields withoutFNumber = kCanonExposure;
  withoutFNumber.fNumber.reset();
  struct Case {
    const char* what;
    Bytes jpeg;
    std::optional<ExposureFields> fields;
  };
  // Damage up to and including IFD0 gives no result, while a bad pointer to the Exif IFD gives an
  // empty one. The two large numbers target 32-bit arithmetic: offset 0xFFFFFFFC plus 8 bytes
  // wraps to 4, and 0x20000000 values of 8 bytes wrap to 0. In the latter case the offset is good,
  // so the first fraction is still expected.
  const Case cases[] = {
      {"empty", {}, std::nullopt},
      {"no start of image", Bytes(sound.begin() + 2, sound.end()), std::nullopt},
      {"a segment longer than the file", patched(4, {0xFF, 0xFF}), std::nullopt},
      {"a segment length below 2", patched(4, {0x00, 0x01}), std::nullopt},
      {"no marker where one is due", patched(2, {0x12}), std::nullopt},
      {"an unknown byte order", patched(kTiffAt, {'I', 'M'}), std::nullopt},
      {"no TIFF magic", patched(kTiffAt + 2, {43}), std::nullopt},
      {"IFD0 beyond the end", patched(kTiffAt + 4, {0xF0, 0xFF, 0xFF, 0xFF}), std::nullopt},
      {"IFD0 claiming 65535 entries", patched(kTiffAt + 8, {0xFF, 0xFF}), std::nullopt},
      {"the Exif IFD beyond the end", ExifJpeg(Tiff(kCanonFields, false, 0xFFFFFFF0)), none},
      {"the Exif IFD as IFD0 again", ExifJpeg(Tiff(kCanonFields, false, 8)), none},
      {"the Exif IFD's pointer as a RATIONAL", patched(kTiffAt + 12, {kRational}), none},
      {"a zero denominator", ExifJpeg(Tiff({Rational(0x829A, 1, 0), kCanonFields[1], kCanonFields[2],
                                            kCanonFields[3]})),
       withoutTime},
      {"a value offset that wraps around",
       ExifJpeg(Tiff({kCanonFields[0], {0x829D, kRational, 1, 0, {56, 10}, 0xFFFFFFFC}, kCanonFields[2],
                      kCanonFields[3]})),
       withoutFNumber},
      {"a value count that overflows",
       ExifJpeg(Tiff({kCanonFields[0], {0x829D, kRational, 0x20000000, 0, {56, 10}}, kCanonFields[2],
                      kCanonFields[3]})),
       kCanonExposure},
      {"the f-number as a SHORT",
       ExifJpeg(Tiff({kCanonFields[0], {0x829D, kShort, 1, 56}, kCanonFields[2], kCanonFields[3]})),
       withoutFNumber},
      {"a count of none", ExifJpeg(Tiff({kCanonFields[0], {0x829D, kRational, 0, 0, {56, 10}}, kCanonFields[2],
                                         kCanonFields[3]})),
       withoutFNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadExposureFields(c.jpeg), c.fields) << c.what;

  // Cut anywhere within its Exif segment, a file has no Exif; cut in the picture's data, all of it.
  const std::size_t segmentEnd = sound.size() - 6;
  // The sound file has 122 bytes and its Exif segment ends at 116, so sizes 0 to 115 must give
  // nothing and 116 to 121 every field. Size 116 ends exactly at the segment, with no marker
  // following.
  for (std::size_t size = 0; size < sound.size(); ++size) {
    const auto expected = size >= segmentEnd ? std::optional(kCanonExposure) : std::nullopt;
    EXPECT_EQ(ReadExposureFields(std::span(sound).first(size)), expected) << size;
  }
}

TEST(ExifSummary, TellsTheFieldsAsTheProgramTellsItsSettings) {
  struct Case {
    ExposureFields fields;
    std::string summary;
  };
  // Fractions are told by value, not as stored: 10/40000 becomes 1/4000 and -4/3 becomes -1 1/3. A
  // zero bias is left out, and a missing field leaves no stray comma.
  const Case cases[] = {
      {kCanonExposure, "1/250, f/5.6, ISO 200, -2/3 EV"},
      {{ExifFraction{1, 250}, ExifFraction{56, 10}, 200u, ExifFraction{0, 3}}, "1/250, f/5.6, ISO 200"},
      {{ExifFraction{15, 1}, ExifFraction{8, 1}, 80u, ExifFraction{1, 3}}, "15 с, f/8, ISO 80, +1/3 EV"},
      {{ExifFraction{10, 40000}, ExifFraction{280, 100}, {}, ExifFraction{-4, 3}}, "1/4000, f/2.8, -1 1/3 EV"},
      {{ExifFraction{8, 10}, {}, {}, ExifFraction{1, 2}}, "0.8 с, +1/2 EV"},
      {{{}, ExifFraction{0, 1}, 0xFFFFu, {}}, ""},  // no f-number, a speed of "that or more"
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExposureSummary(c.fields), c.summary);
}

TEST(ExifSummary, DescribesAFileOrNothing) {
  TempFolder folder;
  const auto write = [&](const char* name, const Bytes& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before its path is returned and read.
    std::ofstream(folder.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (folder.path() / name).string();
  };
  EXPECT_EQ(DescribeExposure(write("a.jpg", ExifJpeg(Tiff(kCanonFields)))), "1/250, f/5.6, ISO 200, -2/3 EV");
  // A file that is no JPEG, a missing file and a folder all give an empty text rather than an
  // error.
  EXPECT_EQ(DescribeExposure(write("b.bmp", {'B', 'M', 0, 0})), "");
  EXPECT_EQ(DescribeExposure((folder.path() / "none.jpg").string()), "");
  EXPECT_EQ(DescribeExposure(folder.path().string()), "");
}

class ExifShootTest : public AppTest {};

// A PowerShot's Tv, Av, ISO and compensation, shot and saved through the program, come back from the file
// and are shown over the live view.
TEST_F(ExifShootTest, TheSavedPictureStatesTheCamerasSettings) {
  vcam::CameraSpec spec;
  // The sizes are changed through the reference, and before the camera is attached with this spec.
  for (auto& [value, size] : spec.pictureSizes) size = {640, 480};
  const auto camera = vcam::Attach(spec);
  ASSERT_TRUE(Start());
  SavePageState& state = app().SavePage()->State();
  state.folder = (folder_.path() / "shots").string();
  state.useSaveDialog = kUnchecked;
  app().SavePage()->Refresh();
  struct Case {
    std::int64_t tv, av, iso, compensation;
    ExposureFields fields;
    std::string summary;
  };
  // The first four numbers are the camera's own codes. Compensation counts down from 0x18 in
  // eighths of a stop: 0x15 is 3 eighths above zero, which the picture states as 1/3.
  const Case cases[] = {
      {0x78, 0x30, 0x50, 0x15, {ExifFraction{1, 250}, ExifFraction{56, 10}, 200u, ExifFraction{1, 3}},
       "1/250, f/5.6, ISO 200, +1/3 EV"},
      {0x18, 0x25, 0, 0x18, {ExifFraction{15, 1}, ExifFraction{35, 10}, 80u, ExifFraction{0, 3}},
       "15 с, f/3.5, ISO 80"},  // automatic ISO: the lowest speed in a bright scene
  };
  ui::ShotOverlay* overlay = app().MainWindow()->Overlay();
  for (const Case& c : cases) {
    ASSERT_TRUE(camera->ChangeProperty(ptp::prop::Tv, c.tv));
    ASSERT_TRUE(camera->ChangeProperty(ptp::prop::Av, c.av));
    ASSERT_TRUE(camera->ChangeProperty(ptp::prop::Iso, c.iso));
    ASSERT_TRUE(camera->ChangeProperty(ptp::prop::ExposureComp, c.compensation));
    app().MainWindow()->OnCommand(2104);
    // There is no wait here: the picture must already be saved when the command returns. The check
    // also guards the dereference below.
    ASSERT_TRUE(app().MainWindow()->Last().Path()) << testing::PrintToString(services_.messages);
    const std::string file = *app().MainWindow()->Last().Path();
    std::ifstream in(file, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(ReadExposureFields(bytes), c.fields) << file;
    EXPECT_EQ(DescribeExposure(file), c.summary);
    // The overlay is allowed to follow later. The two cases have different summaries, so text left
    // from the first shot cannot satisfy the second.
    EXPECT_TRUE(WaitFor([&] { return overlay->Exposure().toStdString() == c.summary; }))
        << overlay->Exposure().toStdString();
  }
}

}  // namespace
}  // namespace lum::test
