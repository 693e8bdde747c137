// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the patients of a teaching picture into the Ig(X) Sorelgram.
#include "teaching_sorelgram.h"

#include "igx_curves.h"
#include "igx_fragments.h"
#include "igx_geometry.h"
#include "spinora3_resources.h"
#include "svg_text.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace csf {
namespace {

struct Panel {
    IGX_art art;
    double Teaching_Patient::*quotient;
};

constexpr std::array<Panel, 3> Panels = {{
    {IGX_art::I_IgG, &Teaching_Patient::qIgG},
    {IGX_art::I_IgA, &Teaching_Patient::qIgA},
    {IGX_art::i_IgM, &Teaching_Patient::qIgM},
}};

// The upper limit and the intrathecal-fraction lines.
constexpr std::array<int, 5> Fraction_Line_Codes = {0, 2, 4, 6, 8};
// The same lines as multiples of the upper limit, for keeping labels off them.
constexpr std::array<double, 5> Fraction_Line_Factors = {1, 1.2, 5.0 / 3.0, 2.5, 5};

// Markers closer than this are drawn as one and share one label ("2, 3").
constexpr std::int64_t Same_Place = 8;

// The diagram's own texts in each panel, relative to the panel's bottom edge: the tick labels of
// both axes, the axis titles with their "x 10^-3" and the fraction-line labels at the top.
constexpr std::array<Label_Box, 6> Panel_Texts = {{
    {50, -1100, 195, 0},       // tick labels of the vertical axis
    {50, -105, 1150, 0},       // ticks and tick labels of the horizontal axis
    {205, -950, 430, -815},    // the class title, "Q IgG"
    {205, -1070, 345, -1010},  // "x 10^-3" of the vertical axis
    {770, -1045, 1130, -1000}, // "80%", "60%", "40%"
    {715, -260, 1120, -95},    // the albumin title and "x 10^-3" of the horizontal axis
}};

// The lines are followed in steps of 1 % of the albumin quotient: points a few units apart.
constexpr double Line_Step = 1.01;
constexpr double First_Albumin = 1.5, Last_Albumin = 150; // the horizontal axis
constexpr double Lowest_Drawn = 0.3, Highest_Drawn = 150; // the vertical axis

constexpr std::string_view Marker_Fill = "rgb(31,78,121)";
// The template's page; a teaching picture widens it upwards by a band that holds its title.
constexpr std::string_view Page_Size = "height=\"340mm\" viewBox=\"0 0 1200 3400\"";
constexpr std::string_view Titled_Page_Size = "height=\"351mm\" viewBox=\"0 -110 1200 3510\"";
// The title is centred in the band, as large as its length allows.
constexpr std::int64_t Title_X = 600, Title_Baseline = -35;
constexpr int Title_Largest_Font = 80;
constexpr double Title_Width = 1150;      // the band's width less a margin
constexpr double Char_Per_Font = 0.58;    // average width of a bold character per font size
constexpr std::int64_t Frame_Margin = 10; // labels keep this far from the panel's frame

std::string marker(const Marker_Centre& c) {
    std::string out = "<circle cx=\"";
    svgtext::Append_Int(out, c.x);
    out += "\" cy=\"";
    svgtext::Append_Int(out, c.y);
    out += "\" r=\"";
    svgtext::Append_Int(out, Marker_Radius);
    out += "\" fill=\"";
    out += Marker_Fill;
    out += "\" stroke=\"white\" stroke-width=\"6\"/>";
    return out;
}

// The area of a panel that labels may use.
Label_Box label_frame(IGX_art panel) {
    const std::int64_t bottom = Offset_of(panel) + 50;
    return {50 + Frame_Margin, bottom - 1100 + Frame_Margin, 1150 - Frame_Margin, bottom - Frame_Margin};
}

std::string label(const Label_Place& place, const std::string& text) {
    return svgtext::Text({place.x, place.y, "50px", "bold", {}, place.anchor, false}, text);
}

std::string title_font_size(std::string_view title) {
    const std::size_t chars = utf8::countCharacters(title); // characters, not bytes
    const int fits = static_cast<int>(Title_Width /
                                      (Char_Per_Font * static_cast<double>(std::max<std::size_t>(chars, 1))));
    return std::to_string(std::min(Title_Largest_Font, fits)) + "px";
}

std::string with_title_band(std::string doc) {
    const std::size_t at = doc.find(Page_Size);
    if (at == std::string::npos)
        throw std::runtime_error(
            "the diagram template has no page size of 1200 x 3400 to widen for the title");
    return doc.replace(at, Page_Size.size(), Titled_Page_Size);
}

bool same_place(const Marker_Centre& a, const Marker_Centre& b) {
    const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < Same_Place * Same_Place;
}

std::vector<Label_Box> panel_texts(IGX_art panel) {
    const std::int64_t bottom = Offset_of(panel) + 50;
    std::vector<Label_Box> out;
    for (const Label_Box& b : Panel_Texts)
        out.push_back({b.left, bottom + b.top, b.right, bottom + b.bottom});
    return out;
}

// Points along the upper limit, the fraction lines and the lower limit of a panel.
std::vector<Marker_Centre> line_points(IGX_art panel) {
    std::vector<Marker_Centre> out;
    const auto add = [&](double qAlb, double q) {
        if (q >= Lowest_Drawn && q <= Highest_Drawn)
            out.push_back({svgtext::Round(diagramX(qAlb, panel)), svgtext::Round(diagramY(q, panel))});
    };
    for (double qAlb = First_Albumin; qAlb <= Last_Albumin; qAlb *= Line_Step) {
        const double upper = referenceQuotient(panel, IGX_Typ::I_Lim, qAlb);
        for (const double factor : Fraction_Line_Factors)
            add(qAlb, factor * upper);
        add(qAlb, referenceQuotient(panel, IGX_Typ::I_Low, qAlb));
    }
    return out;
}

std::string xml_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

Marker_Centre Teaching_Marker(IGX_art panel, const Teaching_Patient& patient) {
    const auto p =
        std::find_if(Panels.begin(), Panels.end(), [panel](const Panel& q) { return q.art == panel; });
    if (p == Panels.end())
        throw std::invalid_argument("the teaching pictures have panels for IgG, IgA and IgM only");
    return {svgtext::Round(diagramX(patient.qAlb, panel)),
            svgtext::Round(diagramY(patient.*p->quotient, panel))};
}

std::string patientMarks(IGX_art panel, const Teaching_Diagram& diagram) {
    struct Group {
        Marker_Centre first;
        std::string labels;
    };
    std::vector<Marker_Centre> centres;
    std::vector<Group> groups;
    std::string out;
    for (const Teaching_Patient& patient : diagram.patients) {
        const Marker_Centre c = Teaching_Marker(panel, patient);
        centres.push_back(c);
        out += marker(c);
        auto shared = std::find_if(groups.begin(), groups.end(),
                                   [&](const Group& g) { return same_place(g.first, c); });
        if (shared == groups.end())
            groups.push_back({c, patient.label});
        else
            shared->labels += ", " + patient.label;
    }
    const std::vector<Label_Box> texts = panel_texts(panel);
    const std::vector<Marker_Centre> lines = line_points(panel);
    const Label_Obstacles obstacles{centres, texts, lines};
    std::vector<Label_Box> taken;
    for (const Group& g : groups)
        out += label(Place_Label(g.first, g.labels.size(), label_frame(panel), obstacles, taken), g.labels);
    return out;
}

std::string buildTeachingSorelgram(std::string_view templateText, const Teaching_Diagram& diagram) {
    std::vector<std::string> entries;
    entries.push_back("<title>" + xml_escaped(diagram.title) + "</title>");
    const std::string titleFont = title_font_size(diagram.title);
    entries.push_back(svgtext::Text({Title_X, Title_Baseline, titleFont, "bold", {}, "middle", false},
                                    xml_escaped(diagram.title)));
    entries.push_back(axisTitles());
    for (const Panel& p : Panels) {
        for (const int code : Fraction_Line_Codes)
            entries.push_back(limitCurvePath(code, p.art));
        entries.push_back(lowerCurvePath(p.art));
    }
    for (const Panel& p : Panels)
        entries.push_back(percentLabels(p.art));
    for (const Panel& p : Panels)
        entries.push_back(patientMarks(p.art, diagram));

    std::string doc = with_title_band(std::string(templateText));
    if (!doc.empty() && doc.back() != '\n')
        doc += "\r\n";
    for (const std::string& e : entries)
        doc.append(e).append("\r\n");
    doc += "</svg>\r\n";
    return doc;
}

std::string buildTeachingSorelgram(std::string_view pictureName) {
    const res::ResourceTable& resources = spinora3_resources();
    return buildTeachingSorelgram(resources.get("Diagram"),
                                  Parse_Teaching_Data(resources.get(pictureName), pictureName));
}

} // namespace csf
