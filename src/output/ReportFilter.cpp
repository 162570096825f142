/*
 * Supplies the widgets of a report form's filters, the boxes that lay them out, the readers of
 * typed numbers, and the step that turns values into bound conditions. The ReportFilter template
 * stores the widgets made here in the form, reads them into plain values, and passes those to
 * addCondition(), which needs no widget. A groupedNumber() entry carries its last valid number in
 * a property, where groupedValue() finds it when the text is no number.
 */
#include "output/ReportFilter.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/RecordBinder.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace output::filter {

QLineEdit *entry(QWidget *form, const QString &objectName, int width)
{
    auto *e = ui::make<QLineEdit>(form, objectName);
    if (width > 0)
        ui::fitWidth(e, width);
    else
        ui::fitToContent(e);
    return e;
}

QComboBox *choice(QWidget *form, const QString &objectName, const QStringList &items, int width)
{
    auto *c = ui::make<QComboBox>(form, objectName);
    if (width > 0)
        ui::fitWidth(c, width);
    else
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->addItems(items);
    return c;
}

QCheckBox *box(QWidget *form, const QString &caption, const QString &objectName, bool triState, Qt::CheckState start)
{
    auto *b = ui::make<QCheckBox>(form, objectName);
    b->setText(caption);
    b->setTristate(triState);
    b->setCheckState(start);
    return b;
}

QRadioButton *radio(QWidget *form, const QString &caption, const QString &objectName, bool checked)
{
    auto *r = ui::make<QRadioButton>(form, objectName);
    r->setText(caption);
    r->setChecked(checked);
    return r;
}

ui::DateEdit *date(QWidget *form, const QString &objectName)
{
    return ui::make<ui::DateEdit>(form, objectName);
}

QWidget *pickButton(QWidget *form, ui::KeyBindings &keys, QLineEdit *target, const PickList &pick)
{
    // Shared by the button and F1. `form` and `target` are captured as pointers and must outlive
    // both uses. An empty choice leaves the text as it was, and the focus returns to the entry
    // either way.
    const auto open = [form, target, pick] {
        const QString chosen = pick(form);
        if (!chosen.isEmpty())
            target->setText(chosen);
        target->setFocus(Qt::OtherFocusReason);
    };
    keys.bind(Qt::Key_F1, open, target);
    return ui::button(form, u"..."_s, target->objectName() + u"Btn"_s, open);
}

QLineEdit *wholeNumber(QWidget *form, const QString &objectName, int width)
{
    QLineEdit *e = entry(form, objectName, width);
    // The validator still lets an empty entry or a lone minus stand while typing, so a required
    // number also needs refuseUnlessWholeNumber().
    e->setValidator(new QIntValidator(-100000, 100000, e));
    return e;
}

