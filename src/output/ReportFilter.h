#pragma once

// `output::ReportFilter<W, F>`: the filters of a report form written once,
// as data. Each filter names its caption, its widget (a member of the form
// W, with its object name and width), the value it gives (a member of the
// report's filter values F), and, when it is a plain condition, its column
// and the name its values are bound under. From that one description
//
// - create() makes the widgets and sets the form's members (in the order
//   written, which is the order Enter goes through them), place() gives the
//   entries their pick list ("..." beside the entry, F1 in it) and places
//   the rows (caption + widgets) in a ui::FieldGrid; build() does both;
// - read() gives the values the user entered (F), and
// - conditions() gives the bound WHERE conditions of F (no widgets needed,
//   so a report's statement is built and tested from F alone); a filter
//   of the lines (`onLines`) goes to lineConditions(), with the aliases of
//   the line and item tables of the statement filled into its column, so a
//   master/detail report writes its detail filters once for the master's
//   EXISTS, the lines grid and the print of all lines.
//
//   const auto &filters()
//   {
//       using W = TFLapContoh; using F = ContohFilter;
//       static const output::ReportFilter<W, F> d = output::ReportFilter<W, F>()
//           .period(&F::tgl1, &F::tgl2).where(u"m.TglJual"_s)
//           .range(u"Nomor"_s, u"dbNomor"_s, 12, &W::dbNomor1, &W::dbNomor2, &F::nomor1, &F::nomor2)
//               .where(u"m.NoJual"_s, u"Nomor"_s).pick(pickNumber)
//           .range(u"Kode Barang"_s, u"dbKodeBarang"_s, 20, &W::dbKodeBarang1, &W::dbKodeBarang2,
//                  &F::barang1, &F::barang2).onLines(u"%1.KodeBrg"_s, u"Brg"_s).pick(pickItem)
//           .triState(u"Batal"_s, u"DBBatal"_s, &W::DBBatal, &F::batal, Qt::Unchecked)
//               .clauses(u"m.TglBatal IS NOT NULL"_s, u"m.TglBatal IS NULL"_s)
//           .check(u"Filter (Detail)"_s, u"dbFilter"_s, &W::dbFilter, &F::filterDetail).sameRow();
//       return d;
//   }
//
// A filter without a column only carries its value; the statement reads it
// from F (a warehouse word turned into a code, a range on a joined table).
//
// A form of two sides (a customer and a supplier report on one class)
// builds its description from its side: the captions and names are the
// side's, a filter one side lacks is dropped with onlyIf(), and a pick list
// the side's subclass opens is pickBy(&W::member). The form need not be a
// ReportForm: a form without the period boxes takes every kind but period().

#include "output/ReportForm.h"
#include "platform/ui/Edits.h"
#include "platform/ui/FieldRows.h"
#include "platform/ui/Layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace output {

// Opens a pick list over `parent` and gives the code chosen; empty: none.
using PickList = ui::PickList;
using ui::pickFrom;

// An operator and its values: ">=", "<", "=" compare with `first`,
// "Antara" lies between `first` and `second` (both ends excluded); an empty
// operator compares nothing. The values are whole numbers or dates (a null
// date: none).
struct Comparison {
    QString op;
    QVariant first, second;
};

namespace filter {

// The kinds of filter.
enum class Kind {
    Period,     // the base's period boxes
    Range,      // two entries: the first alone "like", both "between"
    ExactRange, // two entries: both "between", the first alone "=", the second alone "<=" (upTo)
    Amounts,    // two entries of amounts: no condition, the statement reads the numbers
    Text,       // one entry: "=" (or "like" as typed) when given
    Choice,     // a drop-down list: "=" its text when given
    Choices,    // two drop-down lists one may type into: as Range over their texts
    Lookup,     // a keyed lookup list: "=" the chosen key when one is
    Options,    // radio buttons: "=" the value of the checked one when it has one
    PeriodChoice, // radio buttons each choosing a period, some with date boxes: the statement reads the choice
    TriState,   // a three-state box: a clause when checked, another when unchecked
    Check,      // a box whose value the statement reads
    Date,       // one date: "=" when given
    Compare,    // an operator drop-down and one or two values: the statement reads the Comparison
    Grouped,    // one entry of a whole number shown grouped ("1.000"): the statement reads the number
    Entry,      // an entry without a value of its own (the search box, a display)
    Place,      // a row of widgets the form made (with())
};

// The pieces below create(), place() and conditions() use; the description itself is
// the template.
QLineEdit *entry(QWidget *form, const QString &objectName, int width);
QComboBox *choice(QWidget *form, const QString &objectName, const QStringList &items, int width);
QCheckBox *box(QWidget *form, const QString &caption, const QString &objectName, bool triState, Qt::CheckState start);
QRadioButton *radio(QWidget *form, const QString &caption, const QString &objectName, bool checked);
ui::DateEdit *date(QWidget *form, const QString &objectName);
// "..." beside `target` (object name `<target>Btn`) and F1 in it open the
// list; a choice fills the entry.
QWidget *pickButton(QWidget *form, ui::KeyBindings &keys, QLineEdit *target, const PickList &pick);
// An entry of whole numbers (a comparison's value).
QLineEdit *wholeNumber(QWidget *form, const QString &objectName, int width);
// An entry of a whole number shown grouped with "." ("1.000" is one
// thousand, typed so or as "1000"), plain while it has the focus; it starts
// at `start`. Text that is no number gives back the number shown before;
// an empty entry is 0.
QLineEdit *groupedNumber(QWidget *form, const QString &objectName, int width, qint64 start);
// The number of a groupedNumber entry.
qint64 groupedValue(const QLineEdit *entry);
// The operators of a comparison, an empty one first when it may be cleared.
QComboBox *operators(QWidget *form, const QString &objectName, bool clearable);
// Shows the comparison's values as its operator asks: "Antara" both with
// "dan" between them, another operator the first, a cleared one none.
void followOperator(QComboBox *op, QWidget *first, QLabel *dan, QWidget *second, bool clearable);
// Shows `message` and puts the focus on `entry` when its text is no whole
// number; true when it refused.
bool refuseUnlessWholeNumber(QLineEdit *entry, const QString &message);
// A row of widgets in one box, for a FieldGrid row.
QWidget *rowBox(QWidget *form, const std::vector<QWidget *> &widgets);
// Widgets in one box, in columns `rows` high (top to bottom, then left to right).
QWidget *columnBox(QWidget *form, const std::vector<QWidget *> &widgets, int rows);
// The buttons of a period choice in one box: those without date boxes side
// by side in the first row, then each with its boxes in a row of its own.
QWidget *choiceBox(QWidget *form, const std::vector<QWidget *> &plain,
                   const std::vector<std::vector<QWidget *>> &withBoxes);
// A group whose radio buttons choose among themselves only, not among the
// form's other ones (add each before it is checked).
QButtonGroup *buttonGroup(QWidget *form);
QLabel *label(QWidget *form, const QString &text);
// The amount typed in an entry ("1.234,50" as shown, or "1234.5" as typed);
// none when it is empty or not a number.
std::optional<double> amount(const QString &text);

// The condition of one filter over its values (texts as the user typed them).
struct Values {
    QString text1, text2;
    QDate date1, date2;
    Qt::CheckState state = Qt::PartiallyChecked;
};
struct Condition {
    Kind kind;
    QString column;
    QString name;
    QString whenChecked, whenUnchecked;
    bool like = false;
    bool upTo = false;
    bool trim = false;
};
// Adds the condition of the values to `c` (nothing without a column or
// clause, or without a value); `aliases` fill the column's %1, %2, ...
void addCondition(ReportConditions &c, const Condition &condition, const Values &values, const QStringList &aliases);

} // namespace filter

