/*
 * Turns a report layout and its datasets into pages of placed bands, with position, font and text
 * for each item. Paginator goes through the rows twice: measure() finds the page breaks, the
 * numbering and a state to resume from for each page, and build() lays out a range of pages with
 * that knowledge. Engine::paginate builds the kept pages at once; LazyPages holds on to the
 * Paginator and builds a few pages when asked, into a small cache. Both runs share the same
 * placing code and must break pages alike, so the datasets must not change between them.
 */
#include "platform/report/Engine.h"

#include "platform/db/Dataset.h"
#include "platform/report/Barcode.h"
#include "platform/report/Error.h"
#include "platform/report/Expression.h"
#include "platform/report/Format.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace report {

// Only the address is stored: the dataset must outlive this object and its copies, such as the one
// LazyPages keeps. Names are stored in lower case, so pipeline() finds them in any case.
void Data::setPipeline(const QString &name, const db::Dataset &dataset)
{
    m_pipelines.insert(name.toLower(), &dataset);
}

const db::Dataset *Data::pipeline(const QString &name) const
{
    return m_pipelines.value(name.toLower(), nullptr);
}

void Data::setParameter(const QString &name, const QVariant &value)
{
    m_parameters.insert(name.toLower(), value);
}

// The first item of that name wins, ignoring case. The pointer leads into this band's own list and
// is good only while the band stays unchanged.
const PlacedItem *PlacedBand::item(const QString &name) const
{
    for (const PlacedItem &i : items) {
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    }
    return nullptr;
}

QString PlacedBand::text(const QString &name) const
{
    const PlacedItem *i = item(name);
    return i ? i->text : QString();
}

std::vector<int> Page::rows(BandKind kind) const
{
    std::vector<int> out;
    for (const PlacedBand &b : bands) {
        if (b.kind == kind)
            out.push_back(b.row);
    }
    return out;
}

// The pointers lead into this page's bands, so the page has to outlive the result.
std::vector<const PlacedBand *> Page::bandsOf(BandKind kind) const
{
    std::vector<const PlacedBand *> out;
    for (const PlacedBand &b : bands) {
        if (b.kind == kind)
            out.push_back(&b);
    }
    return out;
}

QFont toQFont(const Font &font)
{
    QFont f(font.family);
    f.setPointSizeF(font.pointSize);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

namespace {

// Text is measured at this fixed resolution and not at the screen's, so line breaks and band
// heights do not depend on the display.
constexpr double measureDpi = 1200;
// Rounding of millimetre sums must not push a band that fits exactly onto
// the next page.
constexpr double epsilon = 1e-6;

const QImage &measureDevice()
{
    // Font metrics take their resolution from a paint device, and a one-pixel image is enough for
    // that. Qt wants dots per metre: 1200 dpi gives 47244 after the cut to a whole number.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(int(measureDpi / mmPerInch * 1000));
        i.setDotsPerMeterY(int(measureDpi / mmPerInch * 1000));
        return i;
    }();
    return image;
}

// A text case-folded; a plain ASCII one (the usual key) without Qt's
// tables, to the same result.
QString folded(const QString &text)
{
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return text.toCaseFolded();
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar c : text)
        *to++ = c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 0x20) : c;
    return out;
}

