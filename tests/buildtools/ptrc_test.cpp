// The resource compiler as the build runs it: its exit status, its one error line, its outputs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "win/resource_table.h"

// Runs the built ptrc program as a child process and checks what it leaves behind. Each test gets
// a temporary folder of its own, writes its scripts there, calls run() and compares the exit
// status, the captured standard error and the output files. The folder is removed afterwards.
extern char** environ;

namespace {

namespace fs = std::filesystem;

class Ptrc : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ptrc-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, hence the writable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Runs ptrc with the arguments; answers its exit status, its standard error in `errors`.
    int run(std::vector<std::string> args, std::string& errors) const {
        // The program is looked up beside the running test binary, so both must be in one folder.
        const std::string program = fs::read_symlink("/proc/self/exe").parent_path() / "ptrc";
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        // These pointers reach into args, which must not change from here on; posix_spawn needs
        // the closing null.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string errors_file = path("stderr.txt");
        // Truncated for each run, so the file holds the output of the latest run alone.
        posix_spawn_file_actions_addopen(&actions, 2, errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        errors = read("stderr.txt");
        // A child ended by a signal gives -1, which no exit status (0 to 255) can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string folder_;
};

TEST_F(Ptrc, MalformedScriptGivesOneLineAndExitOne) {
    write("bad.rc", "// strings\nSTRINGTABLE\nBEGIN\n  1 \"fine\"\n  2 missing quotes\nEND\n");
    std::string errors;
    EXPECT_EQ(run({"-o", path("out.rsc"), path("bad.rc")}, errors), 1);
    // The bad entry is the script's fifth line, after the comment, STRINGTABLE, BEGIN and one good
    // string.
    EXPECT_EQ(errors, path("bad.rc") + ":5: expected a string, found 'missing'\n");
    EXPECT_FALSE(fs::exists(path("out.rsc")));
}

TEST_F(Ptrc, WritesTheTableAndItsInputs) {
    write("ids.h", "#define IDR_PAGE 115\n");
    write("page.html", "<html></html>");
    write("ok.rc", "#include \"ids.h\"\nIDR_PAGE HTML \"page.html\"\n");
    std::string errors;
    ASSERT_EQ(run({"-d", path("ok.d"), "-o", path("ok.rsc"), path("ok.rc")}, errors), 0) << errors;
    const std::string table = read("ok.rsc");
    auto parsed = win::ResourceTable::parse({reinterpret_cast<const BYTE*>(table.data()), table.size()});
    ASSERT_TRUE(parsed);
    EXPECT_NE(parsed->find(win::ResourceKey::of(win::kTypeHtml), win::ResourceKey::of(115)), nullptr);
    // The rule's target is the -o path, followed by the script, the header and the page it names.
    EXPECT_EQ(read("ok.d"), path("ok.rsc") + ": \\\n  " + path("ok.rc") + " \\\n  " + path("ids.h") + " \\\n  " +
                                path("page.html") + "\n");
}

TEST_F(Ptrc, UsageErrors) {
    std::string errors;
    EXPECT_EQ(run({}, errors), 2);
    EXPECT_EQ(run({"-o"}, errors), 2);
    EXPECT_EQ(run({"--what", "x.rc"}, errors), 2);
    // Status 2 is for a bad command line; an unreadable script gives 1, with 0 as its line number.
    EXPECT_EQ(run({"-o", path("x.rsc"), path("missing.rc")}, errors), 1);
    EXPECT_EQ(errors, path("missing.rc") + ":0: cannot read the script\n");
}

}  // namespace
