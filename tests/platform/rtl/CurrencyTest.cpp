// Currency values: reading text and binary floats to the nearest 1/10,000 (half away from
// zero), exact sums where doubles drift, the range of the count, and the text forms.
#include "rtl/Currency.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "rtl/Exceptions.h"
#include "rtl/Locale.h"

namespace {

// SetUp and TearDown both reset the shared Locale() to default FormatSettings, so a test that
// swaps the separators cannot pass its comma to any later test, whatever order the tests run in.
class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override { Locale() = FormatSettings(); }
    void TearDown() override { Locale() = FormatSettings(); }
};

// Count builds a Currency from its raw count of ten-thousandths: Count(351000) is 35.1 and
// Count(1) is 0.0001.
Currency Count(std::int64_t count) { return Currency::FromCount(count); }

}  // namespace

TEST_F(CurrencyTest, TextIsReadExactlyAndRoundedHalfAwayFromZero)
{
    struct Case {
        const char* text;
        std::int64_t count;
    };
    // Worked cases: "1.23455" is 12345.5 counts, and the half rounds away from zero to 12346.
    // "0.000049999" is under half a count, so it reads as 0. "1.5E3" is 1500, or 15000000 counts.
    // The extra digit of "922337203685477.58074" rounds down and stays at INT64_MAX. Leading zeros
    // do not count against the range.
    for (Case c : {Case{"0", 0}, Case{"35.1", 351000}, Case{" 74.30 ", 743000}, Case{"-0.0001", -1},
                   Case{"0.00005", 1}, Case{"-0.00005", -1}, Case{"0.000049999", 0}, Case{"1.23455", 12346},
                   Case{"+12", 120000}, Case{".5", 5000}, Case{"5.", 50000}, Case{"1.5E3", 15000000},
                   Case{"25e-6", 0}, Case{"5e-5", 1}, Case{"0.1e1", 10000}, Case{"1e-999999", 0},
                   Case{"922337203685477.5807", INT64_MAX}, Case{"-922337203685477.5808", INT64_MIN},
                   Case{"922337203685477.58074", INT64_MAX}, Case{"000000000000000000000012.5", 125000}})
        EXPECT_EQ(StrToCurr(c.text), Count(c.count)) << c.text;
}

TEST_F(CurrencyTest, TextThatIsNoAmountOrBeyondTheRangeIsRefused)
{
    // Each text is refused both ways: TryStrToCurr returns false, and StrToCurr throws
    // EConvertError quoting the text. Under the default settings, "1,5" is not read as a decimal.
    for (const char* text : {"", "abc", "1,5", "1.2.3", "-", ".", "1e", "INF", "NAN", "0x10", "12 3"}) {
        Currency value;
        EXPECT_FALSE(TryStrToCurr(text, value)) << text;
        try {
            StrToCurr(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + String(text) + "' is not a valid currency value");
        }
    }
    // "922337203685477.5808" is one count past INT64_MAX. "-922337203685477.58085" rounds half
    // away from zero to one count past INT64_MIN. These give the range message, not the
    // invalid-value one.
    for (const char* text : {"922337203685477.5808", "-922337203685477.58085", "1e400", "99999999999999999999999"}) {
        try {
            StrToCurr(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + String(text) +
                                       "' is outside the currency range of -922337203685477.5808 to 922337203685477.5807");
        }
    }
}

TEST_F(CurrencyTest, TheLocaleDecimalSeparatorIsRead)
{
    // With a comma for decimals and a dot for thousands, reading and writing both use the comma,
    // and "12.34" is refused.
    Locale().DecimalSeparator = ',';
    Locale().ThousandSeparator = '.';
    EXPECT_EQ(StrToCurr("12,34"), Count(123400));
    EXPECT_EQ(CurrToStr(Count(123400)), "12,34");
    Currency value;
    EXPECT_FALSE(TryStrToCurr("12.34", value));
}

TEST_F(CurrencyTest, FloatsAreReadAsTheirShortestDecimal)
{
    struct Case {
        long double value;
        std::int64_t count;
    };
    // A float is read through its shortest decimal text. A result a hair off a four-place amount,
    // such as 0.1 + 0.2, still lands on it. 1.00005 reads as "1.00005", and its half count rounds
    // away from zero to 10001.
    for (Case c : {Case{74.3 - 74.2, 1000}, Case{0.1 + 0.2, 3000}, Case{8.9e-16, 0}, Case{12.12, 121200},
                   Case{1.00005, 10001}, Case{-1.00005, -10001}, Case{1.00005L, 10001},
                   Case{static_cast<long double>(0.1), 1000}, Case{19.99 * 3 - 59.97, 0},
                   Case{-2.5, -25000}, Case{1e14, 1000000000000000000}, Case{123456789.12345678, 1234567891235}})
        EXPECT_EQ(FloatToCurr(c.value), Count(c.count)) << static_cast<double>(c.value);
}

