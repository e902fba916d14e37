// The key store behind TRegistry and TRegIniFile: the whole tree in one ini-style file, one
// section per key named by its full path. Each operation reads the file afresh and each change
// writes it back before returning, so every registry object and every process sees the others.
#include "rtl/Registry.h"

#include "rtl/FileNames.h"
#include "rtl/FileReplace.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

// ---- Key paths: parts joined by "\", compared without regard to letter case ----

std::vector<String> SplitKey(const String& key) {
    // Splits on every backslash and drops empty parts; the backslash appended to the key flushes
    // the last part. For example, "\Software\\Vantrel\" gives {"Software", "Vantrel"}.
    std::vector<String> parts;
    String part;
    for (char c : key + "\\") {
        if (c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

String JoinKey(const std::vector<String>& parts) {
    String joined;
    for (const String& part : parts) joined += (joined.empty() ? "" : "\\") + part;
    return joined;
}

// Keys are stored and compared in this form. For example, "Software\\Vantrel\" becomes
// "Software\Vantrel".
String NormalKey(const String& key) { return JoinKey(SplitKey(key)); }

// True when `path` lies somewhere below `ancestor`.
bool IsBelow(const String& path, const String& ancestor) {
    // The backslash test at the ancestor's length keeps a sibling with a longer name out. For
    // example, "Root\Abc" is not below "Root\Ab", because the byte after the prefix is 'c'. An
    // empty ancestor matches nothing stored, since normalized paths never start with a backslash.
    return path.size() > ancestor.size() && path[ancestor.size()] == '\\' &&
           SameText(path.substr(0, ancestor.size()), ancestor);
}

// An unknown handle gives "", which StorePath passes on, and callers treat it as a failed open or
// write.
String RootName(HKEY root) {
    static const std::map<HKEY, String> names = {
        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
        {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"}, {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
    };
    auto it = names.find(root);
    return it != names.end() ? it->second : "";
}

struct CaseInsensitiveLess {
    bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
};

// Hashing and equality of names without regard to letter case, as SameText compares them.
struct CaseInsensitiveHash {
    // Folds only a..z to capitals, as CompareText does, so any two names SameText calls equal hash
    // alike; bytes above 0x7F are mixed in unchanged.
    std::size_t operator()(const String& name) const {
        std::size_t hash = 14695981039346656037ull;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c)) * 1099511628211ull;
        return hash;
    }
};

struct CaseInsensitiveEqual {
    bool operator()(const String& a, const String& b) const { return SameText(a, b); }
};

// ---- The store's settings ----

String registryFileOverride;
// Full store paths (root name included) mapped to the access bits allowed there. AllowedAccess
// looks up only the exact path, so a limit on a key does not reach the keys below it.
std::map<String, unsigned, CaseInsensitiveLess> keyAccessLimits;

unsigned AllowedAccess(const String& storePath) {
    auto it = keyAccessLimits.find(storePath);
    return it != keyAccessLimits.end() ? it->second : KEY_ALL_ACCESS;
}

// ---- The file ----
// [HKEY_CURRENT_USER\Software\Vantrel]
// @="the default value"
// "Name"="text with \" and \\ escaped"
// "Count"=dword:0000002a

struct RegValue {
    // Empty for the key's default value, which the file writes as "@".
    String name;
    TRegDataType type;
    // Only rdString values use text, and only rdInteger values use number.
    String text;
    std::uint32_t number;
};

// A key's values in the order they were written, found by name through an index: a key may hold
// many thousands of them.
class RegKey {
public:
    explicit RegKey(const String& keyPath) : path(keyPath) {}

    const std::vector<RegValue>& Values() const { return values; }

    // The pointer is into values, so a later Set that adds a value, or any Erase, can leave it
    // dangling.
    const RegValue* Find(const String& name) const {
        const auto it = index.find(name);
        return it != index.end() ? &values[it->second] : nullptr;
    }

    // A value written again keeps its place and the letter case of its first name.
    void Set(const RegValue& value) {
        // emplace finds an existing entry whatever its letter case. So Set("count") after "Count"
        // overwrites in place and the name stays "Count".
        const auto [it, added] = index.emplace(value.name, values.size());
        if (added)
            values.push_back(value);
        else
            values[it->second] = {values[it->second].name, value.type, value.text, value.number};
    }

    bool Erase(const String& name) {
        const auto it = index.find(name);
        if (it == index.end()) return false;
        // Erasing shifts every later value down by one, so the whole index is rebuilt; each Erase
        // costs time linear in the key's size.
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(it->second));
        index.clear();
        for (std::size_t i = 0; i < values.size(); ++i) index.emplace(values[i].name, i);
        return true;
    }

    String path;

private:
    std::vector<RegValue> values;
    std::unordered_map<String, std::size_t, CaseInsensitiveHash, CaseInsensitiveEqual> index;
};

// Escapes the quote, the backslash, CR and LF so every value stays on one file line; Unquote
// reverses exactly these.
String Quote(const String& text) {
    String quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            default: quoted += c;
        }
    }
    return quoted + "\"";
}