// A range many reports filter by, described once where its list lives
// (masterdata::itemLineRange()): the caption, the entries' object stem and
// width, the list "..." opens, and the column it compares (of the lines,
// %1 the line and %2 its item, as onLines() names them) under its value's
// name; no column: the report's where() says it.
struct SharedRange {
    QString caption;
    QString objectStem;
    int width = 0;
    PickList pick;
    QString lineColumn{};
    QString name{};
};

template <class W, class F>
class ReportFilter {
public:
    struct Option {
        QRadioButton *W::*widget;
        QString objectName;
        QString caption;
        QString value;
    };
    // A radio button whose value is of the values' own type (an enum).
    template <class V>
    struct OptionOf {
        QRadioButton *W::*widget;
        QString objectName;
        QString caption;
        V value;
    };

    // A button of a period choice: its value and the date boxes it brings
    // (none; one, a month with the format "MMMM, yyyy"; or two with "s/d"),
    // enabled while it is checked.
    template <class V>
    struct PeriodOf {
        QRadioButton *W::*widget;
        QString objectName;
        QString caption;
        V value;
        ui::DateEdit *W::*from = nullptr;
        QString fromName{};
        ui::DateEdit *W::*to = nullptr;
        QString toName{};
        QString format{};
    };

    // --- the filters, in the order of their rows --------------------------------

