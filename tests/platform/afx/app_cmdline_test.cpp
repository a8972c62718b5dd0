/*
 * Checks how ParseCommandLineArguments turns an argument vector into a shell command and a file
 * name. A table of cases runs through one parameterized test that compares both results. A second
 * test overrides ParseParam to record which calls the parser makes and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/cmdline.h"

namespace {

struct CommandLineCase {
    std::vector<const char*> args;  // after the program name
    CCommandLineInfo::ShellCommand command;
    std::string fileName;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, Parses) {
    const auto& c = GetParam();
    // The cases list only what follows the program name, so it is put in front here; the empty
    // case still passes an argc of 1.
    std::vector<const char*> argv{"corvanectrl"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CCommandLineInfo info;
    ParseCommandLineArguments(info, static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(info.shellCommand, c.command);
    EXPECT_EQ(info.fileName, c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, CCommandLineInfo::ShellCommand::FileNew, ""},
        CommandLineCase{{"data.bin"}, CCommandLineInfo::ShellCommand::FileOpen, "data.bin"},
        CommandLineCase{{"/tmp/a b.bin", "second"}, CCommandLineInfo::ShellCommand::FileOpen,
                        "/tmp/a b.bin"},
        CommandLineCase{{"--headless", "x.bin"}, CCommandLineInfo::ShellCommand::FileOpen, "x.bin"},
        CommandLineCase{{"-v"}, CCommandLineInfo::ShellCommand::FileNew, ""},
        CommandLineCase{{"--", "-dash.bin"}, CCommandLineInfo::ShellCommand::FileOpen, "-dash.bin"},
        CommandLineCase{{"-"}, CCommandLineInfo::ShellCommand::FileOpen, "-"}));

// Options reach ParseParam as flags without their dashes, so an application can add its own.
TEST(CommandLineFlags, ReachParseParamAsFlags) {
    struct Recorder : CCommandLineInfo {
        std::vector<std::string> seen;
        void ParseParam(const char* param, BOOL flag, BOOL last) override {
            // One string holds the kind, the text and the last marker: "-q" in the middle becomes
            // "flag:q", the final "file" becomes "arg:file!".
            seen.push_back(std::string(flag ? "flag:" : "arg:") + param + (last ? "!" : ""));
            // The override only listens; the base call keeps the normal handling, which the
            // fileName check below relies on.
            CCommandLineInfo::ParseParam(param, flag, last);
        }
    } info;
    const char* argv[] = {"prog", "--mode", "-q", "file"};
    ParseCommandLineArguments(info, 4, argv);
    EXPECT_EQ(info.seen, (std::vector<std::string>{"flag:mode", "flag:q", "arg:file!"}));
    EXPECT_EQ(info.fileName, "file");
}

}  // namespace
