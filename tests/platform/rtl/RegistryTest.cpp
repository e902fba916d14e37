// The registry classes over the file-backed key store: what one registry object writes another
// reads back, whatever the letter case; typed values, the default value, access refusals, the
// key tree, and the ini-style interface of TRegIniFile.
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

namespace {

// Each test gets its own store file in a temporary folder named for the process and the test, and
// the registry classes are pointed at it. Every test therefore starts from an empty store of its
// own.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("registry-test-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        file = (folder / "registry.ini").string();
        // SetUp runs before each test body, so every TRegistry made in a test reads and writes
        // this file.
        vt::SetRegistryFileForTests(file);
    }
    void TearDown() override {
        // An empty name sends the registry back to its default store file, as
        // StoreFileDefaultsToTheUserConfigurationFolder shows.
        vt::SetRegistryFileForTests("");
        std::filesystem::remove_all(folder);
    }

    // Copies a TStrings into a vector, reading Strings by index from 0 to Count()-1, so EXPECT_EQ
    // can compare whole lists and print them on failure.
    static std::vector<String> Lines(TStrings& strings) {
        std::vector<String> lines;
        for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Strings(i));
        return lines;
    }

    std::filesystem::path folder;
    String file;
};

// The writer lives in its own block and is destroyed before the reader is made, so the value has
// to pass through the store. The reader's paths differ from the writer's only in letter case, and
// one starts with a backslash, which reads from the root.
TEST_F(RegistryTest, KeysAndValueNamesMatchWithoutRegardToLetterCase) {
    {
        TRegistry writer;
        writer.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(writer.OpenKey("Software\\Vantrel\\Settings", true));
        writer.WriteString("Colour", "blue");
    }
    TRegistry reader;
    reader.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reader.KeyExists("\\SOFTWARE\\vantrel"));
    ASSERT_TRUE(reader.OpenKey("software\\VANTREL\\settings", false));
    EXPECT_TRUE(reader.ValueExists("COLOUR"));
    EXPECT_EQ(reader.ReadString("colour"), "blue");
    // The rewrite keeps the name as first written. GetValueNames then lists Colour once, not
    // COLOUR beside it.
    reader.WriteString("COLOUR", "red");  // overwrites, does not add a second value
    TStringList names;
    reader.GetValueNames(&names);
    EXPECT_EQ(Lines(names), std::vector<String>{"Colour"});
    EXPECT_EQ(reader.ReadString("Colour"), "red");
}

TEST_F(RegistryTest, TypedValuesPersistAcrossRegistryObjects) {
    // Each text has a feature the store's text form must carry unchanged: quotes, backslashes, a
    // line break, a section header's shape, a value line's shape. The empty text checks that an
    // empty value reads back as empty.
    const std::vector<String> texts = {"", "plain", "with \"quotes\" and \\back\\slashes\\",
                                       "two\r\nlines", "[not a section]", "@=x", "dword:00000001"};
    {
        TRegistry writer;
        // No SetRootKey is called here, so the key goes under the default root; the damaged-file
        // test shows that root is HKEY_CURRENT_USER.
        ASSERT_TRUE(writer.OpenKey("Software\\Test", true));
        for (std::size_t i = 0; i < texts.size(); ++i) writer.WriteString("Text" + IntToStr(i), texts[i]);
        writer.WriteInteger("Count", -42);
    }
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\Test", false));
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(reader.ReadString("Text" + IntToStr(i)), texts[i]);
    EXPECT_EQ(reader.ReadInteger("Count"), -42);
    EXPECT_EQ(reader.GetDataType("Count"), rdInteger);
    // A missing value read as a string gives "", while ReadInteger on a missing name raises, as
    // the next test shows.
    EXPECT_EQ(reader.ReadString("Missing"), "");
}