// Reads a quoted text starting at `at`, leaving `at` after the closing quote.
bool Unquote(const String& line, std::size_t& at, String& text) {
    if (at >= line.size() || line[at] != '"') return false;
    for (++at; at < line.size();) {
        std::size_t special = at;
        while (special < line.size() && line[special] != '"' && line[special] != '\\') ++special;
        text.append(line, at, special - at);
        at = special;
        if (at == line.size()) break;
        if (line[at++] == '"') return true;
        if (at == line.size()) break;  // a backslash that escapes nothing
        const char c = line[at++];
        text += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return false;
}

bool ParseValue(const String& line, RegValue& value) {
    std::size_t at = 0;
    // A leading "@" names the default value, leaving the name empty.
    if (line.compare(0, 1, "@") == 0)
        at = 1;
    else if (!Unquote(line, at, value.name))
        return false;
    if (at >= line.size() || line[at++] != '=') return false;
    const String data = line.substr(at);
    if (data.compare(0, 6, "dword:") == 0) {
        value.type = rdInteger;
        char* end = nullptr;
        value.number = static_cast<std::uint32_t>(std::strtoul(data.c_str() + 6, &end, 16));
        // Exactly eight hex digits after "dword:" (6 + 8 = 14 characters). For example,
        // "dword:0000002a" reads as 42.
        return data.size() == 14 && *end == '\0';
    }
    value.type = rdString;
    // A text value must end right at its closing quote; anything after it marks the line as
    // damaged.
    return Unquote(line, at, value.text) && at == line.size();
}

String FormatValue(const RegValue& value) {
    String line = value.name.empty() ? "@" : Quote(value.name);
    if (value.type == rdString) return line + "=" + Quote(value.text);
    char hex[9];
    // Eight lowercase hex digits, the width ParseValue requires. For example, 42 becomes
    // "0000002a", and -1 written through WriteInteger becomes "ffffffff".
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value.number));
    return line + "=dword:" + hex;
}

