// Date arithmetic and the fixed-layout date reader of the component library.
// Today, the current year and every locale value come through the runtime library, so tests can
// pin the clock and the locale.
#include "components/common/DateUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "rtl/Exceptions.h"
#include "rtl/Locale.h"

namespace {

// Upper bound on the characters gathered under one layout run; anything past the twentieth is
// dropped without notice.
constexpr int MaxCollectedChars = 20;
const char* const DateEncodeError = "Invalid argument to date encode";

// Pos is 1-based and returns 0 when the text is absent, so "> 0" means found. The layout is
// upper-cased first, so "dd/mm/yyyy" counts as a four-digit layout too.
bool ShortDateFormatHasFourDigitYear()
{
    return Pos("YYYY", UpperCase(Locale().ShortDateFormat)) > 0;
}

struct YearMonthDay {
    int Year;
    int Month;
    int Day;
};

YearMonthDay Decode(TDateTime D)
{
    Word y, m, d;
    DecodeDate(D, y, m, d);
    return {y, m, d};
}

// The day test runs only after the month has passed 1..12, so DaysPerMonth never sees an
// out-of-range month. Both parsing passes and ValidDate rely on this one check.
bool IsValidYearMonthDay(int Year, int Month, int Day)
{
    return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
           Day <= DaysPerMonth(Year, Month);
}

// Years below 100 land in the hundred years that start CenturyOffset years before now.
// A part already marked unreadable (-1) stays unreadable.
int ExpandYear(int Year)
{
    // -1 marks an unreadable part and is returned unchanged. Years of three or four digits are
    // also taken literally.
    if (Year < 0 || Year >= 100)
        return Year;
    // Example: with the current year at 2300 and CenturyOffset 60, the window starts at 2240, so a
    // typed 7 first becomes 2207.
    const int windowStart = CurrentYear() - CenturyOffset;
    Year += (windowStart / 100) * 100;
    // 2207 lies before the window start 2240, so it moves up to 2307. With CenturyOffset 0 no
    // shift happens, and 99 would map to 2399.
    if (CenturyOffset > 0 && Year < windowStart)
        Year += 100;
    return Year;
}

// ---- positional pass ------------------------------------------------------------------------

// The characters of S standing under the first run of Letter (at least MinRun long) in the
// upper-cased layout, spaces skipped. Found is false when the layout has no such run.
String CollectUnderRun(const String& Layout, const String& S, char Letter, int MinRun, bool& Found)
{
    // A run is found by its first MinRun letters. The loop below then follows it for as long as
    // the layout keeps that letter, so "MMMM" collects four characters even when MinRun is 3.
    const String wanted(MinRun, Letter);
    const std::size_t start = Layout.find(wanted);
    Found = start != String::npos;
    String collected;
    if (!Found)
        return collected;
    // S is read position by position against the layout. Input shorter than the run simply stops
    // contributing, and spaces are skipped, so " 5" under "DD" yields "5".
    for (std::size_t i = start; i < Layout.size() && Layout[i] == Letter; ++i) {
        if (i < S.size() && S[i] != ' ' && collected.size() < MaxCollectedChars)
            collected += S[i];
    }
    return collected;
}

// A numeric part: Default when the layout has no run, -1 for blanks or a non-number.
int NumberUnderRun(const String& Layout, const String& S, char Letter, int Default)
{
    bool found = false;
    // A MinRun of 1 picks the first occurrence of the letter. A run that exists but sits under
    // blanks gives empty text, which becomes -1 and fails validation later.
    const String text = CollectUnderRun(Layout, S, Letter, 1, found);
    if (!found)
        return Default;
    return text.empty() ? -1 : StrToIntDef(text, -1);
}

int MonthUnderRun(const String& Layout, const String& S)
{
    bool found = false;
    // A run of three or more M letters means the month is written as a name. MonthFromName
    // compares only as many letters as were typed, so "JAN" matches the first month's long name.
    const String name = CollectUnderRun(Layout, S, 'M', 3, found);
    if (found) {
        if (name.empty())
            return -1;
        const int month = MonthFromName(name, static_cast<int>(name.size()));
        return month == 0 ? -1 : month;
    }
    // The default of 0 is never a valid month. A layout with no M therefore always fails the
    // positional pass.
    return NumberUnderRun(Layout, S, 'M', 0);
}

bool ReadPositional(const String& DateFormat, const String& S, TDateTime& Result)
{
    const String layout = UpperCase(DateFormat);
    // When the layout has no D or no Y, day 1 and the current year stand in for the missing parts.
    int year = CurrentYear(), month = 0, day = 1;
    // Input longer than the layout is not read here. The month stays 0, so this pass fails and
    // TryReadDate falls back to the free-form pass.
    if (S.size() <= layout.size()) {
        month = MonthUnderRun(layout, S);
        day = NumberUnderRun(layout, S, 'D', day);
        year = ExpandYear(NumberUnderRun(layout, S, 'Y', year));
    }
    if (!IsValidYearMonthDay(year, month, day))
        return false;
    Result = EncodeDate(year, month, day);
    return true;
}

// ---- free-form pass -------------------------------------------------------------------------

class FreeFormScanner {
public:
    // Only a reference to Text is kept, so the string must outlive the scanner.
    explicit FreeFormScanner(const String& Text) : s_(Text) {}

