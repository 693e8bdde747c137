// SPDX-License-Identifier: GPL-3.0-or-later
// The text library of both programs and the CSF app's catalogue of it: every text of the catalogue
// is found by name in any letter case, reads as a finished page of the teaching book (the disease
// commentaries of the teaching pictures among them), names no person or product, and every picture
// a text or a page shows is a resource of the same program.
#include "csf_app/pages/text_catalogue.h"

#include "resources/spinora3/spinora3_resources.h"
#include "resources/vexa/vexa_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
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
constexpr std::string_view kHeadingOnly = "Immunglobulin_2";

// Words that mark an unfinished text.
constexpr std::string_view kPlaceholderWords[] = {"lorem", "ipsum", "todo", "fixme", "tbd", "tba",
                                                  "xxx", "placeholder", "dummy"};
constexpr std::string_view kPlaceholderMarks[] = {"{{", "}}", "???", "[...]", "<insert"};

// People and products the texts must not name: authors of the field's literature, makers of
// laboratory kits and of the software the programs are built with.
constexpr std::string_view kDeniedNames[] = {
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
std::string visibleText(std::string_view html) {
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

bool hasWord(const std::vector<std::string>& ws, std::string_view w) {
    return std::find(ws.begin(), ws.end(), lower(w)) != ws.end();
}

struct Text {
    std::string name;
    std::string_view html;
    const res::ResourceTable* table;
};

// Every HTML text of both programs, the help of the cohort program included.
std::vector<Text> everyHtmlText() {
    std::vector<Text> out;
    for (const res::ResourceTable* table : {&spinora3Resources(), &vexaResources()})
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
            const auto text = spinora3Resources().find(asked);
            ASSERT_TRUE(text.has_value()) << asked;
            EXPECT_FALSE(words(visibleText(*text)).empty()) << asked;
        }
}

TEST(TextCatalogue, TheCohortHelpIsFoundInAnyLetterCase) {
    for (std::string_view asked : {"HELP", "help", "Help"}) {
        const auto text = vexaResources().find(asked);
        ASSERT_TRUE(text.has_value()) << asked;
        EXPECT_GT(words(visibleText(*text)).size(), 900u) << asked;
    }
}

TEST(TextCatalogue, EachPageHasTheLengthOfATeachingText) {
    for (std::string_view name : Catalogue) {
        const std::size_t n = words(visibleText(spinora3Resources().get(name))).size();
        if (name == kHeadingOnly) {
            EXPECT_GT(n, 0u) << name;
            EXPECT_LT(n, 20u) << name;
        } else {
            EXPECT_GE(n, 300u) << name;
            EXPECT_LE(n, 900u) << name;
        }
    }
}

TEST(TextCatalogue, NoTextIsUnfinished) {
    for (const Text& t : everyHtmlText()) {
        const std::string seen = visibleText(t.html);
        const std::vector<std::string> ws = words(seen);
        for (std::string_view w : kPlaceholderWords)
            EXPECT_FALSE(hasWord(ws, w)) << t.name << " contains \"" << w << "\"";
        for (std::string_view m : kPlaceholderMarks)
            EXPECT_EQ(lower(t.html).find(m), std::string::npos) << t.name << " contains \"" << m << "\"";
    }
}

TEST(TextCatalogue, NoTextNamesAPersonOrAProduct) {
    for (const Text& t : everyHtmlText()) {
        const std::vector<std::string> ws = words(visibleText(t.html));
        for (std::string_view name : kDeniedNames)
            EXPECT_FALSE(hasWord(ws, name)) << t.name << " names \"" << name << "\"";
    }
}

TEST(TextCatalogue, EveryPictureOfATextIsAResourceOfTheSameProgram) {
    static const std::regex picture("<img[^>]*src=\"([^\"]+)\"", std::regex::icase);
    for (const Text& t : everyHtmlText()) {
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
    const std::vector<std::string> ws = words(visibleText("<p style=\"todo\">A &amp; Lorem<b>ipsum</b></p>"));
    EXPECT_EQ(ws, (std::vector<std::string>{"a", "lorem", "ipsum"}));
    EXPECT_FALSE(hasWord(words("Quotient"), "Qt"));
    EXPECT_TRUE(hasWord(words("made with Qt."), "qt"));
}

TEST(TextCatalogue, EveryTextAndPictureIsAResourceOfTheProgram) {
    const auto& resources = spinora3Resources();
    std::set<std::string_view> names, views;
    for (const csf::TextRef& t : csf::allTexts()) {
        EXPECT_TRUE(resources.find(t.resource)) << t.resource;
        names.insert(t.resource);
        views.insert(t.view);
    }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(views.size(), 30u);
    EXPECT_EQ(csf::allTexts().size(), 30u);
    EXPECT_EQ(names, (std::set<std::string_view>(std::begin(Catalogue), std::end(Catalogue))));
    std::set<std::string_view> pictures;
    for (const csf::SorelgramButton& b : csf::diseaseButtons())
        pictures.insert(b.picture);
    pictures.insert(csf::sorelgramIntroButton().picture);
    EXPECT_EQ(pictures.size(), 17u);
    for (std::string_view p : pictures)
        EXPECT_TRUE(resources.find(p)) << p;
}

TEST(TextCatalogue, EachDiseasePageHoldsATabControlOfItsOwnName) {
    std::set<csf::SorelgramPage> pages;
    for (const csf::SorelgramButton& b : csf::diseaseButtons()) {
        ASSERT_TRUE(b.pageName.starts_with("Page")) << b.pageName;
        EXPECT_EQ("TC" + std::string(b.pageName.substr(4)), b.tabControl);
        EXPECT_EQ(b.pictureTab, b.text.resource == "Abscess" ? "Sorelgram" : "Ig(X) Sorelgram");
        EXPECT_EQ(b.selectsCommentFirst, b.caption != "Psychiatric Diseases");
        pages.insert(b.page);
    }
    EXPECT_EQ(pages.size(), 16u);
    EXPECT_FALSE(pages.contains(csf::SorelgramPage::PageSorelgram));
}

TEST(TextCatalogue, EachCommentPageHoldsTheViewOfItsStem) {
    ASSERT_EQ(csf::commentTexts().size(), 8u);
    for (const csf::CommentText& c : csf::commentTexts()) {
        EXPECT_EQ(&csf::commentText(c.page), &c);
        ASSERT_TRUE(c.pageName.starts_with("Page"));
        std::string stem(c.pageName.substr(4)), view(c.text.view.substr(3));
        for (std::string* s : {&stem, &view})
            for (char& ch : *s)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(view, stem) << c.pageName;
    }
}

} // namespace