class Store {
public:
    static Store Load() {
        Store store;
        const String file = vt::RegistryFile();
        std::ifstream in(file);
        // A file that is there, or may be there, but cannot be read must not pass for an empty
        // store: the next write would replace it.
        std::error_code error;
        // A missing file, confirmed by exists() without an error, is an empty store.
        if (!in && (std::filesystem::exists(file, error) || error))
            throw ERegistryException("The registry file " + file + " cannot be read");
        String line;
        // The count includes skipped lines, so the message points at the real line in the file.
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Blank lines and ';' comment lines are skipped and are not written back by Save.
            if (line.empty() || line[0] == ';') continue;
            if (!store.ReadLine(line))
                throw ERegistryException("The registry file " + file + " is damaged at line " +
                                         IntToStr(number));
        }
        return store;
    }

    // A file that is a link is written through it: the file it names takes the store, and the
    // link stays. Copies of the program saving at once, or a crash, leave one whole store.
    void Save() const {
        const String file = vt::RegistryFile();
        // An empty result is treated as a loop of links, and nothing is written.
        const std::optional<String> target = ResolveLinks(file);
        if (!target)
            RaiseCannotWrite(file, std::make_error_code(std::errc::too_many_symbolic_link_levels));
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), error);
        std::ostringstream text;
        // Keys are written in vector order, which is file order followed by creation order, each
        // section ending with a blank line.
        for (const RegKey& key : keys) {
            text << '[' << key.path << "]\n";
            for (const RegValue& value : key.Values()) text << FormatValue(value) << '\n';
            text << '\n';
        }
        // When the folder could not be made, no replacement is attempted and that error is raised
        // instead.
        if (!error) error = vt::ReplaceFileText(*target, std::move(text).str());
        if (error) RaiseCannotWrite(file, error);
    }

    // Linear, case-insensitive match on the normalized path. The pointer dies when Create adds a
    // key to the vector.
    RegKey* Find(const String& path) {
        auto it = std::find_if(keys.begin(), keys.end(),
                               [&](const RegKey& k) { return SameText(k.path, path); });
        return it != keys.end() ? &*it : nullptr;
    }

    // A key exists with a section of its own or with a key below it; a root always exists.
    bool Exists(const String& path) const {
        // Every store path starts with the root name, so one part means a root.
        if (SplitKey(path).size() == 1) return true;
        return std::any_of(keys.begin(), keys.end(), [&](const RegKey& k) {
            return SameText(k.path, path) || IsBelow(k.path, path);
        });
    }

    // Creates the key and every key above it that has no section yet. A name with a line break
    // is refused: the key's section line in the file could not hold it.
    RegKey& Create(const String& path) {
        if (path.find_first_of("\r\n") != String::npos)
            throw ERegistryException("Failed to create key " + path);
        const std::vector<String> parts = SplitKey(path);
        std::vector<String> prefix;
        for (const String& part : parts) {
            prefix.push_back(part);
            const String prefixPath = JoinKey(prefix);
            // A root gets a section of its own only when it is the path asked for. For example,
            // Create("HKEY_CURRENT_USER\A\B") adds "HKEY_CURRENT_USER\A" and
            // "HKEY_CURRENT_USER\A\B" when they are missing, but no "HKEY_CURRENT_USER" section.
            if (Find(prefixPath) == nullptr && (prefix.size() > 1 || parts.size() == 1))
                keys.emplace_back(prefixPath);
        }
        // Looked up only after the loop, since emplace_back may move the keys.
        return *Find(path);
    }

    // Deletes the key with everything below it; false when there was nothing.
    bool Delete(const String& path) {
        // remove_if keeps the remaining keys in order, so Save writes them as before.
        const auto removed = std::remove_if(keys.begin(), keys.end(), [&](const RegKey& k) {
            return SameText(k.path, path) || IsBelow(k.path, path);
        });
        const bool existed = removed != keys.end();
        keys.erase(removed, keys.end());
        return existed;
    }

    // The names of the keys right below `path`, in the order they were created.
    std::vector<String> SubKeyNames(const String& path) const {
        std::vector<String> names;
        std::set<String, CaseInsensitiveLess> named;
        const std::size_t depth = SplitKey(path).size();
        for (const RegKey& key : keys) {
            if (!IsBelow(key.path, path)) continue;
            const String name = SplitKey(key.path)[depth];
            if (named.insert(name).second) names.push_back(name);
        }
        return names;
    }

private:
    [[noreturn]] static void RaiseCannotWrite(const String& file, const std::error_code& error) {
        throw ERegistryException("The registry file " + file + " cannot be written: " +
                                 error.message());
    }

    bool ReadLine(const String& line) {
        if (line.front() == '[') {
            if (line.back() != ']') return false;
            // Headers are normalized, so "[R\\Soft\]" and "[R\Soft]" name the same key.
            keys.emplace_back(NormalKey(line.substr(1, line.size() - 2)));
            return true;
        }
        // Zero-initialised so that Unquote appends to empty name and text.
        RegValue value{};
        // A value line before any section header makes the file damaged.
        if (keys.empty() || !ParseValue(line, value)) return false;
        keys.back().Set(value);
        return true;
    }

    std::vector<RegKey> keys;
};

// Each read loads the whole file afresh.
std::optional<RegValue> LoadValue(const String& keyPath, const String& name) {
    Store store = Store::Load();
    RegKey* key = store.Find(keyPath);
    const RegValue* value = key != nullptr ? key->Find(name) : nullptr;
    return value != nullptr ? std::optional<RegValue>(*value) : std::nullopt;
}

// Values written with no key open go to the root, as the class library's do.
void StoreValue(const String& keyPath, bool keyOpen, const RegValue& value) {
    Store store = Store::Load();
    // With a key open, that key must still be in the file, since another object or process may
    // have deleted it. Otherwise the write fails. Create also gives a key that existed only
    // through deeper sections its own section.
    RegKey* key = !keyOpen || store.Exists(keyPath) ? &store.Create(keyPath) : nullptr;
    if (key == nullptr) throw ERegistryException("Failed to set data for '" + value.name + "'");
    key->Set(value);
    store.Save();
}

}  // namespace

// ---- TRegistry ----

TRegistry::TRegistry(unsigned access) : FAccess(access) {}

// A relative current path would mean a different key under another root, so the key is closed.
// Setting the same root keeps it open.
void TRegistry::SetRootKey(HKEY value) {
    if (value == FRootKey) return;
    CloseKey();
    FRootKey = value;
}

