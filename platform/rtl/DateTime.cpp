// Date arithmetic on the day count since 1899-12-30 (through the proleptic Gregorian calendar),
// the clock, and the class library's date-time patterns for formatting and reading dates.
#include "rtl/DateTime.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

#include "rtl/Exceptions.h"
#include "rtl/Locale.h"

namespace {

// 1970-01-01 as a TDateTime.
constexpr long UnixEpochDay = 25569;
constexpr long MSecsPerDayInt = 86400000;
// The calendar's range: 0001-01-01 and 9999-12-31 as TDateTime.
constexpr long FirstDay = -693593;
constexpr long LastDay = 2958465;

const char* const DateEncodeError = "Invalid argument to date encode";

// Days since 1970-01-01 of a Gregorian date.
long DaysFromCivil(long y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end of a year. Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy
    // 306, doe 135080, and 4 × 146097 + 135080 − 719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, so every year maps
    // to a 400-year era with yoe from 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // The day of a year that starts in March, from 0 for 1 March up to 365 for a leap-year 29
    // February.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Turns a count of days since 1970-01-01 back into year, month 1–12 and day, undoing DaysFromCivil
// step by step. DecodeDate passes the TDateTime day minus UnixEpochDay.
void CivilFromDays(long z, long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // As in DaysFromCivil, subtracting before the division rounds down, which keeps doe from 0 to
    // 146096 for days before the shifted origin.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Removes the leap days from the day of the era before dividing by 365, so the last day of a
    // 4-, 100- or 400-year cycle still counts in the year it closes.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    // March-based months 10 and 11 are January and February of the following civil year, so one is
    // added back.
    y = yoe + era * 400 + (m <= 2);
}

// A moment split into whole days and milliseconds of the day. The time is the fraction's
// magnitude (so -1.25 is 1899-12-29 06:00); rounding up to a full day moves to the next day.
struct TimeStamp {
    // Whole days as in a TDateTime, negative before 1899-12-30 and never past LastDay.
    long Day;
    // Always from 0 to 86,399,999, because a full day is carried into Day.
    long MSec;
};

[[noreturn]] void RaiseConvert(const String& message)
{
    throw EConvertError(message);
}

// Nothing for a value outside the calendar (NaN and infinities too).
std::optional<TimeStamp> TryTimeStamp(TDateTime dt)
{
    // The day comes from truncation, not floor, so a negative value keeps its own whole day and
    // the fraction only gives the time. The test is written negated so NaN fails it too.
    double whole = std::trunc(dt);
    if (!(whole >= FirstDay && whole <= LastDay))
        return std::nullopt;
    // Rounds to the nearest millisecond, so 0.99999999999 gives 86,400,000 and moves to the
    // following day.
    long msec = std::lround(std::fabs(dt - whole) * MSecsPerDay);
    long day = static_cast<long>(whole);
    if (msec >= MSecsPerDayInt) {
        msec -= MSecsPerDayInt;
        ++day;
    }
    // The carry can step past the last day, as 2958465.9999999999 does.
    if (day > LastDay)
        return std::nullopt;
    return TimeStamp{day, msec};
}

// Raises the invalid-date error for a value outside the calendar.
TimeStamp ToTimeStamp(TDateTime dt)
{
    // A nullopt from TryTimeStamp becomes the exception here, so every decoder that goes through
    // this raises on NaN or an out-of-range value.
    const std::optional<TimeStamp> stamp = TryTimeStamp(dt);
    if (!stamp)
        RaiseConvert(DateEncodeError);
    return *stamp;
}

// While this holds a moment, Now returns it. Date, Time, the two-digit year window and a date read
// without its year all follow it too.
std::optional<TDateTime> FixedClock;

}  // namespace

bool IsLeapYear(Word year)
{
    // Gregorian rule: 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Word DaysInAMonth(Word year, Word month)
{
    // The table is indexed month − 1 and February is corrected for leap years below.
    static const Word days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range gives 0 days, so no day can pass a check against it.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date)
{
    // Refuses anything outside 0001-01-01 through 9999-12-31 or a day the month doesn't have,
    // leaving date untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    // Moves the count from a 1970 origin to the 1899-12-30 origin. For 1970-01-01 that gives 0 +
    // 25569.
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixEpochDay);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day)
{
    TDateTime date;
    // Same checks as TryEncodeDate, but failure raises the shared date encode error.
    if (!TryEncodeDate(year, month, day, date))
        RaiseConvert(DateEncodeError);
    return date;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day)
{
    long y;
    unsigned m, d;
    // Goes through ToTimeStamp, so a value that rounds up to midnight decodes as the next day.
    CivilFromDays(ToTimeStamp(date).Day - UnixEpochDay, y, m, d);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

bool IsCalendarDate(TDateTime value)
{
    return TryTimeStamp(value).has_value();
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time)
{
    // Leap second 60 and hour 24 are refused.
    if (hour > 23 || min > 59 || sec > 59 || msec > 999)
        return false;
    // The 1000.0 turns the sum into double arithmetic. 06:00 is 21,600,000 ms, and dividing by
    // MSecsPerDay gives 0.25.
    time = (((hour * 60 + min) * 60 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec)
{
    TDateTime time;
    if (!TryEncodeTime(hour, min, sec, msec, time))
        RaiseConvert("Invalid argument to time encode");
    return time;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec)
{
    // The milliseconds come from ToTimeStamp, so 0.75 gives 64,800,000 and decodes as
    // 18:00:00.000.
    long ms = ToTimeStamp(time).MSec;
    hour = static_cast<Word>(ms / 3600000);
    min = static_cast<Word>(ms / 60000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

int DayOfWeek(TDateTime date)
{
    // Day 0 (1899-12-30) was a Saturday.
    long day = ToTimeStamp(date).Day;
    // Result 1 is Sunday through 7 for Saturday: day 0 gives 7 and day 1 gives 1. The second
    // modulo keeps negative days in range: day −1 gives 6, a Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months)
{
    Word year, month, day;
    DecodeDate(date, year, month, day);
    // Counts months from year 0 so that year and month come back with one division. A total below
    // 12 would be year 0, and 120,000 or more is past 9999.
    long total = year * 12L + (month - 1) + months;
    if (total < 12 || total >= 10000 * 12L)
        RaiseConvert(DateEncodeError);
    Word newYear = static_cast<Word>(total / 12);
    Word newMonth = static_cast<Word>(total % 12 + 1);
    // Clamps to the new month's length: 31 January plus one month is 28 or 29 February.
    Word newDay = std::min(day, DaysInAMonth(newYear, newMonth));
    double time = std::fabs(date - std::trunc(date));
    return EncodeDate(newYear, newMonth, newDay) + time;
}

TDateTime Now()
{
    // Returns the fixed moment without reading the system clock.
    if (FixedClock)
        return *FixedClock;
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r is the POSIX reentrant form that fills the caller's tm, so there is no shared
    // static buffer.
    localtime_r(&seconds, &local);
    // The date and time fields above have only whole seconds, so the milliseconds come from the
    // same system_clock reading.
    auto msec = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                      static_cast<Word>(local.tm_mday)) +
           EncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                      static_cast<Word>(std::min(local.tm_sec, 59)), static_cast<Word>(msec));
}

TDateTime Date()
{
    return std::trunc(Now());
}

TDateTime Time()
{
    TDateTime now = Now();
    // The fraction of the day, always from 0 up to 1, because Now is never before 1899-12-30.
    return now - std::trunc(now);
}

namespace vt {
void SetClockForTests(TDateTime moment)
{
    FixedClock = moment;
}

void ResetClock()
{
    FixedClock.reset();
}
}  // namespace vt

// ---- Formatting ----

namespace {

class DateTimeFormatter {
public:
    // Decodes everything up front, so constructing the formatter raises for a value outside the
    // calendar, even with a format that prints nothing of it.
    explicit DateTimeFormatter(TDateTime dt) : FValue(dt)
    {
        DecodeDate(dt, FYear, FMonth, FDay);
        DecodeTime(dt, FHour, FMin, FSec, FMSec);
    }

    String Run(const String& format)
    {
        // An empty format behaves as "c": the short date, plus the long time when the time is not
        // midnight.
        Append(format.empty() ? String("c") : format, 0);
        return FResult;
    }

private:
    // Nested formats (c, ddddd, t ...) expand at most two levels deep, as in the class library.
    void Append(const String& format, int level)
    {
        // Deeper levels write nothing. This ends expansion even when a locale's format names
        // itself, as a ShortDateFormat of "c" would.
        if (level >= 2)
            return;
        const FormatSettings& fs = Locale();
        char lastToken = ' ';
        std::size_t i = 0;
        while (i < format.size()) {
            char starter = format[i];
            char token = static_cast<char>(std::toupper(static_cast<unsigned char>(starter)));
            if (std::isalpha(static_cast<unsigned char>(token))) {
                // An m right after an h means minutes: in "hh:mm" the separator is not a letter,
                // so lastToken is still H. lastToken changes only on letters.
                if (token == 'M' && lastToken == 'H')
                    token = 'N';
                lastToken = token;
            }
            // The run is measured case-insensitively, so "Dd" counts as 2. Only the letter cases
            // advance by the whole run; the others step over a single character.
            std::size_t count = RunLength(format, i);
            switch (token) {
            case 'Y':
                AppendYear(count);
                i += count;
                break;
            case 'M':
                AppendMonth(count, fs);
                i += count;
                break;
            case 'D':
                AppendDay(count, fs, level);
                i += count;
                break;
            case 'H':
                AppendNumber(Use12Hour(format, i) ? Hour12() : FHour, std::min<std::size_t>(count, 2));
                i += count;
                break;
            case 'N':
                AppendNumber(FMin, std::min<std::size_t>(count, 2));
                i += count;
                break;
            case 'S':
                AppendNumber(FSec, std::min<std::size_t>(count, 2));
                i += count;
                break;
            case 'Z':
                // Three or more z pad to three digits; fewer write the milliseconds unpadded.
                AppendNumber(FMSec, count >= 3 ? 3 : 1);
                i += count;
                break;
            case 'T':
                Append(count >= 2 ? fs.LongTimeFormat : fs.ShortTimeFormat, level + 1);
                i += count;
                break;
            case 'C':
                Append(fs.ShortDateFormat, level + 1);
                if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
                    FResult += ' ';
                    Append(fs.LongTimeFormat, level + 1);
                }
                // Only one character is used, so "cc" writes the date and time twice.
                ++i;
                break;
            case 'A':
                i += AppendAmPm(format, i, fs);
                break;
            case '/':
                FResult += fs.DateSeparator;
                ++i;
                break;
            case ':':
                FResult += fs.TimeSeparator;
                ++i;
                break;
            case '"':
            case '\'':
                i = AppendQuoted(format, i);
                break;
            default:
                // Any other character, digits and spaces included, is copied in its original case.
                FResult += starter;
                ++i;
                break;
            }
        }
    }

    static std::size_t RunLength(const String& format, std::size_t at)
    {
        std::size_t end = at + 1;
        // Compares case-insensitively, for example "mMm" counts as 3.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(format[at])));
        while (end < format.size() &&
               std::toupper(static_cast<unsigned char>(format[end])) == c)
            ++end;
        return end - at;
    }

    void AppendNumber(unsigned value, std::size_t digits)
    {
        // Pads only, never cuts: AppendNumber(2030, 2) still writes "2030".
        String text = std::to_string(value);
        if (text.size() < digits)
            text.insert(0, digits - text.size(), '0');
        FResult += text;
    }

    void AppendYear(std::size_t count)
    {
        // One or two y give the last two digits, zero-padded, so 2005 prints "05".
        if (count <= 2)
            AppendNumber(FYear % 100, 2);
        else
            AppendNumber(FYear, 4);
    }

    void AppendMonth(std::size_t count, const FormatSettings& fs)
    {
        if (count <= 2)
            AppendNumber(FMonth, count);
        else if (count == 3)
            FResult += fs.ShortMonthNames[FMonth - 1];
        else
            FResult += fs.LongMonthNames[FMonth - 1];
    }

    void AppendDay(std::size_t count, const FormatSettings& fs, int level)
    {
        // DayOfWeek is 1 for Sunday, so the name tables are indexed 0 for Sunday.
        int weekDay = DayOfWeek(FValue) - 1;
        if (count <= 2)
            AppendNumber(FDay, count);
        else if (count == 3)
            FResult += fs.ShortDayNames[weekDay];
        else if (count == 4)
            FResult += fs.LongDayNames[weekDay];
        else if (count == 5)
            Append(fs.ShortDateFormat, level + 1);
        else
            Append(fs.LongDateFormat, level + 1);
    }

    unsigned Hour12() const
    {
        // Midnight and noon both show as 12, and 13 shows as 1.
        unsigned hour = FHour % 12;
        return hour == 0 ? 12 : hour;
    }

    static bool StartsWithNoCase(const String& format, std::size_t at, const char* word)
    {
        String w(word);
        // The length check keeps substr within the string before comparing without regard to case.
        return at + w.size() <= format.size() && SameText(format.substr(at, w.size()), w);
    }

    // An hour is on the 12-hour clock when an am/pm marker follows anywhere later.
    static bool Use12Hour(const String& format, std::size_t from)
    {
        bool quoted = false;
        char quote = 0;
        // Scans only from the hour to the end and skips quoted text, so "hh 'am/pm'" stays on the
        // 24-hour clock, and so does a marker written before the hour.
        for (std::size_t i = from; i < format.size(); ++i) {
            char c = format[i];
            if (quoted) {
                quoted = c != quote;
                continue;
            }
            if (c == '"' || c == '\'') {
                quoted = true;
                quote = c;
            } else if (StartsWithNoCase(format, i, "am/pm") || StartsWithNoCase(format, i, "a/p") ||
                       StartsWithNoCase(format, i, "ampm")) {
                return true;
            }
        }
        return false;
    }

    // The marker is written in the letter case of the format: "am/pm" gives "pm", "AM/PM" "PM".
    std::size_t AppendAmPm(const String& format, std::size_t at, const FormatSettings& fs)
    {
        bool afternoon = FHour >= 12;
        if (StartsWithNoCase(format, at, "am/pm")) {
            // Copies the two letters of the format itself: "am/pm" at 14:00 takes the substring at
            // +3, giving "pm".
            FResult += format.substr(at + (afternoon ? 3 : 0), 2);
            return 5;
        }
        if (StartsWithNoCase(format, at, "a/p")) {
            // "a/p" writes the format's own a or p letter.
            FResult += format[at + (afternoon ? 2 : 0)];
            return 3;
        }
        if (StartsWithNoCase(format, at, "ampm")) {
            // "ampm" takes the locale strings instead of letters from the format.
            FResult += afternoon ? fs.TimePMString : fs.TimeAMString;
            return 4;
        }
        // An 'a' that starts no marker is written unchanged and consumes one character.
        FResult += format[at];
        return 1;
    }

    std::size_t AppendQuoted(const String& format, std::size_t at)
    {
        char quote = format[at];
        std::size_t end = format.find(quote, at + 1);
        // A quote that is never closed takes the rest of the format as literal text.
        if (end == String::npos)
            end = format.size();
        FResult.append(format, at + 1, end - at - 1);
        return end == format.size() ? end : end + 1;
    }

    TDateTime FValue;
    Word FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
    String FResult;
};

}  // namespace

String FormatDateTime(const String& format, TDateTime dateTime)
{
    return DateTimeFormatter(dateTime).Run(format);
}

String DateToStr(TDateTime date)
{
    return FormatDateTime("ddddd", date);
}

String TimeToStr(TDateTime time)
{
    return FormatDateTime("tt", time);
}

String DateTimeToStr(TDateTime dateTime)
{
    return FormatDateTime("c", dateTime);
}

// ---- Reading ----

namespace {

enum class DateOrder { MDY, DMY, YMD };

DateOrder GetDateOrder(const String& format)
{
    // The first of d, y or m in the short date format decides the order. "yyyy/mm/dd" gives YMD,
    // and a format with none of them falls back to MDY.
    for (char c : format) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'D':
            return DateOrder::DMY;
        case 'Y':
            return DateOrder::YMD;
        case 'M':
            return DateOrder::MDY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

class Scanner {
public:
    explicit Scanner(const String& text) : FText(text) {}

    void SkipBlanks()
    {
        // Only spaces are skipped, not tabs.
        while (FPos < FText.size() && FText[FPos] == ' ')
            ++FPos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return FPos == FText.size();
    }
    bool Char(char c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    // A separator, blanks around it aside (". " in "2030. 6. 9").
    bool Separator(const String& separator)
    {
        SkipBlanks();
        const String text = Trim(separator);
        // An empty or all-blank separator never matches, so a date needs a visible separator to be
        // read.
        if (text.empty() || FText.compare(FPos, text.size(), text) != 0)
            return false;
        FPos += text.size();
        return true;
    }
    bool Number(unsigned& value, std::size_t& digits)
    {
        SkipBlanks();
        std::size_t start = FPos;
        value = 0;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])) &&
               FPos - start < 9)
            value = value * 10 + static_cast<unsigned>(FText[FPos++] - '0');
        digits = FPos - start;
        return digits > 0;
    }
    bool Keyword(const String& word)
    {
        SkipBlanks();
        // An empty word never matches, so a locale without an AM or PM string falls through to the
        // literal keyword.
        if (word.empty() || !SameText(FText.substr(FPos, word.size()), word))
            return false;
        FPos += word.size();
        return true;
    }
    std::size_t Position() const { return FPos; }
    void SetPosition(std::size_t pos) { FPos = pos; }

private:
    // Keeps a reference, so the scanned string must outlive the Scanner. ScanWhole keeps the
    // caller's string alive for it.
    const String& FText;
    std::size_t FPos = 0;
};

unsigned ExpandTwoDigitYear(unsigned year, const FormatSettings& fs)
{
    Word currentYear, month, day;
    DecodeDate(Date(), currentYear, month, day);
    // A window of 0 or less puts the year in the current century.
    if (fs.TwoDigitYearCenturyWindow <= 0)
        return year + currentYear / 100 * 100;
    // Years go into the hundred years starting window years back. With the current year 2030 and a
    // window of 50, the start is 1980: 85 reads as 1985 and 45 as 2045.
    unsigned century = static_cast<unsigned>(currentYear - fs.TwoDigitYearCenturyWindow);
    year += century / 100 * 100;
    if (year < century)
        year += 100;
    return year;
}

// Day, month and, when written, the year, in the order of ShortDateFormat.
bool ScanDateParts(Scanner& scan, DateParts& parts)
{
    const FormatSettings& fs = Locale();
    unsigned n[3] = {0, 0, 0};
    std::size_t digits[3] = {0, 0, 0};
    if (!scan.Number(n[0], digits[0]) || !scan.Separator(fs.DateSeparator) ||
        !scan.Number(n[1], digits[1]))
        return false;
    std::size_t beforeThird = scan.Position();
    // A third number counts as the year only after a separator. Otherwise the position goes back,
    // so "9/6 10:30" leaves the time for the next scan.
    parts.HasYear = scan.Separator(fs.DateSeparator) && scan.Number(n[2], digits[2]);
    if (!parts.HasYear) {
        scan.SetPosition(beforeThird);
        if (!scan.Separator(fs.DateSeparator))  // "9.6." as day-first locales write it
            scan.SetPosition(beforeThird);
    }

    DateOrder order = GetDateOrder(fs.ShortDateFormat);
    unsigned year = 0, month, day;
    std::size_t yearDigits = 4;
    if (!parts.HasYear) {
        month = order == DateOrder::DMY ? n[1] : n[0];
        day = order == DateOrder::DMY ? n[0] : n[1];
    } else if (order == DateOrder::YMD) {
        // In YMD order the first number is the year, and its digit count decides expansion.
        year = n[0], month = n[1], day = n[2], yearDigits = digits[0];
    } else {
        year = n[2], yearDigits = digits[2];
        month = order == DateOrder::MDY ? n[0] : n[1];
        day = order == DateOrder::MDY ? n[1] : n[0];
    }
    // Expansion depends on the digits written, not on the value: "09" becomes a year near the
    // current one, while "0009" stays year 9.
    if (parts.HasYear && yearDigits <= 2)
        year = ExpandTwoDigitYear(year, fs);
    // Without a year the day must exist in some year: 29 February does.
    TDateTime unused;
    // The range tests run on the unsigned values before the casts to Word. A missing year is
    // checked against 2000, a leap year, so 29 February passes here.
    if (year > 9999 || month > 12 || day > 31 ||
        !TryEncodeDate(static_cast<Word>(parts.HasYear ? year : 2000), static_cast<Word>(month),
                       static_cast<Word>(day), unused))
        return false;
    parts.Year = static_cast<Word>(year);
    parts.Month = static_cast<Word>(month);
    parts.Day = static_cast<Word>(day);
    return true;
}

bool ScanDate(Scanner& scan, TDateTime& date)
{
    DateParts parts;
    if (!ScanDateParts(scan, parts))
        return false;
    if (!parts.HasYear) {
        Word month, day;
        // A missing year takes the current year, which honours FixedClock. 29 February then fails
        // below in a year that is not a leap year.
        DecodeDate(Date(), parts.Year, month, day);
    }
    return TryEncodeDate(parts.Year, parts.Month, parts.Day, date);
}

bool ScanTime(Scanner& scan, TDateTime& time)
{
    const FormatSettings& fs = Locale();
    unsigned hour, min = 0, sec = 0, msec = 0;
    std::size_t digits;
    // A single number alone is not a time; it needs minutes or an am/pm marker after it.
    if (!scan.Number(hour, digits))
        return false;
    bool hasMinutes = false;
    if (scan.Separator(fs.TimeSeparator)) {
        if (!scan.Number(min, digits))
            return false;
        hasMinutes = true;
        if (scan.Separator(fs.TimeSeparator)) {
            if (!scan.Number(sec, digits))
                return false;
            // The milliseconds follow a literal '.', whatever the locale's separators are.
            if (scan.Char('.') && !scan.Number(msec, digits))
                return false;
        }
    }
    // The locale's PM string is tried before the plain "PM", and AM only when no PM matched. Both
    // are compared without regard to case.
    bool pm = scan.Keyword(fs.TimePMString) || scan.Keyword("PM");
    bool am = !pm && (scan.Keyword(fs.TimeAMString) || scan.Keyword("AM"));
    if (am || pm) {
        // With a marker the hour must be from 1 to 12: "12 AM" is 0, "12 PM" is 12 and "9 PM" is
        // 21.
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (!hasMinutes) {
        return false;
    }
    if (hour > 23 || min > 59 || sec > 59 || msec > 999)
        return false;
    return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(min),
                         static_cast<Word>(sec), static_cast<Word>(msec), time);
}

}  // namespace

namespace {

using ScanFunction = bool (*)(Scanner&, TDateTime&);

// The whole text, blanks aside, must be what the scan reads.
template <typename Value>
bool ScanWhole(const String& s, bool (*scan)(Scanner&, Value&), Value& value)
{
    // The value is written only when the scan read everything up to trailing blanks, so a failed
    // read leaves the caller's value unchanged.
    Scanner scanner(s);
    Value read;
    if (!scan(scanner, read) || !scanner.AtEnd())
        return false;
    value = read;
    return true;
}

// A date, a time, or a date followed by a time.
bool ScanDateTime(Scanner& scan, TDateTime& dateTime)
{
    TDateTime date = 0, time = 0;
    bool hasDate = ScanDate(scan, date);
    if (!hasDate) {
        // The time is then read from the beginning, so "10:30" is taken as a time after the date
        // scan fails.
        scan.SetPosition(0);
        date = 0;
    }
    // A date with nothing after it needs no time; text left over that is not a time fails in
    // ScanWhole.
    bool hasTime = !scan.AtEnd() && ScanTime(scan, time);
    if (!hasDate && !hasTime)
        return false;
    // Before day 0 the time is subtracted, so its magnitude stays the fraction, as TimeStamp reads
    // it.
    dateTime = date < 0 ? date - time : date + time;
    return true;
}

TDateTime ReadOrRaise(const String& s, ScanFunction scan, const char* what)
{
    TDateTime value;
    if (!ScanWhole(s, scan, value))
        RaiseConvert("'" + s + "' is not a valid " + what);
    return value;
}

}  // namespace

bool TryStrToDate(const String& s, TDateTime& date)
{
    return ScanWhole(s, ScanDate, date);
}

bool TryStrToDateParts(const String& s, DateParts& parts)
{
    // Unlike TryStrToDate, this keeps HasYear false for a date written without its year instead of
    // filling in the current year.
    return ScanWhole(s, ScanDateParts, parts);
}

TDateTime StrToDate(const String& s)
{
    return ReadOrRaise(s, ScanDate, "date");
}

bool TryStrToTime(const String& s, TDateTime& time)
{
    return ScanWhole(s, ScanTime, time);
}

TDateTime StrToTime(const String& s)
{
    return ReadOrRaise(s, ScanTime, "time");
}

bool TryStrToDateTime(const String& s, TDateTime& dateTime)
{
    return ScanWhole(s, ScanDateTime, dateTime);
}

TDateTime StrToDateTime(const String& s)
{
    return ReadOrRaise(s, ScanDateTime, "date and time");
}
