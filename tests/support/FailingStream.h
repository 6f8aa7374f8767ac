#pragma once

#include <ios>
#include <istream>
#include <streambuf>
#include <string>

// A stream over `text` whose device fails after `good` bytes, as a disk or a
// network share may part-way through a file.
class FailingStream : public std::istream {
  public:
    FailingStream(std::string text, std::size_t good)
        : std::istream(nullptr), buffer_(std::move(text), good) {
        rdbuf(&buffer_);
    }

  private:
    class Buffer : public std::streambuf {
      public:
        Buffer(std::string text, std::size_t good) : text_(std::move(text)) {
            text_.resize(std::min(good, text_.size()));
            setg(text_.data(), text_.data(), text_.data() + text_.size());
        }

      protected:
        int_type underflow() override { throw std::ios_base::failure("the device failed"); }

      private:
        std::string text_;
    };

    Buffer buffer_;
};
