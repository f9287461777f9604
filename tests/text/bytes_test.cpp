/*
 * Tests ByteSet as a plain byte array: zero bytes are ordinary data, positions are 1-based, and -1
 * means no match. Cutting, blank filling and joining clamp their counts, and empty results stay
 * empty. Conversion to Text stops at the first zero byte, while TextToBytes keeps the full length.
 */
#include <gtest/gtest.h>

#include "text/text.h"

namespace {

// Taking a string_view keeps embedded zeros only when the argument carries its length; a plain
// literal converts through strlen and stops at the first zero, so cases with zeros use the sv
// suffix.
ByteSet Bytes(std::string_view s) { return ByteSet(s); }
using namespace std::string_view_literals;

TEST(ByteSetTest, ZeroBytesAreOrdinaryMembers) {
  const ByteSet b = Bytes("A\0B\0"sv);
  EXPECT_EQ(BytesLength(b), 4);
  EXPECT_EQ(ByteAt(b, 2), 0);
  EXPECT_EQ(ByteAt(Bytes("\xFF"), 1), 255);
  // In "A\0B\0" the first zero is the second byte, so the 1-based answer is 2.
  EXPECT_EQ(FindBytes(b, Bytes("\0"sv)), 2);
}

TEST(ByteSetTest, FindBytesTriesEveryPosition) {
  EXPECT_EQ(FindBytes(Bytes("abc"), ByteSet()), -1);
  EXPECT_EQ(FindBytes(Bytes("ab"), Bytes("abc")), -1);
  // Matching is byte by byte, so a hit may start inside a two-byte pair; FindText rejects the same
  // case.
  EXPECT_EQ(FindBytes(Bytes("\xD6\xD0\xD6\xD0"), Bytes("\xD0\xD6")), 2);  // no character rule here
  EXPECT_EQ(FindBytes(ByteSet(), Bytes("a")), -1);
}

TEST(ByteSetTest, ReplaceSubbytesStopsAtMaxCount) {
  // A max count of 1 removes only the first of the two carriage returns.
  EXPECT_EQ(ReplaceSubbytes(Bytes("\r\r\n"), Bytes("\r"), ByteSet(), 1), Bytes("\r\n"));
  EXPECT_EQ(ReplaceSubbytes(Bytes("aXaXa"), Bytes("X"), Bytes("--"), 2), Bytes("a--a--a"));
  EXPECT_EQ(ReplaceSubbytes(Bytes("aXaXa"), Bytes("X"), Bytes("-"), 1), Bytes("a-aXa"));
  // An empty pattern leaves the input unchanged rather than matching everywhere.
  EXPECT_EQ(ReplaceSubbytes(Bytes("aaa"), ByteSet(), Bytes("-"), 1), Bytes("aaa"));
  EXPECT_EQ(ReplaceSubbytes(ByteSet(), Bytes("a"), Bytes("-"), 1), ByteSet());
}

TEST(ByteSetTest, CuttingAndBlanks) {
  EXPECT_EQ(BytesLeft(Bytes("abc"), -1), ByteSet());
  EXPECT_EQ(BytesLeft(Bytes("abc"), 10), Bytes("abc"));
  EXPECT_EQ(BytesLeft(Bytes("abc"), 2), Bytes("ab"));
  EXPECT_EQ(BlankBytes(3), Bytes("\0\0\0"sv));
  EXPECT_EQ(BlankBytes(0), ByteSet());
  // A negative count gives a value with no buffer at all, just like a default-constructed one.
  EXPECT_EQ(BlankBytes(-2).Data(), nullptr);
  EXPECT_EQ(ByteSet().Data(), nullptr);
}

TEST(ByteSetTest, JoinBytesKeepsZerosAndEmptyStaysEmpty) {
  EXPECT_EQ(JoinBytes(ByteSet(), ByteSet()), ByteSet());
  EXPECT_EQ(JoinBytes(Bytes("a\0"sv), ByteSet(), Bytes("b")), Bytes("a\0b"sv));
}

TEST(ByteSetTest, ConversionsWithText) {
  EXPECT_EQ(BytesLength(TextToBytes("ab")), 2);
  EXPECT_EQ(TextToBytes(Text()), ByteSet());
  EXPECT_EQ(BytesToText(Bytes("AB\0C"sv)), Text("AB"));
  EXPECT_EQ(BytesToText(Bytes("\0A"sv)), Text());
  EXPECT_EQ(BytesToText(ByteSet()), Text());
}

}  // namespace