    bool AtEnd() const { return pos_ >= s_.size(); }

    void SkipBlanks()
    {
        while (!AtEnd() && s_[pos_] == ' ')
            ++pos_;
    }

    void SkipToFirstDigit()
    {
        while (!AtEnd() && !IsDigit(s_[pos_]))
            ++pos_;
    }

    // Digits only; stops before a digit that would follow a value of 1000 or more.
    bool Number(int& Value)
    {
        SkipBlanks();
        const std::size_t start = pos_;
        Value = 0;
        // The check happens before each digit is added, so at most four significant digits are
        // read. "12345" yields 1234 and leaves "5" unread, which then makes the whole input fail.
        while (!AtEnd() && IsDigit(s_[pos_]) && Value < 1000)
            Value = Value * 10 + (s_[pos_++] - '0');
        return pos_ > start;
    }

    bool Separator()
    {
        SkipBlanks();
        const String& separator = Locale().DateSeparator;
        // The separator comes from the locale each time and may be longer than one character.
        if (AtEnd() || s_.compare(pos_, separator.size(), separator) != 0)
            return false;
        pos_ += separator.size();
        return true;
    }

private:
    static bool IsDigit(char C) { return C >= '0' && C <= '9'; }

    const String& s_;
    std::size_t pos_ = 0;
};

bool ReadFreeForm(const String& DateFormat, const String& S, TDateTime& Result)
{
    FreeFormScanner scan(S);
    const String& shortFormat = Locale().ShortDateFormat;
    // A short format that begins with g or G starts with an era. Any leading non-digit text is
    // skipped so the first number can be read.
    if (!shortFormat.empty() && (shortFormat[0] == 'g' || shortFormat[0] == 'G'))
        scan.SkipToFirstDigit();

    int n1 = 0, n2 = 0, n3 = 0;
    // At least two numbers joined by a separator are required; anything less is rejected.
    if (!scan.Number(n1) || !scan.Separator() || !scan.Number(n2))
        return false;

    const TDateOrder order = GetDateOrder(DateFormat);
    int year = 0, month = 0, day = 0;
    // A second separator means all three parts were given. Their meaning then follows the order of
    // the layout's first date letter.
    if (scan.Separator()) {
        if (!scan.Number(n3))
            return false;
        switch (order) {
        case doMDY: month = n1; day = n2; year = n3; break;
        case doDMY: day = n1; month = n2; year = n3; break;
        case doYMD: year = n1; month = n2; day = n3; break;
        }
        year = ExpandYear(year);
        // A trailing separator after the third number is accepted, so "1/2/2003/" parses.
        scan.Separator();
    } else {
        // With only two numbers, the current year is used. Every order except doDMY reads month
        // first, including doYMD.
        year = CurrentYear();
        if (order == doDMY) {
            day = n1;
            month = n2;
        } else {
            month = n1;
            day = n2;
        }
    }
    scan.SkipBlanks();
    // Any text left after the parts, such as a time, rejects the input.
    if (!scan.AtEnd() || !IsValidYearMonthDay(year, month, day))
        return false;
    Result = EncodeDate(year, month, day);
    return true;
}

bool TryReadDate(const String& DateFormat, const String& S, TDateTime& Result)
{
    // Empty input is a success that yields NullDate, so StrToDateFmt("") does not throw.
    if (S.empty()) {
        Result = NullDate;
        return true;
    }
    // The free-form pass runs only when the positional pass rejects the input.
    return ReadPositional(DateFormat, S, Result) || ReadFreeForm(DateFormat, S, Result);
}

TDateTime FirstOfMonth(int Year, int Month)
{
    return EncodeDate(Year, Month, 1);
}

} // namespace

