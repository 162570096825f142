#include "trade/UmurPiutangData.h"

#include "platform/db/SqlText.h"

using namespace Qt::StringLiterals;

namespace trade {

const AgeingSide &customerAgeing()
{
    static const AgeingSide side{
        u"tr_jual_m"_s, u"TransJual"_s, u"NoJual"_s, u"TglJual"_s, u"KodeCust"_s,
        u"IFNULL(d.Nilai, 0) - IFNULL(d.BayarTunai, 0) - IFNULL(d.BayarCard, 0) - IFNULL(d.BayarVoucher, 0)"_s,
        u"tr_retjual_m"_s, u"TglRetJ"_s, u"TransJual"_s,
        u"tr_bayarjual_m"_s, u"NoBayarJ"_s, u"TglBayarJ"_s, u"tr_scrbayarjual"_s,
        // The ageing lists what is still open on standing documents: an
        // invoice, return or payment cancelled by the cut-off drops out,
        // where the customer's balance keeps counting it.
        true, false,
        // Counted on the spot for an invoice whose figure is not kept yet.
        u"IFNULL(d.Dilunasi, IFNULL((SELECT v.Dilunasi FROM tr_jual_dilunasi v WHERE v.TransJual = d.TransJual"
        u" AND v.NoJual = d.NoJual), 0))"_s,
        {u"TglJual"_s, u"TglJT"_s, u"Divisi"_s, u"DivisiJual"_s, u"KodeSales"_s, u"Sales"_s},
        u"NotaSendiri"_s};
    return side;
}

namespace {

// An amount of alias `alias` at its row's rate, where the side has rates.
QString atRate(const AgeingSide &side, const QString &alias)
{
    return side.atRate ? u" * IF(IFNULL(%1.ExRate, 0) = 0, 1, %1.ExRate)"_s.arg(alias) : QString();
}

// The document's value (alias `d`) at its rate, where the side has rates:
// a rate of 0, 1 or none leaves it as it is, so that the common document
// in the home currency costs no multiplication each time it is read.
QString valueAtRate(const AgeingSide &side)
{
    return side.atRate ? u"IF(IFNULL(d.ExRate, 0) IN (0, 1), %1, (%1) * d.ExRate)"_s.arg(side.value)
                       : u"(%1)"_s.arg(side.value);
}

// " AND <alias> is not cancelled by the cut-off", where the side leaves cancelled documents out.
QString standingAt(const AgeingSide &side, const QString &alias)
{
    return side.countCancelled ? QString()
                               : u" AND NOT ("_s + db::cancelledSql(alias + u".TglBatal"_s)
                                     + u" AND %1.TglBatal < :Batas)"_s.arg(alias);
}

// The side's carried columns, each through `pattern` ("d.%1").
QString carriedAs(const AgeingSide &side, const QString &pattern)
{
    QStringList out;
    for (const QString &c : side.carried)
        out << pattern.arg(c);
    return out.join(u", "_s);
}

// openAmountsSql for a side whose documents keep what settled them (a side
// that counts cancelled documents keeps none). What settled a document at
// the cut-off is the kept figure, less the returns and settlements dated
// after the cut-off, plus those dated by then and cancelled after it; the
// rows of the documents that are not standing and dated by the cut-off
// come from the same figures, and only the returns and settlements that
// name no document of their own partner are read from before the cut-off.
QString keptOpenAmountsSql(const AgeingSide &side, const OpenAmountsQuery &query)
{
    const auto rate = [&side](const QString &alias) { return atRate(side, alias); };
    const auto cancelled = [](const QString &alias) { return db::cancelledSql(alias + u".TglBatal"_s); };
    const auto standing = [&side](const QString &alias) { return standingAt(side, alias); };
    const auto carried = [&side](const QString &pattern) { return carriedAs(side, pattern); };
    const QString code = side.codeField, number = side.numberField, partner = side.partnerField;
    // Returns or settlements as (partner, code, number, amount) rows, those
    // `where` picks (on %1, the row holding the date, and %2, its date
    // column); `sign` "-" takes the amount off.
    const auto returns = [&](const QString &sign, const QString &where) {
        return u"SELECT r.%1 AS Partner, r.%2 AS Code, r.%3 AS NoDok, %4IFNULL(r.Nilai, 0)%5 AS Nilai FROM %6 r WHERE "_s
                   .arg(partner, side.returnCodeField, number, sign, rate(u"r"_s), side.returnTable)
            + where.arg(u"r"_s, side.returnDate);
    };
    const auto settlements = [&](const QString &sign, const QString &where) {
        return u"SELECT p.%1, s.%2, s.%3, %4IFNULL(s.Nilai, 0)%5 FROM %6 s JOIN %7 p ON p.%8 = s.%8 WHERE "_s
                   .arg(partner, code, number, sign, rate(u"s"_s), side.settlementTable, side.paymentTable,
                        side.paymentKey)
            + where.arg(u"p"_s, side.paymentDate);
    };
    // What the kept figure counts and the cut-off does not (dated after it),
    // and what the cut-off counts and the figure does not (cancelled after it).
    const QString after = u"%1.%2 >= :Batas AND NOT "_s + cancelled(u"%1"_s);
    const QString cancelledAfter = cancelled(u"%1"_s) + u" AND %1.TglBatal >= :Batas AND %1.%2 < :Batas"_s;
    const QString adjustments = returns(u"-"_s, after) + u" UNION ALL "_s + returns({}, cancelledAfter)
        + u" UNION ALL "_s + settlements(u"-"_s, after) + u" UNION ALL "_s + settlements({}, cancelledAfter);
    // Summed per document once (a few thousand rows), so that each document
    // looks them up once: those that leave the code empty count for every
    // document of that number of their partner, and are put under each one's
    // code beforehand.
    const QString perDocument =
        u"SELECT a.Partner, IF(IFNULL(a.Code, '') = '', o.%1, a.Code) AS Code, a.NoDok, SUM(a.Nilai) AS Nilai"
        u" FROM ("_s.arg(code)
        + adjustments
        + u") a LEFT JOIN %1 o ON IFNULL(a.Code, '') = '' AND o.%2 = a.NoDok AND o.%3 = a.Partner GROUP BY 1, 2, 3"_s.arg(
            side.table, number, partner);
    const QString adjusted = u" LEFT JOIN ("_s + perDocument
        + u") x ON x.Partner = d.%1 AND x.Code = d.%2 AND x.NoDok = d.%3"_s.arg(partner, code, number);
    const QString settled = u"(%1 + IFNULL(x.Nilai, 0))"_s.arg(side.keptSettled);
    const QString open = valueAtRate(side) + u" - "_s + settled;
    const QString documents =
        u"SELECT d.%1 AS Partner, d.%2 AS Trans, d.%3 AS NoDok, %4 AS Nilai, "_s.arg(partner, code, number, open)
        + carried(u"d.%1"_s) + u" FROM %1 d"_s.arg(side.table) + adjusted
        + u" WHERE d.%1 < :Batas"_s.arg(side.dateField) + standing(u"d"_s)
        + u" AND IFNULL(d.%1, '') <> '' AND ABS(%2) >= 1"_s.arg(partner, open);

    // The rest. A document that is not standing and dated by the cut-off
    // (dated after it, without a date, or cancelled by then): what its own
    // partner's returns and settlements settled of it by the cut-off, taken
    // off as the old rows were...
    const auto unlisted = [&](const QString &which) {
        return u"SELECT d.%1 AS Partner, d.%2 AS Trans, d.%3 AS NoDok, -%4 AS Nilai, "_s.arg(partner, code, number,
                                                                                         settled)
            + carried(u"d.%1"_s) + u" FROM %1 d"_s.arg(side.table) + adjusted + u" WHERE IFNULL(d.%1, '') <> '' AND "_s.arg(partner)
            + which;
    };
    const QString later = unlisted(u"(d.%1 >= :Batas OR d.%1 IS NULL)"_s.arg(side.dateField));
    const QString cancelledBefore = unlisted(u"d.%1 < :Batas AND "_s.arg(side.dateField) + cancelled(u"d"_s)
                                             + u" AND d.TglBatal < :Batas"_s);
    // ... and each return or settlement by the cut-off that names no
    // document of its own partner (another partner's, or none), with the
    // document it names (any code of the number when its code is empty).
    // Those are looked for row by row, by the document's number and partner
    // alone (ix_..._mitra), and only they are joined to what they name;
    // where the rows keep the mark, only those not marked as naming one.
    const QString notMarked = side.keptNamed.isEmpty()
        ? QString()
        : u" AND (%1."_s + side.keptNamed + u" IS NULL OR %1."_s + side.keptNamed + u" = 0)"_s;
    const auto unnamed = [&](const QString &row, const QString &header) {
        return QString(notMarked).replace(u"%1"_s, row) + u" AND IFNULL(%2.%3, '') <> '' AND NOT EXISTS (SELECT 1 FROM %4 o FORCE INDEX (ix_%4_mitra)"
               u" WHERE o.%5 = %1.%5 AND o.%3 = %2.%3 AND (IFNULL(%1.%6, '') = '' OR %1.%6 = o.%6))"_s.arg(
                   row, header, partner, side.table, number, code);
    };
    const QString before = u"%1.%2 < :Batas"_s + standing(u"%1"_s);
    const QString beforeRows = returns({}, before + unnamed(u"r"_s, u"r"_s)) + u" UNION ALL "_s
        + settlements({}, before + unnamed(u"s"_s, u"p"_s));
    const QString orphans =
        u"SELECT a.Partner, IFNULL(d.%1, a.Code) AS Trans, a.NoDok, -a.Nilai AS Nilai, "_s.arg(code)
        + carried(u"d.%1"_s) + u" FROM ("_s + beforeRows
        + u") a LEFT JOIN %1 d ON d.%2 = a.NoDok AND d.%3 = IFNULL(NULLIF(a.Code, ''), d.%3)"_s.arg(side.table, number,
                                                                                                     code);
    const QString rest = u"SELECT z.Partner, z.Trans, z.NoDok, SUM(z.Nilai) AS Nilai, "_s + carried(u"MAX(z.%1) AS %1"_s)
        + u" FROM ("_s + later + u" UNION ALL "_s + cancelledBefore + u" UNION ALL "_s + orphans
        + u") z GROUP BY z.Partner, z.Trans, z.NoDok HAVING ABS(SUM(z.Nilai)) >= 1"_s;

    const auto branch = [&query](const QString &rows) {
        return u"SELECT "_s + query.columns + u" FROM ("_s + rows + u") p"_s + query.joins + u" WHERE TRUE"_s
            + query.where;
    };
    return branch(documents) + u" UNION ALL "_s + branch(rest);
}

} // namespace

QString openAmountsSql(const AgeingSide &side, const OpenAmountsQuery &query)
{
    const auto rate = [&side](const QString &alias) { return atRate(side, alias); };
    const auto standing = [&side](const QString &alias) { return standingAt(side, alias); };
    const auto carried = [&side](const QString &pattern) { return carriedAs(side, pattern); };
    const QString code = side.codeField, number = side.numberField, partner = side.partnerField;
    // What returned and settled a document, as (partner, code, number,
    // amount) rows; `lookup` names the document when the row's code is
    // empty (then any code of that number).
    const QString returns = u"SELECT r.%1 AS Partner, r.%2 AS Code, r.%3 AS NoDok, IFNULL(r.Nilai, 0)%4 AS Nilai"
                            " FROM %5 r WHERE r.%6 < :Batas"_s.arg(partner, side.returnCodeField, number, rate(u"r"_s),
                                                                 side.returnTable, side.returnDate)
        + standing(u"r"_s);
    const QString settlements =
        u"SELECT p.%1, s.%2, s.%3, IFNULL(s.Nilai, 0)%4 FROM %5 s JOIN %6 p ON p.%7 = s.%7 WHERE p.%8 < :Batas"_s.arg(
            partner, code, number, rate(u"s"_s), side.settlementTable, side.paymentTable, side.paymentKey,
            side.paymentDate)
        + standing(u"p"_s);
    // Summed per document before the documents are read: those that name
    // their document's code by (partner, code, number), those that leave the
    // code empty by (partner, number).
    const auto summed = [&](bool withCode) {
        const QString rule = withCode ? u" WHERE IFNULL(a.Code, '') <> ''"_s : u" WHERE IFNULL(a.Code, '') = ''"_s;
        const QString keys = withCode ? u"a.Partner, a.Code, a.NoDok"_s : u"a.Partner, a.NoDok"_s;
        return u"SELECT "_s + keys + u", SUM(a.Nilai) AS Nilai FROM ("_s + returns + u" UNION ALL "_s + settlements
            + u") a"_s + rule + u" GROUP BY "_s + keys;
    };
    if (!side.keptSettled.isEmpty())
        return keptOpenAmountsSql(side, query);
    const QString open = valueAtRate(side) + u" - IFNULL(ac.Nilai, 0) - IFNULL(au.Nilai, 0)"_s;
    const QString documents =
        u"SELECT d.%1 AS Partner, d.%2 AS Trans, d.%3 AS NoDok, %4 AS Nilai, "_s.arg(partner, code, number, open)
        + carried(u"d.%1"_s) + u" FROM %1 d LEFT JOIN ("_s.arg(side.table) + summed(true)
        + u") ac ON ac.Partner = d.%1 AND ac.Code = d.%2 AND ac.NoDok = d.%3 LEFT JOIN ("_s.arg(partner, code, number)
        + summed(false) + u") au ON au.Partner = d.%1 AND au.NoDok = d.%2"_s.arg(partner, number)
        + u" WHERE d.%1 < :Batas"_s.arg(side.dateField) + standing(u"d"_s)
        + u" AND IFNULL(d.%1, '') <> '' AND ABS(%2) >= 1"_s.arg(partner, open);

    // The rest: each return or settlement with the document it names (any
    // code of the number when its code is empty), where that is no standing
    // document of the same partner dated by the cut-off.
    const QString ownDocument = u"IFNULL(d.%1 = a.Partner AND d.%2 < :Batas"_s.arg(partner, side.dateField)
        + standing(u"d"_s) + u", FALSE)"_s;
    const QString rest =
        u"SELECT a.Partner, IFNULL(d.%1, a.Code) AS Trans, a.NoDok, -SUM(a.Nilai) AS Nilai, "_s.arg(code)
        + carried(u"MAX(d.%1) AS %1"_s) + u" FROM ("_s + returns + u" UNION ALL "_s + settlements
        + u") a LEFT JOIN %1 d ON d.%2 = a.NoDok AND d.%3 = IFNULL(NULLIF(a.Code, ''), d.%3)"_s.arg(side.table, number,
                                                                                                     code)
        + u" WHERE IFNULL(a.Partner, '') <> '' AND NOT "_s + ownDocument
        + u" GROUP BY a.Partner, IFNULL(d.%1, a.Code), a.NoDok HAVING ABS(SUM(a.Nilai)) >= 1"_s.arg(code);

    const auto branch = [&query](const QString &rows) {
        return u"SELECT "_s + query.columns + u" FROM ("_s + rows + u") p"_s + query.joins + u" WHERE TRUE"_s
            + query.where;
    };
    return branch(documents) + u" UNION ALL "_s + branch(rest);
}

QString nameRankJoin(const QString &partners, const QString &code, const QString &name, const QString &partnerColumn)
{
    return u" LEFT JOIN (SELECT %1, IF(%2 IS NULL, 0, DENSE_RANK() OVER (ORDER BY %2)) AS Urut FROM %3) k"
           " ON k.%1 = %4"_s.arg(code, name, partners, partnerColumn);
}

} // namespace trade
