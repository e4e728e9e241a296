// talmiron-scan, run as a user runs it.
#include "tests/host/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

namespace talmiron::stand_in {
namespace {

namespace fs = std::filesystem;

// Runs the built scanner through the shell on files in a scratch folder and compares its exit
// code, standard output and standard error with what a user should see. Tests go through the
// fixture's run, which captures both streams in hidden files of that folder and reads them back.
// The exit code is 1 once something is found or suspicious, even if another file failed, 2 for
// failures or bad options otherwise, and 0 for a clean run.
constexpr std::string_view clean_page = "<html><body><p>Hello</p></body></html>";
// These need no keyword, so they hold whatever texts are shipped.
constexpr std::string_view hostile_page = "<script language=javascript.encode>x</script>"; // rule 264
// The %65 and the escape byte in the address matter to the verbose test, which expects the first
// untouched and the second spelled out.
constexpr std::string_view suspicious_page =                                               // rule 136, from level 2 on
    "<html><iframe src=\"http://%65xample.com/\x1b\" width=1 height=1></iframe><body></body></html>";

struct answer {
    int exit_code = 0;
    std::string output;
    std::string complaints;
};

// GoogleTest builds a new fixture for each test, so files that one test adds are not there for the
// next.
struct talmiron_scan : testing::Test {
    talmiron_scan() {
        folder.write("clean.html", clean_page);
        folder.write("hostile.html", hostile_page);
        folder.write("suspicious.html", suspicious_page);
    }

    // The arguments pass through the shell, in the scratch folder.
    answer run(const std::string& arguments, const std::string& program = SCANNER_PROGRAM) const {
        // The redirections stand before the arguments because the shell applies them from left to
        // right: an argument such as >/dev/full then overrides .output. A scan that hangs is ended
        // after 60 seconds and gives the exit code of timeout, 124, which no test expects.
        const std::string command = "cd '" + (folder / "").string() + "' && timeout 60 " PROGRAM_EMULATOR " '" +
                                    program + "' >.output 2>.complaints " + arguments;
        const int status = std::system(command.c_str()); // NOLINT(cert-env33-c, concurrency-mt-unsafe)
        return {WEXITSTATUS(status), contents(".output"), contents(".complaints")};
    }

