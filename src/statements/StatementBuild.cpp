/*
 * Computes three statements from balances handed in: a two-column balance sheet, a profit and loss
 * driven by a text layout, and a detailed profit and loss. The balance sheet and the detailed
 * statement walk the accounts in code order and act on the class headings they meet, so unsorted
 * input gives wrong totals and row numbers. The layout statement takes two steps:
 * parseProfitLayout() turns text into marked lines, and evaluateProfitLayout() keeps running sums
 * over them. Its rows carry amounts as Currency, while the other two hand out formatted text.
 */
#include "statements/StatementBuild.h"

#include "app/Umum.h"

using namespace Qt::StringLiterals;

namespace statements {

namespace {

// balanced() compares what this returns, so a change of format also changes when a sheet counts as
// balanced.
QString amountText(db::Currency amount)
{
    return app::FormatAmount(1, amount);
}

// The three pieces of a text cut at `kNameWidth` characters, trailing blanks off.
QStringList namePieces(const QString &text)
{
    // The cuts below sit at offsets 0, 25 and 50, so SplitToLines has to start each line at a
    // multiple of kNameWidth. mid() past the end gives an empty piece, so callers can count on
    // three; text from offset 75 on is dropped.
    const QString lines = app::SplitToLines(text, kNameWidth);
    QStringList pieces;
    for (int i = 0; i < 3; ++i)
        pieces << app::TrimTrailingSpaces(lines.mid(i * kNameWidth, kNameWidth));
    return pieces;
}

// The lettering of the sub-lines below one main account.
class Lettering {
public:
    void restart() { m_next = 0; }
    QString next() { return subLineLetter(m_next++); }

private:
    int m_next = 0;
};

// An asset kept on the credit side counts against the assets.
db::Currency assetAmount(const ChartRow &row)
{
    // A balance of 300 marked "K" counts as -300; the mark's case and the blanks around it do not
    // matter.
    return row.dk.trimmed().compare(u"K"_s, Qt::CaseInsensitive) == 0 ? -row.saldo : row.saldo;
}

// m_n is the row number in the current column and m_m the number printed before a main account.
// Both start again at the "200" heading, m_m once more at "300". The chart and the settings are
// held by reference and must outlive the builder.
class SheetBuilder {
public:
    SheetBuilder(const std::vector<ChartRow> &chart, const SheetSettings &settings, db::Currency result)
        : m_chart(chart), m_settings(settings), m_result(result),
          m_reMain(settings.retainedEarnings.left(settings.mainLength))
    {
    }

    BalanceSheet build()
    {
        bool profitPlaced = false;
        for (const ChartRow &row : m_chart) {
            const bool lettered = row.sub == u"S";
            // An unlettered sub-account takes no row number, as it prints no line; the retained
            // earnings do print, on the number their main account left free.
            if (row.level <= 1 || lettered)
                ++m_n;
            if (row.kode < u"200")
                asset(row, lettered);
            if (row.kode == u"200") {
                m_assetsLabel = u"JUMLAH "_s + firstHeadingName().toUpper();
                m_m = 0;
                // The heading is row 1 of the second column. The step above counted it on from the
                // assets, so the number is set, not raised.
                m_n = 1;
            }
            if (row.kode == u"300")
                closeLiabilities();
            if (row.kode == u"400") {
                placeProfit();
                profitPlaced = true;
            }
            if (row.kode >= u"200" && row.kode < u"400")
                liability(row, lettered);
        }
        // A chart without a "400" heading still shows the year's result.
        if (!profitPlaced) {
            // No heading has raised m_n here; without this the profit line would share the number
            // of the last line.
            ++m_n;
            placeProfit();
        }
        m_sheet.assets.push_back({kTotalRow, {}, m_assetsLabel, {}, amountText(m_sheet.totalAssets)});
        m_sheet.liabilities.push_back({kTotalRow, {}, m_liabilitiesLabel, {}, amountText(m_sheet.totalLiabilities)});
        // The sheet is moved out, so build() can be called once per builder.
        return std::move(m_sheet);
    }

private:
    void asset(const ChartRow &row, bool lettered)
    {
        if (row.level >= 2 && !lettered)
            return;
        SheetLine line{m_n, {}, row.nama, {}, {}};
        if (row.level == 0) {
            line.no = u"I."_s;
        } else {
            const db::Currency amount = row.level == 1 ? mainAssetAmount(row) : assetAmount(row);
            line.kode = row.kode;
            line.jumlah = amountText(amount);
            // Only main accounts enter the total. A lettered line breaks its main account down and
            // would be counted twice.
            if (!lettered) {
                m_sheet.totalAssets += amount;
                line.no = QString::number(++m_m);
                m_letters.restart();
            } else {
                line.nama = m_letters.next() + u". "_s + row.nama;
            }
        }
        place(m_sheet.assets, line, u"   "_s);
    }

