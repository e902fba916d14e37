// The locale settings: US defaults, a refresh from the plain C locale that keeps them, date
// separators of locales that write them with more than one byte, and the numbers, money, dates
// and name order of the suite's locales.
#include "rtl/Locale.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/FloatFormat.h"
#include "tests/fixtures/UnderLocale.h"

// The C locale is set first and three kinds of field are then spoiled: a format string, a
// separator and an entry of a name table. The refresh must bring each back to its US value rather
// than keep what was written.
TEST(Locale, RefreshFromCLocaleRestoresUsDefaults)
{
    ::setenv("LC_ALL", "C", 1);
    // Assignments through Locale() change the shared settings that the checks below read back
    // after ResetLocaleFromSystem.
    Locale().ShortDateFormat = "yyyy-MM-dd";
    Locale().DecimalSeparator = ',';
    Locale().LongMonthNames[0] = "Januar";
    ResetLocaleFromSystem();
    const FormatSettings& fs = Locale();
    EXPECT_EQ(fs.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(fs.DateSeparator, "/");
    EXPECT_EQ(fs.TimeSeparator, ":");
    EXPECT_EQ(fs.DecimalSeparator, ".");
    EXPECT_EQ(fs.ThousandSeparator, ",");
    EXPECT_EQ(fs.CurrencyString, "$");
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    EXPECT_EQ(fs.LongMonthNames[0], "January");
    EXPECT_EQ(fs.ShortDayNames[0], "Sun");
    EXPECT_EQ(fs.TimeAMString, "AM");
}

namespace {

// Compiles the UTF-8 form of a locale into folder; false when this machine cannot make it.
bool MakeLocale(const std::filesystem::path& folder, const String& name)
{
    // The compiled locale is a folder named like the locale's UTF-8 form, for example
    // folder/ja_JP.UTF-8, which LOCPATH pointed at folder lets the C library find.
    const std::filesystem::path made = folder / (name + ".UTF-8");
    const String command = "localedef -i " + name + " -f UTF-8 '" + made.string() + "' >/dev/null 2>&1";
    // std::system's result only shows that the shell ran, because localedef's output and exit
    // status are thrown away. The LC_TIME file inside the made folder is what shows the locale was
    // built.
    return std::system(command.c_str()) >= 0 && std::filesystem::exists(made / "LC_TIME");
}

}  // namespace

// Both locales write their short dates with words between the fields, which a separator setting
// cannot hold. The test expects a slash in its place, and expects dates written with that slash to
// read back.
TEST(Locale, ASeparatorOfSeveralBytesGivesWayToASlashThatDatesWriteAndReadBack)
{
    // The process id keeps runs that happen at the same time from sharing a locale folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vt_locales_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("LOCPATH", folder.c_str(), 1);
    struct Case {
        const char* name;
        const char* format;  // day and month of two digits where the locale's short date has them
        const char* date;    // 2 June 2003
    };
    // The trailing comments give each locale's own date pattern. The expected format keeps its
    // year, month, day order and puts a slash where the words were.
    for (const Case& c : {Case{"ja_JP", "yyyy/MM/dd", "2003/06/02"},   // "%Y年%m月%d日"
                          Case{"ko_KR", "yyyy/M/d", "2003/6/2"}}) {    // "%Y년 %m월 %d일"
        const String name = c.name;
        // A machine without localedef or the locale's sources skips rather than fails. The folder
        // is removed first, since GTEST_SKIP returns from the test before the cleanup at its end.
        if (!MakeLocale(folder, name)) {
            std::filesystem::remove_all(folder);
            GTEST_SKIP() << "localedef cannot make " << name << ".UTF-8 on this machine";
        }
        ::setenv("LC_ALL", (name + ".UTF-8").c_str(), 1);
        ResetLocaleFromSystem();
        EXPECT_EQ(Locale().DateSeparator, "/") << name;
        EXPECT_EQ(Locale().ShortDateFormat, c.format) << name;
        const TDateTime date = EncodeDate(2003, 6, 2);
        EXPECT_EQ(DateToStr(date), c.date) << name;
        // Reading is checked with a one-digit month and day for both locales, so the parser must
        // accept fewer digits than the format shows.
        EXPECT_EQ(StrToDate("2003/6/2"), date) << name;
        // For both locales a 24-hour time with colons follows the date, for example 2003/06/02
        // 18:05:09 for ja_JP.
        const TDateTime evening = date + EncodeTime(18, 5, 9, 0);  // the times' fields are parted by words
        EXPECT_EQ(DateTimeToStr(evening), String(c.date) + " 18:05:09") << name;
        EXPECT_EQ(StrToDateTime("2003/6/2 18:05:09"), evening) << name;
    }
    ::unsetenv("LOCPATH");
    ::setenv("LC_ALL", "C", 1);
    // The C locale is restored before the folder is deleted, so later tests run on US defaults
    // rather than on a locale whose files are gone.
    ResetLocaleFromSystem();
    std::filesystem::remove_all(folder);
}

// Each locale is checked two ways: fixed texts for what is written, and round trips for what is
// read back. The round trips cover values such as 1e20 and 1234.5678, which have no fixed expected
// text.
TEST(Locale, EachLocaleWritesItsNumbersMoneyAndDatesAndReadsThemBack)
{
    struct Written {
        const char* locale;
        const char* number;    // 1234567.3 with two decimals, grouped
        const char* money;     // the same as currency
        const char* negative;  // -0.1 as currency
        const char* date;      // 9 June 2030
        const char* time;      // 18:05:09 and 6:05 in the morning, as the grids and editors write them
        const char* shortTime;
    };
    // Only en_US writes a 12-hour time with AM or PM and a one-digit hour. The other three write
    // 24-hour times and a two-digit day and month, and put the currency symbol after the number.
    const Written cases[] = {
        {"en_US.UTF-8", "1,234,567.30", "$1,234,567.30", "-$0.10", "6/9/2030", "6/9/2030 6:05:09 PM", "6:05 AM"},
        {"de_DE.UTF-8", "1.234.567,30", "1.234.567,30 €", "-0,10 €", "09.06.2030", "09.06.2030 18:05:09", "06:05"},
        {"fr_FR.UTF-8", "1\u202F234\u202F567,30", "1\u202F234\u202F567,30 €", "-0,10 €", "09/06/2030", "09/06/2030 18:05:09",
         "06:05"},
        {"ru_RU.UTF-8", "1\u202F234\u202F567,30", "1\u202F234\u202F567,30 ₽", "-0,10 ₽", "09.06.2030", "09.06.2030 18:05:09",
         "06:05"},
    };
    const TDateTime date = EncodeDate(2030, 6, 9);
    for (const Written& c : cases) {
        vt::testing::UnderLocale locale(c.locale);
        // Precision is 15 with 2 decimals. ffNumber groups the thousands and ffCurrency adds the
        // locale's symbol; for -0.1 the sign comes before the symbol in en_US (-$0.10) and before
        // the number elsewhere (-0,10 €).
        EXPECT_EQ(FloatToStrF(1234567.3L, ffNumber, 15, 2), c.number) << c.locale;
        EXPECT_EQ(FloatToStrF(1234567.3L, ffCurrency, 15, 2), c.money) << c.locale;
        EXPECT_EQ(FloatToStrF(-0.1L, ffCurrency, 15, 2), c.negative) << c.locale;
        // FloatToStr writes with the locale's decimal separator, so StrToFloat must read that same
        // separator for the long double to come back exactly equal.
        for (long double value : {74.3L, -0.1L, 1e20L, 1234.5678L})
            EXPECT_EQ(StrToFloat(FloatToStr(value)), value) << c.locale << ": " << FloatToStr(value);
        EXPECT_EQ(DateToStr(date), c.date) << c.locale;
        EXPECT_EQ(StrToDate(c.date), date) << c.locale;
        // date + 0.5 adds half a day. Its written form must parse back to the same value whatever
        // the locale's time pattern is.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(date + 0.5)), date + 0.5) << c.locale;
        const TDateTime evening = date + EncodeTime(18, 5, 9, 0);
        EXPECT_EQ(DateTimeToStr(evening), c.time) << c.locale;
        EXPECT_EQ(StrToDateTime(c.time), evening) << c.locale;
        // Format "t" is the short time. en_US gives 6:05 AM with a one-digit hour, the others
        // 06:05.
        EXPECT_EQ(FormatDateTime("t", EncodeTime(6, 5, 0, 0)), c.shortTime) << c.locale;
    }
}

// Each list is given in its expected order. Reversing it before sorting makes the comparer do the
// ordering, so a list that is already sorted cannot pass untouched.
TEST(Locale, NamesSortAsAPersonOfTheLanguageExpects)
{
    struct Order {
        const char* locale;
        std::vector<String> names;  // in the expected order
    };
    const Order cases[] = {
        {"en_US.UTF-8", {"Åberg", "adams", "Émile", "Eric", "Œuvre", "Ofen", "zola"}},
        {"de_DE.UTF-8", {"Apfel", "Äpfel", "Mueller", "Müller", "Mundt", "Ofen", "Öl", "Zöllner"}},
        {"fr_FR.UTF-8", {"cote", "Coté", "côte", "côté", "Émile", "Éric", "Zola"}},
        {"ru_RU.UTF-8", {"Абрамов", "Елисеев", "ёлкин", "Ёршов", "Жуков", "Яковлев"}},
    };
    for (const Order& c : cases) {
        vt::testing::UnderLocale locale(c.locale);
        std::vector<String> sorted = c.names;
        std::reverse(sorted.begin(), sorted.end());
        // stable_sort keeps ties in their reversed order. Two names the locale counted as equal
        // would therefore come out swapped and fail, so each list also checks that its names
        // compare as distinct.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
        EXPECT_EQ(sorted, c.names) << c.locale;
    }
    // Outside the loop, under de_DE, AnsiCompareText treats MÜLLER and müller as equal.
    // AnsiCompareStr heeds case and puts the small letter first.
    vt::testing::UnderLocale locale("de_DE.UTF-8");
    EXPECT_EQ(AnsiCompareText("MÜLLER", "müller"), 0);
    EXPECT_LT(AnsiCompareStr("müller", "Müller"), 0);
}

// Whether the user's language reads right to left follows LC_ALL, then LC_CTYPE, then LANG.
TEST(Locale, RightToLeftLanguagesAreTheMiddleEast)
{
    const struct {
        const char* variable;
        const char* value;
        bool middleEast;
    } cases[] = {{"LC_ALL", "he_IL.UTF-8", true}, {"LC_ALL", "ar_EG.UTF-8", true}, {"LC_ALL", "fr_FR.UTF-8", false},
                 {"LC_ALL", "C", false},          {"LC_CTYPE", "fa_IR.UTF-8", true}, {"LANG", "ur_PK", true}};
    // Each pass unsets all three variables and sets just one, so the result rests on that variable
    // alone. LANG=ur_PK also checks a value with no encoding suffix.
    for (const auto& c : cases) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        ::unsetenv("LANG");
        ::setenv(c.variable, c.value, 1);
        ResetLocaleFromSystem();
        EXPECT_EQ(Locale().MiddleEast, c.middleEast) << c.variable << "=" << c.value;
    }
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LANG");
    ::setenv("LC_ALL", "C", 1);
    // Later tests start from the C locale, with LC_CTYPE and LANG cleared.
    ResetLocaleFromSystem();
}