// A namespace-scope variable initialized dynamically, so the locale is read once at start-up;
// later locale changes do not update it.
bool FourDigitYear = ShortDateFormatHasFourDigitYear();

int DaysPerMonth(int AYear, int AMonth)
{
    return DaysInAMonth(static_cast<Word>(AYear), static_cast<Word>(AMonth));
}

TDateTime FirstDayOfNextMonth()
{
    const YearMonthDay t = Decode(Date());
    // December rolls over into January of the following year.
    return t.Month == 12 ? FirstOfMonth(t.Year + 1, 1) : FirstOfMonth(t.Year, t.Month + 1);
}

TDateTime FirstDayOfPrevMonth()
{
    const YearMonthDay t = Decode(Date());
    return t.Month == 1 ? FirstOfMonth(t.Year - 1, 12) : FirstOfMonth(t.Year, t.Month - 1);
}

TDateTime LastDayOfPrevMonth()
{
    const YearMonthDay t = Decode(Date());
    // One day before the first of the current month is the last day of the previous month,
    // whatever its length.
    return FirstOfMonth(t.Year, t.Month) - 1;
}

std::uint16_t ExtractDay(TDateTime D) { return static_cast<std::uint16_t>(Decode(D).Day); }
std::uint16_t ExtractMonth(TDateTime D) { return static_cast<std::uint16_t>(Decode(D).Month); }
std::uint16_t ExtractYear(TDateTime D) { return static_cast<std::uint16_t>(Decode(D).Year); }

// The year is summed in 64 bits, so that counts near the integer limits leave the calendar and
// raise the date error instead of wrapping back into it; so does a count of days that leaves it.
TDateTime IncDate(TDateTime D, int Days, int Months, int Years)
{
    const YearMonthDay t = Decode(D);
    // C++ division truncates toward zero, so for negative Months both parts are negative. Example:
    // month 3 with Months -5 gives month -2, which the branch below turns into 10 of the year
    // before.
    std::int64_t year = t.Year + std::int64_t(Years) + Months / 12;
    int month = t.Month + Months % 12;
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
    // The year is checked before EncodeDate sees it. The cast to Word below would otherwise wrap
    // an out-of-range value into a valid year.
    if (year < 1 || year > 9999)
        throw EConvertError(DateEncodeError);
    // The day is clamped to the target month's length, so day 31 moved into a 30-day month becomes
    // 30.
    const int day = std::min(t.Day, DaysPerMonth(int(year), month));
    // The time of day is carried over as a magnitude, because the fractional part of a negative
    // value is itself negative.
    const double timeOfDay = std::fabs(D - std::trunc(D));
    const TDateTime result = EncodeDate(Word(year), Word(month), Word(day)) + Days + timeOfDay;
    Decode(result);  // raises when Days left the calendar
    return result;
}

