// File names are cut at the last "/" (and the extension at the last "." after it); the
// file-system queries go through std::filesystem and never raise for a missing file.
#include "rtl/FileNames.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "rtl/Exceptions.h"

namespace fs = std::filesystem;

namespace {

// Cuts paths by position: NameStart finds where the name begins and ExtensionStart accepts only a
// dot at or after it, so the Extract routines all split the same way. The std::filesystem wrappers
// pass an error_code and turn failures into false, an empty string or the input unchanged.
// ParamStr and ParamCount re-read /proc/self/cmdline on every call, and ParamStr(0) gives the path
// in this variable whenever vt::SetProgramPathForTests has left it non-empty.
String ProgramPathOverride;

std::size_t NameStart(const String& fileName)
{
    std::size_t slash = fileName.rfind(PathDelim);
    return slash == String::npos ? 0 : slash + 1;
}

// Position of the extension's dot, or npos.
std::size_t ExtensionStart(const String& fileName)
{
    std::size_t dot = fileName.rfind('.');
    // A dot inside a folder name is no extension: in "a.b/c" the dot is at 1 and the name starts
    // at 4, so npos; in "/d/.rc" the dot is the name's first byte, so ".rc" counts.
    if (dot == String::npos || dot < NameStart(fileName))
        return String::npos;
    return dot;
}

std::vector<String> CommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<String> words;
    String word;
    // Each argument ends in a NUL; after the last one getline extracts nothing and fails, so no
    // empty word is added. An unreadable file gives no words.
    while (std::getline(in, word, '\0'))
        words.push_back(word);
    return words;
}

}  // namespace

String ChangeFileExt(const String& fileName, const String& extension)
{
    // npos exceeds any size, so min keeps the whole name when there is no extension: "a/b" becomes
    // "a/b.ini", and "a/b.txt" becomes "a/b.ini" too.
    return fileName.substr(0, std::min(ExtensionStart(fileName), fileName.size())) + extension;
}

String ExtractFilePath(const String& fileName)
{
    return fileName.substr(0, NameStart(fileName));
}

String ExtractFileDir(const String& fileName)
{
    String path = ExtractFilePath(fileName);
    // "/etc/x" gives "/etc/" and then "/etc"; a path of one byte, the root "/", is kept as it is.
    return path.size() > 1 ? path.substr(0, path.size() - 1) : path;
}

String ExtractFileName(const String& fileName)
{
    return fileName.substr(NameStart(fileName));
}

String ExtractFileExt(const String& fileName)
{
    std::size_t dot = ExtensionStart(fileName);
    return dot == String::npos ? String() : fileName.substr(dot);
}

String IncludeTrailingPathDelimiter(const String& path)
{
    return !path.empty() && path.back() == PathDelim ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    // A lone "/" is longer than nothing only by its delimiter, so it is kept and the root stays
    // "/".
    return path.size() > 1 && path.back() == PathDelim ? path.substr(0, path.size() - 1) : path;
}

String ExpandFileName(const String& fileName)
{
    std::error_code error;
    fs::path absolute = fs::absolute(fileName, error);
    return error ? fileName : absolute.lexically_normal().string();
}

String GetCurrentDir()
{
    std::error_code error;
    // A failed query yields an empty path, so the result is "".
    return fs::current_path(error).string();
}

String DesktopBaseFolder(const char* variable, const String& homeFolder)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
    const char* home = std::getenv("HOME");
    return home != nullptr ? String(home) + "/" + homeFolder : homeFolder;
}

bool FileExists(const String& fileName)
{
    std::error_code error;
    return !fileName.empty() && fs::is_regular_file(fileName, error);
}

bool DirectoryExists(const String& directory)
{
    std::error_code error;
    return !directory.empty() && fs::is_directory(directory, error);
}

bool ForceDirectories(const String& directory)
{
    if (directory.empty())
        throw EInOutError("Unable to create directory");
    std::error_code error;
    // The error is ignored; the folder's existence afterwards decides, so a folder that was
    // already there counts as success.
    fs::create_directories(ExcludeTrailingPathDelimiter(directory), error);
    return DirectoryExists(directory);
}

bool CreateDir(const String& directory)
{
    std::error_code error;
    return fs::create_directory(directory, error);
}

bool RemoveDir(const String& directory)
{
    std::error_code error;
    return DirectoryExists(directory) && fs::remove(directory, error);
}

bool DeleteFile(const String& fileName)
{
    std::error_code error;
    return FileExists(fileName) && fs::remove(fileName, error);
}

bool RenameFile(const String& oldName, const String& newName)
{
    // The class library's rename does not replace an existing file.
    std::error_code error;
    if (fs::exists(newName, error))
        return false;
    fs::rename(oldName, newName, error);
    return !error;
}

std::optional<String> ResolveLinks(const String& fileName)
{
    constexpr int kMaxHops = 40;  // as many as the system itself follows
    fs::path path = fileName;
    std::error_code error;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, error)); ++hops) {
        const fs::path named = fs::read_symlink(path, error);
        // The check comes after reading, so up to 40 links are followed and reading a 41st gives
        // none.
        if (error || hops == kMaxHops)
            return std::nullopt;
        // A relative target is taken from the link's own folder: link "/a/l" naming "b" leads to
        // "/a/b".
        path = named.is_absolute() ? named : path.parent_path() / named;
    }
    return path.lexically_normal().string();
}

String ParamStr(int index)
{
    if (index == 0) {
        if (!ProgramPathOverride.empty())
            return ProgramPathOverride;
        std::error_code error;
        return fs::read_symlink("/proc/self/exe", error).string();
    }
    std::vector<String> words = CommandLine();
    // Negative indexes and indexes past the last argument give "".
    return index > 0 && static_cast<std::size_t>(index) < words.size()
               ? words[static_cast<std::size_t>(index)]
               : String();
}

int ParamCount()
{
    std::vector<String> words = CommandLine();
    // The first word is the program itself and is not counted; no words gives 0.
    return words.empty() ? 0 : static_cast<int>(words.size()) - 1;
}

namespace vt {
void SetProgramPathForTests(const String& path)
{
    ProgramPathOverride = path;
}
}  // namespace vt
