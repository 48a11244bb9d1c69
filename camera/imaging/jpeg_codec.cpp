#include "imaging/jpeg_codec.h"

// libjpeg's headers need size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "common/log_file.h"

namespace camera {

namespace {

enum class Phase { kHeader, kStart, kScanlines, kFinish };

enum class Outcome {
  kDone,
  kError,  // libjpeg reported an error (the reason is kept)
  kNotOk,  // a libjpeg call answered something other than success
};

// Everything libjpeg touches lives on the heap, reached through one pointer that does not change after
// setjmp, so nothing is indeterminate when an error longjmps back.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  std::jmp_buf escape{};
  bool created = false;
  Phase phase = Phase::kHeader;
  char reason[JMSG_LENGTH_MAX] = {};

  Decompressor() = default;
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

// What one run is asked to do, and what it found.
struct Job {
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  bool decode = false;  // false: read the header only
  JDIMENSION expectedWidth = 0;
  JDIMENSION expectedHeight = 0;
  JSAMPROW* rows = nullptr;  // one per row of the picture, top row first
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  bool otherSize = false;
};

[[noreturn]] void LeaveOnError(j_common_ptr cinfo) {
  auto* self = static_cast<Decompressor*>(cinfo->client_data);
  if (cinfo->err->msg_code == JERR_NO_BACKING_STORE) {
    // libjpeg would have spilled to a temporary file beyond its memory limit; there is none here.
    std::snprintf(self->reason, sizeof self->reason, "the picture needs more than %ld MiB of working memory",
                  kMaxDecoderMemory >> 20);
  } else {
    (*cinfo->err->format_message)(cinfo, self->reason);
  }
  std::longjmp(self->escape, 1);
}

// libjpeg goes on after a warning, filling whatever data is missing with grey. Data missing while rows
// are decoded (a marker, or the inserted end, where more picture data was needed) and the data running out
// before the rows are read (a multi-scan picture cut short) are errors here. Running out once every bit has
// been read (a missing end marker) costs nothing. Other warnings and trace messages are dropped.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  const auto* self = static_cast<const Decompressor*>(cinfo->client_data);
  const int code = cinfo->err->msg_code;
  const bool dataMissing = code == JWRN_HIT_MARKER && self->phase != Phase::kFinish;
  const bool endTooEarly = code == JWRN_JPEG_EOF && (self->phase == Phase::kHeader || self->phase == Phase::kStart);
  if (dataMissing || endTooEarly) LeaveOnError(cinfo);
}

void Silent(j_common_ptr) {}

// Runs libjpeg over the job. No object with a destructor may live in this frame: longjmp would skip it.
Outcome Run(Decompressor* d, Job* job) {
  d->cinfo.err = jpeg_std_error(&d->errors);
  d->errors.error_exit = LeaveOnError;
  d->errors.emit_message = OnMessage;
  d->errors.output_message = Silent;
  d->cinfo.client_data = d;  // kept by jpeg_create_decompress
  if (setjmp(d->escape) != 0) return Outcome::kError;

  d->created = true;  // destroying a zeroed or half-created object is safe
  jpeg_create_decompress(&d->cinfo);
  d->cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&d->cinfo, job->data, static_cast<unsigned long>(job->length));
  if (jpeg_read_header(&d->cinfo, TRUE) != JPEG_HEADER_OK) return Outcome::kNotOk;
  job->width = d->cinfo.image_width;
  job->height = d->cinfo.image_height;
  if (std::uint64_t{job->width} * job->height > std::uint64_t{job->length} * kMaxPixelsPerByte) {
    std::snprintf(d->reason, sizeof d->reason, "%u x %u pixels cannot be held by %zu bytes", job->width, job->height,
                  job->length);
    return Outcome::kError;
  }
  if (!job->decode) return Outcome::kDone;
  if (job->width != job->expectedWidth || job->height != job->expectedHeight) {
    job->otherSize = true;
    return Outcome::kDone;
  }

  d->phase = Phase::kStart;
  d->cinfo.out_color_space = JCS_EXT_BGR;  // the DIB's byte order straight from libjpeg, also from grey
  if (!jpeg_start_decompress(&d->cinfo)) return Outcome::kNotOk;
  if (d->cinfo.output_width != job->width || d->cinfo.output_height != job->height || d->cinfo.output_components != 3) {
    std::snprintf(d->reason, sizeof d->reason, "unexpected output of %u x %u x %d", d->cinfo.output_width,
                  d->cinfo.output_height, d->cinfo.output_components);
    return Outcome::kError;
  }

