/*
 * Holds the fixed look of each group company and finds it by company name or by window colour. The
 * rows are joined once from two tables and then shared by both lookups, which return null when
 * nothing matches. colorOf() turns the colour codes of the rows into Qt colours. documentPrefix()
 * has its own table keyed by colour, and captionSuffix() depends on its arguments alone.
 */
#include "app/Branding.h"

#include "platform/ui/DatasetModel.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace app {

namespace {

// ---------------------------------------------------------------------------
// DEPLOYMENT DATA: the group companies' names (as their company rows spell
// NmNeraca) and the image codes of their logos. These are placeholders for
// the names a deployment fills in; everything else in kRows is fixed.
// Rows 9 to 11 share one image code.
struct Deployment {
    const char *company;
    const char *imageCode;
};
// Matched with the rows in buildRows() by position alone, so an entry moved or inserted here needs
// the same change there.
constexpr std::array<Deployment, 11> kDeployment = {{
    {"PT Q7V LARVOSETA", "q7v"},
    {"PT WUJ", "wuj"},
    {"PT JQT LARVOSETA", "jqtlarvoseta"},
    {"PT JQT VENTOK", "jqtventok"},
    {"PT UZT LARVOSETA", "uztlarvoseta"},
    {"PT UZT VENTOK", "uztventok"},
    {"PT DREVANHOLT", "drevanholt"},
    {"PT QDZ", "qdz"},
    {"PT Q7V ORVADO", "orvado"},
    {"PT JQT ORVADO", "orvado"},
    {"PT UZT ORVADO", "orvado"},
}};
// ---------------------------------------------------------------------------

std::array<BrandingRow, 11> buildRows()
{
    // company and image code come from kDeployment below.
    std::array<BrandingRow, 11> rows = {{
        {{}, clHighlight, "Q7V Larvoseta", "Q7V", {}, 1.5, 1.5, 20, 0x4F4F00, 0x4F4F00, clHighlight},
        {{}, clNavy, "WUJ", "WUJ", {}, 1.54, 1.67, 0, 0x4F4F00, 0x4F4F00, clNavy},
        {{}, clSkyBlue, "JQT Larvoseta", "JQT LARVOSETA", {}, 3.5, 3.8, 0, 0x4F4F00, 0x4F4F00, clSkyBlue},
        {{}, clHotLight, "JQT Ventok", "JQT VENTOK", {}, 5.35, 5.8, 0, 0x4F4F00, 0x4F4F00, clHotLight},
        {{}, clMoneyGreen, "UZT Larvoseta", "UZT LARVOSETA", {}, 5.35, 5.8, 0, 0x4F4F00, 0x4F4F00, clOlive},
        {{}, clOlive, "UZT Ventok", "UZT VENTOK", {}, 5.35, 5.8, 0, 0x4F4F00, 0x4F4F00, clHotLight},
        {{}, 0x0E77EB, "Drevanholt", "DREVANHOLT", {}, 1.65, 2, 0, 0x0E77EB, 0x0E77EB, 0x0E77EB},
        {{}, 0x4F4F00, "QDZ", "QDZ", {}, 1.5, 2, 0, 0x4F4F00, 0x4F4F00, 0x4F4F00},
        {{}, 0x715368, "Q7V Orvado", "Q7V ORVADO", {}, 1.5, 2, 0, 0x4F4F00, 0x4F4F00, 0x715368},
        {{}, 0x710038, "JQT Orvado", "JQT ORVADO", {}, 1.5, 2, 0, 0x004080, 0x004080, 0x710038},
        {{}, 0x2B3546, "UZT Orvado", "UZT ORVADO", {}, 1.5, 2, 0, 0x4F4F00, 0x004080, 0x2B3546},
    }};
    // Index 3, for example, puts the fourth name and image code into the fourth row.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].company = QString::fromUtf8(kDeployment[i].company);
        rows[i].imageCode = QString::fromUtf8(kDeployment[i].imageCode);
    }
    return rows;
}

} // namespace

QColor colorOf(ColorCode code)
{
    // A top byte of FF marks a system colour, which has no fixed value and is taken from the
    // current palette at each call. Codes other than the two named ones get the window background.
    if ((code & 0xFF000000u) == 0xFF000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (code) {
        case clHighlight:
            return palette.color(QPalette::Highlight);
        case clHotLight:
            return palette.color(QPalette::Link);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Plain codes hold blue, green and red from high to low: 0x0E77EB is blue 0E, green 77 and red
    // EB.
    return ui::colorFromBgr(code);
}

std::span<const BrandingRow> brandingRows()
{
    // Built at the first call and kept until the program ends, so the span and the row pointers
    // the lookups return stay valid.
    static const std::array<BrandingRow, 11> rows = buildRows();
    return rows;
}

const BrandingRow *brandingForCompany(const QString &company)
{
    if (company.isEmpty())
        return nullptr;
    // The name must match exactly, including case and spaces.
    for (const BrandingRow &row : brandingRows())
        if (row.company == company)
            return &row;
    return nullptr;
}

const BrandingRow *brandingForColor(ColorCode color)
{
    for (const BrandingRow &row : brandingRows())
        if (row.windowColor == color)
            return &row;
    return nullptr;
}

// Gives the letters for a window colour, 0x715368 giving "QO" for instance, or an empty string for
// a colour not listed. The colours are repeated here as the key, so a company whose window colour
// changes needs its entry changed as well.
QString documentPrefix(ColorCode windowColor)
{
    // Company and branch letters of each branding row.
    static const struct {
        ColorCode color;
        const char *prefix;
    } prefixes[] = {
        {clHighlight, "QL"}, {clNavy, "W"},  {clSkyBlue, "JL"}, {clHotLight, "JV"}, {clMoneyGreen, "UL"}, {clOlive, "UV"},
        {0x0E77EB, "D"},     {0x4F4F00, "Q"}, {0x715368, "QO"}, {0x710038, "JO"},  {0x2B3546, "UO"},
    };
    for (const auto &p : prefixes)
        if (p.color == windowColor)
            return QString::fromLatin1(p.prefix);
    return {};
}

// Only one branch name gets a suffix. There, any KodeGD other than exactly "GD", an empty one
// included, takes the second text.
QString captionSuffix(const QString &NamaCabang, const QString &KodeGD)
{
    if (NamaCabang != u"QDZ")
        return {};
    return KodeGD == u"GD" ? QStringLiteral(" - DAWELU") : QStringLiteral(" - FOSTRA");
}

} // namespace app