    // The base's period boxes, "Periode" dtAwal s/d dtAkhir; with where(column)
    // the period of PeriodRule::Open over that column.
    ReportFilter &period(QDate F::*from, QDate F::*to)
    {
        Field f = field(filter::Kind::Period, QStringLiteral("Periode"));
        f.date1 = from;
        f.date2 = to;
        return push(f);
    }
    // Two entries with "s/d" between them.
    ReportFilter &range(const QString &caption, const QString &objectStem, int width, QLineEdit *W::*first,
                        QLineEdit *W::*second, QString F::*value1, QString F::*value2)
    {
        Field f = field(filter::Kind::Range, caption);
        f.objectName = objectStem;
        f.width = width;
        f.edit1 = first;
        f.edit2 = second;
        f.text1 = value1;
        f.text2 = value2;
        return push(f);
    }
    // A shared range's two entries, its list and its condition on the lines.
    ReportFilter &range(const SharedRange &shared, QLineEdit *W::*first, QLineEdit *W::*second, QString F::*value1,
                        QString F::*value2)
    {
        range(shared.caption, shared.objectStem, shared.width, first, second, value1, value2);
        if (!shared.lineColumn.isEmpty())
            onLines(shared.lineColumn, shared.name);
        return pick(shared.pick);
    }
    // Two entries of amounts with "s/d" between them; each gives its number
    // (none while empty or not a number).
    ReportFilter &amounts(const QString &caption, const QString &objectStem, int width, QLineEdit *W::*first,
                          QLineEdit *W::*second, std::optional<double> F::*value1, std::optional<double> F::*value2)
    {
        Field f = field(filter::Kind::Amounts, caption);
        f.objectName = objectStem;
        f.width = width;
        f.edit1 = first;
        f.edit2 = second;
        f.amount1 = value1;
        f.amount2 = value2;
        return push(f);
    }
    // One entry.
    ReportFilter &text(const QString &caption, const QString &objectName, int width, QLineEdit *W::*edit,
                       QString F::*value)
    {
        Field f = field(filter::Kind::Text, caption);
        f.objectName = objectName;
        f.width = width;
        f.edit1 = edit;
        f.text1 = value;
        return push(f);
    }
    // One entry of a whole number (empty or not a number: 0); it carries its
    // value only.
    ReportFilter &number(const QString &caption, const QString &objectName, int width, QLineEdit *W::*edit,
                         int F::*value)
    {
        text(caption, objectName, width, edit, nullptr);
        last().number = value;
        return *this;
    }
    // One entry of a whole number shown grouped ("1.000" typed is one
    // thousand), starting at `start`; it carries its value only.
    ReportFilter &grouped(const QString &caption, const QString &objectName, int width, QLineEdit *W::*edit,
                          qint64 F::*value, qint64 start = 0)
    {
        Field f = field(filter::Kind::Grouped, caption);
        f.objectName = objectName;
        f.width = width;
        f.edit1 = edit;
        f.whole = value;
        f.wholeStart = start;
        return push(f);
    }
    // An entry without a value (the grid's search box; a display the form fills).
    ReportFilter &entry(const QString &caption, const QString &objectName, int width, QLineEdit *W::*edit)
    {
        Field f = field(filter::Kind::Entry, caption);
        f.objectName = objectName;
        f.width = width;
        f.edit1 = edit;
        return push(f);
    }
    // A widget of the form's own type (a list the form fills
    // from a statement), made in its turn; its value is the form's to read.
    template <class T>
    ReportFilter &custom(const QString &caption, const QString &objectName, T *W::*widget, int width = 0)
    {
        Field f = field(filter::Kind::Place, caption);
        f.maker = [widget, objectName, width](W &form) {
            form.*widget = ui::make<T>(&form, objectName);
            if (width > 0)
                ui::fitWidth(form.*widget, width);
        };
        f.extra.push_back([widget](W &form) -> QWidget * { return form.*widget; });
        return push(f);
    }
    // Boxes side by side, each with its own value: the form's array of
    // boxes and the values' array, `start` their first states.
    template <size_t N>
    ReportFilter &checks(const std::array<QString, N> &captions, const std::array<QString, N> &objectNames,
                         std::array<QCheckBox *, N> W::*boxes, std::array<bool, N> F::*values,
                         const std::array<bool, N> &start)
    {
        Field f = field(filter::Kind::Place, QString());
        f.maker = [=](W &form) {
            for (size_t i = 0; i < N; ++i)
                (form.*boxes)[i] = filter::box(&form, captions[i], objectNames[i], false,
                                               start[i] ? Qt::Checked : Qt::Unchecked);
        };
        for (size_t i = 0; i < N; ++i)
            f.extra.push_back([boxes, i](W &form) -> QWidget * { return (form.*boxes)[i]; });
        f.reader = [boxes, values](const W &form, F &out) {
            for (size_t i = 0; i < N; ++i)
                (out.*values)[i] = (form.*boxes)[i]->isChecked();
        };
        return push(f);
    }
    // A row for widgets the form made before place(), given with with().
    ReportFilter &place(const QString &caption = {})
    {
        return push(field(filter::Kind::Place, caption));
    }
    // A keyed lookup list (the form fills it after create()); the value is
    // the chosen key as text, empty while none is.
    ReportFilter &lookup(const QString &caption, const QString &objectName, ui::LookupCombo *W::*combo,
                         QString F::*value, int width = 0)
    {
        Field f = field(filter::Kind::Lookup, caption);
        f.objectName = objectName;
        f.width = width;
        f.lookup = combo;
        f.text1 = value;
        return push(f);
    }
    // Two drop-down lists with "s/d" between them, each also typed into (the
    // form fills them after create()); the values are their texts.
    ReportFilter &choices(const QString &caption, const QString &objectStem, QComboBox *W::*first,
                          QComboBox *W::*second, QString F::*value1, QString F::*value2)
    {
        Field f = field(filter::Kind::Choices, caption);
        f.objectName = objectStem;
        f.combo = first;
        f.combo2 = second;
        f.text1 = value1;
        f.text2 = value2;
        return push(f);
    }
    // A drop-down list of `items` (the form may add more after create()).
    ReportFilter &choice(const QString &caption, const QString &objectName, QComboBox *W::*combo, QString F::*value,
                         const QStringList &items = {})
    {
        Field f = field(filter::Kind::Choice, caption);
        f.objectName = objectName;
        f.combo = combo;
        f.text1 = value;
        f.items = items;
        return push(f);
    }
    // Radio buttons side by side; the value is that of the checked one.
    ReportFilter &options(const QString &caption, QString F::*value, const std::vector<Option> &buttons,
                          int checked)
    {
        Field f = field(filter::Kind::Options, caption);
        f.text1 = value;
        f.options = buttons;
        f.checked = checked;
        return push(f);
    }
    // Radio buttons whose values are of the values' own type; none checked
    // leaves the value as it was.
    template <class V>
    ReportFilter &options(const QString &caption, V F::*value, const std::vector<OptionOf<V>> &buttons, int checked)
    {
        Field f = field(filter::Kind::Options, caption);
        std::vector<V> values;
        for (const OptionOf<V> &b : buttons) {
            f.options.push_back({b.widget, b.objectName, b.caption, QString()});
            values.push_back(b.value);
        }
        f.checked = checked;
        f.assignOption = [value, values](F &out, size_t i) { out.*value = values[i]; };
        return push(f);
    }
    // Radio buttons that each choose a period, a button's date boxes enabled
    // while it is checked; the value is the checked button's, `from` and `to`
    // the dates of its boxes (none for a button without them). The buttons
    // choose among themselves only. No condition: the statement reads them.
    template <class V>
    ReportFilter &periodChoice(const QString &caption, V F::*value, QDate F::*from, QDate F::*to,
                               const std::vector<PeriodOf<V>> &buttons, int checked)
    {
        Field f = field(filter::Kind::PeriodChoice, caption);
        std::vector<V> values;
        for (const PeriodOf<V> &b : buttons) {
            f.options.push_back({b.widget, b.objectName, b.caption, QString()});
            f.spans.push_back({b.from, b.fromName, b.to, b.toName, b.format});
            values.push_back(b.value);
        }
        f.checked = checked;
        f.date1 = from;
        f.date2 = to;
        f.assignOption = [value, values](F &out, size_t i) { out.*value = values[i]; };
        return push(f);
    }
    // An operator drop-down (">=", "<", "=", "Antara") and two entries of
    // whole numbers; "dan" and the second entry show for "Antara" only.
    ReportFilter &compare(const QString &caption, const QString &opName, QComboBox *W::*op,
                          const QString &firstName, QLineEdit *W::*first, const QString &secondName,
                          QLineEdit *W::*second, int width, Comparison F::*value)
    {
        Field f = compareField(caption, opName, op, firstName, secondName, value);
        f.width = width;
        f.edit1 = first;
        f.edit2 = second;
        return push(f);
    }
    // The same over two date boxes (an empty date: none).
    ReportFilter &compare(const QString &caption, const QString &opName, QComboBox *W::*op,
                          const QString &firstName, ui::DateEdit *W::*first, const QString &secondName,
                          ui::DateEdit *W::*second, Comparison F::*value)
    {
        Field f = compareField(caption, opName, op, firstName, secondName, value);
        f.dateEdit = first;
        f.dateEdit2 = second;
        return push(f);
    }
    // A three-state box.
    ReportFilter &triState(const QString &caption, const QString &objectName, QCheckBox *W::*box,
                           Qt::CheckState F::*value, Qt::CheckState start)
    {
        Field f = field(filter::Kind::TriState, caption);
        f.objectName = objectName;
        f.box = box;
        f.state = value;
        f.start = start;
        return push(f);
    }
    // A check box.
    ReportFilter &check(const QString &caption, const QString &objectName, QCheckBox *W::*box, bool F::*value)
    {
        Field f = field(filter::Kind::Check, caption);
        f.objectName = objectName;
        f.box = box;
        f.flag = value;
        return push(f);
    }
    // One date box.
    ReportFilter &date(const QString &caption, const QString &objectName, ui::DateEdit *W::*edit, QDate F::*value)
    {
        Field f = field(filter::Kind::Date, caption);
        f.objectName = objectName;
        f.dateEdit = edit;
        f.date1 = value;
        return push(f);
    }

