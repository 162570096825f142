#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace xlsx {

// A cell position, zero-based as the writer's calls take it: "A1" is (0, 0).
struct CellPos {
    int row = 0;
    int column = 0;
    friend bool operator==(const CellPos &, const CellPos &) = default;
};

// The largest sheet the file format allows.
inline constexpr int MaxRows = 1048576;
inline constexpr int MaxColumns = 16384;

// "AB12" (or "$AB$12", case-insensitive) to its position; nothing for text
// that is not a cell reference inside the sheet's limits.
std::optional<CellPos> parseCellRef(QStringView ref);
// "A".."XFD" to 0..16383; nothing for anything else.
std::optional<int> parseColumnName(QStringView letters);
// (11, 27) to "AB12".
QString cellRef(int row, int column);
QString columnName(int column);

} // namespace xlsx