namespace {

const char *const kGroupedValue = "groupedValue";

// Shows a groupedNumber entry's number: plain while it is edited, grouped
// otherwise; leaving it takes what was typed when it is a number.
class GroupedNumber : public QObject {
public:
    explicit GroupedNumber(QLineEdit *entry) : QObject(entry), m_entry(entry)
    {
        entry->installEventFilter(this);
        connect(entry, &QLineEdit::editingFinished, this, [this] { take(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the entry handles the event, and returning false lets the entry
        // go on with it.
        if (watched == m_entry && event->type() == QEvent::FocusIn)
            m_entry->setText(ui::displayText(m_entry->property(kGroupedValue), ui::Format::WholeGrouped, true));
        else if (watched == m_entry && event->type() == QEvent::FocusOut)
            take();
        return false;
    }

    void take()
    {
        // Text that does not parse leaves the property alone, so the old number is shown again.
        // Leaving the entry can run this twice, through the signal and the event filter; the
        // second run finds the same number. After Enter the focus is still here, so the number
        // stays plain.
        if (const auto typed = ui::parseEntry(m_entry->text(), ui::Format::WholeGrouped))
            m_entry->setProperty(kGroupedValue, *typed);
        m_entry->setText(ui::displayText(m_entry->property(kGroupedValue), ui::Format::WholeGrouped, m_entry->hasFocus()));
    }

private:
    QLineEdit *m_entry;
};

} // namespace

QLineEdit *groupedNumber(QWidget *form, const QString &objectName, int width, qint64 start)
{
    QLineEdit *e = entry(form, objectName, width);
    e->setProperty(kGroupedValue, start);
    e->setText(ui::displayText(start, ui::Format::WholeGrouped));
    // Owned by the entry and deleted with it.
    new GroupedNumber(e);
    return e;
}

qint64 groupedValue(const QLineEdit *entry)
{
    // Read from the text first, so a number still being typed counts before the entry loses the
    // focus.
    const auto typed = ui::parseEntry(entry->text(), ui::Format::WholeGrouped);
    return db::values::toInteger(typed ? *typed : entry->property(kGroupedValue));
}

QComboBox *operators(QWidget *form, const QString &objectName, bool clearable)
{
    QStringList items{u">="_s, u"<"_s, u"="_s, u"Antara"_s};
    // A drop-down starts on its first item, so a clearable comparison starts without an operator,
    // the others with ">=".
    if (clearable)
        items.prepend(QString());
    return choice(form, objectName, items, 0);
}

void followOperator(QComboBox *op, QWidget *first, QLabel *dan, QWidget *second, bool clearable)
{
    const auto show = [op, first, dan, second, clearable] {
        const bool between = op->currentText() == u"Antara";
        first->setVisible(!clearable || !op->currentText().isEmpty());
        dan->setVisible(between);
        second->setVisible(between);
    };
    // With `dan` as context the connection ends when the label is deleted. The direct call below
    // sets the starting state, which no signal announces.
    QObject::connect(op, &QComboBox::currentTextChanged, dan, show);
    show();
}

bool refuseUnlessWholeNumber(QLineEdit *entry, const QString &message)
{
    bool ok = false;
    // Blanks around the number are allowed; an empty entry, "1.5" or a number beyond int is
    // refused.
    entry->text().trimmed().toInt(&ok);
    if (ok)
        return false;
    ui::Dialogs::warning(message);
    entry->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget *rowBox(QWidget *form, const std::vector<QWidget *> &widgets)
{
    auto *holder = new QWidget(form);
    auto *box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        box->addWidget(w);
    box->addStretch(1);
    return holder;
}

QWidget *columnBox(QWidget *form, const std::vector<QWidget *> &widgets, int rows)
{
    auto *holder = new QWidget(form);
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    // `rows` must be above 0. With 5 widgets and 2 rows, widget 3 goes to row 1, column 1, and the
    // stretch below to column (5 + 1) / 2 = 3, the first unused one.
    for (size_t i = 0; i < widgets.size(); ++i)
        grid->addWidget(widgets[i], int(i) % rows, int(i) / rows);
    grid->setColumnStretch(int(widgets.size() + size_t(rows) - 1) / rows, 1);
    return holder;
}

QWidget *choiceBox(QWidget *form, const std::vector<QWidget *> &plain,
                   const std::vector<std::vector<QWidget *>> &withBoxes)
{
    auto *holder = new QWidget(form);
    auto *grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < plain.size(); ++i)
        grid->addWidget(plain[i], 0, int(i));
    // The date boxes span the columns right of the first: four plain buttons give a span of 3.
    // Each list in `withBoxes` must hold at least its button, as front() is read.
    const int span = std::max(1, int(plain.size()) - 1);
    int row = plain.empty() ? 0 : 1;
    for (const std::vector<QWidget *> &widgets : withBoxes) {
        grid->addWidget(widgets.front(), row, 0);
        auto *boxes = new QHBoxLayout;
        for (size_t i = 1; i < widgets.size(); ++i)
            boxes->addWidget(widgets[i]);
        boxes->addStretch(1);
        grid->addLayout(boxes, row++, 1, 1, span);
    }
    return holder;
}

QButtonGroup *buttonGroup(QWidget *form)
{
    return new QButtonGroup(form);
}

QLabel *label(QWidget *form, const QString &text)
{
    return new QLabel(text, form);
}

std::optional<double> amount(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The dots must go before the comma becomes the decimal point: "1.234,50" gives 1234.5.
    // Without a comma a dot is the decimal point, so "1.234" gives 1.234.
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

void addCondition(ReportConditions &c, const Condition &condition, const Values &values, const QStringList &aliases)
{
    // With aliases d and b, "%1.KodeBrg" becomes "d.KodeBrg"; a placeholder beyond the list stays
    // as written. Keep to nine aliases, as %1 also matches the start of %10.
    const auto named = [&aliases](QString text) {
        for (qsizetype i = 0; i < aliases.size(); ++i)
            text.replace(u'%' + QString::number(i + 1), aliases[i]);
        return text;
    };
    const QString column = named(condition.column);
    const QString name = named(condition.name);
    // Applied here too because values may come without having been read from a form. Only the
    // single-text kinds use it; ranges take their texts as they come.
    const auto text = [&](const QString &s) { return condition.trim ? s.trimmed() : s; };
    switch (condition.kind) {
    case Kind::Period:
        if (!column.isEmpty())
            c.append(periodConditions(PeriodRule::Open, column, values.date1, values.date2));
        return;
    case Kind::Range:
    case Kind::Choices:
        if (!column.isEmpty())
            c.likeOrBetween(column, name, values.text1, values.text2);
        return;
    case Kind::ExactRange:
        if (!column.isEmpty())
            c.equalOrBetween(column, name, values.text1, values.text2, condition.upTo);
        return;
    case Kind::Text:
    case Kind::Choice:
    case Kind::Lookup:
    case Kind::Options:
        if (column.isEmpty())
            return;
        if (condition.like)
            c.likeIfGiven(column, name, text(values.text1));
        else
            c.equalIfGiven(column, name, text(values.text1));
        return;
    case Kind::Date:
        // With column m.Tgl and name Tgl this adds "m.Tgl = :Tgl"; an unset date adds nothing.
        if (!column.isEmpty() && values.date1.isValid())
            c.add(column + u" = :"_s + name, {{name, values.date1}});
        return;
    case Kind::TriState:
    case Kind::Check: {
        // collect() turns a plain check box into Checked or Unchecked, so both kinds share this
        // path. The aliases are filled in after the clause is chosen.
        const QString clause = named(triStateClause(values.state, condition.whenChecked, condition.whenUnchecked));
        if (!clause.isEmpty())
            c.add(clause);
        return;
    }
    // Listed one by one without a default, so the compiler can warn about a new kind.
    case Kind::Amounts:
    case Kind::PeriodChoice:
    case Kind::Compare:
    case Kind::Grouped:
    case Kind::Entry:
    case Kind::Place:
        return;
    }
}

} // namespace output::filter
