#include "math/Size2i.h"
#include "file/BufferBinary.h"

#include <gtest/gtest.h>

#include <vector>

// Its binary form: width then height, each a little-endian int, one block.
TEST(Size2i, WritesAndReadsOneEightByteBlock) {
  file::BufferBinary b;
  file::write(math::Size2i(3, -1), b);
  EXPECT_EQ(std::vector<unsigned char>(b.data(), b.data() + b.size()),
            (std::vector<unsigned char>{3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  b.seek(0);
  math::Size2i got;
  file::read(got, b);
  EXPECT_EQ(got, math::Size2i(3, -1));
  EXPECT_EQ(b.bytesRemaining(), 0u);
  EXPECT_FALSE(b.overrun());
}
