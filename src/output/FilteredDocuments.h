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

    // The documents' conditions: the filters', a line meeting the line
    // filters, then `more`.
    ReportConditions documents(const F &f) const
    {
        ReportConditions c = filters.conditions(f);
        if (filters.anyLineFilter(f))
            lines.withLine(c, filters.lineConditions(f, {QStringLiteral("d"), QStringLiteral("b")}));
        if (more)
            more(c, f);
        return c;
    }
    ReportConditions list(const F &f, const QString &orderBy) const { return lines.list(documents(f), orderBy); }
    // With "Filter (Detail)" (F::filterDetail) the lines shown and printed
    // meet the line filters too.
    ReportConditions one(const F &f) const
    {
        return lines.one(filters.lineConditions(f, {QStringLiteral("d"), QStringLiteral("b")}), f.filterDetail);
    }
    ReportConditions all(const F &f) const
    {
        return lines.all(documents(f), filters.lineConditions(f, {QStringLiteral("x"), QStringLiteral("y")}),
                         f.filterDetail);
    }
};

} // namespace output