// Plain addition with no range check, unlike IncDate.
TDateTime IncDay(TDateTime D, int Delta) { return D + Delta; }
TDateTime IncYear(TDateTime D, int Delta) { return IncDate(D, 0, 0, Delta); }

void DateDiff(TDateTime D1, TDateTime D2, std::uint16_t& Days, std::uint16_t& Months,
              std::uint16_t& Years)
{
    // After the swap a is never later than b, so only forward borrows are needed.
    if (D1 > D2)
        std::swap(D1, D2);
    const YearMonthDay a = Decode(D1);
    const YearMonthDay b = Decode(D2);
    int years = b.Year - a.Year, months = 0, days = 0;
    if (b.Month < a.Month) {
        months += 12;
        --years;
    }
    months += b.Month - a.Month;
    // A day borrow takes the length of the earlier date's month. Example: 31 Jan to 1 Mar gives 2
    // months, then the borrow gives 1 month and 31 + 1 - 31 = 1 day.
    if (b.Day < a.Day) {
        days += DaysPerMonth(a.Year, a.Month);
        // A borrow when no whole months remain takes a year instead. Example: 20 Mar to 10 Mar of
        // the next year gives 0 years, 11 months and 21 days.
        if (months == 0) {
            --years;
            months = 11;
        } else {
            --months;
        }
    }
    days += b.Day - a.Day;
    Days = static_cast<std::uint16_t>(days);
    Months = static_cast<std::uint16_t>(months);
    Years = static_cast<std::uint16_t>(years);
}

double MonthsBetween(TDateTime D1, TDateTime D2)
{
    std::uint16_t days, months, years;
    DateDiff(D1, D2, days, months, years);
    double result = years * 12.0 + months;
    // Leftover days become quarter months: 0-1 add nothing, 2-6 add 0.25, 7-14 add 0.5, 15-20 add
    // 0.75, and 21 or more add a whole month. Example: 1 month 10 days gives 1.5.
    if (days >= 21)
        result += 1.0;
    else if (days >= 15)
        result += 0.75;
    else if (days >= 7)
        result += 0.5;
    else if (days >= 2)
        result += 0.25;
    return result;
}

bool ValidDate(TDateTime D)
{
    // Decoding can raise for values outside the calendar; any such exception turns into false.
    try {
        const YearMonthDay t = Decode(D);
        return IsValidYearMonthDay(t.Year, t.Month, t.Day);
    } catch (const Exception&) {
        return false;
    }
}

int DaysInPeriod(TDateTime D1, TDateTime D2)
{
    if (!ValidDate(D1) || !ValidDate(D2))
        return 0;
    // Counts both end days and ignores the argument order, so the same day twice gives 1.
    return static_cast<int>(std::abs(std::trunc(D1) - std::trunc(D2))) + 1;
}

int DaysBetween(TDateTime D1, TDateTime D2)
{
    // Also inclusive, but order matters. D2 one day before D1 gives 0, and anything earlier is
    // clamped to 0.
    const int days = static_cast<int>(std::trunc(D2) - std::trunc(D1)) + 1;
    return days < 0 ? 0 : days;
}

TDateTime IncTime(TDateTime D, int Hours, int Minutes, int Seconds, int MSecs)
{
    // Whole days of Hours are added directly on the next line; only the remaining hours join the
    // smaller units as milliseconds.
    const long long msecs = static_cast<long long>(Hours % 24) * 3600000LL +
                            static_cast<long long>(Minutes) * 60000LL +
                            static_cast<long long>(Seconds) * 1000LL + MSecs;
    TDateTime result = D + Hours / 24 + static_cast<double>(msecs) / 86400000.0;
    // A negative result is moved up by exactly one day.
    if (result < 0)
        result += 1;
    return result;
}