    // --- what the last filter adds --------------------------------------------------

    // Its condition on `column` of the master, values bound as :<name>
    // (a range :<name>1 and :<name>2). The period needs no name.
    ReportFilter &where(const QString &column, const QString &name = {})
    {
        last().condition.column = column;
        last().condition.name = name;
        return *this;
    }
    // A box's clauses: checked gives `whenChecked`, unchecked `whenUnchecked`
    // (grey, or an empty clause: none); %1, %2, ... as in a column.
    ReportFilter &clauses(const QString &whenChecked, const QString &whenUnchecked)
    {
        last().condition.whenChecked = whenChecked;
        last().condition.whenUnchecked = whenUnchecked;
        return *this;
    }
    // Its condition on the lines: `column` names the tables as %1, %2, ...
    // (lineConditions' aliases; the value's name may hold them too).
    ReportFilter &onLines(const QString &column, const QString &name = {})
    {
        where(column, name);
        last().lines = true;
        return *this;
    }
    // A text compared with "like" (as typed) instead of "=".
    ReportFilter &like()
    {
        last().condition.like = true;
        return *this;
    }
    // An exact range: the second entry alone is "at most" with `upTo`.
    ReportFilter &exact(bool upTo)
    {
        last().kind = last().condition.kind = filter::Kind::ExactRange;
        last().condition.upTo = upTo;
        return *this;
    }
    // "..." beside the entries and F1 in them open `pick`.
    ReportFilter &pick(const PickList &list)
    {
        last().pick = list;
        return *this;
    }
    // Placed in the row of the filter before it (boxes side by side).
    ReportFilter &sameRow()
    {
        last().sameRow = true;
        return *this;
    }
    // Made in its turn but placed by a later row's with() (the focus order
    // of a form whose rows do not follow it).
    ReportFilter &placedLater()
    {
        last().placedLater = true;
        return *this;
    }
    // A widget the form made before place() joins the row (none while it is null).
    template <class T>
    ReportFilter &with(T *W::*widget)
    {
        last().extra.push_back([widget](W &form) -> QWidget * { return form.*widget; });
        return *this;
    }
    // Its value counts only while its widget is shown (a branch's own boxes).
    ReportFilter &whenShown()
    {
        last().whenShown = true;
        return *this;
    }
    // The value read, and compared, with its blanks around cut off.
    ReportFilter &trimmed()
    {
        last().trim = true;
        last().condition.trim = true;
        return *this;
    }
    // Kept only when `keep` (a filter of one side of the form); dropped, its
    // widget is never made and its value stays as the values start.
    ReportFilter &onlyIf(bool keep)
    {
        if (!keep)
            m_fields.pop_back();
        return *this;
    }
    // "..." beside the entries and F1 in them ask the form: `choose` opens
    // the list (a side's own, a virtual) and gives the code chosen.
    ReportFilter &pickBy(QString (W::*choose)())
    {
        return pick([choose](QWidget *form) { return (static_cast<W *>(form)->*choose)(); });
    }
    // Its entries typed in capitals (a code).
    ReportFilter &capitals()
    {
        last().capitals = true;
        return *this;
    }
    // A drop-down list the user may also type into; its value is the text.
    ReportFilter &editable()
    {
        last().editable = true;
        return *this;
    }
    // A comparison whose operator may be left empty (no condition).
    ReportFilter &clearable()
    {
        last().clearable = true;
        return *this;
    }
    // A number that must be given: refused() says `message` when its entry
    // holds no whole number.
    ReportFilter &required(const QString &message)
    {
        last().refusal = message;
        return *this;
    }
    // Its caption shows and hides with its widget (a filter the branch may
    // hide).
    ReportFilter &captionFollows()
    {
        last().captionFollows = true;
        return *this;
    }
    // The row's caption (a row of boxes, whose own captions are theirs).
    ReportFilter &titled(const QString &caption)
    {
        last().caption = caption;
        return *this;
    }
    // Its widgets in columns `rows` high (boxes of long captions) instead
    // of side by side.
    ReportFilter &inColumns(int rows)
    {
        last().columnRows = rows;
        return *this;
    }
    // A drop-down list `characters` wide.
    ReportFilter &wide(int characters)
    {
        last().width = characters;
        return *this;
    }
    // A drop-down list's value is its current item's data, not its text.
    ReportFilter &byData()
    {
        last().byData = true;
        return *this;
    }

