// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the patients of a teaching picture into the Ig(X) Sorelgram.
#include "csf_app/teaching/teaching_sorelgram.h"

#include "csf_app/diagrams/diagram_description.h"
#include "csf_app/diagrams/igx_curves.h"
#include "csf_app/diagrams/igx_fragments.h"
#include "csf_app/diagrams/igx_geometry.h"
#include "resources/spinora3/spinora3_resources.h"
#include "utf8/utf8.h"
#include "vexa_diagram/svg_text.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace csf {
namespace {

struct Panel {
    IGX_art art;
    double TeachingPatient::*quotient;
};

constexpr std::array<Panel, 3> Panels = {{
    {IGX_art::I_IgG, &TeachingPatient::qIgG},
    {IGX_art::I_IgA, &TeachingPatient::qIgA},
    {IGX_art::i_IgM, &TeachingPatient::qIgM},
}};

// The upper limit and the intrathecal-fraction lines.
constexpr std::array<int, 5> kFractionLineCodes = {0, 2, 4, 6, 8};
// The same lines as multiples of the upper limit, for keeping labels off them.
constexpr std::array<double, 5> kFractionLineFactors = {1, 1.2, 5.0 / 3.0, 2.5, 5};

// Markers closer than this are drawn as one and share one label ("2, 3").
constexpr std::int64_t kSamePlace = 8;

// The diagram's own texts in each panel, relative to the panel's bottom edge: the tick labels of
// both axes, the axis titles with their "x 10^-3" and the fraction-line labels at the top.
constexpr std::array<LabelBox, 6> kPanelTexts = {{
    {50, -1100, 195, 0},       // tick labels of the vertical axis
    {50, -105, 1150, 0},       // ticks and tick labels of the horizontal axis
    {205, -950, 430, -815},    // the class title, "Q IgG"
    {205, -1070, 345, -1010},  // "x 10^-3" of the vertical axis
    {770, -1045, 1130, -1000}, // "80%", "60%", "40%"
    {715, -260, 1120, -95},    // the albumin title and "x 10^-3" of the horizontal axis
}};

// The lines are followed in steps of 1 % of the albumin quotient: points a few units apart.
constexpr double kLineStep = 1.01;
constexpr double kFirstAlbumin = 1.5, kLastAlbumin = 150; // the horizontal axis
constexpr double kLowestDrawn = 0.3, kHighestDrawn = 150; // the vertical axis

constexpr std::string_view kMarkerFill = "rgb(31,78,121)";
// The template's page; a teaching picture widens it upwards by a band that holds its title.
constexpr std::string_view kPageSize = "height=\"340mm\" viewBox=\"0 0 1200 3400\"";
constexpr std::string_view kTitledPageSize = "height=\"351mm\" viewBox=\"0 -110 1200 3510\"";
// The title is centred in the band, as large as its length allows.
constexpr std::int64_t kTitleX = 600, kTitleBaseline = -35;
constexpr int kTitleLargestFont = 80;
constexpr double kTitleWidth = 1150;      // the band's width less a margin
constexpr double kCharPerFont = 0.58;     // average width of a bold character per font size
constexpr std::int64_t kFrameMargin = 10; // labels keep this far from the panel's frame

std::string marker(const MarkerCentre& c) {
    std::string out = "<circle cx=\"";
    svgtext::appendInt(out, c.x);
    out += "\" cy=\"";
    svgtext::appendInt(out, c.y);
    out += "\" r=\"";
    svgtext::appendInt(out, kMarkerRadius);
    out += "\" fill=\"";
    out += kMarkerFill;
    out += "\" stroke=\"white\" stroke-width=\"6\"/>";
    return out;
}

// The area of a panel that labels may use.
LabelBox labelFrame(IGX_art panel) {
    const std::int64_t bottom = offsetOf(panel) + 50;
    return {50 + kFrameMargin, bottom - 1100 + kFrameMargin, 1150 - kFrameMargin, bottom - kFrameMargin};
}

std::string label(const LabelPlace& place, const std::string& text) {
    return svgtext::Text({place.x, place.y, "50px", "bold", {}, place.anchor, false}, text);
}

std::string titleFontSize(std::string_view title) {
    const std::size_t chars = utf8::countCharacters(title); // characters, not bytes
    const int fits =
        static_cast<int>(kTitleWidth / (kCharPerFont * static_cast<double>(std::max<std::size_t>(chars, 1))));
    return std::to_string(std::min(kTitleLargestFont, fits)) + "px";
}

std::string withTitleBand(std::string doc) {
    const std::size_t at = doc.find(kPageSize);
    if (at == std::string::npos)
        throw std::runtime_error(
            "the diagram template has no page size of 1200 x 3400 to widen for the title");
    return doc.replace(at, kPageSize.size(), kTitledPageSize);
}

bool samePlace(const MarkerCentre& a, const MarkerCentre& b) {
    const std::int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < kSamePlace * kSamePlace;
}

std::vector<LabelBox> panelTexts(IGX_art panel) {
    const std::int64_t bottom = offsetOf(panel) + 50;
    std::vector<LabelBox> out;
    for (const LabelBox& b : kPanelTexts)
        out.push_back({b.left, bottom + b.top, b.right, bottom + b.bottom});
    return out;
}

// Points along the upper limit, the fraction lines and the lower limit of a panel.
std::vector<MarkerCentre> linePoints(IGX_art panel) {
    std::vector<MarkerCentre> out;
    const auto add = [&](double qAlb, double q) {
        if (q >= kLowestDrawn && q <= kHighestDrawn)
            out.push_back({svgtext::Round(diagramX(qAlb, panel)), svgtext::Round(diagramY(q, panel))});
    };
    for (double qAlb = kFirstAlbumin; qAlb <= kLastAlbumin; qAlb *= kLineStep) {
        const double upper = referenceQuotient(panel, IGX_Typ::I_Lim, qAlb);
        for (const double factor : kFractionLineFactors)
            add(qAlb, factor * upper);
        add(qAlb, referenceQuotient(panel, IGX_Typ::I_Low, qAlb));
    }
    return out;
}

std::string xmlEscaped(std::string_view text) {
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

MarkerCentre teachingMarker(IGX_art panel, const TeachingPatient& patient) {
    const auto p =
        std::find_if(Panels.begin(), Panels.end(), [panel](const Panel& q) { return q.art == panel; });
    if (p == Panels.end())
        throw std::invalid_argument("the teaching pictures have panels for IgG, IgA and IgM only");
    return {svgtext::Round(diagramX(patient.qAlb, panel)),
            svgtext::Round(diagramY(patient.*p->quotient, panel))};
}

std::string patientMarks(IGX_art panel, const TeachingDiagram& diagram) {
    struct Group {
        MarkerCentre first;
        std::string labels;
    };
    std::vector<MarkerCentre> centres;
    std::vector<Group> groups;
    std::string out;
    for (const TeachingPatient& patient : diagram.patients) {
        const MarkerCentre c = teachingMarker(panel, patient);
        centres.push_back(c);
        out += marker(c);
        auto shared =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return samePlace(g.first, c); });
        if (shared == groups.end())
            groups.push_back({c, patient.label});
        else
            shared->labels += ", " + patient.label;
    }
    const std::vector<LabelBox> texts = panelTexts(panel);
    const std::vector<MarkerCentre> lines = linePoints(panel);
    const LabelObstacles obstacles{centres, texts, lines};
    std::vector<LabelBox> taken;
    for (const Group& g : groups)
        out += label(placeLabel(g.first, g.labels.size(), labelFrame(panel), obstacles, taken), g.labels);
    return out;
}