    // A main asset account is the sum of its sub-accounts, each in the
    // assets' own sign; one without sub-accounts is its own balance.
    db::Currency mainAssetAmount(const ChartRow &main) const
    {
        if (m_settings.mainOwnBalance)
            return assetAmount(main);
        // Main account 120 with sub-accounts 12001 ("D", 1000) and 12002 ("K", 300) gives 1000 -
        // 300 = 700. `any` tells sub-accounts that sum to zero from having none, where the main
        // account's own balance is used.
        db::Currency sum;
        bool any = false;
        for (const ChartRow &r : m_chart)
            if (r.level >= 2 && r.kode.startsWith(main.kode)) {
                sum += assetAmount(r);
                any = true;
            }
        return any ? sum : assetAmount(main);
    }

    // With retained earnings "30201" and mainLength 3, m_reMain is "302". Account 302 takes a row
    // number and raises m_m, say to 2, but prints nothing; 30201 then prints on that row as number
    // 2.
    void liability(const ChartRow &row, bool lettered)
    {
        const bool re = !m_settings.retainedEarnings.isEmpty() && row.kode == m_settings.retainedEarnings;
        if (row.level >= 2 && !lettered && !re)
            return;
        SheetLine line{m_n, {}, row.nama, {}, {}};
        if (row.level == 0) {
            line.no = row.kode.startsWith(u'2') ? u"II."_s : row.kode.startsWith(u'3') ? u"III."_s : QString();
        } else if (row.level == 1) {
            line.no = QString::number(++m_m);
            m_letters.restart();
        } else if (re) {
            m_letters.restart();
            line.no = QString::number(m_m);
        } else {
            line.nama = m_letters.next() + u". "_s + row.nama;
        }
        if (row.level > 0) {
            line.kode = row.kode;
            if (row.kode != m_reMain)
                line.jumlah = amountText(row.saldo);
        }
        // The retained earnings stand in the place of their main account.
        if (row.level > 0 && row.kode == m_reMain)
            return;
        place(m_sheet.liabilities, line, QString());
    }

    // The line, and the continuation lines of a long name below it.
    void place(std::vector<SheetLine> &column, SheetLine line, const QString &indent)
    {
        // A name cut in three takes rows n, n + 1 and n + 2. The continuations raise m_n
        // themselves so that the next account falls below them.
        const QStringList pieces = namePieces(line.nama);
        line.nama = pieces.at(0);
        column.push_back(line);
        for (int i = 1; i < 3; ++i)
            if (!pieces.at(i).trimmed().isEmpty())
                column.push_back({++m_n, {}, indent + pieces.at(i), {}, {}});
    }

    void closeLiabilities()
    {
        const ChartRow heading = account(u"200"_s);
        m_sheet.liabilities.push_back({m_n, {}, u"   JUMLAH "_s + heading.nama.toUpper(), {}, amountText(heading.saldo)});
        m_sheet.liabilities.push_back({m_n + 1, {}, {}, {}, {}});
        // Set here and added to in placeProfit(), so "300" has to come before "400". The total
        // comes from the heading's balance, not from the lines placed.
        m_sheet.totalLiabilities = heading.saldo;
        m_liabilitiesLabel = u"JUMLAH "_s + heading.nama.toUpper();
        m_m = 0;
        m_n += 2;
    }

    void placeProfit()
    {
        // The result is added on top of the "300" balance: equity 900 and a profit of 100 print as
        // 1000, and the liabilities total grows by 1000. A loss lowers both.
        const ChartRow equity = account(u"300"_s);
        m_sheet.liabilities.push_back({m_n, {}, u"-  Laba Rugi Tahun Berjalan"_s, {}, amountText(m_result)});
        m_sheet.liabilities.push_back(
            {m_n + 1, {}, u"   JUMLAH "_s + equity.nama.toUpper(), {}, amountText(equity.saldo + m_result)});
        m_m = 0;
        m_sheet.totalLiabilities += equity.saldo + m_result;
        m_liabilitiesLabel += u" & "_s + equity.nama.toUpper();
        m_n += 2;
        m_sheet.liabilities.push_back({m_n, {}, {}, {}, {}});
    }