// A sum or field source that is a plain field name (the usual case): its
// column is found once per run instead of by name for every row.
bool isPlainName(const QString &source)
{
    // A leading digit would make the source a number such as "12". That, and anything with an
    // operator or a space in it, is left to the parsed expression.
    if (source.isEmpty() || source[0].isDigit())
        return false;
    return std::all_of(source.cbegin(), source.cend(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

struct SumState {
    const Element *element = nullptr;
    Expression source;
    QString pipeline;            // lower case
    const db::Dataset *rows = nullptr; // the pipeline's dataset
    QString plainName;           // the source, when it is a plain field name
    int column = -1;             // of plainName in `rows`, this run
    db::Currency total;
    qint64 count = 0;

    // A sum without a source counts rows; with one it gives the currency total. Elements and
    // expressions that name the sum both read it here, as it stands at that moment.
    QVariant value() const
    {
        if (source.isEmpty())
            return count;
        return QVariant::fromValue(total);
    }
};

struct Numbering {
    int number = 0;
    int count = 0;
};

struct SumValue {
    db::Currency total;
    qint64 count = 0;
};

// The running state where one main row's turn starts (its group footers and
// headers, its detail band, its sub-reports), or where the end starts (the
// last footers, the summary): laying out can carry on from here.
struct Resume {
    int row = 0;               // the main row whose turn starts; the row count for the end
    int pageIndex = -1;        // the page open or last closed, from 0
    bool pageOpen = false;
    bool pageHasBody = false;
    double y = 0;
    int currentRow = -1;
    int lastRow = -1;
    std::vector<SumValue> sums;
    std::vector<bool> groupOpen;
    std::vector<int> groupFirstPage;
};

class Paginator;

class RowScope : public Scope {
public:
    RowScope(const Paginator &p, const db::Dataset *dataset, int row, const db::Dataset *master, int masterRow)
        : m_p(p), m_dataset(dataset), m_row(row), m_master(master), m_masterRow(masterRow)
    {
    }

    // The band's own row comes first, so a detail field hides a master field of the same name. No
    // value at all means there is no such column; a null value means the column exists but the row
    // does not, as with row -1 in a report without rows.
    std::optional<QVariant> field(const QString &name) const override
    {
        if (auto v = fieldOf(m_dataset, m_row, name))
            return v;
        return fieldOf(m_master, m_masterRow, name);
    }
    std::optional<QVariant> parameter(const QString &name) const override;
    std::optional<QVariant> sum(const QString &name) const override;
    QVariant system(const QString &name) const override;

    const db::Dataset *dataset() const { return m_dataset; }
    const db::Dataset *master() const { return m_master; }
    // The value at a column found beforehand: of the band's row, or of the
    // master row; null past the rows, as field() gives it.
    QVariant cell(int column) const { return cellOf(m_dataset, m_row, column); }
    QVariant masterCell(int column) const { return cellOf(m_master, m_masterRow, column); }

private:
    // The dataset is not checked for null and the column not for -1: callers pass only a column
    // that was found in this very dataset.
    static QVariant cellOf(const db::Dataset *dataset, int row, int column)
    {
        if (row < 0 || row >= dataset->recordCount())
            return QVariant();
        return dataset->cell(row, column);
    }

    static std::optional<QVariant> fieldOf(const db::Dataset *dataset, int row, const QString &name)
    {
        if (!dataset)
            return std::nullopt;
        const int column = dataset->fieldIndex(name);
        if (column < 0)
            return std::nullopt;
        if (row < 0 || row >= dataset->recordCount())
            return QVariant();
        return dataset->cell(row, column);
    }

    const Paginator &m_p;
    const db::Dataset *m_dataset;
    int m_row;
    const db::Dataset *m_master;
    int m_masterRow;
};

// What an element needs for each row, read from the layout once: its
// parsed expression, its format, its sum, and for a field its column in the
// band's rows and in the master row (found at the start of each run).
struct CompiledElement {
    Expression expression;
    ValueFormat format;
    int sum = -1;                          // index into the sums
    const db::Dataset *rows = nullptr;     // the band's rows
    const db::Dataset *master = nullptr;   // a sub-report band's master rows
    int column = -1;
    int masterColumn = -1;
};

// Lays the rows out in two kinds of run. measure() goes through every row
// building no text, and gives the page count, the numbering and where each
// page's layout can start from; build() then lays out a range of pages with
// their text, from the start of the first of them.
class Paginator {
public:
    // Bands, elements and sub-reports are remembered by their address in the layout, so the layout
    // must stay in place and unchanged as long as the Paginator lives. Missing pipelines are
    // reported here, before any row is read.
    Paginator(const Layout &layout, const Data &data)
        : m_layout(layout), m_data(data)
    {
        m_main = data.pipeline(layout.pipeline);
        m_mainPipeline = layout.pipeline.toLower();
        if (!m_main)
            throw Error(QStringLiteral("report %1: no pipeline \"%2\"").arg(layout.name, layout.pipeline));
        const QSizeF size = layout.page.pageSize();
        m_top = layout.page.margins.top();
        // Body bands end where the footer begins, also on a page that prints no footer. A page 297
        // mm high with a 10 mm margin and an 8 mm footer gives 279.
        m_footerTop = size.height() - layout.page.margins.bottom() - layout.pageFooter.height;
        compileBand(layout.title);
        compileBand(layout.pageHeader);
        for (const Group &g : layout.groups) {
            m_groupKeys.push_back(Expression::parse(g.key));
            compileBand(g.header);
            compileBand(g.footer);
        }
        compileBand(layout.detail);
        for (const SubReport &s : layout.subReports) {
            if (!data.pipeline(s.pipeline))
                throw Error(QStringLiteral("report %1: no pipeline \"%2\"").arg(layout.name, s.pipeline));
            compileBand(s.header, s.pipeline);
            compileBand(s.detail, s.pipeline);
            compileBand(s.footer, s.pipeline);
        }
        compileBand(layout.summary);
        compileBand(layout.pageFooter);
    }

    // Goes through every row without building a page. Each band is given
    // its text once, so that a layout fault shows here.
    void measure()
    {
        resolveColumns();
        reset();
        m_measuring = true;
        // Numbers are not known until this run ends. Without them pageNumber() gives the plain
        // running number and pageCount() gives 0.
        m_numbering = nullptr;
        m_runOfPage.clear();
        m_starts.clear();
        m_run = 0;
        m_restartPending = false;
        m_checked.clear();
        runFrom(0);
        m_measuring = false;
    }

    int pageTotal() const { return int(m_runOfPage.size()); }

    // Turns the run of each page into "X of Y". Runs 1,1,1,2,2 give the numbers 1,2,3,1,2 on the
    // way forward; the way back carries the last number of each run to the pages before it, giving
    // the counts 3,3,3,2,2.
    std::vector<Numbering> numbering() const
    {
        std::vector<Numbering> out(m_runOfPage.size());
        size_t first = 0;
        for (size_t i = 0; i < m_runOfPage.size(); ++i) {
            if (i > 0 && m_runOfPage[i] != m_runOfPage[i - 1])
                first = i;
            out[i].number = int(i - first + 1);
        }
        for (size_t i = m_runOfPage.size(); i-- > 0;)
            out[i].count = i + 1 < m_runOfPage.size() && m_runOfPage[i + 1] == m_runOfPage[i]
                               ? out[i + 1].count
                               : out[i].number;
        return out;
    }

    // Where the layout of each page can start from, after measure().
    const std::vector<std::shared_ptr<const Resume>> &starts() const { return m_starts; }

    // The pages [from, to) with their text, laid out from `start` (the
    // beginning for none), which must come before page `from` starts.
    std::vector<Page> build(const std::vector<Numbering> &numbering, int pageTotal, int from, int to,
                            const Resume *start)
    {
        resolveColumns();
        reset();
        m_numbering = &numbering;
        m_pageTotal = pageTotal;
        m_from = from;
        m_to = to;
        m_out.clear();
        int row = 0;
        // The state belongs to the start of a row's turn, which usually lies on a page before
        // `from`. What is laid out until `from` begins moves the cursor and the sums but is not
        // kept.
        if (start) {
            restore(*start);
            row = start->row;
        }
        runFrom(row);
        m_numbering = nullptr;
        return std::move(m_out);
    }

    // For the scopes.
    const Data &data() const { return m_data; }
    const SumState *sumNamed(const QString &name) const
    {
        for (const SumState &s : m_sums) {
            if (s.element->name.compare(name, Qt::CaseInsensitive) == 0)
                return &s;
        }
        return nullptr;
    }
    int pageNumber() const
    {
        // Before the first page the index is -1, which as size_t is past the end of the numbering,
        // and i + 1 wraps round to 0.
        const size_t i = size_t(m_pageIndex);
        // Pages past a page limit are laid out but not kept.
        return m_numbering && i < m_numbering->size() ? (*m_numbering)[i].number : int(i + 1);
    }
    int pageCount() const
    {
        const size_t i = size_t(m_pageIndex);
        return m_numbering && i < m_numbering->size() ? (*m_numbering)[i].count : 0;
    }

private:
    // Clears what the run before left behind, sums included, since each run adds the rows up
    // again. Page index -1 is what makes startPage() treat the next page as the first and print
    // the title.
    void reset()
    {
        m_pageIndex = -1;
        m_pageOpen = false;
        m_pageHasBody = false;
        m_building = false;
        m_y = m_top;
        m_row = -1;
        m_lastRow = -1;
        for (SumState &s : m_sums) {
            s.total = {};
            s.count = 0;
        }
        m_groupOpen.assign(m_layout.groups.size(), false);
        m_groupFirstPage.assign(m_layout.groups.size(), 0);
    }

    // Notes the state at the start of a row's turn, before its group footers. startPage() copies
    // it for a page that begins during that turn. A page cannot be resumed at its exact first
    // band, only at the turn that led to it, so the layout runs from there. A new member that
    // changes during a run belongs here, in restore() and in reset().
    void mark(int row)
    {
        if (!m_measuring)
            return;
        m_mark.row = row;
        m_mark.pageIndex = m_pageIndex;
        m_mark.pageOpen = m_pageOpen;
        m_mark.pageHasBody = m_pageHasBody;
        m_mark.y = m_y;
        m_mark.currentRow = m_row;
        m_mark.lastRow = m_lastRow;
        m_mark.sums.resize(m_sums.size());
        for (size_t i = 0; i < m_sums.size(); ++i)
            m_mark.sums[i] = {m_sums[i].total, m_sums[i].count};
        m_mark.groupOpen = m_groupOpen;
        m_mark.groupFirstPage = m_groupFirstPage;
    }

    void restore(const Resume &r)
    {
        m_pageIndex = r.pageIndex;
        m_pageOpen = r.pageOpen;
        m_pageHasBody = r.pageHasBody;
        m_y = r.y;
        m_row = r.currentRow;
        m_lastRow = r.lastRow;
        for (size_t i = 0; i < m_sums.size() && i < r.sums.size(); ++i) {
            m_sums[i].total = r.sums[i].total;
            m_sums[i].count = r.sums[i].count;
        }
        m_groupOpen = r.groupOpen;
        m_groupFirstPage = r.groupFirstPage;
        m_building = false; // the page open here comes before the first one built
        m_page = Page();
    }

    // A build stops once the page after its last one has started.
    bool done() const { return m_numbering && m_pageIndex >= m_to; }

    void runFrom(int firstRow)
    {
        const int rows = m_main->recordCount();
        const int levels = int(m_layout.groups.size());
        for (int r = firstRow; r < rows; ++r) {
            // Asked only between rows, so a long turn may lay out pages past the range; they are
            // not kept.
            if (done())
                return;
            mark(r);
            m_row = r;
            // The outermost group level whose key differs from the row before. With two levels,
            // going from (A,1) to (A,2) gives 1 and turns over the inner group only; (A,2) to
            // (B,2) gives 0 and turns over both, though the inner key is the same. No difference
            // gives `levels`, which closes and opens nothing. Row 0 opens every level.
            int changed = r == 0 ? 0 : levels;
            for (int g = 0; r > 0 && g < levels; ++g) {
                if (db::values::compare(groupKey(g, r), groupKey(g, r - 1)) != 0) {
                    changed = g;
                    break;
                }
            }
            // The old groups' footers come first, with the last row that belonged to them. Their
            // sums still hold the totals, as openGroups() clears them only afterwards.
            if (r > 0)
                closeGroups(changed, r - 1);
            openGroups(changed, r);
            placeDetail(r);
        }
        if (done())
            return;
        // The end has a state of its own, for pages begun by the last footers or the summary. Its
        // row is the row count, so a run resumed from it skips the loop and comes straight here.
        mark(rows);
        if (rows > 0)
            closeGroups(0, rows - 1);
        m_row = rows > 0 ? rows - 1 : -1;
        if (m_layout.summary.isPresent())
            placeBand(m_layout.summary, BandKind::Summary, {}, mainScope(m_row), m_row, {});
        // A report with no rows and no summary still gives one page.
        if (!m_pageOpen)
            startPage();
        endPage();
    }

    // Prepares one entry per element, in the band's order, so that compiled[i] goes with
    // band.elements[i] everywhere. Expressions are parsed here, once, and not for each row.
    void compileBand(const Band &band, const QString &pipeline = {})
    {
        std::vector<CompiledElement> &compiled = m_compiled[&band];
        for (const Element &e : band.elements) {
            CompiledElement c;
            c.format = ValueFormat(e.format);
            c.rows = pipeline.isEmpty() ? m_main : m_data.pipeline(pipeline);
            c.master = pipeline.isEmpty() ? nullptr : m_main;
            if (e.kind == ElementKind::Expression || e.kind == ElementKind::Barcode)
                c.expression = Expression::parse(e.source);
            if (e.kind == ElementKind::Sum) {
                SumState s;
                s.element = &e;
                s.source = Expression::parse(e.source);
                // A sum that names no pipeline adds up the main rows, even when it stands in a
                // sub-report's band.
                s.pipeline = (e.sumPipeline.isEmpty() ? m_layout.pipeline : e.sumPipeline).toLower();
                s.rows = m_data.pipeline(s.pipeline);
                if (isPlainName(e.source))
                    s.plainName = e.source;
                // An index and not a pointer, because m_sums still grows and may move its entries.
                c.sum = int(m_sums.size());
                m_sums.push_back(s);
            }
            compiled.push_back(std::move(c));
        }
    }

    // The columns of the fields named in the layout, as the datasets hold
    // them now; a run reads every row through these.
    void resolveColumns()
    {
        for (auto &[band, compiled] : m_compiled) {
            for (size_t i = 0; i < compiled.size(); ++i) {
                const Element &e = band->elements[i];
                CompiledElement &c = compiled[i];
                if (e.kind != ElementKind::Field)
                    continue;
                // A field that is not found stays at -1 without an error; fieldValue() throws when
                // its text is needed.
                c.column = c.rows ? c.rows->fieldIndex(e.source) : -1;
                c.masterColumn = c.master ? c.master->fieldIndex(e.source) : -1;
            }
        }
        // A sum whose source is no plain field, or names none of its dataset's columns, stays at
        // -1 and is evaluated as an expression for each row.
        for (SumState &s : m_sums)
            s.column = s.rows && !s.plainName.isEmpty() ? s.rows->fieldIndex(s.plainName) : -1;
    }

    const std::vector<CompiledElement> &compiledOf(const Band &band) const
    {
        return m_compiled.at(&band);
    }

    RowScope mainScope(int row) const { return RowScope(*this, m_main, row, nullptr, -1); }

    QVariant groupKey(int level, int row) const
    {
        return m_groupKeys[level].evaluate(mainScope(row));
    }

    bool fits(double height) const { return m_y + height <= m_footerTop + epsilon; }

    // The design height, or more when the band can grow: the lowest edge that a visible wrapped
    // text needs. A 5 mm band with a text starting at 1 mm that needs 9 mm becomes 10 mm high. The
    // texts are worked out for this in measuring runs too, since page breaks hang on them.
    double bandHeight(const Band &band, const RowScope &scope) const
    {
        double height = band.height;
        if (!band.canGrow)
            return height;
        const std::vector<CompiledElement> &compiled = compiledOf(band);
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const Element &e = band.elements[i];
            if (!e.wordWrap || !e.visible)
                continue;
            const double needed = Engine::textHeight(e.font, elementText(e, compiled[i], scope), e.rect.width());
            height = std::max(height, e.rect.top() + needed);
        }
        return height;
    }

    void startPage()
    {
        const bool first = m_pageIndex < 0;
        ++m_pageIndex;
        // Outside the range asked for, and in a measuring run, nothing is kept of the page.
        m_building = m_numbering && m_pageIndex >= m_from && m_pageIndex < m_to;
        m_page = Page();
        if (m_measuring) {
            // The first page opens a run of page numbers, and so does the first one after a group
            // asked for a restart.
            if (first || m_restartPending)
                ++m_run;
            m_restartPending = false;
            m_runOfPage.push_back(m_run);
            // Pages begun in the same row's turn share one state: a row whose sub-report starts
            // three pages adds three entries that point to the same Resume. There is thus one
            // entry per page, found by page index.
            if (m_starts.empty() || m_starts.back()->row != m_mark.row)
                m_starts.push_back(std::make_shared<const Resume>(m_mark));
            else
                m_starts.push_back(m_starts.back());
        }
        m_pageOpen = true;
        // The title and the headers below do not count as body. makeRoom() relies on this to leave
        // a page alone that has nothing else on it yet.
        m_pageHasBody = false;
        m_y = m_top;
        // Page sums are cleared between the old page's footer, which has shown them, and the new
        // page's header.
        for (SumState &s : m_sums) {
            if (s.element->reset == SumReset::Page) {
                s.total = {};
                s.count = 0;
            }
        }
        const int row = m_row;
        const bool titleHere = first && m_layout.title.isPresent();
        if (titleHere && m_layout.page.titleFirst)
            appendBand(m_layout.title, BandKind::Title, {}, mainScope(row), row, {}, m_y);
        if (m_layout.pageHeader.isPresent())
            appendBand(m_layout.pageHeader, BandKind::PageHeader, {}, mainScope(row), row, {}, m_y);
        if (titleHere && !m_layout.page.titleFirst)
            appendBand(m_layout.title, BandKind::Title, {}, mainScope(row), row, {}, m_y);
        for (size_t g = 0; g < m_layout.groups.size(); ++g) {
            const Group &group = m_layout.groups[g];
            // Only a group that began on an earlier page repeats its header; one that begins on
            // this page prints its own through openGroups(). appendBand() is used directly, so a
            // repeated header neither counts as body nor starts a page.
            if (m_groupOpen[g] && group.repeatHeader && m_groupFirstPage[g] < m_pageIndex) {
                appendBand(group.header, BandKind::GroupHeader, group.name, mainScope(row), row, {}, m_y);
                // Without building, no band was added to the page, and back() on the empty list
                // would be undefined.
                if (m_building)
                    m_page.bands.back().repeated = true;
            }
        }
    }

    void endPage()
    {
        if (m_layout.pageFooter.isPresent() && (m_layout.pageFooterOnFirstPage || m_pageIndex > 0)) {
            // The footer has a fixed place. The local y takes the move below the band, and the
            // body's cursor is left alone.
            double y = m_footerTop;
            // m_row may already be the row that goes to the next page, so the footer takes the
            // last detail row printed here. Before any detail row it falls back to m_row.
            const int row = m_lastRow >= 0 ? m_lastRow : m_row;
            appendBand(m_layout.pageFooter, BandKind::PageFooter, {}, mainScope(row), row, {}, y);
        }
        m_pageOpen = false;
        if (!m_building)
            return;
        const size_t i = size_t(m_pageIndex);
        m_page.number = (*m_numbering)[i].number;
        m_page.count = (*m_numbering)[i].count;
        // The header is taken out only after the page was laid out, so its space stays empty and
        // the body keeps its place. The total counts the pages beyond a page limit as well: the
        // last page kept of a shortened report keeps its header. So does the page of a one-page
        // report.
        if (!m_layout.pageHeaderOnLastPage && m_pageTotal > 1 && m_pageIndex == m_pageTotal - 1)
            std::erase_if(m_page.bands, [](const PlacedBand &b) { return b.kind == BandKind::PageHeader; });
        m_out.push_back(std::move(m_page));
        m_page = Page();
        m_building = false;
    }

    // Room for `height` below the cursor, on a new page when this one is full.
    void makeRoom(double height)
    {
        if (!m_pageOpen) {
            startPage();
        } else if (!fits(height) && m_pageHasBody) {
            endPage();
            startPage();
        }
    }

    void placeBand(const Band &band, BandKind kind, const QString &group, const RowScope &scope, int row,
                   const QString &pipeline)
    {
        makeRoom(bandHeight(band, scope));
        appendBand(band, kind, group, scope, row, pipeline, m_y);
        m_pageHasBody = true;
    }

    // Works from the innermost level outwards down to `downTo`. A group is marked closed only
    // after its footer, so that a page started by the footer still repeats the group's header.
    void closeGroups(int downTo, int lastRow)
    {
        for (int g = int(m_layout.groups.size()) - 1; g >= downTo; --g) {
            const Group &group = m_layout.groups[g];
            if (group.footer.isPresent())
                placeBand(group.footer, BandKind::GroupFooter, group.name, mainScope(lastRow), lastRow, {});
            m_groupOpen[g] = false;
        }
    }

    void openGroups(int from, int row)
    {
        const int levels = int(m_layout.groups.size());
        if (from >= levels)
            return;
        bool newPage = false;
        bool keep = false;
        bool restart = false;
        // What has to fit when a group keeps with its first row: the headers of all the levels
        // opening now plus the detail band. Headers of 8 and 6 mm with a 5 mm detail need 19 mm.
        double needed = bandHeight(m_layout.detail, mainScope(row));
        for (int g = from; g < levels; ++g) {
            const Group &group = m_layout.groups[g];
            newPage = newPage || group.newPage;
            keep = keep || group.keepWithFirstRow;
            restart = restart || group.restartPageNumbers;
            needed += bandHeight(group.header, mainScope(row));
        }
        // A page without body is not ended, so a group that wants a new page leaves no empty one
        // before it. The page ends before the group sums are cleared below, so its footer still
        // shows the finished group's totals.
        if (m_pageOpen && m_pageHasBody && (newPage || (keep && !fits(needed))))
            endPage();
        // With body on the page, the group begins halfway down and the new numbers start on the
        // next page. With only headers on it, this page itself is moved to a new run. With no page
        // open, the next one takes the restart. Row 0 needs none of this, and a build is given its
        // numbers ready made.
        if (restart && row > 0 && m_measuring) {
            if (m_pageOpen && m_pageHasBody)
                m_restartPending = true;
            else if (m_pageOpen)
                m_runOfPage.back() = ++m_run;
            else
                m_restartPending = true;
        }
        // The sums of all the levels opening are cleared before the first header is placed; an
        // outer header that shows an inner group's sum would otherwise print the total of the
        // group before.
        for (int g = from; g < levels; ++g) {
            const Group &group = m_layout.groups[g];
            for (SumState &s : m_sums) {
                if (s.element->reset == SumReset::Group
                    && s.element->resetGroup.compare(group.name, Qt::CaseInsensitive) == 0) {
                    s.total = {};
                    s.count = 0;
                }
            }
        }
        for (int g = from; g < levels; ++g) {
            const Group &group = m_layout.groups[g];
            if (!m_pageOpen)
                startPage();
            m_groupOpen[g] = true;
            m_groupFirstPage[g] = m_pageIndex;
            if (group.header.isPresent())
                placeBand(group.header, BandKind::GroupHeader, group.name, mainScope(row), row, {});
        }
    }

    // Adds one row to every sum over that pipeline, given in lower case. It has to run exactly
    // once per detail row and before the row's band is placed, so that a running total in the band
    // includes its own row.
    void accumulate(const QString &pipeline, const RowScope &scope)
    {
        for (SumState &s : m_sums) {
            if (s.pipeline != pipeline)
                continue;
            ++s.count;
            if (s.source.isEmpty())
                continue;
            // The column was found in the sum's own dataset and means nothing in another, so the
            // scope must be over the same rows. Otherwise the source is evaluated, which can also
            // reach fields of the master row.
            if (s.column >= 0 && scope.dataset() == s.rows)
                s.total += db::values::toCurrency(scope.cell(s.column));
            else
                s.total += db::values::toCurrency(s.source.evaluate(scope));
        }
    }

    void placeDetail(int row)
    {
        const RowScope scope = mainScope(row);
        // Room comes first. It may end the page, whose footer must show the row before and sums
        // without this one, and start another, which clears the page sums. Only then is the row
        // counted and made the last one, so that it belongs to the page it is printed on.
        makeRoom(bandHeight(m_layout.detail, scope));
        accumulate(m_mainPipeline, scope);
        m_lastRow = row;
        appendBand(m_layout.detail, BandKind::Detail, {}, scope, row, m_layout.pipeline, m_y);
        m_pageHasBody = true;
        for (const SubReport &sub : m_layout.subReports)
            placeSubReport(sub, row);
    }

    // The detail rows of a sub-report, found by their key once per
    // pagination. A detail row belongs to a master row when its key compares
    // equal to the master's as the program compares values (texts ignoring
    // case); the rows of one key keep the pipeline's order.
    struct SubReportRows {
        const db::Dataset *detail = nullptr;
        int masterColumn = -1;
        int detailColumn = -1;
        QString pipeline; // lower case
        // Text keys (the usual case): the rows by the key's case-folded
        // text, which keys that compare equal share; within it, one entry per
        // key that compares apart.
        bool allText = true;
        QHash<QString, std::vector<std::pair<QVariant, std::vector<int>>>> byText;
        std::vector<int> nullRows;
        // Any other key: every row sorted by key, searched by halving.
        std::vector<int> sorted;
        // Text keys: the rows found for each master row, as a run found
        // them, for the runs after it (each page laid out goes through its rows again).
        std::vector<const std::vector<int> *> ofMasterRow;
    };

    // The index is made at the first master row and kept for the later runs, so the detail rows
    // and their keys must stay as they are. Entries of an unordered_map do not move when others
    // are added, so the reference stays good.
    SubReportRows &subReportRows(const SubReport &sub)
    {
        const auto found = m_subReportRows.find(&sub);
        if (found != m_subReportRows.end())
            return found->second;
        SubReportRows &rows = m_subReportRows[&sub];
        rows.detail = m_data.pipeline(sub.pipeline);
        rows.masterColumn = m_main->fieldIndex(sub.masterKey);
        rows.detailColumn = rows.detail->fieldIndex(sub.detailKey);
        rows.pipeline = sub.pipeline.toLower();
        if (rows.masterColumn < 0 || rows.detailColumn < 0)
            throw Error(QStringLiteral("report %1: sub-report %2 has no key field \"%3\" / \"%4\"")
                            .arg(m_layout.name, sub.pipeline, sub.masterKey, sub.detailKey));
        const int count = rows.detail->recordCount();
        for (int r = 0; r < count && rows.allText; ++r) {
            const QVariant key = rows.detail->cell(r, rows.detailColumn);
            if (key.isNull()) {
                rows.nullRows.push_back(r);
                continue;
            }
            // One key that is neither text nor null is enough to give up the index by text for the
            // whole sub-report; what was gathered is dropped below and keys are searched in sorted
            // order.
            if (key.typeId() != QMetaType::QString) {
                rows.allText = false;
                break;
            }
            // Folding only narrows the search; compare() decides what is equal. Keys that share a
            // folded text but compare apart get entries of their own.
            auto &entries = rows.byText[folded(key.toString())];
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto &e) { return db::values::compare(e.first, key) == 0; });
            if (same == entries.end())
                same = entries.insert(entries.end(), {key, {}});
            same->second.push_back(r);
        }
        if (!rows.allText) {
            rows.byText.clear();
            rows.nullRows.clear();
        }
        return rows;
    }

    // The detail rows of the master row's key, in the pipeline's order.
    const std::vector<int> &detailRowsOf(SubReportRows &rows, const QVariant &key)
    {
        static const std::vector<int> none;
        // A null master key finds the detail rows whose key is null as well.
        if (rows.allText && key.isNull())
            return rows.nullRows;
        if (rows.allText && key.typeId() == QMetaType::QString) {
            const auto entries = rows.byText.constFind(folded(key.toString()));
            if (entries == rows.byText.constEnd())
                return none;
            for (const auto &[stored, its] : *entries) {
                if (db::values::compare(stored, key) == 0)
                    return its;
            }
            return none;
        }
        const db::Dataset *detail = rows.detail;
        const int column = rows.detailColumn;
        // Sorted at the first key that needs it, which may also be a master key that is no text
        // over text details. The stable sort keeps equal keys in the pipeline's order: keys 7, 3,
        // 7, 5 sort to the rows 1, 3, 0, 2, and a search for 7 gives rows 0 and 2.
        if (rows.sorted.empty() && detail->recordCount() > 0) {
            rows.sorted.resize(size_t(detail->recordCount()));
            std::iota(rows.sorted.begin(), rows.sorted.end(), 0);
            std::stable_sort(rows.sorted.begin(), rows.sorted.end(), [&](int a, int b) {
                return db::values::compare(detail->cell(a, column), detail->cell(b, column)) < 0;
            });
        }
        const auto first = std::lower_bound(rows.sorted.begin(), rows.sorted.end(), key, [&](int r, const QVariant &k) {
            return db::values::compare(detail->cell(r, column), k) < 0;
        });
        const auto last = std::upper_bound(first, rows.sorted.end(), key, [&](const QVariant &k, int r) {
            return db::values::compare(k, detail->cell(r, column)) < 0;
        });
        // The list is used again by the next search, so a caller must be done with it by then.
        // placeSubReport() is, since nothing it calls while going through the rows searches for
        // others.
        m_foundRows.assign(first, last);
        return m_foundRows;
    }

    // The detail rows of a master row.
    const std::vector<int> &detailRowsOf(SubReportRows &rows, int masterRow)
    {
        if (!rows.allText)
            return detailRowsOf(rows, m_main->cell(masterRow, rows.masterColumn));
        if (rows.ofMasterRow.empty())
            rows.ofMasterRow.assign(size_t(m_main->recordCount()), nullptr);
        if (masterRow < 0 || size_t(masterRow) >= rows.ofMasterRow.size())
            return detailRowsOf(rows, m_main->cell(masterRow, rows.masterColumn));
        // Null means not looked up yet. A master row without details points to the empty list, so
        // it is not looked up again either.
        const std::vector<int> *&known = rows.ofMasterRow[size_t(masterRow)];
        if (!known) {
            const std::vector<int> &found = detailRowsOf(rows, m_main->cell(masterRow, rows.masterColumn));
            // Only the text keys' rows stay where they are; the others are found anew each time.
            if (&found == &m_foundRows)
                return found;
            known = &found;
        }
        return *known;
    }

    void placeSubReport(const SubReport &sub, int masterRow)
    {
        SubReportRows &found = subReportRows(sub);
        const db::Dataset *detail = found.detail;
        const std::vector<int> &rows = detailRowsOf(found, masterRow);
        // No rows means neither header nor footer for this master row.
        if (rows.empty())
            return;
        const QString &pipeline = found.pipeline;
        // Cleared before the header, so the footer has the total of this master row's details
        // alone.
        for (SumState &s : m_sums) {
            if (s.element->reset == SumReset::SubReport && s.pipeline == pipeline) {
                s.total = {};
                s.count = 0;
            }
        }
        auto scopeOf = [&](int r) { return RowScope(*this, detail, r, m_main, masterRow); };
        if (sub.header.isPresent())
            placeBand(sub.header, BandKind::SubHeader, {}, scopeOf(rows.front()), rows.front(), sub.pipeline);
        for (int r : rows) {
            const RowScope scope = scopeOf(r);
            // The same order as in placeDetail(), for the same reason: room, then the sums, then
            // the band.
            makeRoom(bandHeight(sub.detail, scope));
            accumulate(pipeline, scope);
            appendBand(sub.detail, BandKind::SubDetail, {}, scope, r, sub.pipeline, m_y);
            m_pageHasBody = true;
        }
        if (sub.footer.isPresent())
            placeBand(sub.footer, BandKind::SubFooter, {}, scopeOf(rows.back()), rows.back(), sub.pipeline);
    }

    static QString shown(const Element &e, const CompiledElement &c, const QVariant &value)
    {
        if (e.blankWhenZero && c.format.printsAsZero(value))
            return {};
        return c.format.apply(value);
    }

    // A field's value in the scope's rows, through the columns found for
    // the band; by name for a scope over other rows.
    QVariant fieldValue(const Element &e, const CompiledElement &c, const RowScope &scope) const
    {
        // The columns found beforehand hold only for the datasets they were looked up in. As in
        // RowScope::field(), the band's own column goes before the master's.
        if (scope.dataset() == c.rows && scope.master() == c.master) {
            if (c.column >= 0)
                return scope.cell(c.column);
            if (c.masterColumn >= 0)
                return scope.masterCell(c.masterColumn);
        } else if (const std::optional<QVariant> v = scope.field(e.source)) {
            return *v;
        }
        throw Error(QStringLiteral("report %1: unknown field \"%2\"").arg(m_layout.name, e.source));
    }

    QString elementText(const Element &e, const CompiledElement &c, const RowScope &scope) const
    {
        switch (e.kind) {
        case ElementKind::Text:
            return e.text;
        case ElementKind::Field:
            return shown(e, c, fieldValue(e, c, scope));
        case ElementKind::Expression:
        case ElementKind::Barcode:
            return shown(e, c, c.expression.evaluate(scope));
        // The sum as it stands when the band is placed: a group footer has the whole group, a
        // header comes before its rows are added.
        case ElementKind::Sum:
            return c.sum >= 0 ? shown(e, c, m_sums[size_t(c.sum)].value()) : QString();
        default:
            return {};
        }
    }

    // Gives each band its text once while measuring, so that a layout fault
    // (an unknown field, a code its barcode cannot encode) shows before any
    // page is asked for.
    void check(const Band &band, const RowScope &scope)
    {
        // The set refuses a band it already holds, so only the row at which the band first appears
        // is tried. A fault that depends on a later row's value, such as one bad barcode among
        // many, shows when its page is built.
        if (!m_checked.insert(&band).second)
            return;
        const std::vector<CompiledElement> &compiled = compiledOf(band);
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const Element &e = band.elements[i];
            if (!e.visible)
                continue;
            const QString text = elementText(e, compiled[i], scope);
            if (e.kind == ElementKind::Barcode)
                encodeBarcode(e.barcode, text);
        }
    }

    // Appends the band at `y` to the current page and moves `y` below it.
    // Off the pages being built, only `y` moves.
    void appendBand(const Band &band, BandKind kind, const QString &group, const RowScope &scope, int row,
              const QString &pipeline, double &y)
    {
        // The height is still worked out in full, since the page breaks must fall where they will
        // fall in a build.
        if (!m_building) {
            if (m_measuring)
                check(band, scope);
            y += bandHeight(band, scope);
            return;
        }
        PlacedBand placed;
        placed.kind = kind;
        placed.group = group;
        placed.pipeline = pipeline.isEmpty() ? m_layout.pipeline : pipeline;
        placed.row = row;
        placed.top = y;
        placed.height = bandHeight(band, scope);
        const double left = m_layout.page.margins.left();
        const std::vector<CompiledElement> &compiled = compiledOf(band);
        placed.items.reserve(band.elements.size());
        for (size_t i = 0; i < band.elements.size(); ++i) {
            const Element &e = band.elements[i];
            if (!e.visible)
                continue;
            PlacedItem &item = placed.items.emplace_back();
            item.kind = e.kind;
            item.name = e.name;
            // From band to page coordinates. An element at 10 mm across and 1 mm down, in a band
            // at 50 mm on a page with a left margin of 15 mm, lands at 25 and 51.
            item.rect = e.rect.translated(left, y);
            item.font = e.font;
            item.align = e.align;
            item.wordWrap = e.wordWrap;
            item.penWidth = e.penWidth;
            item.text = elementText(e, compiled[i], scope);
            // A wrapped text reaches down to the bottom of the grown band but is never made lower
            // than designed: in a band grown to 10 mm, a text starting at 1 mm is 9 mm high.
            if (e.wordWrap && band.canGrow)
                item.rect.setHeight(std::max(e.rect.height(), placed.height - e.rect.top()));
            if (e.kind == ElementKind::Image)
                item.image = e.image;
            if (e.kind == ElementKind::Barcode) {
                // The item's text is encoded first and then replaced by what the encoder prints
                // under the bars, which for an EAN-13 includes the check digit.
                const BarcodeSymbol symbol = encodeBarcode(e.barcode, item.text);
                item.modules = symbol.modules;
                item.text = symbol.humanText;
                item.barcodeText = e.barcodeText;
            }
        }
        y += placed.height;
        m_page.bands.push_back(std::move(placed));
    }

    const Layout &m_layout;
    const Data &m_data;
    const db::Dataset *m_main = nullptr;
    QString m_mainPipeline;      // lower case
    std::unordered_map<const Band *, std::vector<CompiledElement>> m_compiled;
    std::vector<Expression> m_groupKeys;
    std::vector<SumState> m_sums;
    std::unordered_map<const SubReport *, SubReportRows> m_subReportRows;
    std::vector<int> m_foundRows; // the rows of the last key searched by halving
    double m_top = 0;
    double m_footerTop = 0;

    // The run.
    const std::vector<Numbering> *m_numbering = nullptr; // set while building
    bool m_measuring = false;
    int m_pageTotal = 0;
    int m_from = 0;
    int m_to = 0;
    std::vector<Page> m_out;
    Page m_page;                 // the page being built
    bool m_building = false;     // the open page is one being built
    int m_pageIndex = -1;
    std::vector<bool> m_groupOpen;
    std::vector<int> m_groupFirstPage;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
    double m_y = 0;
    int m_row = -1;      // the row being printed; page headers show it
    int m_lastRow = -1;  // the last detail row printed; page footers show it

    // Measuring.
    std::vector<int> m_runOfPage;
    int m_run = 0;
    bool m_restartPending = false;
    Resume m_mark;               // the state where the current row's turn started
    std::vector<std::shared_ptr<const Resume>> m_starts;
    std::unordered_set<const Band *> m_checked;
};

