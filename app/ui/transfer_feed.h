#pragma once
// A picture's temporary file while the capture still writes it, read as it grows: the review view's decoder
// starts on the first bytes that arrive, so that decoding runs alongside the transfer and the save instead
// of after them.
//
// TransferFeed is shared between the capture's side (the user-interface thread), which says when the file
// is whole or will never be, and the reader on the decoder's thread. GrowingFileDevice is that reader: a
// sequential device that waits for more of the file while the transfer goes on; it keeps every byte it
// read, so that the whole file can be checked once it is whole.

#include <QByteArray>
#include <QFile>
#include <QIODevice>

#include <chrono>
#include <memory>
#include <string>

#include "platform/mutex.h"

namespace lum::ui {

class TransferFeed {
 public:
  enum class State { kGrowing, kWhole, kAbandoned };

  explicit TransferFeed(std::string temporary) : temporary_(std::move(temporary)) {}
  const std::string& Temporary() const { return temporary_; }

  // Every byte is in the file (it is closed). Only a growing feed changes.
  void Whole() { End(State::kWhole); }
  // The file will not be whole (the capture failed), or no one wants it any longer.
  void Abandon() { End(State::kAbandoned); }
  State Current() const;
  // Waits while the feed grows, for `pause` at most.
  void Pause(std::chrono::milliseconds pause) const;

 private:
  void End(State state);

  const std::string temporary_;
  mutable platform::Mutex mutex_;
  mutable platform::CondVar changed_;
  State state_ LUM_GUARDED_BY(mutex_) = State::kGrowing;
};

class GrowingFileDevice : public QIODevice {
 public:
  // Reads the feed's file, `limit` bytes at most (a larger file fails).
  GrowingFileDevice(std::shared_ptr<const TransferFeed> feed, qint64 limit);

  // Opens the temporary file and the device; false when the file is not there (saved or dropped already).
  bool Open();
  bool isSequential() const override { return true; }

  // Waits until `count` bytes have been read or the file has ended; true when they have.
  bool Await(qint64 count);
  // Reads the rest of the file: true when the feed was whole, with the file in Bytes(); false when it was
  // abandoned, stalled, too large or unreadable.
  bool ReadToEnd();
  const QByteArray& Bytes() const { return bytes_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

 private:
  enum class End { kNone, kWhole, kFailed };

  std::shared_ptr<const TransferFeed> feed_;
  const qint64 limit_;
  QFile file_;
  QByteArray bytes_;  // every byte read from the file, in order
  qint64 served_ = 0;  // of them, those handed to the decoder
  End end_ = End::kNone;
};

}  // namespace lum::ui