    // A file that cannot be opened reads as an empty string.
    std::string contents(std::string_view name) const {
        std::ifstream file(folder / name);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    scratch_folder folder;
};

TEST_F(talmiron_scan, prints_a_line_for_each_file_and_a_summary) {
    const answer scan = run("hostile.html missing suspicious.html clean.html");
    EXPECT_EQ(scan.output, "hostile.html: Web.PackedScript FOUND\n"
                           "missing: No such file or directory ERROR\n"
                           "suspicious.html: Web.Suspect.Score SUSPICIOUS\n"
                           "clean.html: OK\n"
                           "Summary: 1 clean, 1 found, 1 suspicious, 1 failed\n");
    EXPECT_EQ(scan.exit_code, 1);
}

TEST_F(talmiron_scan, hands_its_options_to_the_module) {
    // The same bytes are hostile with one origin and harmless with another, so the exit code shows
    // whether the option got through.
    folder.write("binary_in_pdf", "?????" + std::string(hostile_page));
    folder.write("hostile_in_chm", "<html><object classid=a codebase=b></object></html>");
    // Rows come in groups that differ in one option. Disabling 264 still leaves the suspicious
    // page to give 1; it takes 136 as well to reach 0.
    const std::pair<std::string, int> exit_codes[] = {
        {"suspicious.html", 1},
        {"suspicious.html --level 1", 0},
        {"--level -1 hostile.html", 1},
        {"--disable 264 hostile.html suspicious.html", 1},
        {"--disable 264 --disable 136 hostile.html suspicious.html", 0},
        {"--origin swf binary_in_pdf", 1},
        {"--origin pdf binary_in_pdf", 0},
        {"--origin chm hostile_in_chm", 1},
        {"hostile_in_chm", 0},
    };
    for (const auto& [arguments, exit_code] : exit_codes)
        EXPECT_EQ(run(arguments).exit_code, exit_code) << arguments;
}

TEST_F(talmiron_scan, shows_urls_and_rule_numbers_when_verbose) {
    const answer scan = run("--verbose suspicious.html");
    EXPECT_TRUE(scan.output.starts_with("suspicious.html: Web.Suspect.Score SUSPICIOUS\n"
                                        "  iframe: http://%65xample.com/\\x1b\n"
                                        "  rules: "))
        << scan.output;
    // The rest of the list is left open, so other rules may join it without breaking the test.
    EXPECT_NE(scan.output.find(" 136"), std::string::npos) << scan.output;
}

TEST_F(talmiron_scan, walks_folders_in_order_and_follows_only_named_links) {
    // Created out of order on purpose to prove the sorting, which goes by byte value: the capital
    // C comes before a.
    for (const char* name : {"site/b", "site/a/z", "site/C", "site/a/y", "site/d"})
        folder.write(name, clean_page);
    folder.write("site/empty", "");
    fs::create_symlink("../clean.html", folder / "site/link");
    // The link leads back to site itself, so a walk that followed it would meet the same files
    // again.
    fs::create_directory_symlink(".", folder / "site/loop");

    // site/link is skipped during the walk but scanned when named, hence six files plus one, and
    // two links skipped.
    const answer scan = run("site site/link");
    EXPECT_EQ(scan.output, "site/C: OK\nsite/a/y: OK\nsite/a/z: OK\nsite/b: OK\nsite/d: OK\nsite/empty: OK\n"
                           "site/link: OK\n"
                           "Summary: 7 clean, 0 found, 0 suspicious, 0 failed, 2 links skipped\n");
    EXPECT_EQ(scan.complaints, "");
    EXPECT_EQ(scan.exit_code, 0);
}

TEST_F(talmiron_scan, goes_on_after_files_it_cannot_read) {
    // Opening a pipe that nobody writes to can block, so the scanner has to look at the kind of
    // file first.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink("cycle", folder / "cycle");

    // Permissions do not stop root, but the start of a process's own memory is a regular file that nobody can read.
    const answer scan = run("missing pipe /dev/zero cycle /proc/self/mem clean.html");
    EXPECT_EQ(scan.output, "missing: No such file or directory ERROR\n"
                           "pipe: Not a regular file ERROR\n"
                           "/dev/zero: Not a regular file ERROR\n"
                           "cycle: Too many levels of symbolic links ERROR\n"
                           "/proc/self/mem: Input/output error ERROR\n"
                           "clean.html: OK\n"
                           "Summary: 1 clean, 0 found, 0 suspicious, 5 failed\n");
    EXPECT_EQ(scan.exit_code, 2);

    // Every write to /dev/full fails for lack of space, so a clean page still ends in 2 when its
    // result cannot be printed.
    EXPECT_EQ(run("clean.html >/dev/full").exit_code, 2);
}

TEST_F(talmiron_scan, scans_a_file_too_large_to_read_whole) {
    // The hostile tag sits at the very start of 64 GiB, and the scan has to end within the time
    // limit of run.
    folder.write_sparse("huge", hostile_page, 64ULL << 30U, "end");
    EXPECT_TRUE(run("huge").output.starts_with("huge: Web.PackedScript FOUND\n"));
}

TEST_F(talmiron_scan, escapes_control_bytes_in_paths) {
    // Unescaped, this name would print a false OK line of its own. The pair c2 9b is a control
    // character in UTF-8 and gets escaped, while c4 9b is a letter that merely shares the second
    // byte and stays.
    folder.write("odd/x: OK\n\x1b[2J\x7f\xc2\x9b \xc2\xa3\xc4\x9b", clean_page);
    const answer scan = run("odd");
    EXPECT_TRUE(scan.output.starts_with("odd/x: OK\\x0a\\x1b[2J\\x7f\\xc2\\x9b \xc2\xa3\xc4\x9b: OK\n")) << scan.output;
}

TEST_F(talmiron_scan, scans_nothing_after_a_bad_option) {
    // Some rows name a good file before the bad option, and still nothing is printed: the whole
    // command line is checked before the first scan. 4294967296 is one more than 32 bits can hold.
    for (const char* arguments :
         {"", "--verbose", "clean.html --fast", "clean.html --level", "--level 5 clean.html", "--level -2 clean.html",
          "--level 2x clean.html", "--level '' clean.html", "--origin zip clean.html", "--disable -1 clean.html",
          "--disable 4294967296 clean.html"}) {
        const answer scan = run(arguments);
        EXPECT_EQ(scan.exit_code, 2) << arguments;
        EXPECT_EQ(scan.output, "") << arguments;
        EXPECT_TRUE(scan.complaints.starts_with("talmiron-scan: ")) << arguments;
    }

    const answer help = run("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: talmiron-scan"));

    // After the two dashes, --help is a file name. The -1 before them is the value of --level, not
    // an option.
    folder.write("--help", clean_page);
    EXPECT_TRUE(run("--level -1 -- --help").output.starts_with("--help: OK\n"));
}

TEST_F(talmiron_scan, finds_the_module_where_it_was_installed) {
    const fs::path prefix = folder / "prefix";
    const std::string install =
        "'" CMAKE_PROGRAM "' --install '" BUILD_FOLDER "' --prefix '" + prefix.string() + "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0); // NOLINT(cert-env33-c, concurrency-mt-unsafe)
    EXPECT_TRUE(fs::exists(prefix / "include/talmiron.h"));

    // Started through a link from another folder, the program must find its module from its real
    // place, not from where the link lies.
    fs::create_symlink(prefix / "bin/talmiron-scan", folder / "linked");
    EXPECT_EQ(run("clean.html", "./linked").exit_code, 0);

    // A bare copy has no module near it, so the run must fail with a message that names the
    // module.
    fs::copy_file(prefix / "bin/talmiron-scan", folder / "alone");
    const answer alone = run("clean.html", "./alone");
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_TRUE(alone.complaints.starts_with("talmiron-scan: quarndel.so is neither in")) << alone.complaints;
}

} // namespace
} // namespace talmiron::stand_in
