/*
 * Records the first non-finite float and its byte offset, then writes every float as the plain
 * buffer does.
 */
#include "file/FloatCheckedBuffer.h"

#include <cmath>

namespace file {

void FloatCheckedBuffer::receiveFloats(const float *source, uint32_t count) {
  for (uint32_t i = 0; !m_nonNumber && i < count; ++i)
    if (!std::isfinite(source[i])) {
      m_nonNumber = true;
      // tell() is where this run starts, so float 2 of a run at 16 lies at 24.
      m_nonNumberAt = tell() + 4 * i;
      m_value = source[i];
    }
  BufferBinary::receiveFloats(source, count);
}

} // namespace file
