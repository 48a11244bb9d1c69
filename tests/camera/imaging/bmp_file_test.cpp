// The BMP file a captured JPEG becomes, and CamCtrl::MoveFileW's choice between copying and converting.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>

#include "colour_bars_fixture.h"
#include "imaging/bmp_file.h"
#include "imaging/capture_file_move.h"
#include "imaging_support.h"
#include "virtual/virtual_camera.h"

namespace camera::imaging_test {
namespace {

// Captured JPEG data is written to a temporary folder, passed through MoveCaptureFile under
// various names, and judged by the returned bool, the bytes on disk, errno and the log. The
// target's name selects a plain copy or a conversion to a 24-bit BMP, while a source named as a
// BMP is refused. U32 and U16 assemble little-endian header fields from single bytes, so the
// checks do not depend on the byte order or struct layout of the machine; reading past the end
// throws through at().
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}
// The operands are promoted to int for the shift, hence the cast back. Bytes 18 00 in hexadecimal
// give 24.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

// Each test gets a new folder and its own log capture, so file names can repeat between tests.
class BmpFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  LogCapture log_;
};

TEST_F(BmpFileTest, ConvertsAJpegIntoTheReferenceBmpBytes) {
  WriteFile(dir_ / "t.tmp", kColourBarsJpeg);
  ASSERT_TRUE(MoveCaptureFile((dir_ / "a.BMP").wstring().c_str(), (dir_ / "t.tmp").wstring().c_str()));
  const auto bmp = ReadFile(dir_ / "a.BMP");
  // A row of 5 pixels takes 15 bytes and is padded to 16, as BMP rows end on a multiple of four.
  // Two rows make 32 bytes, 86 with the headers.
  ASSERT_EQ(bmp.size(), 54u + 2 * 16);

  // The headers, field by field.
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32(bmp, 2), 86u);   // bfSize: pixels + 54
  EXPECT_EQ(U32(bmp, 6), 0u);    // reserved
  EXPECT_EQ(U32(bmp, 10), 54u);  // bfOffBits
  EXPECT_EQ(U32(bmp, 14), 40u);  // biSize
  EXPECT_EQ(U32(bmp, 18), 5u);
  EXPECT_EQ(U32(bmp, 22), 2u);  // positive: bottom row first
  EXPECT_EQ(U16(bmp, 26), 1);
  EXPECT_EQ(U16(bmp, 28), 24);
  // These are the compression, image size, resolution and colour count fields. Zero is valid for
  // all of them in an uncompressed 24-bit file.
  for (std::size_t at = 30; at < 54; ++at) EXPECT_EQ(bmp[at], 0) << "byte " << at;

  // The pixel rows: bottom row first, blue green red, one padding byte; as the reference decoder makes them.
  EXPECT_EQ(bmp, kColourBarsBmp);
  // Width and height are enough to find a pixel in the rows.
  platform::BITMAPINFOHEADER header{};
  header.biWidth = 5;
  header.biHeight = 2;
  const std::vector<std::uint8_t> pixels(bmp.begin() + 54, bmp.end());
  // JPEG is lossy, so the colours may differ from the pure ones by up to 6. The top row is the
  // second one in the file.
  EXPECT_PRED3(Near, DibPixel(header, pixels, 0, 0), (Rgb{255, 0, 0}), 6);    // top left
  EXPECT_PRED3(Near, DibPixel(header, pixels, 4, 1), (Rgb{255, 128, 0}), 6);  // bottom right
  // Bytes 15 and 31 are the padding at the end of the two 16-byte rows.
  EXPECT_EQ(pixels[15], 0);
  EXPECT_EQ(pixels[31], 0);
}

TEST_F(BmpFileTest, MoveCopiesOrConvertsByTheNamesLastThreeCharacters) {
  const auto picture = vcam::RenderFrameJpeg(64, 48, 3);
  WriteFile(dir_ / "t.tmp", picture);
  WriteFile(dir_ / "t.bmp", picture);
  WriteFile(dir_ / "old.jpg", {1, 2, 3});
  // `expect` says what the target must hold afterwards; kNothing goes with a false result.
  struct Case {
    std::string target, source;
    bool result;
    enum { kCopy, kBmp, kNothing } expect;
  };
  // Letter case is ignored, and x.jpeg counts as a copy because its last three characters are
  // "peg". The two t.bmp rows fail although that file holds a good JPEG: the name decides, not the
  // content.
  const Case cases[] = {
      {"a.BMP", "t.tmp", true, Case::kBmp},
      {"b.bMp", "t.tmp", true, Case::kBmp},
      {"x.jpg", "t.tmp", true, Case::kCopy},
      {"x.jpeg", "t.tmp", true, Case::kCopy},
      {"x.tmp", "t.tmp", true, Case::kCopy},
      {"old.jpg", "t.tmp", true, Case::kCopy},  // an existing target is replaced
      {"a.jpg", "t.bmp", false, Case::kNothing},
      {"c.bmp", "t.bmp", false, Case::kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveCaptureFile((dir_ / c.target).wstring().c_str(), (dir_ / c.source).wstring().c_str()), c.result)
        << c.target;
    const auto written = ReadFile(dir_ / c.target);
    switch (c.expect) {
      case Case::kCopy: EXPECT_EQ(written, picture) << c.target; break;
      case Case::kBmp:
        // 64 pixels take 192 bytes, already a multiple of four, so no padding is added: 192 * 48 +
        // 54 = 9270.
        EXPECT_EQ(written.size(), 54u + 64 * 3 * 48) << c.target;
        EXPECT_EQ(written.at(0), 'B') << c.target;
        break;
      case Case::kNothing: EXPECT_FALSE(std::filesystem::exists(dir_ / c.target)) << c.target; break;
    }
  }
  EXPECT_EQ(ReadFile(dir_ / "t.tmp"), picture);  // the source stays
  // A null name on either side is refused.
  EXPECT_FALSE(MoveCaptureFile(nullptr, (dir_ / "t.tmp").wstring().c_str()));
  EXPECT_FALSE(MoveCaptureFile((dir_ / "y.jpg").wstring().c_str(), nullptr));
}