    // --- use ------------------------------------------------------------------------

    // Makes the widgets on `form` and sets its members, in the order the
    // focus goes through them.
    void create(W &form) const
    {
        QWidget *previous = nullptr;
        QWidget *beforePeriod = nullptr;
        for (const Field &f : m_fields) {
            create(form, f);
            if (f.kind == filter::Kind::Period)
                beforePeriod = previous;
            if (QWidget *last = lastMade(form, f))
                previous = last;
        }
        // The base made the period's boxes first; they take their turn after
        // the widgets of the filters written before them. Qt leaves a widget
        // where it is when the focus ring already leads to it from the one
        // before, round through the form after the last widget made; the
        // widgets made later would then come between. A placeholder at the
        // end of the ring keeps it from leading round while the boxes move.
        if constexpr (hasPeriod()) {
            if (beforePeriod) {
                QWidget end(&form);
                end.setFocusPolicy(Qt::StrongFocus);
                QWidget::setTabOrder(beforePeriod, form.dtAwal);
                QWidget::setTabOrder(form.dtAwal, form.dtAkhir);
            }
        }
    }
    // Places the rows: a row each, captioned, but boxes carry their own
    // caption and a filter `sameRow` joins the row before it behind its
    // caption. The pick buttons are made here, after the form's widgets,
    // so Enter goes from entry to entry.
    void place(W &form, ui::FieldGrid &grid) const
    {
        std::vector<QWidget *> row;
        QString caption;
        QWidget *follower = nullptr; // the widget the row's caption follows
        const auto flush = [&] {
            if (row.size() == 1)
                grid.row(caption, row.front());
            else if (!row.empty())
                grid.row(caption, filter::rowBox(&form, row));
            if (!row.empty() && follower)
                if (QLabel *label = grid.captionAt(grid.rowCount() - 1, 0))
                    ui::captionFollows(follower, label);
            row.clear();
            follower = nullptr;
        };
        for (const Field &f : m_fields) {
            if (f.placedLater)
                continue;
            const bool box = f.kind == filter::Kind::TriState || f.kind == filter::Kind::Check;
            const std::vector<QWidget *> widgets = rowWidgets(form, f);
            if (!f.sameRow) {
                flush();
                caption = box ? QString() : f.caption;
                if (f.captionFollows && !widgets.empty())
                    follower = widgets.front();
            } else if (!box && !f.caption.isEmpty()) {
                QLabel *label = filter::label(&form, f.caption);
                if (f.captionFollows && !widgets.empty())
                    ui::captionFollows(widgets.front(), label);
                row.push_back(label);
            }
            for (QWidget *w : widgets)
                row.push_back(w);
        }
        flush();
    }
    // The rows placed in a layout of their own: the filters that
    // ReportFrame::finishLayout() sets beside the design box.
    QHBoxLayout *placed(W &form) const
    {
        ui::FieldGrid grid;
        place(form, grid);
        auto *box = new QHBoxLayout;
        box->addLayout(grid.layout());
        return box;
    }
    // Both.
    void build(W &form, ui::FieldGrid &grid) const
    {
        create(form);
        place(form, grid);
    }

    // The values of the form's widgets.
    F read(const W &form) const
    {
        F out{};
        for (const Field &f : m_fields)
            readInto(form, f, out);
        return out;
    }

    // Says why a value is refused (a required number that is none) and puts
    // the focus on its entry; true when one was, and the report then shows
    // nothing.
    bool refused(const W &form) const
    {
        for (const Field &f : m_fields)
            if (!f.refusal.isEmpty() && f.edit1 && filter::refuseUnlessWholeNumber(form.*f.edit1, f.refusal))
                return true;
        return false;
    }

