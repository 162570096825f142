#pragma once

// The look of the main window and of the forms it opens, chosen by the group
// company that the branch database belongs to.

#include <QColor>
#include <QString>

#include <span>

namespace app {

// A colour as the branding rows store it: $BBGGRR (blue in the
// high byte), or a system colour with the high byte 0xFF. The branding rows
// are matched by this code, not by the colour it resolves to on screen, so
// two system colours that happen to look alike stay two rows.
using ColorCode = quint32;

inline constexpr ColorCode clHighlight = 0xFF00000D;
inline constexpr ColorCode clHotLight = 0xFF00001A;
inline constexpr ColorCode clNavy = 0x800000;
inline constexpr ColorCode clOlive = 0x008080;
inline constexpr ColorCode clMoneyGreen = 0xC0DCC0;
inline constexpr ColorCode clSkyBlue = 0xF0CAA6;

// The main window's colour until a branding row applies.
inline constexpr ColorCode kDesignColor = 0x4080FF;
// The panel of a report form before its logo is loaded.
inline constexpr ColorCode kReportPanelBefore = 0x4F4F00;

// What the code looks like on this desktop (system colours from the palette).
QColor colorOf(ColorCode code);

struct BrandingRow {
    QString company;   // NmNeraca of the company row, compared case-sensitively and whole
    ColorCode windowColor;
    QString NamaCabang;
    QString NamaCabangPendek;
    QString imageCode; // Images/<code>.ico and Images/<code>.jpeg
    double mainDivisor;
    double childDivisor;
    int childOffset;   // added to the left edge of a child or report form's logo
    ColorCode childPanelBefore;
    ColorCode childPanelAfter;
    ColorCode reportPanelAfter;
};

// Every row, in the order they are tested.
std::span<const BrandingRow> brandingRows();

// The first row for a company name; null when none matches (an empty name
// matches nothing).
const BrandingRow *brandingForCompany(const QString &company);
// The first row whose window colour is `color`; null when none matches.
const BrandingRow *brandingForColor(ColorCode color);

// The one- or two-letter prefix of this branch's document numbers (the
// wholesale invoice passes it to BuatNo), by the colour the main window shows;
// empty for a colour that belongs to no branding row.
QString documentPrefix(ColorCode windowColor);

// The caption suffix of a "QDZ" branch: its two sites share one database and
// tell themselves apart by this PC's warehouse. Empty for other branches.
QString captionSuffix(const QString &NamaCabang, const QString &KodeGD);

} // namespace app