TEST_F(RegistryTest, ReadingTheWrongTypeOrAMissingNumberRaises) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Test", true));
    registry.WriteString("Name", "text");
    registry.WriteInteger("Number", 7);
    // Each case pairs a read with its exact message: a string read as an integer, an integer read
    // as a string, and an integer that is missing.
    const std::pair<std::function<void()>, String> cases[] = {
        {[&] { registry.ReadInteger("Name"); }, "Invalid data type for 'Name'"},
        {[&] { registry.ReadString("Number"); }, "Invalid data type for 'Number'"},
        {[&] { registry.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
    };
    for (const auto& [read, message] : cases) {
        try {
            read();
            // This line is reached only if read() returns. An exception of another type escapes
            // the loop and fails the test.
            ADD_FAILURE() << "no exception, expected: " << message;
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST_F(RegistryTest, DefaultValueIsTheEmptyName) {
    {
        TRegistry writer;
        writer.SetRootKey(HKEY_CLASSES_ROOT);
        ASSERT_TRUE(writer.OpenKey("Access.Application.10\\shell\\Open\\command", true));
        // The empty name is the key's default value. The quotes inside the text are part of the
        // value and come back as written.
        writer.WriteString("", "\"/opt/reports/host\" /open");
    }
    // KEY_READ is enough both to open the key and to read its default value.
    TRegistry reader(KEY_READ);
    reader.SetRootKey(HKEY_CLASSES_ROOT);
    ASSERT_TRUE(reader.OpenKey("Access.Application.10\\shell\\Open\\command", false));
    EXPECT_EQ(reader.ReadString(""), "\"/opt/reports/host\" /open");
}

TEST_F(RegistryTest, OpeningAMissingKeyWithoutCreatingFailsAndLeavesItMissing) {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CLASSES_ROOT);
    // With create false and no such key, OpenKey returns false with ERROR_FILE_NOT_FOUND. It makes
    // no part of the path and leaves no key open, so CurrentPath is empty.
    EXPECT_FALSE(registry.OpenKey("Access.Application.10\\shell\\Open\\command", false));
    EXPECT_EQ(registry.LastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(registry.KeyExists("Access.Application.10"));
    EXPECT_EQ(registry.CurrentPath(), "");
}

TEST_F(RegistryTest, AKeyCanRefuseFullAccessButOpenForReading) {
    const String path = "SOFTWARE\\Guarded";
    {
        TRegistry setup;
        setup.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(setup.OpenKey(path, true));
    }
    // The access is set with the full path in lower case, including the root name, and set back
    // later in upper case. Either spelling reaches the same key.
    vt::SetRegistryKeyAccessForTests("hkey_local_machine\\software\\guarded", KEY_READ);

    TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // A TRegistry made without an access argument is refused with ERROR_ACCESS_DENIED.
    // OpenKeyReadOnly succeeds and leaves Access at KEY_READ, after which writing raises and
    // DeleteValue returns false.
    EXPECT_FALSE(registry.OpenKey(path, false));
    EXPECT_EQ(registry.LastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(registry.OpenKeyReadOnly(path));
    EXPECT_EQ(registry.Access(), KEY_READ);
    EXPECT_THROW(registry.WriteString("Name", "x"), ERegistryException);
    EXPECT_FALSE(registry.DeleteValue("Name"));

    // Granting KEY_ALL_ACCESS again lets a fresh object open the key without asking for read only.
    vt::SetRegistryKeyAccessForTests("HKEY_LOCAL_MACHINE\\SOFTWARE\\Guarded", KEY_ALL_ACCESS);
    TRegistry lifted;
    lifted.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(lifted.OpenKey(path, false));
}

TEST_F(RegistryTest, KeysOpenRelativeToTheOpenKeyOrFromTheRoot) {
    TRegistry registry;
    // A path without a leading backslash opens below the key already open, giving Software\A\B.
    // One with a leading backslash starts again at the root, and CurrentPath is shown without that
    // backslash.
    ASSERT_TRUE(registry.OpenKey("Software\\A", true));
    ASSERT_TRUE(registry.OpenKey("B", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\A\\B");
    ASSERT_TRUE(registry.OpenKey("\\Software\\C", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\C");
    // After CloseKey no key is open, so Software\A\B is looked up from the root.
    registry.CloseKey();
    EXPECT_TRUE(registry.KeyExists("Software\\A\\B"));
}

TEST_F(RegistryTest, KeyNamesListChildrenOnceAndDeleteKeyTakesTheSubtree) {
    TRegistry registry;
    // "One" and "one" name the same key, so the tree gets a single child, listed under the case it
    // was first created with.
    for (const char* key : {"\\Software\\Tree\\One\\Deep", "\\Software\\Tree\\Two", "\\Software\\Tree\\one"})
        ASSERT_TRUE(registry.OpenKey(key, true));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Tree", false));
    TStringList names;
    registry.GetKeyNames(&names);
    EXPECT_EQ(Lines(names), (std::vector<String>{"One", "Two"}));

    // DeleteKey matches the name in any case and removes Deep with it. A second delete of the same
    // key finds nothing and returns false.
    EXPECT_TRUE(registry.DeleteKey("ONE"));
    EXPECT_FALSE(registry.KeyExists("One\\Deep"));
    EXPECT_FALSE(registry.DeleteKey("One"));
    // GetKeyNames refills the list rather than adding to it, since afterwards the list holds only
    // Two.
    registry.GetKeyNames(&names);
    EXPECT_EQ(Lines(names), std::vector<String>{"Two"});
}

TEST_F(RegistryTest, ADamagedFileRaisesInsteadOfReadingAsEmpty) {
    std::ofstream(file) << "[HKEY_CURRENT_USER\\Software]\nnot a value line\n";
    TRegistry registry;
    try {
        // The file is read when the key is opened, so the damage shows on this first open rather
        // than on a later read.
        registry.OpenKey("Software", false);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "The registry file " + file + " is damaged at line 2");
    }
}

TEST_F(RegistryTest, AKeyNameWithALineBreakIsRefusedAndTheStoreStaysReadable) {
    TRegistry registry;
    try {
        // A key name with a line break is refused with an exception naming the full path and its
        // root. The lines below show that value names and values may hold breaks and still
        // round-trip through a second object.
        registry.OpenKey("Software\\Line\nBreak", true);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to create key HKEY_CURRENT_USER\\Software\\Line\nBreak");
    }
    // The same object still opens and writes keys after the refusal, so the failed create left the
    // store readable.
    ASSERT_TRUE(registry.OpenKey("Software\\Vantrel", true));
    registry.WriteString("Name\nwith a break", "value\r\non two lines");
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\Vantrel", false));
    EXPECT_EQ(reader.ReadString("Name\nwith a break"), "value\r\non two lines");
}

// Values are found by name among many: a deleted one leaves the others where they stand, and one
// written again keeps its place.
TEST_F(RegistryTest, ValuesKeepTheirOrderThroughDeletesAndRewrites) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\Many", true));
    for (const char* name : {"A", "B", "C", "D"}) registry.WriteString(name, name);
    // Deleting "b" removes B whatever its case, and a second delete finds nothing. Writing "a"
    // overwrites A in its first place under its first name, and the new E goes to the end.
    EXPECT_TRUE(registry.DeleteValue("b"));
    EXPECT_FALSE(registry.DeleteValue("B"));
    registry.WriteString("a", "again");
    registry.WriteInteger("E", 5);
    TStringList names;
    registry.GetValueNames(&names);
    EXPECT_EQ(Lines(names), (std::vector<String>{"A", "C", "D", "E"}));
    EXPECT_EQ(registry.ReadString("A"), "again");
    EXPECT_EQ(registry.ReadString("d"), "D");
    EXPECT_FALSE(registry.ValueExists("B"));
}

// A store file that is a link is written through it: the link stays and the file it names takes
// the change. A loop of links refuses the write.
TEST_F(RegistryTest, AStoreFileThatIsALinkIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "real");
    // The link's target is relative, so real/store.ini resolves inside folder, where the real file
    // will be created.
    fs::create_symlink("real/store.ini", file);
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey("Software\\Vantrel", true));
        writer.WriteString("Colour", "blue");
    }
    EXPECT_TRUE(fs::is_symlink(file));
    // Pointing the registry straight at the link's target shows that the value went into that
    // file.
    vt::SetRegistryFileForTests((folder / "real/store.ini").string());
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\Vantrel", false));
    EXPECT_EQ(reader.ReadString("Colour"), "blue");

    const String loop = (folder / "loop.ini").string();
    // loop.ini links to itself, so the file it names can never be reached. The write must raise
    // with a message that starts with the path, and the link must remain.
    fs::create_symlink("loop.ini", loop);
    vt::SetRegistryFileForTests(loop);
    TRegistry writer;
    try {
        writer.OpenKey("Software\\Vantrel", true);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_NE(e.Message().find("The registry file " + loop + " cannot"), String::npos) << e.Message();
    }
    EXPECT_TRUE(fs::is_symlink(loop));
}

// Each save writes a temporary file of its own: one another copy of the program is writing at
// the same moment beside the store is left alone, and the store is whole after the save.
TEST_F(RegistryTest, ASaveLeavesAnotherCopysTemporaryFileAlone) {
    const String others = file + ".new";
    // A file named like the store with .new added is written first. The save must leave its text
    // as it was and must not take its key into the store.
    std::ofstream(others) << "[HKEY_CURRENT_USER\\Software\\Other]\n";
    {
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey("Software\\Vantrel", true));
        writer.WriteString("Colour", "blue");
    }
    std::ifstream in(others);
    EXPECT_EQ(String(std::istreambuf_iterator<char>(in), {}), "[HKEY_CURRENT_USER\\Software\\Other]\n");
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("Software\\Vantrel", false));
    EXPECT_EQ(reader.ReadString("Colour"), "blue");
    EXPECT_FALSE(reader.KeyExists("\\Software\\Other"));
    std::vector<String> names;
    // The listing after the save holds only the store and the file written above, so the save left
    // no temporary file of its own.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"registry.ini", "registry.ini.new"})) << "no temporary file is left";
}

// A save that fails reports the system's reason and leaves what was there, with no temporary
// file behind: here the store's name is taken by a folder, which no file can replace.
TEST_F(RegistryTest, AFailedSaveSaysWhyAndLeavesNothingBehind) {
    // A folder holding a file takes the store's name, so the save cannot replace it. The message
    // ends with the system's text for that error.
    std::filesystem::create_directories(file);
    std::ofstream(file + "/kept.txt") << "kept";
    TRegistry writer;
    try {
        writer.OpenKey("Software\\Vantrel", true);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "The registry file " + file + " cannot be written: Is a directory");
    }
    std::vector<String> names;
    // lexically_relative gives names relative to folder, such as registry.ini/kept.txt. The folder
    // and its file are all that remain.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"registry.ini", "registry.ini/kept.txt"}));
}

TEST_F(RegistryTest, StoreFileDefaultsToTheUserConfigurationFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The text is copied because a later setenv may change the memory that getenv's pointer refers
    // to.
    const String savedValue = saved != nullptr ? saved : "";
    vt::SetRegistryFileForTests("");
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    // With the test file cleared, the store path is built from XDG_CONFIG_HOME. The variable's old
    // value, or its absence, is restored after the check.
    EXPECT_EQ(vt::RegistryFile(), folder.string() + "/vantrel/registry.ini");
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, RegIniFileReadsAndWritesSectionsBelowItsKey) {
    // Sections are keys below the one given here, and entries are values within them. ini writes
    // and so needs full access.
    TRegIniFile ini("Software\\Vantrel\\Layout");
    ini.WriteString("Grid", "Columns", "3");
    ini.WriteInteger("Grid", "Width", 120);
    ini.WriteBool("Grid", "Visible", true);
    ini.WriteString("Form", "Caption", "Main");
    EXPECT_EQ(ini.CurrentPath(), "Software\\Vantrel\\Layout");  // sections never move the key

    // The reader opens the same key by a path that differs only in case, with KEY_READ, so its
    // write below raises.
    TRegIniFile reader("software\\vantrel\\layout", KEY_READ);
    EXPECT_EQ(reader.ReadString("GRID", "columns", "-"), "3");
    EXPECT_EQ(reader.ReadInteger("Grid", "Width", 0), 120);
    // Columns was written as the text "3" yet reads as the integer 3. Caption's text and a missing
    // section both give the default.
    EXPECT_EQ(reader.ReadInteger("Grid", "Columns", 0), 3);
    EXPECT_TRUE(reader.ReadBool("Grid", "Visible", false));
    EXPECT_EQ(reader.ReadString("Grid", "Missing", "fallback"), "fallback");
    EXPECT_EQ(reader.ReadInteger("Form", "Caption", -1), -1);  // text that is no number
    EXPECT_EQ(reader.ReadInteger("NoSection", "Width", 9), 9);

    TStringList lines;
    // Sections are listed in the order they were made, Grid then Form, and ReadSection lists a
    // section's names in the order they were written.
    reader.ReadSections(&lines);
    EXPECT_EQ(Lines(lines), (std::vector<String>{"Grid", "Form"}));
    reader.ReadSection("Grid", &lines);
    EXPECT_EQ(Lines(lines), (std::vector<String>{"Columns", "Width", "Visible"}));
    EXPECT_THROW(reader.WriteString("Grid", "Width", "1"), ERegistryException);

    // DeleteKey here removes one entry from a section and EraseSection removes a whole section.
    // Both go through ini, which has write access.
    ini.DeleteKey("Grid", "Width");
    ini.EraseSection("Form");
    ini.ReadSections(&lines);
    EXPECT_EQ(Lines(lines), std::vector<String>{"Grid"});
    ini.ReadSection("Grid", &lines);
    EXPECT_EQ(Lines(lines), (std::vector<String>{"Columns", "Visible"}));
}

}  // namespace