    // The master's conditions of the values, in the order written; `aliases`
    // fill the columns' %1, %2, ... (a statement that names its tables
    // differently by the report's kind).
    ReportConditions conditions(const F &values, const QStringList &aliases = {}) const
    {
        return collect(values, false, aliases);
    }
    // The conditions of the lines, their columns given `aliases` for %1, %2, ...
    ReportConditions lineConditions(const F &values, const QStringList &aliases) const
    {
        return collect(values, true, aliases);
    }
    // Whether any entry of a filter of the lines holds more than blanks, the
    // second box of a range alone too (the master then lists only the
    // documents with lines).
    bool anyLineFilter(const F &values) const
    {
        for (const Field &f : m_fields)
            for (QString F::*text : {f.text1, f.text2})
                if (f.lines && text && !(values.*text).trimmed().isEmpty())
                    return true;
        return false;
    }

private:
    // The date boxes of a period choice's button.
    struct DateBoxes {
        ui::DateEdit *W::*from;
        QString fromName;
        ui::DateEdit *W::*to;
        QString toName;
        QString format;
    };
    struct Field {
        filter::Kind kind;
        QString caption;
        QString objectName;
        int width = 0;
        QLineEdit *W::*edit1 = nullptr;
        QLineEdit *W::*edit2 = nullptr;
        QComboBox *W::*combo = nullptr;
        QComboBox *W::*combo2 = nullptr;
        ui::LookupCombo *W::*lookup = nullptr;
        QCheckBox *W::*box = nullptr;
        ui::DateEdit *W::*dateEdit = nullptr;
        ui::DateEdit *W::*dateEdit2 = nullptr;
        QString objectName1, objectName2;
        Comparison F::*comparison = nullptr;
        std::function<void(F &, size_t)> assignOption;
        bool capitals = false;
        bool editable = false;
        bool clearable = false;
        bool captionFollows = false;
        QString refusal;
        QString F::*text1 = nullptr;
        QString F::*text2 = nullptr;
        QDate F::*date1 = nullptr;
        QDate F::*date2 = nullptr;
        Qt::CheckState F::*state = nullptr;
        bool F::*flag = nullptr;
        std::optional<double> F::*amount1 = nullptr;
        std::optional<double> F::*amount2 = nullptr;
        int F::*number = nullptr;
        qint64 F::*whole = nullptr;
        qint64 wholeStart = 0;
        QStringList items;
        std::vector<Option> options;
        std::vector<DateBoxes> spans;
        int checked = -1;
        Qt::CheckState start = Qt::Unchecked;
        filter::Condition condition;
        bool lines = false;
        PickList pick;
        bool sameRow = false;
        bool placedLater = false;
        bool whenShown = false;
        bool trim = false;
        bool byData = false;
        int columnRows = 0;
        std::vector<std::function<QWidget *(W &)>> extra;
        std::function<void(W &)> maker;
        std::function<void(const W &, F &)> reader;
    };

    Field field(filter::Kind kind, const QString &caption)
    {
        Field f;
        f.kind = kind;
        f.caption = caption;
        f.condition.kind = kind;
        return f;
    }
    Field compareField(const QString &caption, const QString &opName, QComboBox *W::*op, const QString &firstName,
                       const QString &secondName, Comparison F::*value)
    {
        Field f = field(filter::Kind::Compare, caption);
        f.objectName = opName;
        f.objectName1 = firstName;
        f.objectName2 = secondName;
        f.combo = op;
        f.comparison = value;
        return f;
    }
    // Whether the form has the base's period boxes (asked where W is complete).
    static constexpr bool hasPeriod()
    {
        return requires(W &w) {
            w.dtAwal;
            w.dtAkhir;
            w.lblSd;
        };
    }

    ReportFilter &push(const Field &f)
    {
        m_fields.push_back(f);
        return *this;
    }
    Field &last() { return m_fields.back(); }

    // The filter's own widgets, in the order the focus goes through them.
    static void create(W &form, const Field &f)
    {
        switch (f.kind) {
        case filter::Kind::Range:
        case filter::Kind::ExactRange:
        case filter::Kind::Amounts:
            form.*f.edit1 = filter::entry(&form, f.objectName + u'1', f.width);
            form.*f.edit2 = filter::entry(&form, f.objectName + u'2', f.width);
            break;
        case filter::Kind::Text:
        case filter::Kind::Entry:
            form.*f.edit1 = filter::entry(&form, f.objectName, f.width);
            break;
        case filter::Kind::Grouped:
            form.*f.edit1 = filter::groupedNumber(&form, f.objectName, f.width, f.wholeStart);
            break;
        case filter::Kind::Choice:
            form.*f.combo = filter::choice(&form, f.objectName, f.items, f.width);
            (form.*f.combo)->setEditable(f.editable);
            break;
        case filter::Kind::Choices:
            form.*f.combo = filter::choice(&form, f.objectName + u'1', {}, 0);
            form.*f.combo2 = filter::choice(&form, f.objectName + u'2', {}, 0);
            (form.*f.combo)->setEditable(true);
            (form.*f.combo2)->setEditable(true);
            break;
        case filter::Kind::Lookup:
            form.*f.lookup = ui::make<ui::LookupCombo>(&form, f.objectName);
            if (f.width > 0)
                ui::fitWidth(form.*f.lookup, f.width);
            break;
        case filter::Kind::Compare:
            form.*f.combo = filter::operators(&form, f.objectName, f.clearable);
            if (f.edit1) {
                form.*f.edit1 = filter::wholeNumber(&form, f.objectName1, f.width);
                form.*f.edit2 = filter::wholeNumber(&form, f.objectName2, f.width);
            } else {
                form.*f.dateEdit = filter::date(&form, f.objectName1);
                form.*f.dateEdit2 = filter::date(&form, f.objectName2);
            }
            break;
        case filter::Kind::Options:
            for (size_t i = 0; i < f.options.size(); ++i) {
                const Option &o = f.options[i];
                form.*o.widget = filter::radio(&form, o.caption, o.objectName, int(i) == f.checked);
            }
            break;
        case filter::Kind::PeriodChoice: {
            QButtonGroup *group = filter::buttonGroup(&form);
            for (size_t i = 0; i < f.options.size(); ++i) {
                const Option &o = f.options[i];
                const bool checked = int(i) == f.checked;
                QRadioButton *button = form.*o.widget = filter::radio(&form, o.caption, o.objectName, false);
                group->addButton(button);
                button->setChecked(checked);
                const DateBoxes &span = f.spans[i];
                for (const auto &[box, name] : {std::pair{span.from, span.fromName}, std::pair{span.to, span.toName}}) {
                    if (!box)
                        continue;
                    ui::DateEdit *d = form.*box = filter::date(&form, name);
                    if (!span.format.isEmpty())
                        d->setDisplayFormat(span.format);
                    d->setEnabled(checked);
                    QObject::connect(button, &QRadioButton::toggled, d, &QWidget::setEnabled);
                }
            }
            break;
        }
        case filter::Kind::TriState:
        case filter::Kind::Check:
            form.*f.box = filter::box(&form, f.caption, f.objectName, f.kind == filter::Kind::TriState, f.start);
            break;
        case filter::Kind::Date:
            form.*f.dateEdit = filter::date(&form, f.objectName);
            break;
        case filter::Kind::Period:
        case filter::Kind::Place:
            break;
        }
        if (f.capitals)
            for (QLineEdit *W::*e : {f.edit1, f.edit2})
                if (e && form.*e)
                    ui::typeInCapitals(form.*e);
        if (f.maker)
            f.maker(form);
    }