    ChartRow account(const QString &kode) const
    {
        for (const ChartRow &r : m_chart)
            if (r.kode == kode)
                return r;
        // A missing heading counts as an account with no name and a zero balance.
        return {};
    }

    QString firstHeadingName() const
    {
        for (const ChartRow &r : m_chart)
            if (r.level == 0)
                return r.nama;
        return {};
    }

    const std::vector<ChartRow> &m_chart;
    const SheetSettings &m_settings;
    const db::Currency m_result;
    const QString m_reMain;
    BalanceSheet m_sheet;
    Lettering m_letters;
    int m_n = 0;
    int m_m = 0;
    QString m_assetsLabel;
    QString m_liabilitiesLabel;
};

} // namespace

bool BalanceSheet::balanced() const
{
    // A difference too small for the printed format to show does not count.
    return amountText(totalAssets) == amountText(totalLiabilities);
}

QString subLineLetter(int n)
{
    const QChar letter(u'a' + n % 26);
    // For n = 27 the remainder 1 gives "b" and the quotient 1 gives the cycle, so "b1".
    const int cycle = n / 26;
    return cycle > 0 ? QString(letter) + QString::number(cycle) : QString(letter);
}

BalanceSheet buildBalanceSheet(const std::vector<ChartRow> &chart, const SheetSettings &settings, db::Currency result)
{
    return SheetBuilder(chart, settings, result).build();
}

// --- profit and loss by layout file --------------------------------------------

namespace {

bool isCode(const QString &text)
{
    // A blank shows that the fixed-length cut caught something other than a code.
    return !text.isEmpty() && !text.contains(u' ');
}

} // namespace

// The last character decides first, and only then a "!" or "#" at a fixed distance from the end;
// trailing blanks would shift both. A line that fits no form, an empty one included, stays as
// plain text. After a refusal `lines` still holds the lines read before it, so `refusal` has to be
// looked at first.
ParsedLayout parseProfitLayout(const QStringList &fileLines, int mainLength, int subLength)
{
    ParsedLayout parsed;
    bool mainRef = false; // the kind of the last account reference
    int rowId = 0;
    for (const QString &raw : fileLines) {
        const QString line = app::TrimTrailingSpaces(raw);
        LayoutLine l;
        l.rowId = ++rowId;
        const qsizetype size = line.size();
        const QChar last = size > 0 ? line.back() : QChar();
        const auto unknown = [&] {
            parsed.refusal = u"Baris %1 LapRugiLaba.txt tidak dikenal: \"%2\" ..!"_s.arg(l.rowId).arg(line.trimmed());
        };
        if (last == u'~') {
            l.marker = u"~"_s;
        } else if (last == u'#') {
            l.marker = u"#"_s;
            // With subLength 5, "Sales 40101#" has 12 characters: the code is the five from offset
            // 6, and the text is the first five, without the separator before the code.
            l.account = size > subLength ? line.mid(size - 1 - subLength, subLength) : QString();
            if (!isCode(l.account)) {
                unknown();
                return parsed;
            }
            l.uraian = line.left(std::max<qsizetype>(0, size - subLength - 2));
            // The closing "#" does not tell which kind of account it names, so the line takes the
            // kind of the last reference above it.
            l.mainRef = mainRef;
        } else if (last == u'@' || last == u'$' || last == u'%' || last == u'&') {
            l.marker = QString(last);
            l.uraian = line.chopped(1);
        } else if (size > subLength && line.at(size - subLength - 1) == u'!') {
            l.account = line.right(subLength);
            l.uraian = line.left(size - subLength - 1);
            mainRef = false;
            l.mainRef = false;
        } else if (size > mainLength && line.at(size - mainLength - 1) == u'#') {
            l.account = line.right(mainLength);
            l.uraian = line.left(size - mainLength - 1);
            // A line such as "Tax#600" is a group by itself: it names the account and also closes
            // the sum.
            l.marker = u"#"_s;
            mainRef = true;
            l.mainRef = true;
        } else {
            l.uraian = line;
        }
        if (!l.account.isEmpty() && !isCode(l.account)) {
            unknown();
            return parsed;
        }
        parsed.lines.push_back(l);
    }
    return parsed;
}

// g sums the open group, f the groups since the last "@", c the differences since the last "%"; b
// keeps the last "%" and x the "600" amount. Groups of 700 and 300 make "@" 1000, kept in e; a
// group of 400 makes the next "@" 400, kept in d. "$" and "%" then show 600, and with x = 50 "&"
// shows 550.
std::vector<ProfitRow> evaluateProfitLayout(const std::vector<LayoutLine> &lines,
                                            const std::function<db::Currency(const QString &)> &saldoOf,
                                            int mainLength)
{
    const QString spaceColon = u" :"_s;
    db::Currency g, f, e, d, c, b, x;
    int j = 1;
    int kelompok = 1;
    std::vector<ProfitRow> rows;
    for (const LayoutLine &l : lines) {
        // Raised before the row is made, so the "~" line already belongs to the new group.
        if (l.marker == u"~")
            ++kelompok;
        ProfitRow r{kelompok, l.rowId, l.uraian, {}, {}, l.marker, {}, {}};
        if (!l.account.isEmpty()) {
            const db::Currency a = saldoOf(l.account);
            if (l.mainRef) {
                r.perk2 = l.account + spaceColon;
            } else {
                r.jumlah1 = a;
                r.perk1 = l.account + spaceColon;
                if (l.marker == u"#")
                    r.perk2 = spaceColon;
            }
            // Added before the "#" test, so a closing line's own account is part of its group.
            g += a;
        }
        if (l.marker == u"#") {
            r.jumlah2 = g;
            f += g;
            g = {};
        } else if (l.marker == u"@") {
            (j == 1 ? e : d) = f;
            r.perk2 = spaceColon;
            r.jumlah2 = f;
            f = {};
            // Successive "@" totals go to e and d in turn; "$" subtracts the second from the
            // first.
            j = j == 1 ? 2 : 1;
        } else if (l.marker == u"$") {
            r.perk2 = spaceColon;
            r.jumlah2 = e - d;
            c += e - d;
            e = d = {};
        } else if (l.marker == u"%") {
            r.perk2 = spaceColon;
            r.jumlah2 = c;
            b = c;
            c = {};
        }
        // Only a main reference puts a code at the start of perk2. The "600" line has to come
        // before "&", or zero is deducted.
        if (r.perk2.left(mainLength) == u"600")
            x = r.jumlah2.value_or(db::Currency());
        if (l.marker == u"&") {
            r.perk2 = spaceColon;
            r.jumlah2 = b - x;
        }
        rows.push_back(r);
    }
    return rows;
}

// --- detailed profit and loss -------------------------------------------------

std::vector<DetailLine> buildDetailedProfit(const std::vector<ChartRow> &source, db::Currency result, const QString &cr)
{
    std::vector<DetailLine> lines;
    QString section;
    int k = 0;
    bool justTotalled = false;
    db::Currency mainBalance, expenses;
    // Writes the section and main balance as they stand at the call, so it has to run before
    // either changes.
    const auto subtotal = [&](int row) { lines.push_back({section, row, {}, {}, {}, amountText(mainBalance)}); };
    for (const ChartRow &r : source) {
        if (r.level == 0 && r.kode.startsWith(u'4')) {
            section = kRevenue;
            lines.push_back({section, kTotalRow, {}, u"TOTAL "_s + r.nama, {}, amountText(r.saldo)});
            k = 0;
            justTotalled = true;
        } else if (r.level == 0 && r.kode.startsWith(u'5')) {
            // The last revenue account is still open, and its subtotal belongs to the old section.
            subtotal(k + 1);
            section = kExpenses;
            expenses += r.saldo;
            lines.push_back({section, kTotalRow, {}, u"TOTAL "_s + r.nama, {}, amountText(expenses)});
            k = 0;
            justTotalled = true;
        } else {
            if (r.level == 1) {
                // Closes the previous main account. If 401 and its two sub-accounts fill rows 1 to
                // 3, its subtotal is row 4 and 402 gets row 5. Right after a section total nothing
                // is open.
                if (!justTotalled)
                    subtotal(++k);
                mainBalance = r.saldo;
                justTotalled = false;
            }
            // `cr` shows the result at any level. Another main account shows no amount here, since
            // its balance stands on the subtotal line.
            const QString amount = !cr.isEmpty() && r.kode == cr ? amountText(result)
                                   : r.level != 1              ? amountText(r.saldo)
                                                               : QString();
            lines.push_back({section, ++k, r.kode, r.nama, amount, {}});
        }
    }
    // No heading follows to close the last main account. An empty source yields just this line,
    // with a zero amount.
    subtotal(k + 1);
    return lines;
}

} // namespace statements