TEST_F(BmpFileTest, NamesShorterThanThreeCharactersAreJpegNames) {
  const auto picture = vcam::RenderFrameJpeg(32, 24, 1);
  const auto previous = std::filesystem::current_path();
  // The names must be relative: with the folder in front they would be longer than three
  // characters.
  std::filesystem::current_path(dir_.path());
  WriteFile("p", picture);
  EXPECT_TRUE(MoveCaptureFile(L"q", L"p"));  // a copy, not refused as a BMP source
  // "mp" is the tail of "bmp", so a comparison that ignored the length could take it for a BMP
  // name.
  EXPECT_TRUE(MoveCaptureFile(L"mp", L"p"));
  // The working folder belongs to the whole process, so it is put back before the temporary folder
  // goes away.
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadFile(dir_ / "q"), picture);
  EXPECT_EQ(ReadFile(dir_ / "mp"), picture);
}

TEST_F(BmpFileTest, FailedConversionsWriteNoBmp) {
  const auto good = vcam::RenderFrameJpeg(320, 240, 5);
  WriteFile(dir_ / "garbage.tmp", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
  // Half the file keeps the header readable, so decoding fails later, while the scanlines are
  // read.
  WriteFile(dir_ / "cut.tmp", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)});
  WriteFile(dir_ / "empty.tmp", {});
  WriteFile(dir_ / "good.tmp", good);
  WriteFile(dir_ / "giant.tmp", GiantClaimFrame());
  WriteFile(dir_ / "huge.tmp", good);
  // One byte above 1 GiB, the smallest size that the limit refuses.
  std::filesystem::resize_file(dir_ / "huge.tmp", (std::uintmax_t{1} << 30) + 1);  // sparse: costs nothing
  struct Case {
    std::string source, target, logged;
    int error;  // errno after the call tells the caller why
  };
  // The giant frame has a readable header, but its claimed dimensions are weighed against the 634
  // bytes it really has. The last two rows use a good source, so their failure comes from the
  // missing target folder.
  const Case cases[] = {
      {"missing.tmp", "a.bmp", "Moving jpg to bmp failed, reason: No such file or directory", ENOENT},
      {"empty.tmp", "b.bmp", "Moving jpg to bmp failed, reason: the file is empty", EBADMSG},
      {"garbage.tmp", "c.bmp", "Decoding jpg header failed", EBADMSG},
      {"cut.tmp", "d.bmp", "Decoding jpg header failed, for reading data on read scanlines", EBADMSG},
      {"giant.tmp", "f.bmp", "16384 x 21845 pixels cannot be held by 634 bytes", EBADMSG},
      {"huge.tmp", "g.bmp", "Moving jpg to bmp failed, reason: file larger than 1 GiB", EFBIG},
      {"good.tmp", "no-folder/e.bmp", "Writing bmp file failed, reason: No such file or directory", ENOENT},
      {"good.tmp", "no-folder/e.jpg", "Copying capture file failed, reason: No such file or directory", ENOENT},
  };
  for (const Case& c : cases) {
    // The mark limits the search below to this case's own messages.
    log_.Mark();
    // A value left by an earlier call could otherwise pass for the expected one.
    errno = 0;
    EXPECT_FALSE(MoveCaptureFile((dir_ / c.target).wstring().c_str(), (dir_ / c.source).wstring().c_str())) << c.source;
    // errno is checked before the next file system call can overwrite it.
    EXPECT_EQ(errno, c.error) << c.source << " -> " << c.target;
    EXPECT_FALSE(std::filesystem::exists(dir_ / c.target)) << c.source;
    EXPECT_NE(log_.SinceMark().find(c.logged), std::string::npos) << c.source << ": " << log_.SinceMark();
  }
}

TEST_F(BmpFileTest, ACopyIsNotPrivateLikeItsTemporarySourceAndNeverEmptiesItsSource) {
  const auto picture = vcam::RenderFrameJpeg(32, 24, 2);
  WriteFile(dir_ / "t.tmp", picture);
  // Readable by the owner alone, as temporary files usually are.
  std::filesystem::permissions(dir_ / "t.tmp",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The umask is fixed so the result does not depend on the caller's shell: 0666 without 022 gives
  // 0644.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(MoveCaptureFile((dir_ / "p.jpg").wstring().c_str(), (dir_ / "t.tmp").wstring().c_str()));
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(dir_ / "p.jpg").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  errno = 0;
  // Source and target are the same file here. Opening the target for writing would truncate the
  // source, so the call must be refused before that.
  EXPECT_FALSE(MoveCaptureFile((dir_ / "t.tmp").wstring().c_str(), (dir_ / "t.tmp").wstring().c_str()));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(ReadFile(dir_ / "t.tmp"), picture);
}

TEST_F(BmpFileTest, ZeroPixelBytesCreateNoFile) {
  const std::uint8_t pixels[4] = {};
  // A size of zero is refused even with a valid pointer, and the next call shows the reverse: a
  // null pointer with a size of 4, one padded row of a single pixel.
  EXPECT_FALSE(WriteBmpFile(dir_ / "zero.bmp", 0, pixels, 1, 1));
  EXPECT_FALSE(WriteBmpFile(dir_ / "null.bmp", 4, nullptr, 1, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "zero.bmp"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "null.bmp"));
}

}  // namespace
}  // namespace camera::imaging_test
