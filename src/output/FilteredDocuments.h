#pragma once

// The statements of a master-detail report whose filters (a ReportFilter)
// hold conditions of the documents and of their lines (`onLines`, the line
// named `%1` and its item `%2`), over the documents and lines of a
// DocumentLines: the documents listed, the lines of one, the lines of all
// for the detail print. A document is listed when one of its lines meets
// the line filters (any of them typed: a line at all).
//
//   static const output::FilteredDocuments<W, F> d{contohFilters(), contohLines(),
//       [](output::ReportConditions &c, const F &f) { c.oneOf(u"Mst.TransJual"_s, u"Trans"_s, f.codes); }};
//   d.list(f, orderBy); d.one(f); d.all(f);

#include "output/MasterDetailReport.h"
#include "output/ReportFilter.h"

#include <functional>

namespace output {

template <class W, class F>
struct FilteredDocuments {
    ReportFilter<W, F> filters;
    DocumentLines lines;
    // Adds to the documents' conditions what the filters do not say (the
    // configured codes, the user's area), after the line condition.
    std::function<void(ReportConditions &, const F &)> more{};
    // Adds to the line conditions what the filters do not say (the sales
    // kind of the line's item); `line` names the line.
    std::function<void(ReportConditions &, const F &, const QString &line)> moreLines{};

    // The line filters' conditions, then `moreLines`.
    ReportConditions lineConditions(const F &f, const QString &line, const QString &item) const
    {
        ReportConditions c = filters.lineConditions(f, {line, item});
        if (moreLines)
            moreLines(c, f, line);
        return c;
    }
    // The documents' conditions: the filters', a line meeting the line
    // conditions when there are any, then `more`.
    ReportConditions documents(const F &f) const
    {
        ReportConditions c = filters.conditions(f);
        const ReportConditions onLines = lineConditions(f, QStringLiteral("d"), QStringLiteral("b"));
        if (filters.anyLineFilter(f) || (moreLines && !onLines.sql.isEmpty()))
            lines.withLine(c, onLines);
        if (more)
            more(c, f);
        return c;
    }
    ReportConditions list(const F &f, const QString &orderBy) const { return lines.list(documents(f), orderBy); }
    // With "Filter (Detail)" (F::filterDetail) the lines shown and printed
    // meet the line filters too.
    ReportConditions one(const F &f) const
    {
        return lines.one(lineConditions(f, QStringLiteral("d"), QStringLiteral("b")), f.filterDetail);
    }
    ReportConditions all(const F &f) const
    {
        return lines.all(documents(f), lineConditions(f, QStringLiteral("x"), QStringLiteral("y")), f.filterDetail);
    }
};

} // namespace output