String TRegistry::PathBelowRoot(const String& key) const {
    // Relative only when a key is open and `key` has no leading backslash. For example, with
    // "Software" open, "Vantrel\Opts" gives "Software\Vantrel\Opts" and "\Other" gives "Other". An
    // empty key gives the open key itself.
    const bool fromRoot = !FKeyOpen || (!key.empty() && key[0] == '\\');
    return NormalKey(fromRoot ? key : FCurrentPath + "\\" + key);
}

String TRegistry::StorePath(const String& belowRoot) const {
    const String root = RootName(FRootKey);
    if (root.empty()) return "";
    return belowRoot.empty() ? root : root + "\\" + belowRoot;
}

bool TRegistry::Fail(long error) {
    FLastError = error;
    return false;
}

// On any failure the open key and path stay as they were, and only FLastError changes.
bool TRegistry::OpenKey(const String& key, bool canCreate) {
    const String below = PathBelowRoot(key);
    const String path = StorePath(below);
    if (path.empty()) return Fail(ERROR_INVALID_HANDLE);
    Store store = Store::Load();
    if (!store.Exists(path)) {
        if (!canCreate) return Fail(ERROR_FILE_NOT_FOUND);
        // The key is created and saved before the access check, so a denied open can still leave a
        // new key in the file.
        store.Create(path);
        store.Save();
    }
    // Denied when any requested bit is outside the allowed mask. For example, KEY_ALL_ACCESS asked
    // where the limit is KEY_READ is denied.
    if ((FAccess & ~AllowedAccess(path)) != 0) return Fail(ERROR_ACCESS_DENIED);
    FCurrentPath = below;
    FKeyOpen = true;
    FLastError = ERROR_SUCCESS;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const String& key) {
    // FAccess stays KEY_READ for every later open and write on this object.
    FAccess = KEY_READ;
    return OpenKey(key, false);
}

void TRegistry::CloseKey() {
    FCurrentPath.clear();
    FKeyOpen = false;
}

// Restores the path and flag as they were, without checking that the key still exists.
void TRegistry::RestoreOpenState(const OpenState& state) {
    FCurrentPath = state.path;
    FKeyOpen = state.open;
}

bool TRegistry::KeyExists(const String& key) const {
    const String path = StorePath(PathBelowRoot(key));
    return !path.empty() && Store::Load().Exists(path);
}

bool TRegistry::DeleteKey(const String& key) {
    const String below = PathBelowRoot(key);
    // An empty path below the root means the root itself, which is refused, as is an unknown root.
    if (below.empty() || StorePath(below).empty()) return false;  // a root is never deleted
    Store store = Store::Load();
    if (!store.Delete(StorePath(below))) return false;
    store.Save();
    return true;
}

void TRegistry::GetKeyNames(TStrings* strings) const {
    strings->Clear();
    for (const String& name : Store::Load().SubKeyNames(CurrentStorePath())) strings->Add(name);
}

bool TRegistry::ValueExists(const String& name) const { return GetDataType(name) != rdUnknown; }

TRegDataType TRegistry::GetDataType(const String& name) const {
    const auto value = LoadValue(CurrentStorePath(), name);
    return value ? value->type : rdUnknown;
}

// A missing value reads as "" here, while ReadInteger raises for it.
String TRegistry::ReadString(const String& name) const {
    const auto value = LoadValue(CurrentStorePath(), name);
    if (!value) return "";
    if (value->type != rdString) throw ERegistryException("Invalid data type for '" + name + "'");
    return value->text;
}

int TRegistry::ReadInteger(const String& name) const {
    const auto value = LoadValue(CurrentStorePath(), name);
    if (!value) throw ERegistryException("Failed to get data for '" + name + "'");
    if (value->type != rdInteger) throw ERegistryException("Invalid data type for '" + name + "'");
    // The stored 32-bit pattern cast back, so -1 written as "ffffffff" reads as -1.
    return static_cast<int>(value->number);
}

void TRegistry::CheckWriteAccess(const String& name) const {
    // An empty store path means the root handle is unknown.
    if ((FAccess & KEY_SET_VALUE) == 0 || CurrentStorePath().empty())
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const String& name, const String& value) {
    CheckWriteAccess(name);
    StoreValue(CurrentStorePath(), FKeyOpen, {name, rdString, value, 0});
}

void TRegistry::WriteInteger(const String& name, int value) {
    CheckWriteAccess(name);
    StoreValue(CurrentStorePath(), FKeyOpen, {name, rdInteger, "", static_cast<std::uint32_t>(value)});
}