std::optional<QVariant> RowScope::parameter(const QString &name) const
{
    const auto &parameters = m_p.data().parameters();
    const auto it = parameters.constFind(name.toLower());
    if (it == parameters.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QVariant> RowScope::sum(const QString &name) const
{
    const SumState *s = m_p.sumNamed(name);
    if (!s)
        return std::nullopt;
    return s->value();
}

QVariant RowScope::system(const QString &name) const
{
    // The names are compared exactly, in lower case, and a name that is none of these three gives
    // the date and time of printing.
    if (name == u"page")
        return m_p.pageNumber();
    if (name == u"pagecount")
        return m_p.pageCount();
    if (name == u"today")
        return m_p.data().printTime().date();
    return m_p.data().printTime();
}

} // namespace

namespace {

// "Page X of Y" counts only the pages kept under a page limit.
std::vector<Numbering> keptNumbering(std::vector<Numbering> numbering, int pageLimit)
{
    // A limit of 0 or less means none. With five pages in one run and a limit of 3, the last page
    // of the run has index 4, so 4 - 3 + 1 = 2 is taken off each count and the pages read "1 of 3"
    // to "3 of 3". A run that ends before the limit keeps its count.
    const size_t limit = pageLimit > 0 ? size_t(pageLimit) : numbering.size();
    if (numbering.size() > limit) {
        numbering.resize(limit);
        for (size_t i = 0; i < limit; ++i) {
            const size_t last = i + size_t(numbering[i].count - numbering[i].number);
            if (last >= limit)
                numbering[i].count -= int(last - limit + 1);
        }
    }
    return numbering;
}

} // namespace

Document Engine::paginate(const Layout &layout, const Data &data)
{
    Paginator paginator(layout, data);
    paginator.measure();
    const std::vector<Numbering> numbering = keptNumbering(paginator.numbering(), layout.pageLimit);
    Document doc;
    doc.setup = layout.page;
    // The total before the limit goes in beside the shortened numbering, as endPage() needs it to
    // know the report's real last page.
    doc.pages = paginator.build(numbering, paginator.pageTotal(), 0, int(numbering.size()), nullptr);
    return doc;
}

Document Pages::document()
{
    Document doc;
    doc.setup = setup();
    const int pages = count();
    doc.pages.reserve(size_t(pages));
    for (int i = 0; i < pages; ++i)
        doc.pages.push_back(*page(i));
    return doc;
}

std::shared_ptr<const Page> DocumentPages::page(int index)
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("report: no page %1").arg(index + 1));
    // Shares nothing with the document: a copy of the one page.
    return std::make_shared<const Page>(m_document.pages[size_t(index)]);
}