// Whole amounts and their neighbours one binary step away read as their shortest text does,
// on both sides of the largest amounts read without text.
TEST_F(CurrencyTest, FloatsNearWholeAmountsReadAsTheirShortestText)
{
    // std::to_chars with no precision gives the shortest text that reads back as the same double.
    const auto shortestText = [](double value) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    };
    for (std::int64_t count : {std::int64_t(0), std::int64_t(1), std::int64_t(5), std::int64_t(742000),
                               std::int64_t(743000), std::int64_t(123456789), std::int64_t(999999999999999),
                               std::int64_t(1000000000000000), std::int64_t(1000000000000001),
                               std::int64_t(9000000000000000), std::int64_t(90071992547409910),
                               std::int64_t(1234567890123456789)})
        for (int sign : {1, -1}) {
            // whole is the count over Scale, so 743000 gives 74.3. The value, its neighbours one
            // step either way, and the half-count offsets must each equal StrToCurr of their own
            // shortest text.
            const double whole = sign * static_cast<double>(count) / Currency::Scale;
            for (double value : {whole, std::nextafter(whole, 1e300), std::nextafter(whole, -1e300),
                                 whole + 0.00005, whole - 0.00005})
                EXPECT_EQ(FloatToCurr(value), StrToCurr(shortestText(value))) << shortestText(value);
        }
    // 74.2 + 0.1 reads as 743000. Negative zero gives a count of zero.
    EXPECT_EQ(FloatToCurr(74.2 + 0.1), Count(743000));
    EXPECT_EQ(FloatToCurr(-0.0), Count(0));
}

TEST_F(CurrencyTest, NotANumberInfinitiesAndHugeFloatsAreRefused)
{
    struct Case {
        long double value;
        const char* message;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    // NaN gets the invalid-value message. Infinity and magnitudes past the range get the range
    // message, with the value written in exponent form; 1e15 is just above the largest amount.
    for (Case c : {Case{std::numeric_limits<long double>::quiet_NaN(), "NAN is not a valid currency value"},
                   Case{inf, "INF is outside the currency range of -922337203685477.5808 to 922337203685477.5807"},
                   Case{-1e308, "-1E308 is outside the currency range of -922337203685477.5808 to 922337203685477.5807"},
                   Case{1e15, "1E15 is outside the currency range of -922337203685477.5808 to 922337203685477.5807"}}) {
        Currency value;
        EXPECT_FALSE(TryFloatToCurr(c.value, value)) << c.message;
        try {
            FloatToCurr(c.value);
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(CurrencyTest, SumsAreExactWhereDoublesDrift)
{
    // 10.00 + 12.12 less 10.00 less 12.12; 74.30 less 74.20 less 0.10; 0.10 less 0.01 ten times.
    EXPECT_EQ(StrToCurr("10.00") + StrToCurr("12.12") - StrToCurr("10.00") - StrToCurr("12.12"), Currency());
    // Counts add and subtract exactly, so each chain ends at zero, where doubles would leave a
    // remainder.
    EXPECT_EQ(StrToCurr("74.30") - StrToCurr("74.20") - StrToCurr("0.10"), Currency());
    Currency balance = StrToCurr("0.10");
    for (int i = 0; i < 10; ++i) balance -= StrToCurr("0.01");
    EXPECT_EQ(balance, Currency());
    EXPECT_LT(StrToCurr("0.0999"), StrToCurr("0.1"));
    EXPECT_EQ(FloatToCurr(StrToCurr("12.12").ToDouble()), StrToCurr("12.12"));
    // A double cannot hold all 19 digits of Max, so its long double form is read back instead.
    EXPECT_EQ(FloatToCurr(Currency::Max().ToExtended()), Currency::Max());
    EXPECT_EQ(StrToCurr("0.1").ToDouble(), 0.1);
}

TEST_F(CurrencyTest, ArithmeticLeavingTheRangeIsRefused)
{
    const char* message = "The amount is outside the currency range of -922337203685477.5808 to 922337203685477.5807";
    // refused runs an operation and expects ERangeError with the fixed message; an operation that
    // returns normally fails the test.
    const auto refused = [&](auto operation) {
        try {
            operation();
            ADD_FAILURE() << "not refused";
        } catch (const ERangeError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    };
    refused([] { return Currency::Max() + Count(1); });
    refused([] { return Currency::Min() - Count(1); });
    // Negating Min overflows, because INT64_MIN's magnitude is one count more than INT64_MAX.
    refused([] { return -Currency::Min(); });
    Currency total = Currency::Max();
    // total is taken by reference, so the next line can check that a refused += left it at Max.
    refused([&] { return total += Count(1); });
    EXPECT_EQ(total, Currency::Max()) << "a refused sum leaves the value";
    EXPECT_EQ(Currency::Max() - Count(1) + Count(1), Currency::Max());
}

TEST_F(CurrencyTest, TextForms)
{
    // CurrToStr drops trailing zeros, and Min prints in full. In FormatCurr, the comma turns on
    // thousands grouping and "0.00" keeps two decimals, so Count(50), which is 0.005, rounds away
    // from zero to 0.01.
    EXPECT_EQ(CurrToStr(Currency()), "0");
    EXPECT_EQ(CurrToStr(Count(351000)), "35.1");
    EXPECT_EQ(CurrToStr(Count(-1)), "-0.0001");
    EXPECT_EQ(CurrToStr(Count(1200000)), "120");
    EXPECT_EQ(CurrToStr(Currency::Min()), "-922337203685477.5808");
    EXPECT_EQ(FormatCurr("$,0.00", Count(12345675000)), "$1,234,567.50");
    EXPECT_EQ(FormatCurr("$,0.00", Count(50)), "$0.01") << "half a cent rounds away from zero";
    EXPECT_EQ(FormatCurr("0.00", Count(-50)), "-0.01");
}