bool TRegistry::DeleteValue(const String& name) {
    // No write access, no such key and no such value each give false silently.
    if ((FAccess & KEY_SET_VALUE) == 0) return false;
    Store store = Store::Load();
    RegKey* key = store.Find(CurrentStorePath());
    if (key == nullptr || !key->Erase(name)) return false;
    store.Save();
    return true;
}

void TRegistry::GetValueNames(TStrings* strings) const {
    strings->Clear();
    Store store = Store::Load();
    if (RegKey* key = store.Find(CurrentStorePath()))
        for (const RegValue& value : key->Values()) strings->Add(value.name);
}

// ---- TRegIniFile ----

TRegIniFile::TRegIniFile(const String& fileName, unsigned access)
    : TRegistry(access), FFileName(fileName) {
    // Sections are keys below this one, which is created if missing. When the open fails, no key
    // is open and later calls start from the root.
    OpenKey(fileName, true);
}

template <class Use>
bool TRegIniFile::InSection(const String& section, bool canCreate, Use use) {
    // Sections open relative to the current key, and the previous open state comes back whether
    // `use` returns or throws. An empty section runs `use` on the current key. A section that
    // cannot be opened returns false without running it.
    const OpenState before = SaveOpenState();
    if (!section.empty() && !OpenKey(section, canCreate)) return false;
    try {
        use();
    } catch (...) {
        RestoreOpenState(before);
        throw;
    }
    RestoreOpenState(before);
    return true;
}

String TRegIniFile::ReadString(const String& section, const String& ident,
                               const String& defaultValue) {
    String result = defaultValue;
    InSection(section, false, [&] {
        // Checked first so a missing value keeps the default rather than "". A number value raises
        // the data type error.
        if (ValueExists(ident)) result = TRegistry::ReadString(ident);
    });
    return result;
}

void TRegIniFile::WriteString(const String& section, const String& ident, const String& value) {
    // A section that cannot be opened or created, such as one where access is denied, raises here.
    if (!InSection(section, true, [&] { TRegistry::WriteString(ident, value); }))
        throw ERegistryException("Failed to set data for '" + ident + "'");
}

// Integers are text here, but a number value written by other means reads as well.
int TRegIniFile::ReadInteger(const String& section, const String& ident, int defaultValue) {
    int result = defaultValue;
    InSection(section, false, [&] {
        switch (GetDataType(ident)) {
            // Text that is no integer gives the default. For example, "abc" keeps it, while "$1F"
            // reads as 31.
            case rdString: result = StrToIntDef(TRegistry::ReadString(ident), defaultValue); break;
            case rdInteger: result = TRegistry::ReadInteger(ident); break;
            case rdUnknown: break;
        }
    });
    return result;
}

void TRegIniFile::WriteInteger(const String& section, const String& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

bool TRegIniFile::ReadBool(const String& section, const String& ident, bool defaultValue) {
    // Any nonzero number reads as true. Text that is no number falls back to the default through
    // the 1/0 it was mapped to.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const String& section, const String& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

void TRegIniFile::ReadSection(const String& section, TStrings* strings) {
    strings->Clear();
    InSection(section, false, [&] { GetValueNames(strings); });
}

// Lists the keys right below the open key, which is the one the constructor opened.
void TRegIniFile::ReadSections(TStrings* strings) { GetKeyNames(strings); }

// The section is resolved relative to the open key, so an empty section names the open key itself
// and deletes it with every section below.
void TRegIniFile::EraseSection(const String& section) { TRegistry::DeleteKey(section); }

void TRegIniFile::DeleteKey(const String& section, const String& ident) {
    // Removes one value; when the section or value is missing, nothing happens.
    InSection(section, false, [&] { DeleteValue(ident); });
}

// ---- The store's settings ----

namespace vt {

// An empty path returns to the default file.
void SetRegistryFileForTests(const String& path) { registryFileOverride = path; }

String RegistryFile() {
    if (!registryFileOverride.empty()) return registryFileOverride;
    // The default file sits below the folder DesktopBaseFolder gives for XDG_CONFIG_HOME and
    // ".config".
    return DesktopBaseFolder("XDG_CONFIG_HOME", ".config") + "/vantrel/registry.ini";
}

void SetRegistryKeyAccessForTests(const String& path, unsigned allowedMask) {
    // KEY_ALL_ACCESS is what AllowedAccess gives for unlisted paths, so the entry is dropped. The
    // path must be a full store path with its root name, as OpenKey looks it up.
    if (allowedMask == KEY_ALL_ACCESS)
        keyAccessLimits.erase(NormalKey(path));
    else
        keyAccessLimits[NormalKey(path)] = allowedMask;
}

}  // namespace vt
