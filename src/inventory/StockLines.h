#pragma once

// The lines of a stock document's grid as structs: every row whose item
// code is given, the code trimmed (a row left without an item is no line).

#include "platform/db/Table.h"

#include <vector>

namespace inventory {

template <class Line>
std::vector<Line> linesWithItem(const db::Mapping<Line> &lines, const db::Dataset &grid, QString Line::*code)
{
    std::vector<Line> out;
    for (Line &l : lines.readAll(grid)) {
        l.*code = (l.*code).trimmed();
        if (!(l.*code).isEmpty())
            out.push_back(std::move(l));
    }
    return out;
}

} // namespace inventory