struct LazyPages::State {
    // The paginator refers to the layout and data held here, not to the caller's, so it is
    // declared after them and the State must not move; LazyPages holds it by pointer. The copied
    // Data still points to the caller's datasets.
    State(const Layout &l, const Data &d) : layout(l), data(d), paginator(layout, data) {}

    Layout layout;
    Data data;
    Paginator paginator;
    std::vector<Numbering> numbering;
    int total = 0;
    int capacity = 0;
    int laidOut = 0;
    quint64 clock = 0;
    struct Cached {
        int index;
        std::shared_ptr<const Page> page;
        quint64 used;
    };
    std::vector<Cached> cache;

    Cached *find(int index)
    {
        for (Cached &c : cache) {
            if (c.index == index)
                return &c;
        }
        return nullptr;
    }

    // A full cache drops the page used longest ago, by the clock that goes up with each use.
    // Readers share ownership, so a page they still hold outlives its place here. A page already
    // cached stays as it is.
    void keep(int index, std::shared_ptr<const Page> page)
    {
        if (find(index))
            return;
        if (int(cache.size()) >= capacity) {
            const auto oldest = std::min_element(cache.begin(), cache.end(),
                                                 [](const Cached &a, const Cached &b) { return a.used < b.used; });
            cache.erase(oldest);
        }
        cache.push_back({index, std::move(page), ++clock});
    }
};

