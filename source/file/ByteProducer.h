#pragma once
// A source of bytes. Every binary file of the system is read through one.

#include <cstdint>

namespace file {

class ByteProducer {
public:
  virtual ~ByteProducer() = default;
  virtual void seek(uint32_t position) = 0;
  virtual uint32_t tell() = 0;
  virtual uint32_t bytesRemaining() = 0;
  virtual void produceBytes(void *destination, uint32_t count) = 0;
  // count floats in their binary layout, read plainly (any finite value).
  // The readers of floats call it; a producer that watches how a file's
  // floats are read tells these apart from the bytes of other values.
  virtual void produceFloats(float *destination, uint32_t count) {
    produceBytes(destination, 4 * count);
  }
  // Said by the reader of a saved value that is about to read one, with the
  // field's name: a producer may note where each named value lies.
  virtual void noteSavedField(const wchar_t *field) { (void)field; }
  // True once a read asked for more bytes than there were (the missing bytes
  // read as 0) or met a value no file may hold, such as a float that is not
  // finite (read as 0). Readers of a file test it to reject a truncated or
  // damaged one. Producers that cannot run short (they end the program
  // instead) keep it false.
  virtual bool overrun() const { return false; }
  // Called by the readers of values on one that no file may hold.
  virtual void markDamaged() {}
};

} // namespace file