std::string buildTeachingSorelgram(std::string_view templateText, const TeachingDiagram& diagram) {
    std::vector<std::string> entries;
    entries.push_back("<title>" + xmlEscaped(diagram.title) + "</title>");
    const std::string titleFont = titleFontSize(diagram.title);
    entries.push_back(svgtext::Text({kTitleX, kTitleBaseline, titleFont, "bold", {}, "middle", false},
                                    xmlEscaped(diagram.title)));
    entries.push_back(axisTitles());
    for (const Panel& p : Panels) {
        for (const int code : kFractionLineCodes)
            entries.push_back(limitCurvePath(code, p.art));
        entries.push_back(lowerCurvePath(p.art));
    }
    for (const Panel& p : Panels)
        entries.push_back(percentLabels(p.art));
    for (const Panel& p : Panels)
        entries.push_back(patientMarks(p.art, diagram));

    std::string doc = withTitleBand(std::string(templateText));
    if (!doc.empty() && doc.back() != '\n')
        doc += "\r\n";
    for (const std::string& e : entries)
        doc.append(e).append("\r\n");
    doc += "</svg>\r\n";
    return doc;
}

std::string buildTeachingSorelgram(std::string_view pictureName) {
    const res::ResourceTable& resources = spinora3Resources();
    return buildTeachingSorelgram(resources.get("Diagram"),
                                  parseTeachingData(resources.get(pictureName), pictureName));
}

std::string teachingSorelgramDescription(std::string_view pictureName, char decimalSeparator) {
    const TeachingDiagram diagram = parseTeachingData(spinora3Resources().get(pictureName), pictureName);
    std::string text = diagram.title + ":";
    const char* separator = " ";
    for (const TeachingPatient& p : diagram.patients) {
        text += separator + ("patient " + p.label + ": ") +
                igxDescription(p.qAlb, p.qIgG, p.qIgA, p.qIgM, decimalSeparator);
        separator = "; ";
    }
    return text;
}

} // namespace csf
