// The text library of both programs: every text of the CSF app's catalogue is found by name in any
// letter case, reads as a finished page of the teaching book, names no person or product, and every
// picture a text shows is a resource of the same program.
#include "spinora3_resources.h"
#include "vexa_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// clang-format off
// The thirty texts of the CSF app, as the program passes their names.
constexpr std::string_view Catalogue[] = {
    "BloodCSFBarrier", "Immunglobulin", "Immunglobulin_2", "IntrathealIgG", "Polyspecific",
    "BloodCont", "Diff", "Traps", "SorelComments", "Sorelgram_Interpretation",
    "ADL", "Meningitis", "Abscess", "Facial_Nerve", "Polyradiculitis", "Haemorrhage", "Herpes",
    "Lymphoma", "Meningeosis", "MS", "Neuroborreliosis", "Syphilis", "Neurotryp", "Tuberculosis",
    "Opportunistic", "Psychiatric", "References", "Editorial", "Preface", "Help"};

// The one text that is only a heading.
constexpr std::string_view Heading_Only = "Immunglobulin_2";

// Words that mark an unfinished text.
constexpr std::string_view Placeholder_Words[] = {"lorem", "ipsum", "todo", "fixme", "tbd", "tba",
                                                  "xxx", "placeholder", "dummy"};
constexpr std::string_view Placeholder_Marks[] = {"{{", "}}", "???", "[...]", "<insert"};

// People and products the texts must not name: authors of the field's literature, makers of
// laboratory kits and of the software the programs are built with.
constexpr std::string_view Denied_Names[] = {
    "Felgenhauer", "Tibbling", "Kabat", "Freedman", "McDonald", "Jarius", "Presslauer", "Senel",
    "Leurs", "Microsoft", "FireMonkey", "RiverSoft", "DevExpress", "JVCL", "kbmMemTable", "OExport",
    "LibreOffice", "OpenOffice", "SPSS", "GraphPad", "Siemens", "Roche", "Freelite", "Qt", "librsvg",
    "FreeXL", "SQLite"};

// clang-format on

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// The text a reader sees: markup and character references replaced by blanks.
std::string visible_text(std::string_view html) {
    static const std::regex markup("<[^>]*>|&[#a-zA-Z0-9]+;");
    return std::regex_replace(std::string(html), markup, " ");
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text + ' ') {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(lower(word));
            word.clear();
        }
    }
    return out;
}

bool has_word(const std::vector<std::string>& ws, std::string_view w) {
    return std::find(ws.begin(), ws.end(), lower(w)) != ws.end();
}

struct Text {
    std::string name;
    std::string_view html;
    const res::ResourceTable* table;
};

// Every HTML text of both programs, the help of the cohort program included.
std::vector<Text> all_texts() {
    std::vector<Text> out;
    for (const res::ResourceTable* table : {&spinora3_resources(), &vexa_resources()})
        for (std::string_view name : table->names()) {
            const res::Resource* r = table->entry(name);
            if (r->fileName.ends_with(".html"))
                out.push_back({std::string(name), r->data, table});
        }
    return out;
}

TEST(TextCatalogue, EveryNameIsFoundInAnyLetterCase) {
    for (std::string_view name : Catalogue)
        for (const std::string& asked : {std::string(name), lower(name), upper(name)}) {
            const auto text = spinora3_resources().find(asked);
            ASSERT_TRUE(text.has_value()) << asked;
            EXPECT_FALSE(words(visible_text(*text)).empty()) << asked;
        }
}

TEST(TextCatalogue, TheCohortHelpIsFoundInAnyLetterCase) {
    for (std::string_view asked : {"HELP", "help", "Help"}) {
        const auto text = vexa_resources().find(asked);
        ASSERT_TRUE(text.has_value()) << asked;
        EXPECT_GT(words(visible_text(*text)).size(), 900u) << asked;
    }
}

TEST(TextCatalogue, EachPageHasTheLengthOfATeachingText) {
    for (std::string_view name : Catalogue) {
        const std::size_t n = words(visible_text(spinora3_resources().get(name))).size();
        if (name == Heading_Only) {
            EXPECT_GT(n, 0u) << name;
            EXPECT_LT(n, 20u) << name;
        } else {
            EXPECT_GE(n, 300u) << name;
            EXPECT_LE(n, 900u) << name;
        }
    }
}

TEST(TextCatalogue, NoTextIsUnfinished) {
    for (const Text& t : all_texts()) {
        const std::string seen = visible_text(t.html);
        const std::vector<std::string> ws = words(seen);
        for (std::string_view w : Placeholder_Words)
            EXPECT_FALSE(has_word(ws, w)) << t.name << " contains \"" << w << "\"";
        for (std::string_view m : Placeholder_Marks)
            EXPECT_EQ(lower(t.html).find(m), std::string::npos) << t.name << " contains \"" << m << "\"";
    }
}

TEST(TextCatalogue, NoTextNamesAPersonOrAProduct) {
    for (const Text& t : all_texts()) {
        const std::vector<std::string> ws = words(visible_text(t.html));
        for (std::string_view name : Denied_Names)
            EXPECT_FALSE(has_word(ws, name)) << t.name << " names \"" << name << "\"";
    }
}

TEST(TextCatalogue, EveryPictureOfATextIsAResourceOfTheSameProgram) {
    static const std::regex picture("<img[^>]*src=\"([^\"]+)\"", std::regex::icase);
    for (const Text& t : all_texts()) {
        const std::string html(t.html);
        for (std::sregex_iterator it(html.begin(), html.end(), picture), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const auto data = t.table->find(name);
            ASSERT_TRUE(data.has_value()) << t.name << " shows the missing picture " << name;
            EXPECT_FALSE(data->empty()) << name;
        }
    }
}

TEST(TextCatalogue, TheCheckerSeesWhatItLooksFor) {
    // The helpers behind the tests above: markup is not text, names are found as whole words only.
    const std::vector<std::string> ws =
        words(visible_text("<p style=\"todo\">A &amp; Lorem<b>ipsum</b></p>"));
    EXPECT_EQ(ws, (std::vector<std::string>{"a", "lorem", "ipsum"}));
    EXPECT_FALSE(has_word(words("Quotient"), "Qt"));
    EXPECT_TRUE(has_word(words("made with Qt."), "qt"));
}

} // namespace