LazyPages::LazyPages(const Layout &layout, const Data &data, int cachedPages)
    : m(std::make_unique<State>(layout, data))
{
    m->capacity = std::max(2, cachedPages);
    // Every row is gone through here, so constructing takes time with the number of rows and
    // throws on a layout fault. In return count() is known from the start.
    m->paginator.measure();
    m->total = m->paginator.pageTotal();
    m->numbering = keptNumbering(m->paginator.numbering(), layout.pageLimit);
}

LazyPages::~LazyPages() = default;

const PageSetup &LazyPages::setup() const
{
    return m->layout.page;
}

int LazyPages::count() const
{
    return int(m->numbering.size());
}

std::shared_ptr<const Page> LazyPages::page(int index)
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("report: no page %1").arg(index + 1));
    if (State::Cached *c = m->find(index)) {
        c->used = ++m->clock;
        return c->page;
    }
    // A few pages at a time, in the direction the reader goes: laying out
    // starts at the turn of the row the first of them starts in.
    const int window = std::clamp(m->capacity / 3, 1, 8);
    int from = index;
    // The next page is cached and the one before is not, so the reader is going back and the
    // window ends at the page asked for. With a window of 4, page index 10 brings 7 to 10 this way
    // and 10 to 13 going forward.
    if (m->find(index + 1) && !m->find(index - 1))
        from = std::max(0, index - window + 1);
    const int to = std::min(count(), from + window);
    const auto &starts = m->paginator.starts();
    std::vector<Page> built = m->paginator.build(m->numbering, m->total, from, to, starts[size_t(from)].get());
    m->laidOut += int(built.size());
    std::shared_ptr<const Page> asked;
    for (size_t i = 0; i < built.size(); ++i) {
        auto page = std::make_shared<const Page>(std::move(built[i]));
        // The page asked for is held back and put into the cache last, so that its neighbours
        // cannot push it out and it counts as the newest.
        if (from + int(i) == index)
            asked = page;
        else
            m->keep(from + int(i), std::move(page));
    }
    // Reached when the rows no longer fill as many pages as were measured.
    if (!asked)
        throw Error(QStringLiteral("report %1: page %2 was not laid out").arg(m->layout.name).arg(index + 1));
    m->keep(index, asked);
    return asked;
}

