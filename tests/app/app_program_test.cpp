// The real program, run headless with a script as a user or another program would run it:
// what it saves, what it shows in a snapshot, its exit status and what it reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/snapshot.h"
#include "tests/app/app_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char BUILT_IN[] = "this is an empty document... open a  file!";  // and a zero byte

// Colours of the control's columns in a snapshot (0x00RRGGBB).
constexpr std::uint32_t ADDRESS_BACK = 0x5A0000;
constexpr std::uint32_t ASCII_BACK = 0x001400;
constexpr int GLYPH_WIDTH = 8;

// A point on the first hex digit of byte 0: below the menu bar, right of a 4-digit address
// column (inset 5, 32 pixels, gap 5).
constexpr const char* CLICK_FIRST_DIGIT = "click 44 34";

std::vector<std::uint8_t> Bytes(const fs::path& path) { return apptest::ReadFile(path); }
void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    apptest::WriteFile(path, bytes);
}

std::vector<std::uint8_t> BuiltIn() { return {BUILT_IN, BUILT_IN + sizeof BUILT_IN}; }

std::vector<std::uint8_t> Pattern(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return v;
}

struct Outcome {
    int status = -1;
    std::string errors;  // standard error
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("corvane-program-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "config");
        fs::permissions(dir, fs::perms::all);  // reachable by the unprivileged user too
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `corvanectrl --headless --script SCRIPT args...` in the test's folder, optionally
    // behind `prefix` (another user, ...). A run that hangs is ended after a minute.
    Outcome Run(const std::string& script, const std::vector<std::string>& args = {},
                const std::string& prefix = "") {
        const fs::path scriptPath = dir / "script.txt";
        std::ofstream(scriptPath) << script;
        std::vector<std::string> all{"--headless", "--script", scriptPath.string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunWithArguments(all, "", prefix);
    }

    // The program run with exactly these arguments (standard input from `input`, else
    // nothing), in the test's folder.
    Outcome RunWithArguments(const std::vector<std::string>& args, const std::string& input = "",
                             const std::string& prefix = "") {
        std::string command = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "config").string() +
                              "' timeout 60 " + prefix + " '" CORVANE_BINARY_DIR "/program/corvanectrl'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += " <'" + (input.empty() ? std::string("/dev/null") : input) + "' 2>'" +
                   (dir / "errors.txt").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream err(dir / "errors.txt");
        std::stringstream text;
        text << err.rdbuf();
        o.errors = text.str();
        return o;
    }

    fs::path dir;
};

// Runs of one colour on a snapshot row.
int CountOnRow(const automation::Image& image, int y, std::uint32_t colour) {
    int n = 0;
    for (int x = 0; x < image.width; ++x) n += image.At(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(ProgramTest, StartsWithTheBuiltInTextAFourDigitAddressColumnAndTheCharacters) {
    const Outcome o = Run("wait 100\nsnapshot start.png\nfile saved.bin\nkey ctrl+s\nwait 50\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "saved.bin"), BuiltIn());  // untitled: Ctrl+S asks for a name

    const auto image = automation::ReadPng((dir / "start.png").string());
    ASSERT_TRUE(image);
    const int y = image->height / 2;  // below the three rows of text
    EXPECT_EQ(CountOnRow(*image, y, ADDRESS_BACK), 4 * GLYPH_WIDTH);
    EXPECT_GT(CountOnRow(*image, y, ASCII_BACK), 0);
}

TEST_F(ProgramTest, ViewMenuByKeyboardChangesTheAddressColumn) {
    // View > SetAdressLength... > 1 Byte and then Show Address off, all from the keyboard.
    const Outcome o = Run(
        "key alt+v DOWN DOWN DOWN RIGHT RETURN\nwait 50\nsnapshot one.png\n"
        "key alt+v DOWN RETURN\nwait 50\nsnapshot none.png\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    const auto one = automation::ReadPng((dir / "one.png").string());
    const auto none = automation::ReadPng((dir / "none.png").string());
    ASSERT_TRUE(one && none);
    EXPECT_EQ(CountOnRow(*one, one->height / 2, ADDRESS_BACK), 2 * GLYPH_WIDTH);
    EXPECT_EQ(CountOnRow(*none, none->height / 2, ADDRESS_BACK), 0);
}

TEST_F(ProgramTest, TypedDigitsAndCtrlSChangeExactlyThoseBytesAtTheSameLength) {
    auto bytes = Pattern(300);
    Write(dir / "data.bin", bytes);
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) + "\ntype ab7\nkey ctrl+s\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    bytes[0] = 0xAB;
    bytes[1] = static_cast<std::uint8_t>(0x70 | (bytes[1] & 0x0F));
    EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
}

TEST_F(ProgramTest, SaveAsWritesTheEditsUnderTheNameChosenInTheFileDialog) {
    auto bytes = Pattern(40);
    Write(dir / "data.bin", bytes);
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\ntype 0\nfile copy.bin\nkey alt+f a\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
    bytes[0] = bytes[0] & 0x0F;
    EXPECT_EQ(Bytes(dir / "copy.bin"), bytes);
}

// The save prompt of a modified document, answered each way, on closing and on File New.
TEST_F(ProgramTest, SavePromptOnCloseAndOnFileNew) {
    struct Case {
        const char* trigger;  // what asks
        const char* answer;
        bool saved;           // the edit reached the file
        const char* after;    // proves what the program did next
    };
    const Case cases[] = {
        {"close", "key y", true, ""},
        {"close", "key n", false, "key ctrl+s\n"},  // the program has ended: nothing more is saved
        {"close", "key escape", true, "key ctrl+s\n"},  // still open with the edit: saved now
        {"key ctrl+n", "key y", true, ""},
        {"key ctrl+n", "key n", false, "file new.bin\nkey ctrl+s\n"},
        {"key ctrl+n", "key escape", true, "key ctrl+s\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " / " + c.answer);
        auto bytes = Pattern(20);
        Write(dir / "data.bin", bytes);
        fs::remove(dir / "new.bin");
        const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) + "\ntype f\n" + c.trigger +
                                  "\nwait 50\n" + c.answer + "\nwait 50\n" + c.after + "wait 50\n",
                              {"data.bin"});
        EXPECT_EQ(o.status, 0) << o.errors;
        EXPECT_NE(o.errors.find("Save changes to"), std::string::npos) << o.errors;
        if (c.saved) bytes[0] = static_cast<std::uint8_t>(0xF0 | (bytes[0] & 0x0F));
        EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
        if (std::string(c.after).find("new.bin") != std::string::npos) {
            EXPECT_EQ(Bytes(dir / "new.bin"), BuiltIn());  // File New went ahead
        }
    }
}

TEST_F(ProgramTest, CancellingTheFileDialogOfTheSavePromptKeepsTheProgramOpen) {
    // Untitled: Yes needs a name; cancelling the dialog cancels the close.
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                          "\ntype 5\nfile cancel\nclose\nwait 20\nkey y\nwait 20\n"
                          "file later.bin\nkey ctrl+s\nwait 20\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    auto expected = BuiltIn();
    expected[0] = static_cast<std::uint8_t>(0x50 | (expected[0] & 0x0F));
    EXPECT_EQ(Bytes(dir / "later.bin"), expected);
}

// A file that cannot be opened at start-up: a message naming it and the reason, then a
// non-zero exit.
TEST_F(ProgramTest, AFileThatCannotBeOpenedAtStartUpIsReportedAndEndsTheProgram) {
    fs::create_directories(dir / "folder");
    {
        std::ofstream(dir / "huge.bin").put('x');
        fs::resize_file(dir / "huge.bin", 0x100000000ull);  // sparse: takes no disk space
    }
    Write(dir / "secret.bin", {1, 2, 3});
    fs::permissions(dir / "secret.bin", fs::perms::none);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string reason;
        std::string prefix;
    };
    const Case cases[] = {
        {"missing.bin", "No such file", ""},
        {"folder", "folder", ""},
        {"huge.bin", "4 GB", ""},
        {"/proc/self/mem", "Input/output error", ""},  // opens, but reading fails
        {"pipe", "not a regular file", ""},             // without waiting for a writer
        {"secret.bin", "Permission denied", "setpriv --reuid=65534 --regid=65534 --clear-groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Root reads any file, so the unreadable one is tried as an unprivileged user.
        const Outcome o = Run("wait 50\n", {c.path}, ::geteuid() == 0 ? c.prefix : "");
        EXPECT_NE(o.status, 0);
        EXPECT_NE(o.errors.find("Could not open"), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find(c.path), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find(c.reason), std::string::npos) << o.errors;
    }
}

TEST_F(ProgramTest, AFailedOpenKeepsTheShownDocumentWithItsEdits) {
    auto bytes = Pattern(30);
    Write(dir / "data.bin", bytes);
    fs::create_directories(dir / "folder");
    // Open a folder, decline to save first, see it refused, then save the edit.
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\ntype 9\nfile folder\nkey ctrl+o\nwait 50\nkey n\nwait 50\n"
                              "key RETURN\nwait 50\nkey ctrl+s\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_NE(o.errors.find("folder"), std::string::npos) << o.errors;
    bytes[0] = static_cast<std::uint8_t>(0x90 | (bytes[0] & 0x0F));
    EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
}

TEST_F(ProgramTest, CopyInOneInstancePastesInAnother) {
    Write(dir / "source.bin", {0x10, 0x20, 0x30, 0x40});
    Write(dir / "target.bin", {0, 0, 0, 0, 0, 0});
    // Select the first three bytes, copy them, and keep what went to the clipboard.
    Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                        "\nkey shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT\n"
                        "key ctrl+c\nsaveclipboard BinaryData clip.bin\nsaveclipboard text clip.txt\n",
                    {"source.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const auto block = Bytes(dir / "clip.bin");
    ASSERT_GE(block.size(), 4u);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{3, 0, 0, 0, 0x10, 0x20, 0x30}));

    // The second instance receives the block as another program's clipboard and pastes it
    // at its second byte.
    std::string hex;
    for (std::uint8_t b : block) {
        constexpr char digits[] = "0123456789ABCDEF";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    o = Run("clipboard-binary " + hex + "\nclick 68 34\nkey ctrl+v ctrl+s\nwait 50\n",
            {"target.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "target.bin"), (std::vector<std::uint8_t>{0, 0x10, 0x20, 0x30, 0, 0}));
}

// What a copy offers is the selection at the moment of the copy: bytes typed over it later
// change neither the block nor the text another program reads, nor what a paste writes.
TEST_F(ProgramTest, ACopyKeepsTheSelectionAsItWasWhateverIsEditedLater) {
    Write(dir / "data.bin", Pattern(40));  // 01 0E 1B 28 35 ...
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\nkey shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT shift+RIGHT\nkey ctrl+c\n" +
                              CLICK_FIRST_DIGIT +
                              "\ntype FFFF\nsaveclipboard BinaryData clip.bin\nsaveclipboard text clip.txt\n"
                              "click 140 34\nkey ctrl+v ctrl+s\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "clip.bin"), (std::vector<std::uint8_t>{3, 0, 0, 0, 0x01, 0x0E, 0x1B}));
    const auto text = Bytes(dir / "clip.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), "01 0E 1B\n");
    auto expected = Pattern(40);
    expected[0] = expected[1] = 0xFF;                  // typed after the copy
    std::copy_n(Pattern(3).begin(), 3, expected.begin() + 4);  // pasted at byte 4: as copied
    EXPECT_EQ(Bytes(dir / "data.bin"), expected);
}

// A copy of all of a 1 GiB file is made, whole, and stays what was selected after an edit.
TEST_F(ProgramTest, ACopyOfOneGiBIsMadeWhole) {
    constexpr std::size_t SIZE = std::size_t{1} << 30;
    const auto pattern = [](std::size_t i) { return static_cast<std::uint8_t>(i * 13 + i / 4093); };
    {
        std::vector<std::uint8_t> chunk(std::size_t{1} << 20);
        std::ofstream out(dir / "big.bin", std::ios::binary);
        for (std::size_t at = 0; at < SIZE; at += chunk.size()) {
            for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = pattern(at + i);
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        }
        ASSERT_TRUE(out);
    }
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\nkey ctrl+a ctrl+c\ntype 77\nsaveclipboard BinaryData clip.bin\n",
                          {"big.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(o.errors.find("too large"), std::string::npos) << o.errors;
    ASSERT_EQ(fs::file_size(dir / "clip.bin"), SIZE + 4);
    std::ifstream in(dir / "clip.bin", std::ios::binary);
    std::uint8_t count[4];
    in.read(reinterpret_cast<char*>(count), 4);
    EXPECT_EQ(count[0] | count[1] << 8 | count[2] << 16 | std::uint32_t{count[3]} << 24, SIZE);
    std::vector<std::uint8_t> chunk(std::size_t{1} << 20);
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < SIZE && in; at += chunk.size()) {
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        for (std::size_t i = 0; i < chunk.size(); ++i) wrong += chunk[i] != pattern(at + i);
    }
    EXPECT_TRUE(in);
    EXPECT_EQ(wrong, 0u);
}

TEST_F(ProgramTest, ContextMenuCopyAndPasteWithinTheProgram) {
    Write(dir / "data.bin", {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6});
    // Bytes 0 and 1 selected; Copy from the right-click menu on them, then Paste at byte 3.
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\nkey shift+RIGHT shift+RIGHT shift+RIGHT\n"
                              "rclick 44 34\nwait 20\nkey DOWN RETURN\nwait 20\n"
                              "click 116 34\nrclick 116 34\nwait 20\nkey DOWN DOWN RETURN\n"
                              "wait 20\nkey ctrl+s\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "data.bin"),
              (std::vector<std::uint8_t>{0xA1, 0xB2, 0xC3, 0xA1, 0xB2, 0xF6}));
}

TEST_F(ProgramTest, AddressLengthCommandsSetTheColumnWidth) {
    struct Case {
        int command;
        int digits;
    };
    const Case cases[] = {{32773, 2}, {32774, 4}, {32775, 6}, {32776, 8}};
    std::string script;
    for (const Case& c : cases) {
        script += "command " + std::to_string(c.command) + "\nwait 20\nsnapshot a" +
                  std::to_string(c.digits) + ".png\n";
    }
    const Outcome o = Run(script);
    ASSERT_EQ(o.status, 0) << o.errors;
    for (const Case& c : cases) {
        const auto image = automation::ReadPng((dir / ("a" + std::to_string(c.digits) + ".png")).string());
        ASSERT_TRUE(image) << c.command;
        EXPECT_EQ(CountOnRow(*image, image->height / 2, ADDRESS_BACK), c.digits * GLYPH_WIDTH)
            << c.command;
    }
}

TEST_F(ProgramTest, HighlightCommandHighlightsTheTypedRangeAndCancelKeepsIt) {
    constexpr std::uint32_t FILL = 0x005AD2;  // the highlight's fill colour
    const Outcome o = Run(
        "command 32786\nkey TAB TAB\ntype 12\nkey TAB\ntype 23\nkey RETURN\nwait 20\n"
        "snapshot on.png\n"
        "command 32786\nkey TAB TAB\ntype 4294967295\nkey ESCAPE\nwait 20\nsnapshot kept.png\n"
        "command 32786\nkey TAB TAB\ntype 4294967295\nkey RETURN\nwait 20\nsnapshot off.png\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    const auto on = automation::ReadPng((dir / "on.png").string());
    const auto kept = automation::ReadPng((dir / "kept.png").string());
    const auto off = automation::ReadPng((dir / "off.png").string());
    ASSERT_TRUE(on && kept && off);
    const auto fillPixels = [&](const automation::Image& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y) n += CountOnRow(image, y, FILL);
        return n;
    };
    EXPECT_GT(fillPixels(*on), 0);
    EXPECT_EQ(fillPixels(*kept), fillPixels(*on));
    EXPECT_EQ(fillPixels(*off), 0);
}

TEST_F(ProgramTest, HelpAndVersionAnswerWithoutStarting) {
    const std::string binary = CORVANE_BINARY_DIR "/program/corvanectrl";
    const auto output = [&](const std::string& option) {
        const std::string command = "'" + binary + "' " + option + " > '" + (dir / "out.txt").string() + "'";
        const int raw = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str());
    };
    const auto [helpStatus, help] = output("--help");
    EXPECT_EQ(helpStatus, 0);
    for (const char* word : {"--headless", "--script", "--size", "--version"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    const auto [versionStatus, version] = output("--version");
    EXPECT_EQ(versionStatus, 0);
    EXPECT_EQ(version, "CorvaneCtrl 1.0.0.1\n");
}

TEST_F(ProgramTest, SizeOptionSetsTheSnapshotSize) {
    const std::string binary = CORVANE_BINARY_DIR "/program/corvanectrl";
    std::ofstream(dir / "size.txt") << "snapshot sized.png\n";
    const std::string command = "cd '" + dir.string() + "' && XDG_CONFIG_HOME=config '" + binary +
                                "' --headless --size 500x300 --script size.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto image = automation::ReadPng((dir / "sized.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 500);
    EXPECT_EQ(image->height, 300);
}

TEST_F(ProgramTest, RecentFilesAreRememberedForTheNextRun) {
    std::string first;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "file" + std::to_string(i) + ".bin";
        Write(dir / name, {0x11, static_cast<std::uint8_t>(i)});
        first += "file " + name + "\nkey ctrl+o\nwait 10\n";
    }
    Outcome o = Run(first);
    ASSERT_EQ(o.status, 0) << o.errors;
    // Next run: File > 4 is the oldest kept, file2.bin (file1.bin fell off); opening it makes
    // it the newest, so File > 2 is then file5.bin.
    o = Run(std::string("key alt+f 4\nwait 20\n") + CLICK_FIRST_DIGIT +
            "\ntype 4\nkey ctrl+s\nwait 10\nkey alt+f 2\nwait 20\n" + CLICK_FIRST_DIGIT +
            "\ntype 5\nkey ctrl+s\nwait 10\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    for (int i = 1; i <= 5; ++i) {
        const std::uint8_t expected = i == 2 ? 0x41 : i == 5 ? 0x51 : 0x11;
        EXPECT_EQ(Bytes(dir / ("file" + std::to_string(i) + ".bin"))[0], expected) << i;
    }
}

TEST_F(ProgramTest, MalformedScriptLineStopsWithItsNumberAndStatusTwo) {
    const Outcome o = Run("wait 10\nfrobnicate now\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.errors.find("line 2"), std::string::npos) << o.errors;
}

// --- Editing with the keyboard alone, undo and redo, true addresses, the wheel ---

// No click is needed: typed digits reach the data from the first line on, and again after
// File Open, a dialog and a menu.
TEST_F(ProgramTest, KeyboardOnlyEditingWorksFromTheFirstLine) {
    Write(dir / "first.bin", {0x01, 0x02, 0x03});
    Write(dir / "second.bin", {0x04, 0x05, 0x06});
    const Outcome o = Run(
        "type ab\nkey ctrl+s\n"
        "file second.bin\nkey ctrl+o\nwait 20\ntype cd\nkey ctrl+s\n"
        "key alt+h RETURN\nwait 20\nkey RETURN\nwait 20\ntype e\n"
        "key alt+e ESCAPE ESCAPE\ntype f\nkey ctrl+s\nwait 20\n",
        {"first.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "first.bin"), (std::vector<std::uint8_t>{0xAB, 0x02, 0x03}));
    EXPECT_EQ(Bytes(dir / "second.bin"), (std::vector<std::uint8_t>{0xCD, 0xEF, 0x06}));
}

TEST_F(ProgramTest, UndoAndRedoByKeysAndByTheEditMenu) {
    Write(dir / "undo.bin", {0x01, 0x02, 0x03, 0x04});
    // "abcd" is one change, the "9" after a caret move another. Ctrl+Z takes the 9 back,
    // Edit > Undo (the menu's first item) the run, Edit > Redo (its second) the run again.
    const Outcome o = Run(
        "type abcd\nkey RIGHT\ntype 9\nkey ctrl+z\nkey alt+e RETURN\nwait 20\n"
        "file undone.bin\ncommand 57604\nwait 20\n"
        "key alt+e DOWN RETURN\nwait 20\nfile redone.bin\ncommand 57604\nwait 20\n"
        "key ctrl+y\nfile again.bin\ncommand 57604\nwait 20\n",
        {"undo.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "undone.bin"), (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));
    EXPECT_EQ(Bytes(dir / "redone.bin"), (std::vector<std::uint8_t>{0xAB, 0xCD, 0x03, 0x04}));
    // Ctrl+Y then made the 9 again.
    EXPECT_EQ(Bytes(dir / "again.bin"), (std::vector<std::uint8_t>{0xAB, 0xCD, 0x09, 0x04}));
    EXPECT_EQ(Bytes(dir / "undo.bin"), (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));
}

// Undoing back to the bytes on disk leaves nothing to save: closing does not ask.
TEST_F(ProgramTest, UndoingBackToTheSavedBytesLeavesNothingToSave) {
    Write(dir / "clean.bin", {0x10, 0x20});
    const Outcome o = Run("type 77\nkey ctrl+z\nclose\nwait 20\n", {"clean.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(o.errors.find("Save changes"), std::string::npos) << o.errors;
    EXPECT_EQ(Bytes(dir / "clean.bin"), (std::vector<std::uint8_t>{0x10, 0x20}));
    // Without the undo the question comes (and No keeps the file).
    const Outcome asked = Run("type 77\nclose\nwait 20\nkey n\nwait 20\n", {"clean.bin"});
    ASSERT_EQ(asked.status, 0) << asked.errors;
    EXPECT_NE(asked.errors.find("Save changes"), std::string::npos) << asked.errors;
    EXPECT_EQ(Bytes(dir / "clean.bin"), (std::vector<std::uint8_t>{0x10, 0x20}));
}

// The widest stretch of the address column's colour on any pixel row of the text.
int AddressColumnWidth(const automation::Image& image) {
    int widest = 0;
    for (int y = 0; y < image.height; ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) != ADDRESS_BACK) continue;
            if (left < 0) left = x;
            right = x;
        }
        if (left >= 0) widest = std::max(widest, right - left + 1);
    }
    return widest;
}

TEST_F(ProgramTest, AddressesAreAsWideAsTheFileNeeds) {
    Write(dir / "small.bin", Pattern(0x10000));  // last address FFFF: 4 digits
    Write(dir / "large.bin", Pattern(0x20000));  // last address 1FFFF: 5 digits
    const Outcome o = Run(
        "key ctrl+END\nwait 20\nsnapshot small.png\nfile large.bin\nkey ctrl+o\nwait 20\n"
        "key ctrl+END\nwait 20\nsnapshot large.png\n",
        {"small.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const auto small = automation::ReadPng((dir / "small.png").string());
    const auto large = automation::ReadPng((dir / "large.png").string());
    ASSERT_TRUE(small && large);
    EXPECT_EQ(AddressColumnWidth(*small), 4 * GLYPH_WIDTH);
    EXPECT_EQ(AddressColumnWidth(*large), 5 * GLYPH_WIDTH);
}

// The built-in text at 16 bytes a row: a click on the "i" of "is" (byte 5) in the character
// column, then a digit, changes byte 5 and no other.
TEST_F(ProgramTest, AClickOnACharacterEditsThatByte) {
    // Surface x of a character cell: 2 (view edge) + 5 (inset) + 37 (address column) +
    // 381 (hex column) + 8 per byte.
    const Outcome o = Run("command 32780\nwait 20\nclick 468 34\ntype 7\nfile saved.bin\nkey ctrl+s\nwait 20\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    std::vector<std::uint8_t> expected = BuiltIn();
    expected[5] = 0x79;
    EXPECT_EQ(Bytes(dir / "saved.bin"), expected);
}

// The wheel over the data scrolls it; over the status bar, nothing.
TEST_F(ProgramTest, TheWheelScrollsWhatIsUnderThePointer) {
    Write(dir / "rows.bin", std::vector<std::uint8_t>(4096, 0));
    const Outcome o = Run(
        "command 32780\nwait 20\nwheel -240 200 100\nwheel -360 200 470\nwait 20\n" +
            std::string(CLICK_FIRST_DIGIT) + "\ntype ff\nkey ctrl+s\nwait 20\n",
        {"--size", "640x480", "rows.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const std::vector<std::uint8_t> saved = Bytes(dir / "rows.bin");
    ASSERT_EQ(saved.size(), 4096u);
    EXPECT_EQ(saved[2 * 16], 0xFF);  // two rows scrolled: the top row starts at byte 32
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 0xFF), 1);
}

// Go To, Find and Find Next driven by keys, each checked by a digit typed where the caret
// landed and saved.
TEST_F(ProgramTest, GoToFindAndFindNextPutTheCaretWhereTheDigitsGo) {
    std::vector<std::uint8_t> bytes(0x2000, 0x00);
    std::memcpy(bytes.data() + 0x0800, "PNG", 3);
    std::memcpy(bytes.data() + 0x1800, "png", 3);
    Write(dir / "data.bin", bytes);
    const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                              "\nkey ctrl+g\nwait 20\ntype 0x1000\nkey RETURN\nwait 20\ntype ab\n"
                              "key ctrl+f\nwait 20\ntype \"png\"\nkey RETURN\nwait 20\n"
                              "key F3 shift+F3\nwait 20\ntype c\nkey F3\nwait 20\ntype d\nkey ctrl+s\nwait 50\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    // Go To 0x1000; Find: the next "png" after it, at 0x1800; F3 round the end to "PNG" at
    // 0x800 and Shift+F3 back round the start to 0x1800, typed over; F3 from there no longer
    // finds it and goes round to 0x800.
    bytes[0x1000] = 0xAB;
    bytes[0x1800] = 0xC0 | (bytes[0x1800] & 0x0F);
    bytes[0x0800] = 0xD0 | (bytes[0x0800] & 0x0F);
    EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
}

// A search through a large file runs between the user's keys: Esc right after Enter stops
// it before it reaches the match at the end; left alone, it gets there.
TEST_F(ProgramTest, EscStopsALongSearchAndWithoutItTheSearchReachesTheEnd) {
    constexpr std::uintmax_t SIZE = 80u << 20;
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "left alone");
        const fs::path path = dir / "large.bin";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
        }
        fs::resize_file(path, SIZE);  // zeros, without the disk for them
        {
            std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(SIZE - 2));
            out.write("\x12\x34", 2);
        }
        const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) + "\nkey ctrl+f\nwait 20\ntype 12 34\nkey RETURN\n" +
                                  (stop ? "key ESCAPE\n" : "") + "wait 500\ntype 9\nkey ctrl+s\nwait 50\n",
                              {"large.bin"});
        ASSERT_EQ(o.status, 0) << o.errors;
        std::ifstream in(path, std::ios::binary);
        char first = 1;
        in.read(&first, 1);
        char last[2] = {};
        in.seekg(static_cast<std::streamoff>(SIZE - 2));
        in.read(last, 2);
        if (stop) {
            EXPECT_EQ(static_cast<std::uint8_t>(first), 0x90) << "the digit went to the caret's byte";
            EXPECT_EQ(static_cast<std::uint8_t>(last[0]), 0x12);
        } else {
            EXPECT_EQ(static_cast<std::uint8_t>(first), 0x00);
            EXPECT_EQ(static_cast<std::uint8_t>(last[0]), 0x92) << "the digit went to the match";
        }
        EXPECT_EQ(fs::file_size(path), SIZE);
    }
}

TEST_F(ProgramTest, AFileDroppedOnTheWindowIsOpened) {
    Write(dir / "dropped.bin", {0x10, 0x20, 0x30});
    const Outcome o = Run("drop 300 200 dropped.bin nothing.bin\nwait 20\n" + std::string(CLICK_FIRST_DIGIT) +
                          "\ntype 7\nkey ctrl+s\nwait 50\n");
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(Bytes(dir / "dropped.bin"), (std::vector<std::uint8_t>{0x70, 0x20, 0x30}));
    EXPECT_FALSE(fs::exists(dir / "nothing.bin"));
}

}  // namespace

namespace {

TEST_F(ProgramTest, CommandLineMistakesPrintTheUsageAndEndWithStatusTwo) {
    Write(dir / "a.bin", {1});
    Write(dir / "b.bin", {2});
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"-x.bin"}, "unknown option \"-x.bin\""},
        {{"--headless", "--sise", "800x600"}, "unknown option \"--sise\""},
        {{"--headless", "a.bin", "b.bin"}, "only one file"},
        {{"--headless", "--", "a.bin", "b.bin"}, "only one file"},
        {{"a.bin", "-q"}, "unknown option \"-q\""},
    };
    for (const Case& c : cases) {
        const Outcome o = RunWithArguments(c.args);
        EXPECT_EQ(o.status, 2) << c.reason << ": " << o.errors;
        EXPECT_NE(o.errors.find(c.reason), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find("Usage: corvanectrl"), std::string::npos) << o.errors;
    }
    EXPECT_EQ(Bytes(dir / "a.bin"), std::vector<std::uint8_t>{1});
}

TEST_F(ProgramTest, AFileWhoseNameStartsWithADashOpensAfterTheEndOfOptions) {
    auto bytes = Pattern(20);
    Write(dir / "-x.bin", bytes);
    std::ofstream(dir / "edit.txt") << CLICK_FIRST_DIGIT << "\ntype c\nkey ctrl+s\nwait 20\n";
    const Outcome o = RunWithArguments({"--headless", "--script", "edit.txt", "--", "-x.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    bytes[0] = static_cast<std::uint8_t>(0xC0 | (bytes[0] & 0x0F));
    EXPECT_EQ(Bytes(dir / "-x.bin"), bytes);
}

// Numbers that would wrap, and scripts that are no regular file or have endless lines, end
// the program before it starts, with status 2 and the reason.
TEST_F(ProgramTest, ScriptsThatCannotBeRightEndWithStatusTwo) {
    for (const char* line : {"command 4295024899", "click 4294967341 30", "resize -5 -5"}) {
        const Outcome o = Run(std::string("wait 10\n") + line + "\n");
        EXPECT_EQ(o.status, 2) << line << ": " << o.errors;
        EXPECT_NE(o.errors.find("line 2"), std::string::npos) << o.errors;
        EXPECT_NE(o.errors.find("out of range"), std::string::npos) << o.errors;
    }
    fs::create_directories(dir / "folder");
    for (const char* script : {"folder", "/dev/zero"}) {
        const Outcome o = RunWithArguments({"--headless", "--script", script});
        EXPECT_EQ(o.status, 2) << script << ": " << o.errors;
        EXPECT_NE(o.errors.find("not a regular file"), std::string::npos) << o.errors;
    }
    const Outcome endless = RunWithArguments({"--headless", "--script", "-"}, "/dev/zero");
    EXPECT_EQ(endless.status, 2) << endless.errors;
    EXPECT_NE(endless.errors.find("longer than"), std::string::npos) << endless.errors;
}

// A window size the program has no pixels for is refused; the program goes on, with the
// window as it was, and saves the edit made before.
TEST_F(ProgramTest, AResizeWithoutPixelsForItKeepsTheWindowAndTheEdits) {
    auto bytes = Pattern(20);
    Write(dir / "data.bin", bytes);
    const Outcome o = Run(std::string("snapshot before.png\n") + CLICK_FIRST_DIGIT +
                              "\ntype d\nresize 100000 100000\nwait 50\nsnapshot after.png\n"
                              "resize 1000000 1\nwait 50\nkey ctrl+s\nwait 20\n",
                          {"data.bin"});
    ASSERT_EQ(o.status, 0) << o.errors;
    const auto before = automation::ReadPng((dir / "before.png").string());
    const auto after = automation::ReadPng((dir / "after.png").string());
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->width, before->width);
    EXPECT_EQ(after->height, before->height);
    bytes[0] = static_cast<std::uint8_t>(0xD0 | (bytes[0] & 0x0F));
    EXPECT_EQ(Bytes(dir / "data.bin"), bytes);
}

// Another program changes the file (here the script's clipboard-save writes it); saving then
// asks first, and only Yes overwrites it.
TEST_F(ProgramTest, SavingAFileChangedOnDiskAsksBeforeOverwritingIt) {
    const std::vector<std::uint8_t> theirs{0x02, 0x00, 0x00, 0x00, 0x41, 0x42};
    for (const bool overwrite : {false, true}) {
        auto bytes = Pattern(20);
        Write(dir / "data.bin", bytes);
        const Outcome o = Run(std::string(CLICK_FIRST_DIGIT) +
                                  "\ntype e\nclipboard-binary 020000004142\nclipboard-save BinaryData data.bin\n"
                                  "key ctrl+s\nwait 20\nkey " + (overwrite ? "y" : "n") + "\nwait 20\n",
                              {"data.bin"});
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_NE(o.errors.find("data.bin has been changed on disk since it was opened. Overwrite it with this document?"),
                  std::string::npos)
            << o.errors;
        bytes[0] = static_cast<std::uint8_t>(0xE0 | (bytes[0] & 0x0F));
        EXPECT_EQ(Bytes(dir / "data.bin"), overwrite ? bytes : theirs) << overwrite;
    }
}

// Coming back to the program after another one changed the file: it offers to reload it,
// and says so when edits would be lost.
TEST_F(ProgramTest, ComingBackToAFileChangedOnDiskOffersToReloadIt) {
    const std::vector<std::uint8_t> theirs{0x02, 0x00, 0x00, 0x00, 0x41, 0x42};
    struct Case {
        bool edited;
        bool reload;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.edited) + std::to_string(c.reload));
        auto bytes = Pattern(20);
        Write(dir / "data.bin", bytes);
        fs::remove(dir / "copy.bin");
        const Outcome o = Run(std::string(c.edited ? std::string(CLICK_FIRST_DIGIT) + "\ntype f\n" : "") +
                                  "deactivate\nclipboard-binary 020000004142\nclipboard-save BinaryData data.bin\n"
                                  "activate\nwait 20\nkey " + (c.reload ? "y" : "n") + "\nwait 20\n"
                                  "file copy.bin\nkey alt+f a\nwait 20\n",
                              {"data.bin"});
        ASSERT_EQ(o.status, 0) << o.errors;
        EXPECT_NE(o.errors.find("data.bin has been changed on disk by another program. Reload it?"), std::string::npos)
            << o.errors;
        EXPECT_EQ(o.errors.find("would be lost") != std::string::npos, c.edited) << o.errors;
        if (c.edited) bytes[0] = static_cast<std::uint8_t>(0xF0 | (bytes[0] & 0x0F));
        EXPECT_EQ(Bytes(dir / "copy.bin"), c.reload ? theirs : bytes);
        EXPECT_EQ(Bytes(dir / "data.bin"), theirs);
    }
}

}  // namespace
