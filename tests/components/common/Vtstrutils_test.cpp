// Tests of the string routines: words and fields, padding, number bases, Roman numerals,
// wildcards and the XOR text encoding.
#include "components/common/Vtstrutils.h"

#include "rtl/Exceptions.h"

#include <climits>

#include <gtest/gtest.h>

namespace {
const TCharSet kBlanks{' ', ','};
const TCharSet kComma{','};
} // namespace

// ReplaceStr replaces each match in the original text once and does not search the inserted text
// again, so "aaa" with "a" to "aa" gives six letters, not an endless expansion. An empty pattern
// leaves the text as it is.
TEST(Vtstrutils, ReplaceDoesNotRescanReplacedText)
{
  EXPECT_EQ(ReplaceStr("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceStr("one two one", "one", "1"), "1 two 1");
  EXPECT_EQ(ReplaceStr("abc", "", "x"), "abc");
}

// DelSpace1 shrinks each run of blanks to one blank. DelBSpace trims only the start, DelESpace
// only the end, and DelRSpace both ends. Tab2Space with width 2 turns the tab in "a\tb" into two
// blanks.
TEST(Vtstrutils, Blanks)
{
  EXPECT_EQ(DelSpace1("a   b  c"), "a b c");
  EXPECT_EQ(DelBSpace("  ab "), "ab ");
  EXPECT_EQ(DelESpace("  ab "), "  ab");
  EXPECT_EQ(DelRSpace("  ab "), "ab");
  EXPECT_EQ(Tab2Space("a\tb", 2), "a  b");
  EXPECT_TRUE(IsEmptyStr("", kBlanks));
  EXPECT_TRUE(IsEmptyStr(" ,, ", kBlanks));
  EXPECT_FALSE(IsEmptyStr(" x ", kBlanks));
}

// AddChar pads on the left and AddCharR on the right up to the given length. Longer text is never
// cut: "123456" stays whole at length 3. CenterStr puts "ab" in 7 with 5 pads, 2 on the left and 3
// on the right.
TEST(Vtstrutils, Padding)
{
  EXPECT_EQ(AddChar('0', "42", 5), "00042");
  EXPECT_EQ(AddChar('0', "123456", 3), "123456");
  EXPECT_EQ(AddCharR('.', "ab", 4), "ab..");
  EXPECT_EQ(MakeStr('x', 0), "");
  EXPECT_EQ(CenterStr("ab", 7), "  ab   ");
  EXPECT_EQ(CenterStr("abcdef", 3), "abcdef");
  EXPECT_EQ(Numb2USA("1234567"), "1,234,567");
  EXPECT_EQ(Numb2USA("123"), "123");
}

// Word positions are 1-based. In "  alpha, beta" the two blanks, five letters, comma and blank put
// "beta" at 10, and a word past the last one gives 0.
TEST(Vtstrutils, WordsAndFields)
{
  EXPECT_EQ(WordCount("", kBlanks), 0);
  EXPECT_EQ(WordCount(" ,, ", kBlanks), 0);
  EXPECT_EQ(WordCount("  alpha, beta gamma ", kBlanks), 3);
  EXPECT_EQ(WordPosition(2, "  alpha, beta", kBlanks), 10);
  EXPECT_EQ(WordPosition(3, "  alpha, beta", kBlanks), 0);
  EXPECT_EQ(ExtractWord(2, "  alpha, beta gamma", kBlanks), "beta");
  EXPECT_EQ(ExtractWord(4, "alpha", kBlanks), "");
  EXPECT_TRUE(IsWordPresent("beta", "alpha beta", kBlanks));
  EXPECT_FALSE(IsWordPresent("bet", "alpha beta", kBlanks));

  // Unlike the word routines, each comma ends a field here. So "a,,b" has an empty field 2, "b" as
  // field 3, and an empty result past the end.
  EXPECT_EQ(ExtractDelimited(2, "a,,b", kComma), "");
  EXPECT_EQ(ExtractDelimited(3, "a,,b", kComma), "b");
  EXPECT_EQ(ExtractDelimited(4, "a,,b", kComma), "");
  // ExtractSubstr advances pos past the field and its delimiter. After "ab" pos is 4, skipping the
  // comma at 3, and after "cd" it is 6, one past the end.
  int pos = 1;
  EXPECT_EQ(ExtractSubstr("ab,cd", pos, kComma), "ab");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(ExtractSubstr("ab,cd", pos, kComma), "cd");
  EXPECT_EQ(pos, 6);
  // NPos returns the 1-based start of the nth match, here 5 for the second "ab". It returns 0 when
  // there are fewer matches.
  EXPECT_EQ(NPos("ab", "xabyabz", 2), 5);
  EXPECT_EQ(NPos("ab", "xabyabz", 3), 0);
}

TEST(Vtstrutils, CopyToSymbolAndDelete)
{
  // Copy2SymbDel returns the text before the symbol and leaves in s what follows, with the leading
  // blanks dropped. Without the symbol it returns the whole string and empties s.
  String s = "key=  value";
  EXPECT_EQ(Copy2SymbDel(s, '='), "key");
  EXPECT_EQ(s, "value");
  s = "no symbol";
  EXPECT_EQ(Copy2SymbDel(s, '='), "no symbol");
  EXPECT_EQ(s, "");
  // A capital follows only the listed separators, so the apostrophe does not start a word and
  // "o'NEIL" becomes "O'neil".
  EXPECT_EQ(AnsiProperCase("JOHN o'NEIL-smith", TCharSet{' ', '-'}), "John O'neil-Smith");
}

TEST(Vtstrutils, Quoting)
{
  EXPECT_EQ(QuotedString("it's", '\''), "'it''s'");
  EXPECT_EQ(ExtractQuotedString("'it''s' rest", '\''), "it's");
  EXPECT_EQ(ExtractQuotedString("plain", '\''), "plain");
}

TEST(Vtstrutils, NumberBases)
{
  // Dec2Numb pads with zeros to the digit count and uses letters above 9, so 35 in base 36 is "Z".
  // Base 1 throws.
  EXPECT_EQ(Dec2Numb(255, 4, 16), "00FF");
  EXPECT_EQ(Dec2Numb(0, 0, 2), "0");
  EXPECT_EQ(Dec2Numb(35, 1, 36), "Z");
  EXPECT_EQ(Numb2Dec("ff", 16), 255);
  EXPECT_EQ(Numb2Dec("101", 2), 5);
  EXPECT_EQ(Dec2Hex(255, 4), "00FF");
  EXPECT_EQ(Hex2Dec("1A"), 26);
  // Hex2Dec takes an optional "$" prefix and gives 0 for text it cannot read instead of throwing.
  EXPECT_EQ(Hex2Dec("$1A"), 26);
  EXPECT_EQ(Hex2Dec("xyz"), 0);
  EXPECT_THROW(Dec2Numb(5, 1, 1), EInvalidArgument);
  // IntToBin puts a blank before each group of four binary digits: 4 digits give " 0101", 6 give
  // "00 0101". A group size of 0 throws.
  EXPECT_EQ(IntToBin(5, 4, 4), " 0101");
  EXPECT_EQ(IntToBin(5, 6, 4), "00 0101");
  EXPECT_THROW(IntToBin(5, 4, 0), EInvalidArgument);
}

// Any length up to 3 leaves "abc" unchanged, including INT_MIN. RightStr pads on the left like
// AddChar, and LeftStr on the right like AddCharR.
TEST(Vtstrutils, PaddingToALengthAtOrBelowTheTextsLeavesItUnchanged)
{
  const struct { int length; const char* left; const char* right; } cases[] = {
      {INT_MIN, "abc", "abc"}, {-1, "abc", "abc"}, {0, "abc", "abc"}, {3, "abc", "abc"}, {5, "  abc", "abc  "}};
  for (const auto& c : cases) {
    EXPECT_EQ(RightStr("abc", c.length), c.left) << c.length;
    EXPECT_EQ(AddChar(' ', "abc", c.length), c.left) << c.length;
    EXPECT_EQ(LeftStr("abc", c.length), c.right) << c.length;
    EXPECT_EQ(AddCharR(' ', "abc", c.length), c.right) << c.length;
  }
}

// INT64_MAX is the largest value read. One more in hex, or longer decimal or base-36 text, throws
// EConvertError with the text quoted.
TEST(Vtstrutils, NumbersBeyondSixtyFourBitsAreRefused)
{
  EXPECT_EQ(Numb2Dec("7FFFFFFFFFFFFFFF", 16), INT64_MAX);
  EXPECT_EQ(Numb2Dec("9223372036854775807", 10), INT64_MAX);
  const struct { const char* text; int base; } cases[] = {
      {"8000000000000000", 16}, {"99999999999999999999999", 10}, {"ZZZZZZZZZZZZZZ", 36}};
  for (const auto& c : cases) {
    try {
      Numb2Dec(c.text, c.base);
      ADD_FAILURE() << c.text << " was read";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + String(c.text) + "' is not a valid integer value");
    }
  }
}

// Reading ignores case and takes a leading minus. A non-numeral such as "XA", or empty text, gives
// 0. MCMXCIV is 1000+900+90+4.
TEST(Vtstrutils, RomanNumerals)
{
  const struct { const char* text; int value; } cases[] = {
      {"MCMXCIV", 1994}, {"mcmxciv", 1994}, {"-XIV", -14}, {"XA", 0}, {"III", 3}, {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(RomanToInt(c.text), c.value) << c.text;
  EXPECT_EQ(IntToRoman(1994), "MCMXCIV");
  // 2449 is MM, CD, XL and IX.
  EXPECT_EQ(IntToRoman(2449), "MMCDXLIX");
}

// '*' matches any run including an empty one, and '?' exactly one character. "abcbc" matches
// "a*bc" only if the star takes "bc" rather than stopping at the first "bc". Case is ignored only
// when asked.
TEST(Vtstrutils, Wildcards)
{
  const struct { const char* input; const char* wilds; bool ignoreCase; bool match; } cases[] = {
      {"report.txt", "*.txt", false, true},   {"report.txt", "*.TXT", false, false},
      {"report.txt", "*.TXT", true, true},    {"abc", "a?c", false, true},
      {"abc", "a**c", false, true},           {"anything", "*", false, true},
      {"ab", "a?c", false, false},            {"a*c", "a*c", false, true},
      {"abcbc", "a*bc", false, true},         {"", "*", false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsWild(c.input, c.wilds, c.ignoreCase), c.match) << c.input << " ~ " << c.wilds;
  // FindPart gives the 1-based start of the first match of a '?' pattern, or 0 when there is none.
  EXPECT_EQ(FindPart("b?d", "abcde"), 2);
  EXPECT_EQ(FindPart("x?", "abc"), 0);
}

// Each byte is written as two hex digits, so 11 characters encode to 22. Applying XorString twice
// with the same key restores the text, and non-hex input makes XorDecode throw.
TEST(Vtstrutils, XorEncodingRoundTrips)
{
  EXPECT_EQ(XorEncode("", "AB"), "4142");
  const String encoded = XorEncode("key", "Secret text");
  EXPECT_EQ(encoded.size(), 22u);
  EXPECT_EQ(XorDecode("key", encoded), "Secret text");
  EXPECT_EQ(XorString("k", XorString("k", "abc")), "abc");
  EXPECT_THROW(XorDecode("key", "4G"), EConvertError);
}