Document LazyPages::document()
{
    Document doc;
    doc.setup = setup();
    // One run from the first row, past the cache: cached pages are neither used nor replaced, and
    // the pages are counted as laid out again.
    doc.pages = m->paginator.build(m->numbering, m->total, 0, count(), nullptr);
    m->laidOut += int(doc.pages.size());
    return doc;
}

int LazyPages::laidOut() const
{
    return m->laidOut;
}

int LazyPages::cached() const
{
    return int(m->cache.size());
}

double Engine::textHeight(const Font &font, const QString &text, double widthMm)
{
    const QFontMetricsF metrics(toQFont(font), &measureDevice());
    // Millimetres to dots at the measuring resolution, so 25.4 mm is 1200 dots; the result goes
    // back the same way. The height of 1e7 dots leaves room for as many lines as the text wraps
    // to.
    const double widthPx = widthMm / mmPerInch * measureDpi;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthPx, 1e7), Qt::TextWordWrap, text);
    // At least one line high, so an empty text does not measure as nothing.
    return std::max(bounds.height(), metrics.height()) / measureDpi * mmPerInch;
}

double Engine::textWidth(const Font &font, const QString &text)
{
    const QFontMetricsF metrics(toQFont(font), &measureDevice());
    return metrics.horizontalAdvance(text) / measureDpi * mmPerInch;
}

} // namespace report
