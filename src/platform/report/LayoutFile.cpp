/*
 * Converts report layouts to and from a line-based text and finds, reads and writes the files that
 * hold it. Reading splits each line into a keyword, bare words and key=value attributes, then
 * hands them to a reader that fills a Layout step by step. The reader remembers the current band,
 * so the order of lines carries meaning: an element belongs to the band line above it, and a
 * sub-report band to the latest subreport. Writing goes the other way, in an order the reader
 * accepts, and leaves out many values that equal the reader's defaults. Faults inside a line are
 * raised without a position, which parseLayout adds before they leave as Error.
 */
#include "platform/report/LayoutFile.h"

#include "platform/report/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>

#include <optional>
#include <utility>

namespace report {

using namespace Qt::StringLiterals;

namespace {

// One line taken apart: "band detail height=6 canGrow" has the keyword "band", the words "detail"
// and "canGrow", and the attribute height with the value 6. Keyword and attribute keys are
// lower-cased; words and values keep their case.
struct Statement {
    QString keyword;
    QStringList words;                 // bare words after the keyword
    QHash<QString, QString> attributes; // lower-case key -> value
};

// A fault within one line. It carries no position, since the functions that throw it do not know
// the source name; parseLayout catches it and throws an Error with name and line number.
class LineError {
public:
    explicit LineError(const QString &what) : message(what) {}
    QString message;
};

// Splits one line from left to right. Both lambdas advance the shared position i, so each
// continues where the other stopped.
Statement tokenize(const QString &line)
{
    Statement s;
    int i = 0;
    // Reads up to a blank or "=". The result is empty when it starts on "=".
    auto word = [&]() {
        QString out;
        while (i < line.size() && !line[i].isSpace() && line[i] != u'=') {
            if (line[i] == u'"')
                throw LineError(QStringLiteral("unexpected quote"));
            out += line[i++];
        }
        return out;
    };
    // Reads what follows "=". An unquoted value runs to the next blank and may itself contain "=";
    // a value with blanks needs quotes. With nothing after the "=" the result is empty.
    auto value = [&]() {
        QString out;
        if (i < line.size() && line[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= line.size())
                    throw LineError(QStringLiteral("unterminated quoted value"));
                if (line[i] == u'"') {
                    // Two quotes in a row inside a quoted value stand for one: "5"" pipe" reads as
                    // 5" pipe. A single quote ends the value.
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        out += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += line[i++];
            }
            return out;
        }
        while (i < line.size() && !line[i].isSpace())
            out += line[i++];
        return out;
    };
    bool first = true;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        const QString w = word();
        // Happens for "height =6": the blank ends the word "height", and the next token starts at
        // "=".
        if (w.isEmpty())
            throw LineError(QStringLiteral("a name expected before \"=\""));
        if (i < line.size() && line[i] == u'=') {
            ++i;
            // A key given twice keeps its last value.
            s.attributes.insert(w.toLower(), value());
        } else if (first) {
            // Only the first token can be the keyword. A line that opens with an attribute keeps
            // an empty keyword, which element() refuses as an unknown statement.
            s.keyword = w.toLower();
        } else {
            s.words << w;
        }
        first = false;
    }
    return s;
}

// The conversion uses the C locale, so the decimal sign is a point whatever the user's settings.
// An empty text is refused too.
double number(const QString &text, const QString &what)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        throw LineError(QStringLiteral("%1: \"%2\" is not a number").arg(what, text));
    return v;
}

// The count must match exactly. "1,2,3," does split into four parts, but the empty last one is
// then refused by number(). Blanks around the commas are allowed, though such a value has to be
// quoted to stay in one piece.
std::vector<double> numbers(const QString &text, int count, const QString &what)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != count)
        throw LineError(QStringLiteral("%1 takes %2 numbers separated by commas").arg(what).arg(count));
    std::vector<double> out;
    for (const QString &p : parts)
        out.push_back(number(p.trimmed(), what));
    return out;
}