  d->phase = Phase::kScanlines;
  while (d->cinfo.output_scanline < d->cinfo.output_height) {
    const JDIMENSION next = d->cinfo.output_scanline;
    if (jpeg_read_scanlines(&d->cinfo, job->rows + next, d->cinfo.output_height - next) == 0) return Outcome::kNotOk;
  }

  d->phase = Phase::kFinish;
  if (!jpeg_finish_decompress(&d->cinfo)) return Outcome::kNotOk;
  return Outcome::kDone;
}

std::string FailureText(const char* what, const Decompressor& d, Outcome outcome) {
  std::string text = what;
  if (outcome == Outcome::kError) text += std::string(": ") + d.reason;
  return text;
}

const char* DecodeFailureText(Phase phase) {
  switch (phase) {
    case Phase::kHeader: return "Decoding jpg header failed, for reading data";
    case Phase::kStart: return "Decoding jpg header failed, for reading data on start decompress";
    case Phase::kScanlines: return "Decoding jpg header failed, for reading data on read scanlines";
    case Phase::kFinish: break;
  }
  return "Decoding jpg failed on finish decompress";
}

}  // namespace

bool ReadJpegHeader(const std::uint8_t* data, std::size_t length, platform::BITMAPINFOHEADER* header) {
  if (data == nullptr || length == 0 || header == nullptr) return false;
  auto decompressor = std::make_unique<Decompressor>();
  Job job{.data = data, .length = length};
  const Outcome outcome = Run(decompressor.get(), &job);
  if (outcome != Outcome::kDone) {
    LogError(FailureText("Decoding jpg header failed", *decompressor, outcome));
    return false;
  }
  const std::uint64_t bytes = platform::DibStride(job.width) * job.height;
  if (bytes == 0 || bytes > kMaxPictureBytes) {
    LogError("Decoding jpg header failed: a picture of " + std::to_string(job.width) + " x " +
             std::to_string(job.height) + " pixels is too large");
    return false;
  }
  *header = platform::DibHeader24(static_cast<std::int32_t>(job.width), static_cast<std::int32_t>(job.height));
  return true;
}

JpegDecode DecodeJpeg(const std::uint8_t* data, std::size_t length, const platform::BITMAPINFOHEADER& header,
                      std::uint8_t* pixels) {
  if (data == nullptr || length == 0 || pixels == nullptr) return JpegDecode::kFailed;
  const std::uint64_t bytes = platform::PaintableDibBytes(header);
  if (bytes == 0 || bytes > kMaxPictureBytes || header.biSizeImage != bytes) {
    LogError("Decoding jpg failed: the pixel buffer does not describe a 24-bit picture");
    return JpegDecode::kFailed;
  }
  const auto width = static_cast<std::size_t>(header.biWidth);
  const auto height = static_cast<std::size_t>(header.biHeight);
  const std::size_t stride = platform::DibStride(width);
  const std::size_t rowBytes = width * 3;
  // Row k of the picture lands in row height - 1 - k of the buffer; the padding of every row is zeroed.
  std::vector<JSAMPROW> rows(height);
  for (std::size_t k = 0; k < height; ++k) {
    std::uint8_t* row = pixels + (height - 1 - k) * stride;
    rows[k] = row;
    std::memset(row + rowBytes, 0, stride - rowBytes);
  }

  auto decompressor = std::make_unique<Decompressor>();
  Job job{.data = data,
          .length = length,
          .decode = true,
          .expectedWidth = static_cast<JDIMENSION>(width),
          .expectedHeight = static_cast<JDIMENSION>(height),
          .rows = rows.data()};
  const Outcome outcome = Run(decompressor.get(), &job);
  if (outcome != Outcome::kDone) {
    LogError(FailureText(DecodeFailureText(decompressor->phase), *decompressor, outcome));
    return JpegDecode::kFailed;
  }
  return job.otherSize ? JpegDecode::kOtherSize : JpegDecode::kDecoded;
}

}  // namespace camera
