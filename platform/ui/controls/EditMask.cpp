// The masked edit's mask engine: parsing of "mask;save;blank" and the editing and text rules.
// A mask position is either a literal (shown and skipped) or an editable slot with a character
// class, a required flag and the case conversion in force where it stands.
#include "ui/controls/EditMask.h"

#include <algorithm>

namespace vt {

namespace {

// Only the ASCII digits count; other scripts' digits are refused by the digit positions.
bool IsDigit(char32_t ch) { return ch >= U'0' && ch <= U'9'; }

// Letters beyond ASCII: every code point from Latin-1's letters upward except × and ÷.
bool IsLetter(char32_t ch) {
    // ASCII letters first; every higher code point is tested by the Latin-1 rule below.
    if ((ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z')) return true;
    return ch >= 0xC0 && ch != 0xD7 && ch != 0xF7;
}

// Latin-1 lower and upper letters sit 0x20 apart, like ASCII, so one subtraction or addition
// converts a letter in either block; 0xFF lies outside the lower range and is left unchanged by
// ToUpper.
bool IsLatinLower(char32_t ch) { return ch >= 0xE0 && ch <= 0xFE && ch != 0xF7; }
bool IsLatinUpper(char32_t ch) { return ch >= 0xC0 && ch <= 0xDE && ch != 0xD7; }

char32_t ToUpper(char32_t ch) {
    // For example 'a' (0x61) becomes 0x41 and 0xE9 becomes 0xC9; anything else is returned as is.
    if ((ch >= U'a' && ch <= U'z') || IsLatinLower(ch)) return ch - 0x20;
    return ch;
}

char32_t ToLower(char32_t ch) {
    if ((ch >= U'A' && ch <= U'Z') || IsLatinUpper(ch)) return ch + 0x20;
    return ch;
}

}  // namespace

EditMask::EditMask(const std::string& mask, const std::string& timeSeparator,
                   const std::string& dateSeparator) {
    Parse(ToUtf32(mask), ToUtf32(timeSeparator), ToUtf32(dateSeparator));
}

void EditMask::Parse(const std::u32string& mask, const std::u32string& timeSep,
                     const std::u32string& dateSep) {
    // The case conversion carries over to every later editable position until another '>', '<' or
    // a "<>"/"><" pair changes it.
    Case caseConversion = Case::None;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char32_t ch = mask[i];
        const bool nextIs = i + 1 < mask.size();
        switch (ch) {
            // A trailing backslash with nothing after it adds nothing.
            case U'\\': if (nextIs) AddLiteral(mask[++i]); break;
            // Everything after the first ';' is options, so mask characters beyond it are never
            // parsed.
            case U';': ParseOptions(mask.substr(i + 1)); return;
            case U'!': dropLeadingBlanks_ = true; break;
            case U'>':
                if (nextIs && mask[i + 1] == U'<') { caseConversion = Case::None; ++i; }
                else caseConversion = Case::Upper;
                break;
            case U'<':
                if (nextIs && mask[i + 1] == U'>') { caseConversion = Case::None; ++i; }
                else caseConversion = Case::Lower;
                break;
            case U'0': AddEditable(Kind::Digit, true, caseConversion); break;
            case U'9': AddEditable(Kind::Digit, false, caseConversion); break;
            case U'#': AddEditable(Kind::DigitOrSign, false, caseConversion); break;
            case U'L': AddEditable(Kind::Letter, true, caseConversion); break;
            case U'l': AddEditable(Kind::Letter, false, caseConversion); break;
            case U'A': AddEditable(Kind::LetterOrDigit, true, caseConversion); break;
            case U'a': AddEditable(Kind::LetterOrDigit, false, caseConversion); break;
            case U'C': AddEditable(Kind::AnyChar, true, caseConversion); break;
            case U'c': AddEditable(Kind::AnyChar, false, caseConversion); break;
            // One mask character can add several literal positions, or none for an empty
            // separator, so positions need not match the mask's characters one to one.
            case U':': for (char32_t s : timeSep) AddLiteral(s); break;
            case U'/': for (char32_t s : dateSep) AddLiteral(s); break;
            case U'_': AddLiteral(U' '); break;
            default: AddLiteral(ch); break;
        }
    }
}

// Options after the mask: the save-literals flag ('0' = do not save) and the blank character.
void EditMask::ParseOptions(const std::u32string& options) {
    // Options "0;*" give saveLiterals_ false and blank '*'; without a second ';', or with nothing
    // after it, blank_ keeps its default.
    saveLiterals_ = options.empty() || options[0] != U'0';
    const size_t separator = options.find(U';');
    if (separator != std::u32string::npos && separator + 1 < options.size())
        blank_ = options[separator + 1];
}

void EditMask::AddLiteral(char32_t ch) {
    positions_.push_back({Kind::Literal, false, Case::None, ch});
}

void EditMask::AddEditable(Kind kind, bool required, Case caseConversion) {
    positions_.push_back({kind, required, caseConversion, 0});
}

bool EditMask::IsLiteral(int pos) const {
    // Positions outside the mask count as not literal, which NextEditable and PriorEditable rely
    // on to stop at the ends.
    return pos >= 0 && pos < Length() && positions_[pos].kind == Kind::Literal;
}

int EditMask::NextEditable(int pos) const {
    // A negative start is clamped to 0, and a start beyond the mask returns Length().
    pos = std::max(pos, 0);
    while (pos < Length() && IsLiteral(pos)) ++pos;
    return pos < Length() ? pos : Length();
}

int EditMask::PriorEditable(int pos) const {
    // Starting from min(pos, Length()) - 1 lets a cursor past the end reach the last editable
    // position.
    for (pos = std::min(pos, Length()) - 1; pos >= 0; --pos)
        if (!IsLiteral(pos)) return pos;
    return -1;
}

std::u32string EditMask::EmptyEditText() const {
    return Align(U"", blank_);
}

// Lays the characters into the editable positions, literals in between. Masks with '!' fill
// from the right (the text's blanks stand in front), the others from the left.
std::u32string EditMask::Align(const std::u32string& chars, char32_t fill) const {
    std::u32string result(positions_.size(), fill);
    const int slots = static_cast<int>(std::count_if(
        positions_.begin(), positions_.end(), [](const Position& p) { return p.kind != Kind::Literal; }));
    const int count = static_cast<int>(chars.size());
    // With '!' the start is shifted so the last character lands in the last slot: mask "!999" with
    // "12" starts at -1, giving fill, '1', '2'; surplus characters are dropped from the front with
    // '!', from the back otherwise.
    int next = dropLeadingBlanks_ ? count - slots : 0;
    for (int i = 0; i < Length(); ++i) {
        if (IsLiteral(i)) { result[i] = positions_[i].literal; continue; }
        if (next >= 0 && next < count) result[i] = chars[next];
        ++next;
    }
    return result;
}

std::u32string EditMask::TextFromEditText(const std::u32string& editText) const {
    std::u32string chars;
    for (int i = 0; i < Length(); ++i)
        if (!IsLiteral(i)) chars += i < static_cast<int>(editText.size()) ? editText[i] : blank_;
    // When every character is blank, find returns npos and both erase calls clear the string (npos
    // + 1 wraps to 0).
    if (dropLeadingBlanks_) chars.erase(0, chars.find_first_not_of(blank_));
    else chars.erase(chars.find_last_not_of(blank_) + 1);
    for (char32_t& ch : chars)
        if (ch == blank_) ch = U' ';
    // For mask "99/99" and edit text "1_/2_", chars become "1 2" and the saved text is "1 /2 ".
    return saveLiterals_ ? Align(chars, U' ') : chars;
}

// A saved text carries the literals: they are matched where they stand and put back where the
// text left them out. An unsaved text holds the editable characters alone.
std::u32string EditMask::EditTextFromText(const std::u32string& text) const {
    if (!saveLiterals_) {
        std::u32string chars = text;
        for (char32_t& ch : chars)
            if (ch == U' ') ch = blank_;
        return Align(chars, blank_);
    }
    std::u32string result;
    size_t next = 0;
    for (const Position& p : positions_) {
        if (p.kind == Kind::Literal) {
            // A literal is consumed only when the text has it here, so "1234" under "99/99" still
            // yields "12/34"; characters beyond the mask are ignored.
            if (next < text.size() && text[next] == p.literal) ++next;
            result += p.literal;
        } else if (next < text.size()) {
            const char32_t ch = text[next++];
            result += ch == U' ' ? blank_ : ch;
        } else {
            result += blank_;
        }
    }
    return result;
}

int EditMask::FirstMissing(const std::u32string& editText) const {
    for (int i = 0; i < Length(); ++i) {
        const Position& p = positions_[i];
        if (p.kind == Kind::Literal || !p.required) continue;
        const char32_t ch = CharAt(editText, i);
        // A space in a required position counts as missing, except for 'C', which takes a space as
        // content; a short text counts as blank past its end.
        if (ch == blank_ || (ch == U' ' && p.kind != Kind::AnyChar)) return i;
    }
    return -1;
}

int EditMask::ClickedCaret(const std::u32string& editText, int pos) const {
    // firstBlank ends at Length() when no editable position is blank, so every click inside the
    // text keeps its place.
    int firstBlank = NextEditable(0);
    while (firstBlank < Length() && CharAt(editText, firstBlank) != blank_) firstBlank = NextEditable(firstBlank + 1);
    if (pos <= firstBlank) return pos;
    const int next = NextEditable(pos);
    // For mask "9999" and "12__", a click at 3 moves to 2, while a click at 1 stays at 1.
    return next < Length() && CharAt(editText, next) != blank_ ? pos : firstBlank;
}

char32_t EditMask::CharAt(const std::u32string& editText, int pos) const {
    return pos < static_cast<int>(editText.size()) ? editText[pos] : blank_;
}

// Optional positions take a blank typed as a space.
bool EditMask::Accepts(const Position& p, char32_t ch) const {
    // This runs before the kind check, so an optional digit slot takes a space; required 'C' also
    // takes one, through the ch >= ' ' test, while control characters are refused.
    if (ch == U' ' && !p.required) return true;
    switch (p.kind) {
        case Kind::Digit: return IsDigit(ch);
        case Kind::DigitOrSign: return IsDigit(ch) || ch == U'+' || ch == U'-';
        case Kind::Letter: return IsLetter(ch);
        case Kind::LetterOrDigit: return IsLetter(ch) || IsDigit(ch);
        case Kind::AnyChar: return ch >= U' ';
        case Kind::Literal: return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// A text of another length (a widget may hand one over) is first cut or filled to the mask's.
void EditMask::Fit(std::u32string& editText) const {
    // The missing tail is taken from the empty text so literals land in place: "1" under "99/99"
    // becomes "1_/__".
    if (editText.size() < positions_.size())
        editText += EmptyEditText().substr(editText.size());
    editText.resize(positions_.size());
}

int EditMask::InputChar(std::u32string& editText, int selStart, int selEnd, char32_t ch) const {
    Fit(editText);
    const int pos = NextEditable(selStart);
    // The character is checked before the selection is blanked, so a refused character keeps the
    // selected text.
    if (pos >= Length() || !Accepts(positions_[pos], ch)) return -1;
    BlankRange(editText, selStart, selEnd);
    // Case is converted after the acceptance test; the letter classes take both cases, so the
    // order does not change the outcome.
    switch (positions_[pos].caseConversion) {
        case Case::Upper: ch = ToUpper(ch); break;
        case Case::Lower: ch = ToLower(ch); break;
        case Case::None: break;
    }
    // A typed space is stored as the blank so that text conversion and FirstMissing see it as
    // empty.
    editText[pos] = ch == U' ' ? blank_ : ch;
    return NextEditable(pos + 1);
}

int EditMask::PastLiteral(int selStart, char32_t ch) const {
    const int pos = NextEditable(selStart);
    // For mask "99/99" with the cursor at 3, a typed '/' returns 3, since the cursor already moved
    // past the slash.
    if (pos > 0 && IsLiteral(pos - 1) && positions_[pos - 1].literal == ch) return pos;  // already past it
    // The scan starts past pos, the editable slot the cursor is on: at selStart 1, '/' finds the
    // literal at 2 and returns 3; a different next literal gives -1.
    for (int i = pos + 1; i < Length(); ++i)
        if (positions_[i].kind == Kind::Literal) return positions_[i].literal == ch ? i + 1 : -1;
    return -1;
}

int EditMask::Backspace(std::u32string& editText, int selStart, int selEnd) const {
    Fit(editText);
    if (selStart < selEnd) {
        BlankRange(editText, selStart, selEnd);
        return selStart;
    }
    // Literals between the cursor and the prior slot are skipped: in "12/34" with the cursor at 3,
    // the '2' at 1 is blanked and the cursor moves to 1.
    const int pos = PriorEditable(selStart);
    // At the start, with no editable position before the cursor, nothing changes.
    if (pos < 0) return selStart;
    editText[pos] = blank_;
    return pos;
}

int EditMask::Delete(std::u32string& editText, int selStart, int selEnd) const {
    Fit(editText);
    if (selStart < selEnd) {
        BlankRange(editText, selStart, selEnd);
        return selStart;
    }
    const int pos = NextEditable(selStart);
    // Unlike Backspace, the cursor stays put, and a literal under it is skipped to blank the next
    // slot.
    if (pos < Length()) editText[pos] = blank_;
    return selStart;
}

void EditMask::BlankRange(std::u32string& editText, int from, int to) const {
    // Fitted again because callers may hand over a text of another length; the range is clamped to
    // the mask.
    Fit(editText);
    for (int i = std::max(from, 0); i < std::min(to, Length()); ++i)
        if (!IsLiteral(i)) editText[i] = blank_;
}

std::u32string ToUtf32(const std::string& s) {
    std::u32string result;
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        // Continuation bytes (0x80 to 0xBF) get no extra bytes and are taken as a code point by
        // themselves.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // The lead byte keeps 5, 4 or 3 payload bits (0x1F, 0x0F, 0x07): "é" as C3 A9 gives 0x03,
        // then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        result += cp;
        // A sequence cut off at the end keeps its partial value, and i passes the size, ending the
        // loop.
        i += extra + 1;
    }
    return result;
}

std::string ToUtf8(const std::u32string& s) {
    std::string result;
    for (char32_t cp : s) {
        if (cp < 0x80) {
            result += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // 0xE9 encodes as C3 A9: 0xC0 | 0x03 and 0x80 | 0x29.
            result += static_cast<char>(0xC0 | (cp >> 6));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            result += static_cast<char>(0xE0 | (cp >> 12));
            result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (cp >> 18));
            result += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return result;
}

}  // namespace vt