// A switch can be a bare word or an attribute: "bold" and "bold=yes" mean the same. The bare word
// is looked for first and wins over an attribute of that name. When neither is present the result
// is `otherwise`, so a switch that is on by default is turned off with "=no".
bool flag(const Statement &s, const QString &name, bool otherwise = false)
{
    for (const QString &w : s.words) {
        if (w.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    // The tokenizer stored the keys in lower case, so a name such as keepWithFirstRow must be
    // lowered before the lookup.
    const auto it = s.attributes.constFind(name.toLower());
    if (it == s.attributes.constEnd())
        return otherwise;
    const QString v = it->toLower();
    if (v == u"yes" || v == u"true")
        return true;
    if (v == u"no" || v == u"false")
        return false;
    throw LineError(QStringLiteral("%1 is yes or no").arg(name));
}

// Builds the layout from statements given in file order. Besides the layout it keeps the current
// band and the group names used by resets, which can be checked only after the last line.
class Reader {
public:
    Reader(const QString &folder) : m_folder(folder) {}

    void statement(const Statement &s)
    {
        const QString &k = s.keyword;
        if (k == u"report") {
            // value(0) yields an empty string when the word is missing, so a bare "report" line is
            // accepted and leaves the name empty.
            m_layout.name = s.words.value(0);
        } else if (k == u"pipeline") {
            m_layout.pipeline = s.words.value(0);
        } else if (k == u"page") {
            page(s);
        } else if (k == u"group") {
            Group g;
            g.name = s.words.value(0);
            if (g.name.isEmpty())
                throw LineError(QStringLiteral("a group needs a name"));
            // The key falls back to the name: "group CITY" groups by CITY.
            g.key = s.attributes.value(QStringLiteral("key"), g.name);
            g.newPage = flag(s, QStringLiteral("newPage"));
            g.restartPageNumbers = flag(s, QStringLiteral("restartPageNumbers"));
            g.repeatHeader = flag(s, QStringLiteral("repeatHeader"));
            g.keepWithFirstRow = flag(s, QStringLiteral("keepWithFirstRow"), true);
            m_layout.groups.push_back(g);
        } else if (k == u"subreport") {
            SubReport sub;
            sub.pipeline = s.words.value(0);
            sub.masterKey = s.attributes.value(QStringLiteral("master"));
            // When both sides use the same field name, giving master is enough. The fallback
            // leaves detailKey empty only if master is missing, which is refused below, or if
            // detail is given as empty.
            sub.detailKey = s.attributes.value(QStringLiteral("detail"), sub.masterKey);
            if (sub.pipeline.isEmpty() || sub.masterKey.isEmpty())
                throw LineError(QStringLiteral("a subreport needs a pipeline and master=FIELD"));
            m_layout.subReports.push_back(sub);
        } else if (k == u"band") {
            band(s);
        } else {
            // Any other keyword is taken for an element; element() refuses those it does not know.
            element(s);
        }
    }

    // Moves the layout out, so nothing else should be asked of the reader afterwards. The group
    // check in particular has to come first.
    Layout take() { return std::move(m_layout); }

    // The first reset group that names no group, with its line.
    std::optional<std::pair<int, QString>> unknownGroup()
    {
        // The references were stored in line order, so the first failure is the topmost line.
        // groupNamed is called just for the exception it throws.
        for (const auto &[at, name] : m_groupReferences) {
            try {
                groupNamed(name);
            } catch (const LineError &e) {
                return std::make_pair(at, e.message);
            }
        }
        return std::nullopt;
    }

    // Number of the line being read, counted from 1. parseLayout sets it before each statement,
    // and element() stores it with a group reference so that a late fault can still name its line.
    int line = 0;

private:
    // Paper, orientation and the two switches are set by each page line, falling back to A4,
    // portrait and off. Margins change only when given, so otherwise those of the default page
    // setup or an earlier page line remain.
    void page(const Statement &s)
    {
        PageSetup &p = m_layout.page;
        const QString paper = s.attributes.value(QStringLiteral("paper"), QStringLiteral("a4")).toLower();
        if (paper == u"a4")
            p.paper = PageSetup::a4().paper;
        else if (paper == u"letter")
            p.paper = PageSetup::letter().paper;
        else if (paper == u"halfletter")
            p.paper = PageSetup::halfLetter().paper;
        else {
            // "80x200" gives a width of 80 and a height of 200. The text is already lower-cased,
            // so "80X200" works as well.
            const QStringList wh = paper.split(u'x');
            if (wh.size() != 2)
                throw LineError(QStringLiteral("paper is a4, letter, halfletter or WIDTHxHEIGHT in mm"));
            p.paper = {number(wh[0], QStringLiteral("paper")), number(wh[1], QStringLiteral("paper"))};
        }
        p.continuous = flag(s, QStringLiteral("continuous"));
        p.titleFirst = flag(s, QStringLiteral("titleFirst"));
        const QString orientation = s.attributes.value(QStringLiteral("orientation"), QStringLiteral("portrait"));
        if (orientation.compare(u"landscape", Qt::CaseInsensitive) == 0)
            p.orientation = Orientation::Landscape;
        else if (orientation.compare(u"portrait", Qt::CaseInsensitive) == 0)
            p.orientation = Orientation::Portrait;
        else
            throw LineError(QStringLiteral("orientation is portrait or landscape"));
        if (s.attributes.contains(QStringLiteral("margins"))) {
            const auto m = numbers(s.attributes.value(QStringLiteral("margins")), 4, QStringLiteral("margins"));
            // The four numbers are left, top, right and bottom, the order in which Writer::page
            // puts them out.
            p.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
    }

    // Compares without regard to case and returns the first match. The reference points into
    // m_layout.groups and may become invalid when another group is added, so it should not be
    // kept.
    Group &groupNamed(const QString &name)
    {
        for (Group &g : m_layout.groups) {
            if (g.name.compare(name, Qt::CaseInsensitive) == 0)
                return g;
        }
        throw LineError(QStringLiteral("no group \"%1\"").arg(name));
    }

    SubReport &lastSubReport()
    {
        if (m_layout.subReports.empty())
            throw LineError(QStringLiteral("no subreport above this line"));
        return m_layout.subReports.back();
    }

    // Finds the band in the layout under construction. The group name matters only for groupHeader
    // and groupFooter, and that group must already be declared above; the sub-report kinds use the
    // latest subreport line instead.
    Band &bandOf(const QString &kind, const QString &group)
    {
        const QString k = kind.toLower();
        if (k == u"title")
            return m_layout.title;
        if (k == u"pageheader")
            return m_layout.pageHeader;
        if (k == u"detail")
            return m_layout.detail;
        if (k == u"summary")
            return m_layout.summary;
        if (k == u"pagefooter")
            return m_layout.pageFooter;
        if (k == u"groupheader")
            return groupNamed(group).header;
        if (k == u"groupfooter")
            return groupNamed(group).footer;
        if (k == u"subheader")
            return lastSubReport().header;
        if (k == u"subdetail")
            return lastSubReport().detail;
        if (k == u"subfooter")
            return lastSubReport().footer;
        throw LineError(QStringLiteral("unknown band \"%1\"").arg(kind));
    }

    void band(const Statement &s)
    {
        if (s.words.isEmpty())
            throw LineError(QStringLiteral("band needs a kind"));
        // Kind and group are remembered as text for the elements that follow. In "band detail
        // canGrow" the second word lands in m_bandGroup, which does no harm because bandOf ignores
        // it for that kind.
        m_bandKind = s.words[0];
        m_bandGroup = s.words.value(1);
        Band &b = bandOf(m_bandKind, m_bandGroup);
        // A band line without a height sets 0. Naming the same band again overwrites height and
        // canGrow, while the elements gathered so far stay.
        b.height = number(s.attributes.value(QStringLiteral("height"), QStringLiteral("0")), QStringLiteral("height"));
        b.canGrow = flag(s, QStringLiteral("canGrow"));
        m_inBand = true;
    }

    void element(const Statement &s)
    {
        static const QHash<QString, ElementKind> kinds = {
            {QStringLiteral("text"), ElementKind::Text},       {QStringLiteral("field"), ElementKind::Field},
            {QStringLiteral("expression"), ElementKind::Expression}, {QStringLiteral("sum"), ElementKind::Sum},
            {QStringLiteral("line"), ElementKind::Line},       {QStringLiteral("box"), ElementKind::Box},
            {QStringLiteral("image"), ElementKind::Image},     {QStringLiteral("barcode"), ElementKind::Barcode},
        };
        const auto kind = kinds.constFind(s.keyword);
        // Checked before the band rule below, so a misspelled keyword at the top of the file is
        // reported as unknown and not as a misplaced element.
        if (kind == kinds.constEnd())
            throw LineError(QStringLiteral("unknown statement \"%1\"").arg(s.keyword));
        if (!m_inBand)
            throw LineError(QStringLiteral("an element must follow a band line"));
        // Starts from the defaults of Element; several attributes below are applied only when
        // present. Writer::element relies on the same defaults when it leaves values out.
        Element e;
        e.kind = *kind;
        const auto &a = s.attributes;
        e.name = a.value(QStringLiteral("name"));
        if (a.contains(QStringLiteral("rect"))) {
            const auto r = numbers(a.value(QStringLiteral("rect")), 4, QStringLiteral("rect"));
            e.rect = QRectF(r[0], r[1], r[2], r[3]);
        }
        e.text = a.value(QStringLiteral("text"));
        e.source = a.value(QStringLiteral("source"));
        e.format = a.value(QStringLiteral("format"));
        e.font.family = a.value(QStringLiteral("font"), e.font.family);
        if (a.contains(QStringLiteral("size")))
            e.font.pointSize = number(a.value(QStringLiteral("size")), QStringLiteral("size"));
        e.font.bold = flag(s, QStringLiteral("bold"));
        e.font.italic = flag(s, QStringLiteral("italic"));
        e.font.underline = flag(s, QStringLiteral("underline"));
        e.wordWrap = flag(s, QStringLiteral("wrap"));
        e.blankWhenZero = flag(s, QStringLiteral("blankzero"));
        // The text names the exception, so the switch is inverted: without "hidden" the element is
        // visible.
        e.visible = !flag(s, QStringLiteral("hidden"));
        const QString align = a.value(QStringLiteral("align"), QStringLiteral("left")).toLower();
        if (align == u"left")
            e.align = Align::Left;
        else if (align == u"center")
            e.align = Align::Center;
        else if (align == u"right")
            e.align = Align::Right;
        else
            throw LineError(QStringLiteral("align is left, center or right"));
        if (a.contains(QStringLiteral("pen")))
            e.penWidth = number(a.value(QStringLiteral("pen")), QStringLiteral("pen"));
        const QString reset = a.value(QStringLiteral("reset"), QStringLiteral("report"));
        if (reset.compare(u"report", Qt::CaseInsensitive) == 0) {
            e.reset = SumReset::Report;
        } else if (reset.compare(u"page", Qt::CaseInsensitive) == 0) {
            e.reset = SumReset::Page;
        } else if (reset.compare(u"subreport", Qt::CaseInsensitive) == 0) {
            e.reset = SumReset::SubReport;
        } else if (reset.startsWith(u"group:", Qt::CaseInsensitive)) {
            e.reset = SumReset::Group;
            // Drops the six characters of "group:", so "group:CITY" leaves CITY.
            e.resetGroup = reset.mid(6);
            // A page header may total by a group declared further down.
            m_groupReferences.push_back({line, e.resetGroup});
        } else {
            throw LineError(QStringLiteral("reset is report, page, subreport or group:NAME"));
        }
        e.sumPipeline = a.value(QStringLiteral("pipeline"));
        if (e.kind == ElementKind::Image && a.contains(QStringLiteral("file"))) {
            // A relative name is resolved against the layout's folder; QDir returns an absolute
            // one unchanged. The image is loaded during reading, so a missing picture makes the
            // whole layout fail here.
            const QString path = QDir(m_folder).filePath(a.value(QStringLiteral("file")));
            if (!e.image.load(path))
                throw LineError(QStringLiteral("cannot read image %1").arg(path));
            // Kept as written, not as the resolved path, so that writing the layout gives the same
            // relative name again.
            e.imageFile = a.value(QStringLiteral("file"));
        }
        // Checked for each kind of element, so a wrong type is refused even on a text.
        const QString type = a.value(QStringLiteral("type"), QStringLiteral("code128")).toLower();
        if (type == u"code128")
            e.barcode = BarcodeType::Code128;
        else if (type == u"ean13")
            e.barcode = BarcodeType::Ean13;
        else
            throw LineError(QStringLiteral("type is code128 or ean13"));
        e.barcodeText = flag(s, QStringLiteral("humanText"), true);
        // The band is looked up again for each element instead of being held by reference, because
        // a new group or subreport line may move the stored bands in memory.
        bandOf(m_bandKind, m_bandGroup).elements.push_back(e);
    }

    QString m_folder;
    Layout m_layout;
    bool m_inBand = false;
    QString m_bandKind;
    QString m_bandGroup;
    std::vector<std::pair<int, QString>> m_groupReferences;
};

} // namespace

// Reads the whole text or throws an Error at the first fault; no partial layout is returned.
// sourceName serves only the messages, and folder is where image files are looked for.
Layout parseLayout(const QString &text, const QString &sourceName, const QString &folder)
{
    Reader reader(folder);
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming removes the indent of elements and also the carriage return of files with CRLF
        // line ends. A "#" starts a comment only as the first character; further along it is
        // ordinary text.
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        try {
            // Counts from 1, and skipped lines count too, so the number matches what an editor
            // shows.
            reader.line = n + 1;
            reader.statement(tokenize(line));
        } catch (const LineError &e) {
            throw Error(QStringLiteral("%1, line %2: %3").arg(sourceName).arg(n + 1).arg(e.message));
        }
    }
    // Must wait until the loop is done, since a group may be declared below its use, and must come
    // before take(), which empties the layout it searches.
    if (const auto fault = reader.unknownGroup())
        throw Error(QStringLiteral("%1, line %2: %3").arg(sourceName).arg(fault->first).arg(fault->second));
    return reader.take();
}

QString layoutFilePath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QStringLiteral(".rtm"));
}

