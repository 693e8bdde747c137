// SPDX-License-Identifier: GPL-3.0-or-later
// The CSF app's library of texts and pictures as data: which button opens which text resource
// into which rich-text view, on which page, with which picture. Captions are the buttons' own
// texts, with their leading and trailing spaces.
#pragma once

#include "csf_app/pages/csf_pages.h"
#include "csf_app/pages/teaching_topic.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace csf {

// A text: the resource it is loaded from (names compared without regard to case) and the
// read-only rich-text view that shows it.
struct TextRef {
    std::string_view resource;
    std::string_view view;
};

// A button that opens a page of PageControlSorelgram: the sixteen disease buttons of
// TabDifferentialDiagnostic and the quotient-diagram introduction of the tutorial page.
struct SorelgramButton {
    std::string_view button; // control name, e.g. "CornerButton33"
    std::string_view caption;
    TextRef text; // shown on tab 0 of the page's two-tab control
    SorelgramPage page;
    std::string_view pageName;   // e.g. "PageADL"
    std::string_view tabControl; // the page's two-tab control, e.g. "TCADL"
    std::string_view picture;    // the image control on tab 1, e.g. "ADL_Image"
    std::string_view pictureTab; // caption of tab 1
    // Whether tab 0 is selected and pending repaints run before the page is switched
    // (all but "Psychiatric Diseases").
    bool selectsCommentFirst;
};

// A page of the comments pager on the "Comments" work page and the text it shows.
struct CommentText {
    CommentPage page;
    std::string_view pageName; // e.g. "PageTraps"
    TextRef text;
};

// A button of the "BASIC Data Interpretations" page: the comment pages whose texts it loads
// (none, one or two) before it opens its teaching topic.
struct BasicDataButton {
    std::string_view button;
    std::string_view caption;
    std::array<CommentPage, 2> pages;
    int pageCount;
    TeachingTopic topic;
    std::span<const CommentPage> loads() const { return {pages.data(), static_cast<std::size_t>(pageCount)}; }
};

// A start-page button that opens a page of PageControlReferenz.
struct ReferenceButton {
    std::string_view button;
    std::string_view caption;
    TextRef text;
    int pageIndex; // index in PageControlReferenz
};

// The disease-pattern menu from top to bottom (alphabetical by caption).
std::span<const SorelgramButton> diseaseButtons();
// "Quotient diagram - Sorelgram" (CornerButton12) on the tutorial page.
const SorelgramButton& sorelgramIntroButton();
// The eight comment pages with their texts.
std::span<const CommentText> commentTexts();
const CommentText& commentText(CommentPage page);
// The "BASIC Data Interpretations" buttons from top to bottom.
std::span<const BasicDataButton> basicDataButtons();
// "References", "Editorial", "Preface" of the start page.
std::span<const ReferenceButton> referenceButtons();
// The disease-pattern menu's text, loaded into its view when the window is built.
TextRef startText();
// The help text of the tool-bar button "Help".
TextRef helpText();
// Every text of the library once, in the order of the lists above.
std::vector<TextRef> allTexts();

} // namespace csf