    // The last widget of the filter's own in the focus order (none for the
    // widgets a form made itself).
    static QWidget *lastMade(W &form, const Field &f)
    {
        switch (f.kind) {
        case filter::Kind::Period:
            if constexpr (hasPeriod())
                return form.dtAkhir;
            return nullptr;
        case filter::Kind::Compare:
            return f.edit2 ? static_cast<QWidget *>(form.*f.edit2) : form.*f.dateEdit2;
        case filter::Kind::Range:
        case filter::Kind::ExactRange:
        case filter::Kind::Amounts:
            return form.*f.edit2;
        case filter::Kind::Text:
        case filter::Kind::Entry:
        case filter::Kind::Grouped:
            return form.*f.edit1;
        case filter::Kind::Choice:
            return form.*f.combo;
        case filter::Kind::Lookup:
            return form.*f.lookup;
        case filter::Kind::Choices:
            return form.*f.combo2;
        case filter::Kind::Options:
            return f.options.empty() ? nullptr : form.*f.options.back().widget;
        case filter::Kind::PeriodChoice: {
            if (f.options.empty())
                return nullptr;
            const DateBoxes &span = f.spans.back();
            if (span.to)
                return form.*span.to;
            if (span.from)
                return form.*span.from;
            return form.*f.options.back().widget;
        }
        case filter::Kind::TriState:
        case filter::Kind::Check:
            return form.*f.box;
        case filter::Kind::Date:
            return form.*f.dateEdit;
        case filter::Kind::Place:
            return f.maker ? f.extra.front()(form) : nullptr;
        }
        return nullptr;
    }

    // The widgets of the filter's row: its own with their pick buttons and
    // the "s/d" of a range, then those of with().
    static std::vector<QWidget *> rowWidgets(W &form, const Field &f)
    {
        std::vector<QWidget *> out;
        const auto lineEdit = [&](QLineEdit *e) {
            out.push_back(e);
            if (f.pick)
                out.push_back(filter::pickButton(&form, form.keys(), e, f.pick));
        };
        switch (f.kind) {
        case filter::Kind::Period:
            if constexpr (hasPeriod())
                out = {form.dtAwal, form.lblSd, form.dtAkhir};
            break;
        case filter::Kind::Compare: {
            QWidget *first = f.edit1 ? static_cast<QWidget *>(form.*f.edit1) : form.*f.dateEdit;
            QWidget *second = f.edit2 ? static_cast<QWidget *>(form.*f.edit2) : form.*f.dateEdit2;
            auto *dan = new QLabel(QStringLiteral("dan"), &form);
            filter::followOperator(form.*f.combo, first, dan, second, f.clearable);
            out = {form.*f.combo, first, dan, second};
            break;
        }
        case filter::Kind::Range:
        case filter::Kind::ExactRange:
        case filter::Kind::Amounts:
            lineEdit(form.*f.edit1);
            out.push_back(filter::label(&form, QStringLiteral("s/d")));
            lineEdit(form.*f.edit2);
            break;
        case filter::Kind::Text:
        case filter::Kind::Entry:
        case filter::Kind::Grouped:
            lineEdit(form.*f.edit1);
            break;
        case filter::Kind::Choice:
            out.push_back(form.*f.combo);
            break;
        case filter::Kind::Lookup:
            out.push_back(form.*f.lookup);
            break;
        case filter::Kind::Choices:
            out.push_back(form.*f.combo);
            out.push_back(filter::label(&form, QStringLiteral("s/d")));
            out.push_back(form.*f.combo2);
            break;
        case filter::Kind::Options:
            for (const Option &o : f.options)
                out.push_back(form.*o.widget);
            break;
        case filter::Kind::PeriodChoice: {
            std::vector<QWidget *> plain;
            std::vector<std::vector<QWidget *>> withBoxes;
            for (size_t i = 0; i < f.options.size(); ++i) {
                const DateBoxes &span = f.spans[i];
                if (!span.from) {
                    plain.push_back(form.*f.options[i].widget);
                    continue;
                }
                std::vector<QWidget *> row{form.*f.options[i].widget, form.*span.from};
                if (span.to) {
                    row.push_back(filter::label(&form, QStringLiteral("s/d")));
                    row.push_back(form.*span.to);
                }
                withBoxes.push_back(row);
            }
            out.push_back(filter::choiceBox(&form, plain, withBoxes));
            break;
        }
        case filter::Kind::TriState:
        case filter::Kind::Check:
            out.push_back(form.*f.box);
            break;
        case filter::Kind::Date:
            out.push_back(form.*f.dateEdit);
            break;
        case filter::Kind::Place:
            break;
        }
        for (const auto &extra : f.extra)
            if (QWidget *w = extra(form))
                out.push_back(w);
        if (f.columnRows > 0)
            out = {filter::columnBox(&form, out, f.columnRows)};
        return out;
    }