namespace {

// The full file name goes into the messages. Image names in the text are relative to `folder`,
// which the callers set to the folder the file came from.
Layout readLayoutFile(QFile &file, const QString &folder)
{
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"%1: %2"_s.arg(file.fileName(), file.errorString()));
    return parseLayout(QString::fromUtf8(file.readAll()), file.fileName(), folder);
}

} // namespace

QString builtinLayoutFolder()
{
    // The ":/" prefix is Qt's resource system, so these layouts are part of the program and not
    // files on disk.
    return u":/layouts"_s;
}

Layout builtinLayout(const QString &name)
{
    QFile file(layoutFilePath(builtinLayoutFolder(), name));
    if (!file.exists())
        throw Error(u"%1: no built-in layout of that name"_s.arg(name));
    return readLayoutFile(file, builtinLayoutFolder());
}

// Only a missing file leads to the built-in layout. A file that exists but cannot be opened or
// parsed throws, so a broken layout is reported and not silently replaced.
Layout loadLayout(const QString &folder, const QString &name)
{
    QFile file(layoutFilePath(folder, name));
    if (!file.exists())
        return builtinLayout(name);
    return readLayoutFile(file, folder);
}

// Same rule as above, but the fallback is the layout the caller passes in, so no resource of that
// name is needed.
Layout loadLayout(const Layout &builtIn, const QString &folder, const QString &name)
{
    QFile file(layoutFilePath(folder, name));
    if (!file.exists())
        return builtIn;
    return readLayoutFile(file, folder);
}

