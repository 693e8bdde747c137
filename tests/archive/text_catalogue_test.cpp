#include "text_catalogue.h"

#include "spinora3_resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace csf {
namespace {

TEST(TextCatalogue, EveryTextAndPictureIsAResourceOfTheProgram) {
    const auto& resources = spinora3_resources();
    std::set<std::string_view> names, views;
    for (const TextRef& t : all_texts()) {
        EXPECT_TRUE(resources.find(t.resource)) << t.resource;
        names.insert(t.resource);
        views.insert(t.view);
    }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(views.size(), 30u);
    EXPECT_EQ(all_texts().size(), 30u);
    std::set<std::string_view> pictures;
    for (const SorelgramButton& b : disease_buttons())
        pictures.insert(b.picture);
    pictures.insert(sorelgram_intro_button().picture);
    EXPECT_EQ(pictures.size(), 17u);
    for (std::string_view p : pictures)
        EXPECT_TRUE(resources.find(p)) << p;
}

TEST(TextCatalogue, EachDiseasePageHoldsATabControlOfItsOwnName) {
    std::set<SorelgramPage> pages;
    for (const SorelgramButton& b : disease_buttons()) {
        ASSERT_TRUE(b.pageName.starts_with("Page")) << b.pageName;
        EXPECT_EQ("TC" + std::string(b.pageName.substr(4)), b.tabControl);
        EXPECT_EQ(b.pictureTab, b.text.resource == "Abscess" ? "Sorelgram" : "Ig(X) Sorelgram");
        EXPECT_EQ(b.selectsCommentFirst, b.caption != "Psychiatric Diseases");
        pages.insert(b.page);
    }
    EXPECT_EQ(pages.size(), 16u);
    EXPECT_FALSE(pages.contains(SorelgramPage::PageSorelgram));
}

TEST(TextCatalogue, EachCommentPageHoldsTheViewOfItsStem) {
    ASSERT_EQ(comment_texts().size(), 8u);
    for (const CommentText& c : comment_texts()) {
        EXPECT_EQ(&comment_text(c.page), &c);
        ASSERT_TRUE(c.pageName.starts_with("Page"));
        std::string stem(c.pageName.substr(4)), view(c.text.view.substr(3));
        for (std::string* s : {&stem, &view})
            for (char& ch : *s)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(view, stem) << c.pageName;
    }
}

} // namespace
} // namespace csf
