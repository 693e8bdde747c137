// SPDX-License-Identifier: GPL-3.0-or-later
// spinora3-batch --igx/--vexa: the documents of example case 5 as the CSF app's pages draw them,
// PNG pictures, and refusal to overwrite the record file.
#include "csf_app/diagrams/igx_document.h"
#include "csf_app/diagrams/vexa_page_document.h"
#include "tests/tools/spinora3_batch/batch_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using namespace batch_test;

const fs::path kCase5 = fs::path(TEST_DATA_DIR) / "case5.json";

RunResult run(const std::string& args) {
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string word; in >> word;)
        words.push_back(word);
    return batch_test::run(words);
}

TEST(Spinora3BatchDiagrams, DocumentsOfExampleCase5) {
    const fs::path igx = scratchFile("case5_igx.svg"), vexa = scratchFile("case5_vexa.svg");
    const RunResult r = run("--igx " + igx.string() + " --vexa=" + vexa.string() + " " + kCase5.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"VEXA_Q\": 605.0"), std::string::npos);
    // The entry page shows the recalculated quotients with one decimal and the age 50.
    EXPECT_EQ(slurp(igx), csf::Bilde_IgX_Grafik({"4.8", "6.5", "1.2", "0.4", "50"}, '.').text);
    EXPECT_NE(slurp(igx).find("d=\"M 120,"), std::string::npos);
    // The VEXA page: symbol size 50 x 10.
    const std::string page = slurp(vexa);
    EXPECT_EQ(page, csf::Show_VEXA_Diagram("605.0", "4.8", '.'));
    EXPECT_NE(page.find("width=\"500\" height=\"500\""), std::string::npos);
}

TEST(Spinora3BatchDiagrams, AgeLineUsesTheHeldAge) {
    const fs::path input = scratchFile("old.json");
    std::ofstream(input) << R"({"AGE":150,"ALB_Q":13,"IGG_Q":5})";
    const fs::path igx = scratchFile("old_igx.svg");
    const RunResult r = run("--igx " + igx.string() + " " + input.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(igx), csf::Bilde_IgX_Grafik({"13.0", "5.0", "", "", "120"}, '.').text);
    // The black age line stands at the limit 12 of 120 years (x 545), not at 14 (x 582).
    EXPECT_NE(slurp(igx).find("stroke=\"black\" stroke-width=\"6\" stroke-linejoin=\"round\" d=\"M 545,"),
              std::string::npos);
}

TEST(Spinora3BatchDiagrams, AgeLineOfAnInfantComesFromTheTwoDates) {
    const fs::path input = scratchFile("infant.json"), igx = scratchFile("infant_igx.svg");
    std::ofstream(input) << R"({"ALB_C": 300, "ALB_S": 25, "AGE": 0, "Geburtsdatum": "2023-01-10",
                               "SAMPLE_DATE": "2023-05-10"})";
    const RunResult r = run("--igx " + igx.string() + " " + input.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(igx), csf::Bilde_IgX_Grafik({"12.0", "", "", "", "0.328767"}, '.').text);
    EXPECT_NE(slurp(igx), csf::Bilde_IgX_Grafik({"12.0", "", "", "", "0"}, '.').text);
}

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    auto be32 = [&](std::size_t at) {
        return (std::uint8_t(bytes[at]) << 24) | (std::uint8_t(bytes[at + 1]) << 16) |
               (std::uint8_t(bytes[at + 2]) << 8) | std::uint8_t(bytes[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(Spinora3BatchDiagrams, PngNamesGetRenderedPictures) {
    const fs::path igx = scratchFile("case5_igx.PNG"), vexa = scratchFile("case5_vexa.png");
    const RunResult r = run("--igx " + igx.string() + " --vexa " + vexa.string() + " " + kCase5.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string a = slurp(igx), b = slurp(vexa);
    ASSERT_GT(a.size(), 24u);
    ASSERT_GT(b.size(), 24u);
    EXPECT_EQ(a.substr(1, 3), "PNG");
    EXPECT_EQ(pngSize(a), (std::pair{500, 1400}));
    EXPECT_EQ(pngSize(b), (std::pair{600, 1100}));
}

TEST(Spinora3BatchDiagrams, RefusesBadOutputs) {
    const fs::path input = scratchFile("own_record.json");
    fs::copy_file(kCase5, input);
    const fs::path elsewhere = scratchDir() / "." / "own_record.json";
    const struct {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"--igx " + input.string() + " " + input.string(), 2, "would overwrite the record file"},
        {"--vexa " + elsewhere.string() + " " + input.string(), 2, "would overwrite the record file"},
        {"--igx x.svg --vexa x.svg " + input.string(), 2, "name the same file"},
        {input.string() + " --igx", 2, "needs a value"},
        {"--igx /nonexistent-folder/a.svg " + input.string(), 1, "cannot write /nonexistent-folder/a.svg"},
        {"--vexa /nonexistent-folder/b.png " + input.string(), 1, "/nonexistent-folder/b.png"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(slurp(input), slurp(kCase5));
}

// A link named like a fixed temporary name, or at the diagram's own name, is replaced, never
// followed: the file it points to stays as it was.
TEST(Spinora3BatchDiagrams, LinksBesideOrAtTheTargetAreNotFollowed) {
    const fs::path victim = scratchFile("victim.txt");
    std::ofstream(victim) << "victim";
    for (const char* name : {"linked.svg", "linked.png"}) {
        const fs::path target = scratchFile(name), temporary = scratchFile(std::string(name) + ".tmp");
        fs::create_symlink(victim, temporary);
        fs::create_symlink(victim, target);
        const RunResult r = run("--igx " + target.string() + " " + kCase5.string());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(fs::is_symlink(target)) << name;
        EXPECT_TRUE(fs::is_symlink(temporary)) << name;
        EXPECT_EQ(slurp(victim), "victim") << name;
    }
}

} // namespace