namespace {

// The shortest text that reads back as the same double.
QString num(double v)
{
    // Writes 0.1 as "0.1" and uses a point in each locale, which matters because commas separate
    // the numbers of rect and margins.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The counterpart of the value reader in tokenize: a value with a blank or a quote, or an empty
// one, is wrapped in quotes with inner quotes doubled, so 5" pipe becomes "5"" pipe". Others stay
// bare.
QString quoted(const QString &value)
{
    bool plain = !value.isEmpty() && !value.startsWith(u'"');
    for (const QChar c : value) {
        if (c.isSpace() || c == u'"')
            plain = false;
    }
    if (plain)
        return value;
    QString out = value;
    out.replace(u'"', QStringLiteral("\"\""));
    // The reader takes one line at a time.
    out.replace(u'\n', u' ');
    // Line breaks turn into blanks, so a text of several lines reads back as a single line.
    out.replace(u'\r', u' ');
    return u'"' + out + u'"';
}

// Names are bare words: a blank would split them.
QString word(const QString &name)
{
    // "Kota  Asal" becomes Kota_Asal. A group's declaration, its bands and the resets that name it
    // all go through here, so they still match after the change.
    QString out = name.simplified();
    out.replace(u' ', u'_');
    out.remove(u'"');
    out.remove(u'=');
    return out;
}

// Collects the text of one layout in m_out, line by line.
class Writer {
public:
    QString take() { return m_out; }

    // The order follows the reader's needs: groups are declared before their header and footer
    // bands, and each subreport line stands directly above its own bands. The page header may come
    // before the groups, because group names in resets are checked at the end of reading.
    void layout(const Layout &l)
    {
        if (!l.name.isEmpty())
            line(QStringLiteral("report ") + word(l.name));
        if (!l.pipeline.isEmpty())
            line(QStringLiteral("pipeline ") + word(l.pipeline));
        page(l.page);
        band(l.title, QStringLiteral("title"));
        band(l.pageHeader, QStringLiteral("pageHeader"));
        if (!l.groups.empty()) {
            m_out += u'\n';
            for (const Group &g : l.groups)
                group(g);
        }
        for (const Group &g : l.groups)
            band(g.header, QStringLiteral("groupHeader ") + word(g.name));
        band(l.detail, QStringLiteral("detail"));
        for (const SubReport &sub : l.subReports) {
            QString s = QStringLiteral("subreport ") + word(sub.pipeline);
            attribute(s, QStringLiteral("master"), sub.masterKey);
            attribute(s, QStringLiteral("detail"), sub.detailKey);
            m_out += u'\n';
            line(s);
            // Sub-report bands belong to the subreport line above them.
            band(sub.header, QStringLiteral("subHeader"), false);
            band(sub.detail, QStringLiteral("subDetail"), false);
            band(sub.footer, QStringLiteral("subFooter"), false);
        }
        // Footers go in reverse, mirroring the nesting on paper: groups A and B give headers A, B
        // and footers B, A. The reader finds them by name and would take either order.
        for (auto g = l.groups.rbegin(); g != l.groups.rend(); ++g)
            band(g->footer, QStringLiteral("groupFooter ") + word(g->name));
        band(l.summary, QStringLiteral("summary"));
        band(l.pageFooter, QStringLiteral("pageFooter"));
    }

private:
    void line(const QString &text) { m_out += text + u'\n'; }

    static void attribute(QString &s, const QString &key, const QString &value)
    {
        s += u' ' + key + u'=' + quoted(value);
    }

    // Suits switches that are off by default, since an omitted one reads back as off. Those that
    // are on by default are written as "=no" by the callers.
    static void flag(QString &s, const QString &name, bool on)
    {
        if (on)
            s += u' ' + name;
    }

    void page(const PageSetup &p)
    {
        QString s = QStringLiteral("page paper=");
        // A known size is written by its name, any other as width x height in mm, such as 80x200.
        if (p.paper == PageSetup::a4().paper)
            s += QStringLiteral("a4");
        else if (p.paper == PageSetup::letter().paper)
            s += QStringLiteral("letter");
        else if (p.paper == PageSetup::halfLetter().paper)
            s += QStringLiteral("halfletter");
        else
            s += num(p.paper.width()) + u'x' + num(p.paper.height());
        // Portrait is what the reader assumes, so it is left out.
        if (p.orientation == Orientation::Landscape)
            s += QStringLiteral(" orientation=landscape");
        const QMarginsF &m = p.margins;
        s += QStringLiteral(" margins=%1,%2,%3,%4").arg(num(m.left()), num(m.top()), num(m.right()), num(m.bottom()));
        flag(s, QStringLiteral("continuous"), p.continuous);
        flag(s, QStringLiteral("titleFirst"), p.titleFirst);
        line(s);
    }

    void group(const Group &g)
    {
        QString s = QStringLiteral("group ") + word(g.name);
        attribute(s, QStringLiteral("key"), g.key);
        flag(s, QStringLiteral("newPage"), g.newPage);
        flag(s, QStringLiteral("restartPageNumbers"), g.restartPageNumbers);
        flag(s, QStringLiteral("repeatHeader"), g.repeatHeader);
        // The reader turns this on when it is absent, so only the off state needs writing.
        if (!g.keepWithFirstRow)
            s += QStringLiteral(" keepWithFirstRow=no");
        line(s);
    }

    void band(const Band &b, const QString &kind, bool spaced = true)
    {
        // A band equal to a default one is left out, and the reader leaves such a band at its
        // defaults. One with just a height or a switch set is still written.
        if (b == Band{})
            return;
        if (spaced)
            m_out += u'\n';
        QString s = QStringLiteral("band ") + kind + QStringLiteral(" height=") + num(b.height);
        flag(s, QStringLiteral("canGrow"), b.canGrow);
        line(s);
        for (const Element &e : b.elements)
            element(e);
    }

    void element(const Element &e)
    {
        // Holds the defaults to compare with. The reader starts from the same default Element, so
        // a value left out here comes back unchanged.
        static const Element plain;
        // The indent is for the human reader; parseLayout trims it off.
        QString s = QStringLiteral("  ");
        switch (e.kind) {
        case ElementKind::Text: s += QStringLiteral("text"); break;
        case ElementKind::Field: s += QStringLiteral("field"); break;
        case ElementKind::Expression: s += QStringLiteral("expression"); break;
        case ElementKind::Sum: s += QStringLiteral("sum"); break;
        case ElementKind::Line: s += QStringLiteral("line"); break;
        case ElementKind::Box: s += QStringLiteral("box"); break;
        case ElementKind::Image: s += QStringLiteral("image"); break;
        case ElementKind::Barcode: s += QStringLiteral("barcode"); break;
        }
        if (!e.name.isEmpty())
            attribute(s, QStringLiteral("name"), e.name);
        const QRectF &r = e.rect;
        s += QStringLiteral(" rect=%1,%2,%3,%4").arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
        // The reader takes every attribute for every kind, so whatever
        // differs from an element's defaults is written, whatever the kind.
        if (!e.text.isEmpty())
            attribute(s, QStringLiteral("text"), e.text);
        if (!e.source.isEmpty())
            attribute(s, QStringLiteral("source"), e.source);
        if (!e.format.isEmpty())
            attribute(s, QStringLiteral("format"), e.format);
        if (e.font.family != plain.font.family)
            attribute(s, QStringLiteral("font"), e.font.family);
        if (e.font.pointSize != plain.font.pointSize)
            s += QStringLiteral(" size=") + num(e.font.pointSize);
        flag(s, QStringLiteral("bold"), e.font.bold);
        flag(s, QStringLiteral("italic"), e.font.italic);
        flag(s, QStringLiteral("underline"), e.font.underline);
        if (e.align == Align::Center)
            s += QStringLiteral(" align=center");
        else if (e.align == Align::Right)
            s += QStringLiteral(" align=right");
        flag(s, QStringLiteral("wrap"), e.wordWrap);
        flag(s, QStringLiteral("blankzero"), e.blankWhenZero);
        flag(s, QStringLiteral("hidden"), !e.visible);
        switch (e.reset) {
        case SumReset::Report: break;
        case SumReset::Page: s += QStringLiteral(" reset=page"); break;
        case SumReset::SubReport: s += QStringLiteral(" reset=subreport"); break;
        case SumReset::Group:
            // The name gets the same treatment as in the group line, otherwise a name with a blank
            // would not be found when read back.
            attribute(s, QStringLiteral("reset"), QStringLiteral("group:") + word(e.resetGroup));
            break;
        }
        if (!e.sumPipeline.isEmpty())
            attribute(s, QStringLiteral("pipeline"), e.sumPipeline);
        if (e.penWidth != plain.penWidth)
            s += QStringLiteral(" pen=") + num(e.penWidth);
        // Only the file name is stored, not the picture, so the file must still be there when the
        // text is read.
        if (e.kind == ElementKind::Image && !e.imageFile.isEmpty())
            attribute(s, QStringLiteral("file"), e.imageFile);
        if (e.barcode == BarcodeType::Ean13)
            s += QStringLiteral(" type=ean13");
        if (!e.barcodeText)
            s += QStringLiteral(" humanText=no");
        line(s);
    }

    QString m_out;
};

} // namespace

// Produces text that parseLayout can take. Comments and spacing of a file the layout was read from
// are not part of Layout and do not come back.
QString layoutToText(const Layout &layout)
{
    Writer writer;
    writer.layout(layout);
    return writer.take();
}

// Writes the text as UTF-8 without checking that it parses; LayoutEditor::save does that before
// calling. Missing folders are created, and an existing one counts as success.
void saveLayoutText(const QString &path, const QString &text)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("%1: cannot create the folder %2").arg(path, folder));
    // A half-written layout would stop every print of the report.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit. If any of the three
    // steps fails, the rest are skipped and an existing layout file keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void saveLayout(const Layout &layout, const QString &folder, const QString &name)
{
    saveLayoutText(layoutFilePath(folder, name), layoutToText(layout));
}

} // namespace report
