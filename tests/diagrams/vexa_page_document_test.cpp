// The CSF app's VEXA page: the patient's symbol has the Ig(X) marker's size from the first drawing on.
#include "vexa_page_document.h"

#include <gtest/gtest.h>

namespace csf {
namespace {

TEST(VexaPageDocument, SymbolHasItsSizeWithoutAnIgxDrawingBefore) {
    const std::string doc = Show_VEXA_Diagram("20,0", "5,0", ',');
    // Centre (4734, 15665), size 500: a filled circle, then its lines to both axes.
    EXPECT_NE(doc.find("<rect x=\"4484\" y=\"15415\" rx=\"4984\" ry=\"15915\" width=\"500\" height=\"500\" "
                       "style=\"fill:black;stroke:black;stroke-width:5;opacity:1.0\""),
              std::string::npos);
    EXPECT_NE(doc.find("d=\"M 4734,15665 L 4734,20000\""), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 8), "</svg>\r\n");
}

} // namespace
} // namespace csf