    static void readInto(const W &form, const Field &f, F &out)
    {
        if (f.reader)
            f.reader(form, out);
        const auto shown = [&](QWidget *w) { return !f.whenShown || w->isVisibleTo(&form); };
        const auto text = [&](const QString &s) { return f.trim ? s.trimmed() : s; };
        switch (f.kind) {
        case filter::Kind::Period:
            if constexpr (hasPeriod()) {
                out.*f.date1 = form.dtAwal->value();
                out.*f.date2 = form.dtAkhir->value();
            }
            break;
        case filter::Kind::Compare: {
            const auto dateOf = [](const ui::DateEdit *d) { return d->value().isValid() ? QVariant(d->value()) : QVariant(); };
            Comparison &c = out.*f.comparison;
            c.op = (form.*f.combo)->currentText();
            c.first = f.edit1 ? QVariant((form.*f.edit1)->text().toInt()) : dateOf(form.*f.dateEdit);
            c.second = f.edit2 ? QVariant((form.*f.edit2)->text().toInt()) : dateOf(form.*f.dateEdit2);
            break;
        }
        case filter::Kind::Range:
        case filter::Kind::ExactRange:
            out.*f.text1 = shown(form.*f.edit1) ? text((form.*f.edit1)->text()) : QString();
            out.*f.text2 = shown(form.*f.edit2) ? text((form.*f.edit2)->text()) : QString();
            break;
        case filter::Kind::Amounts:
            out.*f.amount1 = shown(form.*f.edit1) ? filter::amount((form.*f.edit1)->text()) : std::nullopt;
            out.*f.amount2 = shown(form.*f.edit2) ? filter::amount((form.*f.edit2)->text()) : std::nullopt;
            break;
        case filter::Kind::Text:
            if (f.number)
                out.*f.number = shown(form.*f.edit1) ? (form.*f.edit1)->text().trimmed().toInt() : 0;
            else
                out.*f.text1 = shown(form.*f.edit1) ? text((form.*f.edit1)->text()) : QString();
            break;
        case filter::Kind::Grouped:
            out.*f.whole = shown(form.*f.edit1) ? filter::groupedValue(form.*f.edit1) : 0;
            break;
        case filter::Kind::Choice: {
            QComboBox *c = form.*f.combo;
            out.*f.text1 = !shown(c) ? QString() : f.byData ? c->currentData().toString() : text(c->currentText());
            break;
        }
        case filter::Kind::Choices:
            out.*f.text1 = shown(form.*f.combo) ? text((form.*f.combo)->currentText()) : QString();
            out.*f.text2 = shown(form.*f.combo2) ? text((form.*f.combo2)->currentText()) : QString();
            break;
        case filter::Kind::Lookup: {
            ui::LookupCombo *c = form.*f.lookup;
            out.*f.text1 = shown(c) ? c->currentKey().toString() : QString();
            break;
        }
        case filter::Kind::Options:
            if (f.text1)
                out.*f.text1 = QString();
            for (size_t i = 0; i < f.options.size(); ++i) {
                if (!(form.*f.options[i].widget)->isChecked())
                    continue;
                if (f.assignOption)
                    f.assignOption(out, i);
                else
                    out.*f.text1 = f.options[i].value;
            }
            break;
        case filter::Kind::PeriodChoice:
            for (size_t i = 0; i < f.options.size(); ++i) {
                if (!(form.*f.options[i].widget)->isChecked())
                    continue;
                f.assignOption(out, i);
                const DateBoxes &span = f.spans[i];
                out.*f.date1 = span.from ? (form.*span.from)->value() : QDate();
                out.*f.date2 = span.to ? (form.*span.to)->value() : QDate();
            }
            break;
        case filter::Kind::TriState:
            out.*f.state = (form.*f.box)->checkState();
            break;
        case filter::Kind::Check:
            out.*f.flag = (form.*f.box)->isChecked();
            break;
        case filter::Kind::Date:
            out.*f.date1 = (form.*f.dateEdit)->value();
            break;
        case filter::Kind::Entry:
        case filter::Kind::Place:
            break;
        }
    }

    ReportConditions collect(const F &values, bool lines, const QStringList &aliases) const
    {
        ReportConditions c;
        for (const Field &f : m_fields) {
            if (f.lines != lines)
                continue;
            filter::Values v;
            if (f.text1)
                v.text1 = values.*f.text1;
            if (f.text2)
                v.text2 = values.*f.text2;
            if (f.date1)
                v.date1 = values.*f.date1;
            if (f.date2)
                v.date2 = values.*f.date2;
            if (f.state)
                v.state = values.*f.state;
            if (f.flag)
                v.state = values.*f.flag ? Qt::Checked : Qt::Unchecked;
            filter::addCondition(c, f.condition, v, aliases);
        }
        return c;
    }

    std::vector<Field> m_fields;
};

} // namespace output