TDateTime IncHour(TDateTime D, int Delta) { return IncTime(D, Delta, 0, 0, 0); }
TDateTime IncMinute(TDateTime D, int Delta) { return IncTime(D, 0, Delta, 0, 0); }
TDateTime IncSecond(TDateTime D, int Delta) { return IncTime(D, 0, 0, Delta, 0); }
TDateTime IncMSec(TDateTime D, int Delta) { return IncTime(D, 0, 0, 0, Delta); }

TDateTime CutTime(TDateTime D) { return std::trunc(D); }

int CurrentYear() { return Decode(Now()).Year; }

TDateOrder GetDateOrder(const String& DateFormat)
{
    // The first date letter decides the order: "yyyy-mm-dd" gives doYMD and "mm/dd/yy" gives
    // doMDY. A layout without D, E, M or Y gives doDMY.
    for (char c : DateFormat) {
        switch (c) {
        case 'D': case 'd': return doDMY;
        case 'E': case 'e': return doYMD;
        case 'M': case 'm': return doMDY;
        case 'Y': case 'y': return doYMD;
        default: break;
        }
    }
    return doDMY;
}

int MonthFromName(const String& S, int MaxLen)
{
    if (S.empty())
        return 0;
    // Copy is 1-based and takes at most MaxLen characters. Both sides are upper-cased, so the
    // comparison ignores case and uses only a prefix.
    const String wanted = AnsiUpperCase(Copy(S, 1, MaxLen));
    for (int month = 1; month <= 12; ++month) {
        // Months are tried in calendar order and the first prefix match wins. Empty locale names
        // are skipped so they cannot match.
        const String& name = Locale().LongMonthNames[month - 1];
        if (!name.empty() && AnsiUpperCase(Copy(name, 1, MaxLen)) == wanted)
            return month;
    }
    return 0;
}

TDateTime StrToDateFmt(const String& DateFormat, const String& S)
{
    TDateTime result = NullDate;
    if (!TryReadDate(DateFormat, S, result))
        throw EConvertError("'" + S + "' is not a valid date");
    return result;
}

TDateTime StrToDateFmtDef(const String& DateFormat, const String& S, TDateTime Default)
{
    TDateTime result = NullDate;
    // The default loses its time of day, just as parsed results carry none.
    return TryReadDate(DateFormat, S, result) ? result : std::trunc(Default);
}

TDateTime StrToDateDef(const String& S, TDateTime Default)
{
    return StrToDateFmtDef(Locale().ShortDateFormat, S, Default);
}

String DefDateFormat(bool FourDigitYear)
{
    switch (GetDateOrder(Locale().ShortDateFormat)) {
    case doMDY: return FourDigitYear ? "MM/DD/YYYY" : "MM/DD/YY";
    case doDMY: return FourDigitYear ? "DD/MM/YYYY" : "DD/MM/YY";
    case doYMD: return FourDigitYear ? "YYYY/MM/DD" : "YY/MM/DD";
    }
    // Reached only when GetDateOrder returns a value outside the three cases above.
    return "DD/MM/YYYY";
}

String DefDateMask(char BlanksChar, bool FourDigitYear)
{
    // The two-digit mask is the same for every order. Only four-digit masks move the year, to the
    // front for doYMD and to the end otherwise.
    String mask = "!99/99/99;1;";
    if (FourDigitYear)
        mask = GetDateOrder(Locale().ShortDateFormat) == doYMD ? "!9999/99/99;1;" : "!99/99/9999;1;";
    return mask + BlanksChar;
}

String FormatLongDate(TDateTime D)
{
    // Trailing spaces the locale format may leave are trimmed.
    return TrimRight(FormatDateTime(Locale().LongDateFormat, D));
}

String FormatLongDateTime(TDateTime D)
{
    // NullDate has no text form and gives an empty string.
    if (D == NullDate)
        return String();
    // The long date is followed by a space and the time as the tt specifier formats it.
    return FormatLongDate(D) + FormatDateTime(" tt", D);
}
