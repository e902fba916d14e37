// Loads the built RebootProbe library as the installer does and runs its custom action against
// the installer stand-ins: the library's exports, and what the action asks of the installer in
// each state of the run-once key and of the installer.
#include "rtl/Registry.h"
#include "win/msi/InstallerSessionForTests.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using CustomAction = unsigned int (*)(MSIHANDLE);

const String RunOnceEntries = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\RunOnceEntries";

// Reads the whole file as bytes; a path that cannot be opened gives an empty vector, which ReadAt
// then rejects as truncated at offset 0.
std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies a T out of the image with memcpy, so the offset needs no alignment; it throws when fewer
// than sizeof(T) bytes remain, e.g. asking for the 64-byte Elf64_Ehdr from a 40-byte file.
template <class T>
T ReadAt(const std::vector<char>& image, std::size_t offset) {
    if (offset + sizeof(T) > image.size()) throw std::out_of_range("truncated ELF file");
    T value;
    std::memcpy(&value, image.data() + offset, sizeof(T));
    return value;
}

// The names the library's dynamic symbol table defines for others to bind to.
std::set<std::string> ExportedSymbols(const std::string& path) {
    const std::vector<char> image = ReadFile(path);
    const auto header = ReadAt<Elf64_Ehdr>(image, 0);
    // Only the magic and the 64-bit class are checked; every later field is read in the host's
    // byte order.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error("not a 64-bit ELF file: " + path);
    // Section header i lies at e_shoff + i * e_shentsize, so the header's own entry size is used
    // rather than sizeof(Elf64_Shdr).
    auto section = [&](std::size_t i) {
        return ReadAt<Elf64_Shdr>(image, header.e_shoff + i * header.e_shentsize);
    };
    std::set<std::string> names;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr table = section(i);
        // Only dynamic symbol tables are read, since they hold what other code can bind to;
        // sh_link names the string table holding their names.
        if (table.sh_type != SHT_DYNSYM) continue;
        const Elf64_Shdr strings = section(table.sh_link);
        // The entry count is the table's size over the 24 bytes of one Elf64_Sym.
        for (std::size_t s = 0; s < table.sh_size / sizeof(Elf64_Sym); ++s) {
            const auto symbol = ReadAt<Elf64_Sym>(image, table.sh_offset + s * sizeof(Elf64_Sym));
            const unsigned binding = ELF64_ST_BIND(symbol.st_info);
            // Kept are symbols defined in the library, bound global or weak, with default
            // visibility; imports, locals and hidden or protected symbols are skipped.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT)
                continue;
            // st_name is an offset into the linked string table, and the name runs to its
            // terminating NUL.
            names.insert(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

TEST(RebootProbeLibrary, ExportsTheCustomActionAlone) {
    // The set must equal exactly this one name, so an extra exported function or variable fails
    // the test as well as a missing one.
    EXPECT_EQ(ExportedSymbols(REBOOTPROBE_LIBRARY), std::set<std::string>{"AccessNeedsReboot"});
}

struct ProbeCase {
    const char* name;
    const char* keyWritten;  // the run-once key as the store holds it; nullptr: absent
    unsigned keyAllows;
    vt::InstallerSessionSettings installer;
    bool rebootRequested;
    const char* errorShown;  // field 1 of the one error message; nullptr: no message
};

const ProbeCase probeCases[] = {
    {"KeyAbsent", nullptr, KEY_ALL_ACCESS, {}, false, nullptr},
    {"KeyRefusesFullAccess", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\RunOnceEntries",
     KEY_READ, {}, false, nullptr},
    {"KeyPresentRebootAccepted",
     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\RunOnceEntries", KEY_ALL_ACCESS, {},
     true, nullptr},
    {"KeyInOtherLetterCase", "software\\MICROSOFT\\windows\\currentversion\\installer\\runonceentries",
     KEY_ALL_ACCESS, {}, true, nullptr},
    {"RebootRefusedWithSystemText",
     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\RunOnceEntries", KEY_ALL_ACCESS,
     {ERROR_INSTALL_FAILURE, ERROR_ACCESS_DENIED}, false, "Access is denied.\r\n"},
    {"RebootRefusedWithUnknownCode",
     "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\RunOnceEntries", KEY_ALL_ACCESS,
     {ERROR_INSTALL_FAILURE, 48879}, false, "Unknown error 48879"},
};

// gtest prints a parameter with this in failure output, so a case shows its name instead of the
// struct's raw bytes.
void PrintTo(const ProbeCase& probeCase, std::ostream* out) { *out << probeCase.name; }

class AccessNeedsReboot : public testing::TestWithParam<ProbeCase> {
protected:
    static void SetUpTestSuite() {
        // Loaded once for the whole suite; RTLD_NOW resolves every import at load, so a missing
        // one fails here rather than inside the action.
        library = dlopen(REBOOTPROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        action = reinterpret_cast<CustomAction>(dlsym(library, "AccessNeedsReboot"));
        ASSERT_NE(action, nullptr) << dlerror();
    }
    static void TearDownTestSuite() { dlclose(library); }

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("rebootprobe-" + std::to_string(getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(folder);
        vt::SetRegistryFileForTests((folder / "registry.ini").string());
        // OpenKey with create set writes the key in the letter case given, which is how
        // KeyInOtherLetterCase stores its differently cased key.
        if (GetParam().keyWritten != nullptr) {
            TRegistry registry;
            registry.SetRootKey(HKEY_LOCAL_MACHINE);
            ASSERT_TRUE(registry.OpenKey(GetParam().keyWritten, true));
        }
        // Access is limited only after the test has written the key, so the limit applies to the
        // action alone.
        vt::SetRegistryKeyAccessForTests("HKEY_LOCAL_MACHINE\\" + RunOnceEntries, GetParam().keyAllows);
        session = vt::OpenInstallerSessionForTests(GetParam().installer);
    }
    // Undoes SetUp: full access is restored because the access setting outlives a case, then the
    // registry file is cleared and the folder removed.
    void TearDown() override {
        vt::CloseInstallerSessionForTests(session);
        vt::SetRegistryKeyAccessForTests("HKEY_LOCAL_MACHINE\\" + RunOnceEntries, KEY_ALL_ACCESS);
        vt::SetRegistryFileForTests("");
        std::filesystem::remove_all(folder);
    }

    // Static, so one handle and one function pointer serve every case of the suite.
    static inline void* library = nullptr;
    static inline CustomAction action = nullptr;
    std::filesystem::path folder;
    MSIHANDLE session = 0;
};

TEST_P(AccessNeedsReboot, ReportsSuccessAndAsksTheInstallerOnlyWhatTheStateCallsFor) {
    const ProbeCase& expected = GetParam();
    // Counts taken before the call, so the checks at the end show the action closed every record,
    // key and buffer it opened.
    const vt::OpenHandleCounts openBefore = vt::OpenHandlesForTests();

    // The action must return 0 in every state, including a refused reboot.
    EXPECT_EQ(action(session), 0u);

    const auto modes = vt::RunModesSetForTests(session);
    if (expected.rebootRequested) {
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0].RunMode, MSIRUNMODE_REBOOTATEND);
        EXPECT_EQ(modes[0].State, TRUE);
    } else {
        EXPECT_TRUE(modes.empty());
    }
    const auto messages = vt::MessagesProcessedForTests(session);
    if (expected.errorShown != nullptr) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Type, INSTALLMESSAGE_ERROR);
        // Exactly two fields are expected; only field 1, the text, is compared.
        ASSERT_EQ(messages[0].Fields.size(), 2u);
        EXPECT_EQ(messages[0].Fields[1], expected.errorShown);
    } else {
        EXPECT_TRUE(messages.empty());
    }
    const vt::OpenHandleCounts openAfter = vt::OpenHandlesForTests();
    EXPECT_EQ(openAfter.Records, openBefore.Records);
    EXPECT_EQ(openAfter.RegistryKeys, openBefore.RegistryKeys);
    EXPECT_EQ(openAfter.LocalBuffers, openBefore.LocalBuffers);
}

INSTANTIATE_TEST_SUITE_P(States, AccessNeedsReboot, testing::ValuesIn(probeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A store whose folder cannot be searched is a key that is not there: the action returns success
// and asks nothing, and no exception leaves it. It runs in a child process, as a user without
// rights to the folder (root's rights are given up first, so the starting user does not matter).
class UnreadableStore : public testing::Test {
protected:
    // The child reports its outcome only through these exit codes; NoOtherUser makes the test
    // skip.
    enum ChildExit { Answered = 0, NonZero = 1, Escaped = 2, AskedSomething = 3, NoOtherUser = 77 };

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("rebootprobe-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "private");
        // With no permissions, private cannot be searched by anyone but root; the parent folder
        // grants others execute only, so the dropped user can reach private but not list the
        // parent.
        std::filesystem::permissions(folder / "private", std::filesystem::perms::none);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::others_exec);
        // Loaded in the parent before fork, so the child inherits the mapping and only looks up
        // the symbol.
        library = dlopen(REBOOTPROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }
    void TearDown() override {
        dlclose(library);
        // Owner rights come back first, since remove_all must read private to delete it.
        std::filesystem::permissions(folder / "private", std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }

    // A non-root user returns true unchanged. For root, supplementary groups go first and the gid
    // is set before the uid, while it is still allowed; the final setuid(0) must fail, proving
    // root cannot be regained.
    static bool GiveUpRootRights() {
        if (geteuid() != 0) return true;
        const passwd* nobody = getpwnam("nobody");
        return nobody != nullptr && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 &&
               setuid(nobody->pw_uid) == 0 && setuid(0) != 0;
    }

    // Runs the action in a child process with the environment given; returns its exit code.
    int RunInChild(const char* home, const char* configHome) {
        const pid_t child = fork();
        if (child == 0) {
            if (!GiveUpRootRights()) _exit(NoOtherUser);
            setenv("HOME", home, 1);
            // A null configHome unsets the variable, so no value inherited from the test run leaks
            // into the child.
            configHome != nullptr ? setenv("XDG_CONFIG_HOME", configHome, 1) : unsetenv("XDG_CONFIG_HOME");
            // An empty name drops any test registry file, so the store is found from the
            // environment set above.
            vt::SetRegistryFileForTests("");
            const auto action = reinterpret_cast<CustomAction>(dlsym(library, "AccessNeedsReboot"));
            const MSIHANDLE session = vt::OpenInstallerSessionForTests({});
            // An exception leaving the action becomes exit Escaped instead of ending the child
            // with a signal.
            try {
                if (action(session) != 0) _exit(NonZero);
            } catch (...) {
                _exit(Escaped);
            }
            const bool asked = !vt::RunModesSetForTests(session).empty() ||
                               !vt::MessagesProcessedForTests(session).empty();
            _exit(asked ? AskedSomething : Answered);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal maps to 128 plus its number, which can never equal Answered.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::filesystem::path folder;
    void* library = nullptr;
};

TEST_F(UnreadableStore, HomeOfAnotherUserReadsAsNoKey) {
    const int exit = RunInChild((folder / "private").c_str(), nullptr);
    if (exit == NoOtherUser) GTEST_SKIP() << "no user without root's rights to run as";
    EXPECT_EQ(exit, Answered);
}

TEST_F(UnreadableStore, ConfigFolderNameTooLongReadsAsNoKey) {
    // One path component of 300 characters, longer than the 255-byte name limit of common Linux
    // file systems.
    const std::string tooLong = (folder / std::string(300, 'c')).string();
    const int exit = RunInChild(folder.c_str(), tooLong.c_str());
    if (exit == NoOtherUser) GTEST_SKIP() << "no user without root's rights to run as";
    EXPECT_EQ(exit, Answered);
}

}  // namespace
