// A locale's date forms as the desktop's date library describes them: the long one written in
// the letters FormatDateTime reads ("dddd, d. mmmm yyyy" for German), and whether the short
// one writes day and month with two digits.
#pragma once

#include <string>

// The ICU locale name as EnvironmentLocale gives it ("de_DE"); "" when the library has no
// long date form for it.
std::string LongDateFormatOf(const std::string& locale);

// Whether the locale's short date writes the day and the month with two digits ("dd.MM.yy" in
// German, "M/d/yy" in American English); neither when the library has no short date for it.
struct ShortDateDigits {
    bool day = false;
    bool month = false;
};
ShortDateDigits ShortDateDigitsOf(const std::string& locale);
