/*
 * Tests grid cells against typed conditions and gives the user a dialog to edit them. The test
 * chooses its comparison from the stored value and the typed text together: as numbers, else as
 * dates, else as case-folded text. The dialog fills its rows from the grid's current filter and
 * touches the grid only through setRowFilter, when OK or Hapus Filter is clicked. Operator
 * captions, Op values and combo indexes must keep one common order.
 */
#include "platform/ui/GridFilter.h"

#include "platform/db/Values.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// A typed number in either of the ways people write one here: "1.500,50"
// (thousands with dots, a decimal comma) or "1500.5".
std::optional<double> typedNumber(QString text)
{
    text.remove(u' ');
    if (text.isEmpty())
        return std::nullopt;
    // Without a comma, dots count as thousands separators only in full groups of three: "1.500"
    // reads as 1500 and "1.234.567" as 1234567, while "1500.5" keeps its dot as the decimal point.
    static const QRegularExpression thousands(u"^-?\\d{1,3}(\\.\\d{3})+$"_s);
    if (text.contains(u','))
        text = text.remove(u'.').replace(u',', u'.');
    else if (thousands.match(text).hasMatch())
        text.remove(u'.');
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<QDate> typedDate(const QString &text)
{
    // Day comes before month except when the year leads, so "03/04/2026" is 3 April. The first
    // format that gives a valid date wins.
    for (const QString &format : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd-MM-yyyy"_s, u"d-M-yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

template <typename T>
bool compare(GridCondition::Op op, const T &cell, const T &typed)
{
    // Built from == and < alone, so a type needs no other operators: cell >= typed is "not cell <
    // typed".
    switch (op) {
    case GridCondition::Equal:
        return cell == typed;
    case GridCondition::NotEqual:
        return !(cell == typed);
    case GridCondition::Greater:
        return typed < cell;
    case GridCondition::GreaterOrEqual:
        return !(cell < typed);
    case GridCondition::Less:
        return cell < typed;
    case GridCondition::LessOrEqual:
        return !(typed < cell);
    case GridCondition::Contains:
        break;
    }
    return false;
}

} // namespace

const QStringList &gridConditionOps()
{
    static const QStringList ops{u"berisi"_s, u"="_s, u"<>"_s, u">"_s, u">="_s, u"<"_s, u"<="_s};
    return ops;
}

bool meetsCondition(const GridCondition &condition, const QVariant &value, const QString &shown)
{
    // Searches the displayed text even for numbers and dates. An empty typed value is found in
    // every text, so it excludes no row.
    if (condition.op == GridCondition::Contains)
        return shown.contains(condition.value.trimmed(), Qt::CaseInsensitive);
    if (!value.isNull() && db::values::isNumber(value))
        if (const auto typed = typedNumber(condition.value))
            return compare(condition.op, db::values::toFloat(value), *typed);
    // toDate drops the time of day, so a cell at 31/12/2026 14:30 equals a typed "31/12/2026".
    // Typed text that reads as no date falls through to the text comparison.
    if (!value.isNull() && (value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::QDateTime))
        if (const auto typed = typedDate(condition.value))
            return compare(condition.op, value.toDate(), *typed);
    // Null cells end here too. Order is by character, so "10" comes before "9".
    return compare(condition.op, shown.trimmed().toCaseFolded(), condition.value.trimmed().toCaseFolded());
}

GridFilterDialog::GridFilterDialog(DbGrid *grid, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setWindowTitle(u"Filter"_s);
    setObjectName(u"GridFilterDialog"_s);
    const std::vector<GridCondition> &current = grid->rowFilter();
    FieldGrid rows;
    for (int i = 0; i < kConditions; ++i) {
        auto *field = new QComboBox(this);
        // The blank first item marks an unused row; conditions() skips it by its empty field name.
        field->addItem(QString(), QString());
        const DatasetModel *model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            const Column column = model->column(c);
            field->addItem(QString(column.title).replace(u'~', u' '), column.field);
        }
        auto *op = new QComboBox(this);
        op->addItems(gridConditionOps());
        auto *value = new QLineEdit(this);
        value->setMinimumWidth(160);
        if (size_t(i) < current.size()) {
            // findData gives -1 for a field that is not among the columns; the row then falls back
            // to the blank item.
            field->setCurrentIndex(std::max(0, field->findData(current[size_t(i)].field)));
            op->setCurrentIndex(int(current[size_t(i)].op));
            value->setText(current[size_t(i)].value);
        }
        rows.row(i == 0 ? u"Kolom"_s : u"dan"_s, {field, op, value});
        m_fields.push_back(field);
        m_ops.push_back(op);
        m_values.push_back(value);
    }
    auto *ok = new QPushButton(u"OK"_s, this);
    auto *clear = new QPushButton(u"Hapus Filter"_s, this);
    auto *cancel = new QPushButton(u"Batal"_s, this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_grid->setRowFilter(conditions());
        accept();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_grid->setRowFilter({});
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *box = new QVBoxLayout(this);
    box->addLayout(rows.layout());
    box->addLayout(buttonBar({ok, clear, cancel}));
}

std::vector<GridCondition> GridFilterDialog::conditions() const
{
    std::vector<GridCondition> out;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QString field = m_fields[i]->currentData().toString();
        if (field.isEmpty())
            continue;
        out.push_back({field, GridCondition::Op(m_ops[i]->currentIndex()), m_values[i]->text()});
    }
    return out;
}

void GridFilterDialog::run(DbGrid *grid, QWidget *parent)
{
    GridFilterDialog dialog(grid, parent ? parent : grid);
    Dialogs::exec(dialog);
}

} // namespace ui
