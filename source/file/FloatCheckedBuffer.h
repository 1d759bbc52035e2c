#pragma once
// A buffer that a saved state is written into before it replaces the file:
// every float a writer gives passes through receiveFloats, so this one place
// sees each of them and notes where the first that is not a number lies. A
// state holding one would be refused at the next start, so its writer keeps
// the file there instead.

#include "file/BufferBinary.h"

#include <cstdint>

namespace file {

class FloatCheckedBuffer : public BufferBinary {
public:
  void receiveFloats(const float *source, uint32_t count) override;

  // Whether a float written since the buffer was made is not a number, an infinity included: no
  // reader takes one.
  bool holdsNonNumber() const { return m_nonNumber; }
  // Where the first such float lies, in bytes from the start.
  uint32_t nonNumberAt() const { return m_nonNumberAt; }
  float nonNumber() const { return m_value; }

private:
  bool m_nonNumber = false;
  uint32_t m_nonNumberAt = 0;
  float m_value = 0.0f;
};

} // namespace file
