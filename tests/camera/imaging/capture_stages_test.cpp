// The data callback's stages on their own: chunks written at their offsets (also over earlier bytes), the
// progress messages after each stage, and every broken record or file failure ending the capture with
// error code 8 and no completion message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/result_codes.h"
#include "imaging/capture_stages.h"
#include "imaging/image_buffer_lock.h"
#include "imaging_support.h"
#include "platform/messages.h"
#include "platform/recording_window.h"

namespace camera::imaging_test {
namespace {

// Value-initialises the record, so a field left out stays zero or null and a header or termination
// needs only its kind. The data pointer is stored as given: the caller keeps the bytes alive for
// as long as the record is used.
prProgress Record(std::uint32_t kind, std::uint32_t percent = 0, std::uint32_t offset = 0, std::uint32_t length = 0,
                  const std::uint8_t* data = nullptr) {
  prProgress progress{};
  progress.message = kind;
  progress.percent = percent;
  progress.offset = offset;
  progress.length = length;
  progress.data = data;
  return progress;
}

// The record points into the string's own storage, so `bytes` must be a named string that outlives
// the record. A temporary would leave the pointer dangling once the full expression ends.
prProgress Chunk(const std::string& bytes, std::uint32_t offset, std::uint32_t percent) {
  return Record(prPROGRESS_DATA, percent, offset, static_cast<std::uint32_t>(bytes.size()),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

using Stages = std::vector<std::pair<WPARAM, LPARAM>>;

class CaptureStagesTest : public ::testing::Test {
 protected:
  // The last argument always answers false, so the outcomes in these tests come from the records
  // and the file alone.
  CaptureStages Make(const std::filesystem::path& file) {
    return CaptureStages(lastError_, file, window_.handle, lock_, [] { return false; });
  }
  // Keeps the order of arrival and pairs each stage with its lParam, so one comparison checks
  // order, number and percentages together. No pumping is needed first, because the tests drive
  // the stages on the window's own thread.
  Stages Sent() const {
    Stages sent;
    for (const auto& m : window_.window->MessagesOf(platform::WM_CAPTURE_PROGRESS))
      sent.emplace_back(m.wParam, m.lParam);
    return sent;
  }

  TempDir dir_;
  LogCapture log_;
  LastError lastError_;
  platform::NamedMutex lock_{kImageBufferLockName};
  Registered<platform::RecordingWindow> window_;
};

// Drives the static callback, so the way from the context pointer back to the stages object is
// covered as well.
TEST_F(CaptureStagesTest, WritesChunksAtTheirOffsetsAndReportsEveryStage) {
  const auto file = dir_ / "capture.tmp";
  WriteFile(file, std::vector<std::uint8_t>(100, 'z'));  // an earlier capture's longer file is emptied
  auto stages = Make(file);
  const std::string first = "ABCDEFGH", over = "xyz", last = "IJ";
  // clang-format off
  const prProgress records[] = {
      Record(prPROGRESS_HEADER),
      Chunk(first, 0, 50),
      Record(3, 55),         // a kind the capture ignores
      Chunk(over, 2, 60),    // rewrites bytes already written
      Chunk(last, 8, 100),
      Record(prPROGRESS_TERMINATION, 100),
  };
  // clang-format on
  for (const prProgress& record : records) {
    // The table stays const; the callback gets a modifiable copy.
    prProgress copy = record;
    EXPECT_EQ(CaptureStages::DataCallback(1, 2, &stages, &copy), prOK);
  }
  EXPECT_TRUE(stages.Completed());
  const auto written = ReadFile(file);
  // "ABCDEFGH" at 0, then "xyz" at 2 gives "ABxyzFGH", and "IJ" at 8 appends. Without the emptying
  // at the header, 90 of the old 'z' bytes would follow these ten.
  EXPECT_EQ(std::string(written.begin(), written.end()), "ABxyzFGHIJ");
  // Six records give five messages: the ignored kind leaves no 55 behind. The completion carries
  // 0, although the termination record says 100.
  EXPECT_EQ(Sent(), (Stages{{1, 0}, {2, 50}, {2, 60}, {2, 100}, {3, 0}}));
  EXPECT_EQ(log_.Count("Error"), 0);
}

TEST_F(CaptureStagesTest, BrokenRecordsAndFileFailuresEndTheCapture) {
  // Four bytes, named here because the records in the table keep pointers into them.
  const std::string bytes = "data";
  // The two range cases fail for different reasons. 0x7FFFFFFD + 4 = 0x80000001, one byte past 2
  // GiB. 0xFFFFFFF0 + 0x20 = 0x100000010, which a 32-bit sum would cut to 0x10, a harmless-looking
  // end; the check has to add in a wider type.
  struct Case {
    const char* name;
    std::filesystem::path file;
    std::vector<prProgress> records;  // the last one fails
    // Messages expected up to the failure. No case lists a 4: the stages report a failure by their
    // return value, not to the window.
    Stages sent;
    std::string logged;
  };
  // clang-format off
  const Case cases[] = {
      {"file cannot be opened", dir_ / "missing" / "c.tmp", {Record(prPROGRESS_HEADER)}, {},
       "Opening capture file error: No such file or directory Error code: 0x8"},
      {"chunk before the header", dir_ / "a.tmp", {Chunk(bytes, 0, 10)}, {},
       "Writing in capture file error: the capture file is not open Error code: 0x8"},
      {"chunk past 2 GiB", dir_ / "b.tmp", {Record(prPROGRESS_HEADER), Chunk(bytes, 0x7FFFFFFD, 10)}, {{1, 0}},
       "Writing in capture file error: chunk at 2147483645 of 4 bytes ends past 2 GiB Error code: 0x8"},
      {"offset and length wrap 32 bits", dir_ / "d.tmp",
       {Record(prPROGRESS_HEADER), Record(prPROGRESS_DATA, 10, 0xFFFFFFF0u, 0x20, reinterpret_cast<const std::uint8_t*>(bytes.data()))},
       {{1, 0}}, "ends past 2 GiB Error code: 0x8"},
      {"chunk without data", dir_ / "e.tmp", {Record(prPROGRESS_HEADER), Record(prPROGRESS_DATA, 10, 0, 4)}, {{1, 0}},
       "Writing in capture file error: chunk without data Error code: 0x8"},
      {"disk full", "/dev/full", {Record(prPROGRESS_HEADER), Chunk(bytes, 0, 10)}, {{1, 0}},
       "Writing in capture file error: No space left on device Error code: 0x8"},
      {"termination without a file", dir_ / "f.tmp", {Record(prPROGRESS_TERMINATION)}, {},
       "Closing capture file error: the capture file is not open Error code: 0x8"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new window and new stages for each case: a failure sticks to its stages object, and
    // messages of an earlier case would spoil the comparison.
    Registered<platform::RecordingWindow> window;
    CaptureStages stages(lastError_, c.file, window.handle, lock_, [] { return false; });
    log_.Mark();
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      prProgress record = c.records[i];
      // Records before the last must succeed, which proves that the failure comes from the
      // intended one.
      const prResponse expected = i + 1 == c.records.size() ? camera_codes::kStageFailed : prOK;
      EXPECT_EQ(stages.OnProgress(record), expected) << c.name << ", record " << i;
    }
    // The capture has ended: the termination does nothing and completes nothing.
    prProgress termination = Record(prPROGRESS_TERMINATION);
    EXPECT_EQ(stages.OnProgress(termination), camera_codes::kStageFailed) << c.name;
    EXPECT_FALSE(stages.Completed()) << c.name;
    Stages sent;
    for (const auto& m : window.window->MessagesOf(platform::WM_CAPTURE_PROGRESS))
      sent.emplace_back(m.wParam, m.lParam);
    EXPECT_EQ(sent, c.sent) << c.name;
    EXPECT_NE(log_.SinceMark().find(c.logged), std::string::npos) << c.name << ": " << log_.SinceMark();
    EXPECT_EQ(lastError_.Code(), camera_codes::kStageFailed) << c.name;
  }
}

// Both refusals have a code of their own, distinct from a failed stage. The header is a valid one,
// so only the null context can be the cause in the first call.
TEST_F(CaptureStagesTest, ANullContextOrRecordIsRefused) {
  auto stages = Make(dir_ / "c.tmp");
  prProgress header = Record(prPROGRESS_HEADER);
  EXPECT_EQ(CaptureStages::DataCallback(1, 2, nullptr, &header), camera_codes::kMissingPointer);
  EXPECT_EQ(CaptureStages::DataCallback(1, 2, &stages, nullptr), camera_codes::kMissingPointer);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace camera::imaging_test
