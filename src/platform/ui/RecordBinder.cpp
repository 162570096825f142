/*
 * Keeps the widgets of a form and the current record of a dataset in step, in both directions. The
 * bind overloads store a Binding and show its field; from then on the dataset's notices arrive as
 * observer calls and end in show, which formats the value for the widget. The other way, change
 * signals go straight to write, while line edits wait until eventFilter sees the focus leave, or
 * for commitAll, and pass through parseEntry first. The shared m_showing flag separates the two
 * directions: while it is set, a widget's change writes nothing.
 */
#include "platform/ui/RecordBinder.h"

#include "platform/db/Table.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace ui {

namespace {

// The plain form of an amount, as it is typed: "1234,5".
QString plain(db::Currency c)
{
    // The point that toSql puts before the decimals becomes the comma of a typed amount; no
    // thousands separators are added.
    QString s = c.toSql();
    s.replace(u'.', u',');
    return s;
}

bool isAmount(Format format)
{
    return format != Format::Text && format != Format::Date;
}

// A focus change inside the form (not another window taking it: a message
// box, a pick list, a popup for a while).
bool leavesWithinForm(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

// The value a widget shows: none without a current record.
QVariant fieldValue(const db::Dataset *record, const QString &field)
{
    if (!record)
        return {};
    const auto state = record->state();
    // Browsing without a current row (recNo below zero) shows blanks. Only Browse is tested this
    // way: a record being inserted is read whatever its recNo.
    if (state == db::Dataset::State::Inactive || (state == db::Dataset::State::Browse && record->recNo() < 0))
        return {};
    const int i = record->fieldIndex(field);
    // A field name the dataset does not know shows as blank instead of failing.
    return i < 0 ? QVariant() : record->currentValue(i);
}

// Writes `text` into `edit` unless it shows it already: setting a text lays
// it out again (the most of what showing a record costs) and puts the cursor
// at its end. An entry that holds what the user typed is written still, as
// that clears its "changed by typing" mark.
void showText(QLineEdit *edit, const QString &text)
{
    if (edit->isModified() || edit->text() != text)
        edit->setText(text);
}

} // namespace

QString displayText(const QVariant &value, Format format, bool editing)
{
    // Null is blank in every format, so an amount never entered looks different from a 0.
    if (value.isNull())
        return {};
    switch (format) {
    case Format::Text:
        return db::values::toString(value);
    case Format::Whole:
        return QString::number(db::values::toInteger(value));
    case Format::WholeGrouped:
        return editing ? QString::number(db::values::toInteger(value))
                       : db::Currency::fromInteger(db::values::toInteger(value)).toDisplay(0);
    case Format::Money:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(0);
    case Format::TwoDecimals:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(2);
    case Format::Percent:
        return editing ? plain(db::values::toCurrency(value)) : db::values::toCurrency(value).toDisplay(2) + u'%';
    case Format::Quantity: {
        const db::Currency c = db::values::toCurrency(value);
        if (editing)
            return plain(c);
        QString s = c.toDisplay(4);
        // The comma stops the loop, so zeros of the whole part are never cut: "10,0000" becomes
        // "10," and then "10", while "1.234,5000" becomes "1.234,5".
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u','))
            s.chop(1);
        return s;
    }
    case Format::Factor:
        // Passing the float through Currency limits its decimals to what a Currency holds. The
        // text is the same with and without `editing`.
        return plain(db::Currency::fromDouble(db::values::toFloat(value)));
    case Format::Date: {
        const QDate d = db::values::toDate(value);
        return d.isValid() && !db::values::isNoDate(d) ? d.toString(u"dd/MM/yyyy") : QString();
    }
    }
    return {};
}

std::optional<QVariant> parseEntry(const QString &text, Format format)
{
    // Text is taken as typed: its spaces stay and a blank entry gives an empty string, where the
    // other formats trim first and give null for a blank.
    if (format == Format::Text)
        return QVariant(text);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    if (format == Format::Date) {
        const QDate d = QDate::fromString(trimmed, u"dd/MM/yyyy");
        return d.isValid() ? std::optional<QVariant>(d) : std::nullopt;
    }
    QString number = trimmed;
    // The sign is dropped without dividing by 100: "12,50%" is read as 12,5.
    number.remove(u'%');
    const std::optional<db::Currency> parsed = db::Currency::parseDisplay(number);
    if (!parsed)
        return std::nullopt;
    switch (format) {
    case Format::Whole:
    case Format::WholeGrouped:
        // Once rounded to no decimals, the raw number is a multiple of Scale and the division is
        // exact: "12,6" gives 13, not the 12 that dividing alone would give.
        return QVariant(qint64(parsed->rounded(0).raw() / db::Currency::Scale));
    case Format::Factor:
        return QVariant(parsed->toDouble());
    default:
        return QVariant::fromValue(*parsed);
    }
}

RecordBinder::RecordBinder(db::Dataset &record, QObject *parent) : QObject(parent), m_record(&record)
{
    m_record->addObserver(this);
}

RecordBinder::~RecordBinder()
{
    // A dataset destroyed before the binder has cleared m_record through datasetDestroyed, and
    // there is nothing left to unregister from.
    if (m_record)
        m_record->removeObserver(this);
    for (const Binding &b : m_bindings)
        if (b.widget)
            b.widget->removeEventFilter(this);
}

QLineEdit *RecordBinder::bind(QLineEdit *edit, const QString &field, Format format, std::function<void()> onLeave,
                               std::function<void(const QString &)> onRefused)
{
    if (isAmount(format))
        edit->setAlignment(Qt::AlignRight);
    if (isAmount(format) && !onRefused) {
        // Digits, the separators, a sign and the percent sign; nothing else
        // can be typed into an amount (one with a refusal of its own takes
        // anything and refuses it with its message).
        static const QRegularExpression amount(QStringLiteral("[-+]?[0-9.,]*%?"));
        // The pattern only limits which characters can be typed and roughly where: "1,,2" passes
        // it. Whether the text is a number is decided by parseEntry when the entry is left.
        edit->setValidator(new QRegularExpressionValidator(amount, edit));
    }
    edit->installEventFilter(this);
    m_bindings.push_back({edit, field, Binding::Line, format, std::move(onLeave), {}, {}, std::move(onRefused)});
    show(m_bindings.back());
    return edit;
}

QComboBox *RecordBinder::bind(QComboBox *combo, const QString &field, ComboValue value)
{
    m_bindings.push_back({combo, field, Binding::Combo, Format::Text, {}, {}, {}, {}, value == ComboValue::Listed});
    // In an editable combo this signal also comes while the user types, so the field follows the
    // typing and does not wait for the focus to leave.
    connect(combo, &QComboBox::currentTextChanged, this, [this, field](const QString &text) {
        if (!m_showing)
            write(field, text);
    });
    show(m_bindings.back());
    return combo;
}

LookupCombo *RecordBinder::bind(LookupCombo *combo, const QString &field)
{
    m_bindings.push_back({combo, field, Binding::Lookup, Format::Text, {}, {}, {}});
    connect(combo, &LookupCombo::currentKeyChanged, this, [this, field](const QVariant &key) {
        if (!m_showing)
            write(field, key);
    });
    show(m_bindings.back());
    return combo;
}

QCheckBox *RecordBinder::bind(QCheckBox *check, const QString &field, const QVariant &on, const QVariant &off)
{
    m_bindings.push_back({check, field, Binding::Check, Format::Text, {}, on, off});
    connect(check, &QCheckBox::toggled, this, [this, field, on, off](bool checked) {
        if (!m_showing)
            write(field, checked ? on : off);
    });
    show(m_bindings.back());
    return check;
}

QRadioButton *RecordBinder::bind(QRadioButton *radio, const QString &field, const QVariant &value)
{
    m_bindings.push_back({radio, field, Binding::Radio, Format::Text, {}, value, {}});
    connect(radio, &QRadioButton::toggled, this, [this, field, value](bool checked) {
        // A choice in a group toggles two buttons, the old one off and the new one on. Only the
        // one that becomes checked writes; the other would have no value to offer.
        if (checked && !m_showing)
            write(field, value);
    });
    show(m_bindings.back());
    return radio;
}

DateEdit *RecordBinder::bind(DateEdit *edit, const QString &field)
{
    m_bindings.push_back({edit, field, Binding::Date, Format::Date, {}, {}, {}});
    connect(edit, &QDateEdit::dateChanged, this, [this, field, edit] {
        if (!m_showing)
            write(field, edit->isEmpty() ? QVariant() : QVariant(edit->value()));
    });
    show(m_bindings.back());
    return edit;
}

QSpinBox *RecordBinder::bind(QSpinBox *spin, const QString &field)
{
    m_bindings.push_back({spin, field, Binding::Spin, Format::Whole, {}, {}, {}});
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        if (!m_showing)
            write(field, QVariant(qint64(value)));
    });
    show(m_bindings.back());
    return spin;
}

QLabel *RecordBinder::bind(QLabel *label, const QString &field, Format format)
{
    m_bindings.push_back({label, field, Binding::Label, format, {}, {}, {}});
    show(m_bindings.back());
    return label;
}

void RecordBinder::onLeave(QLineEdit *edit, std::function<void()> hook)
{
    // An edit may be bound to a field as well: installing the same filter again does not make it
    // run twice. For such an edit this hook runs before the field is written, because eventFilter
    // looks for Leave bindings first.
    edit->installEventFilter(this);
    m_bindings.push_back({edit, QString(), Binding::Leave, Format::Text, std::move(hook), {}, {}});
}

void RecordBinder::withoutWriting(const std::function<void()> &change)
{
    // The former value is put back, not false, so that a call made while the binder is already
    // showing does not switch writing on again too early. An exception from `change` restores it
    // too.
    const bool was = m_showing;
    m_showing = true;
    try {
        change();
    } catch (...) {
        m_showing = was;
        throw;
    }
    m_showing = was;
}

void RecordBinder::limitTo(const db::Table &table)
{
    // Only the entries bound so far are limited, so this belongs after the bind calls.
    for (const Binding &b : m_bindings)
        limit(b, table);
}

void RecordBinder::limitTo(const db::Table &table, const QWidget *widget)
{
    for (const Binding &b : m_bindings)
        if (b.widget == widget)
            limit(b, table);
}

void RecordBinder::limit(const Binding &b, const db::Table &table)
{
    if (b.kind != Binding::Line && b.kind != Binding::Combo)
        return;
    const int size = table.size(b.field);
    // A size of zero or less means no limit. Amounts and dates are left out, as their typed text
    // is not what the column stores.
    if (size <= 0 || (b.kind == Binding::Line && b.format != Format::Text))
        return;
    // Both casts give null for a widget already destroyed, and a combo that cannot be edited has
    // no line edit to limit.
    if (auto *edit = qobject_cast<QLineEdit *>(b.widget.data()))
        limitLength(edit, size);
    else if (auto *combo = qobject_cast<QComboBox *>(b.widget.data()); combo && combo->lineEdit())
        limitLength(combo->lineEdit(), size);
}

bool RecordBinder::editable() const
{
    if (!m_record)
        return false;
    const auto state = m_record->state();
    return state == db::Dataset::State::Edit || state == db::Dataset::State::Insert;
}

void RecordBinder::write(const QString &field, const QVariant &value)
{
    // Outside Edit and Insert the change is dropped without a message; commit still answers true
    // then, as nothing was refused.
    if (!editable())
        return;
    const int i = m_record->fieldIndex(field);
    if (i < 0)
        return;
    const QVariant stored = m_record->currentValue(i);
    // An equal value is not stored again, so passing through an entry does not count as a change
    // of the record. Nulls are compared separately: null against 0 is a difference and is written.
    if (stored.isNull() == value.isNull() && db::values::compare(stored, value) == 0)
        return;
    m_record->setCurrentValue(i, value);
}

void RecordBinder::show(const Binding &b)
{
    if (!b.widget)
        return;
    const QVariant value = fieldValue(m_record, b.field);
    const bool was = m_showing;
    // Setting a widget fires the same signals as the user's change. Without the flag, what is
    // merely shown, such as a value cut to a spin box's range, would be written back into the
    // record.
    m_showing = true;
    switch (b.kind) {
    case Binding::Line: {
        auto *edit = static_cast<QLineEdit *>(b.widget.data());
        showText(edit, displayText(value, b.format, edit->hasFocus()));
        break;
    }
    case Binding::Combo: {
        auto *combo = static_cast<QComboBox *>(b.widget.data());
        const QString text = db::values::toString(value);
        // The chosen item stays while it shows the value: of two items of
        // one text the user's choice is kept, not the first.
        const bool kept = !combo->isEditable() && combo->currentIndex() >= 0 && combo->currentText() == text;
        // findText matches the whole text and its case: for a field holding "pcs", an item "PCS"
        // is not found.
        int index = kept ? combo->currentIndex() : combo->findText(text);
        if (combo->isEditable()) {
            if (index >= 0)
                combo->setCurrentIndex(index);
            else
                combo->setEditText(text);
        } else {
            // The added item stays in the list, so the next record with the same text finds it
            // there. A blank value adds nothing.
            if (index < 0 && !text.isEmpty() && !b.listed) {
                combo->addItem(text);
                index = combo->count() - 1;
            }
            // An index of -1 leaves the combo without a choice; the field keeps its value, since
            // m_showing holds back the write.
            combo->setCurrentIndex(index);
        }
        break;
    }
    case Binding::Lookup:
        static_cast<LookupCombo *>(b.widget.data())->setCurrentKey(value);
        break;
    case Binding::Check: {
        auto *check = static_cast<QCheckBox *>(b.widget.data());
        // Null and values other than `on` all show unchecked, and the field keeps them until the
        // user toggles the box: a field holding "X" is not turned into "N" by being shown.
        check->setChecked(!value.isNull() && db::values::compare(value, b.on) == 0);
        break;
    }
    case Binding::Radio: {
        auto *radio = static_cast<QRadioButton *>(b.widget.data());
        const bool chosen = !value.isNull() && db::values::compare(value, b.on) == 0;
        if (chosen != radio->isChecked()) {
            // The checked button of an exclusive group cannot be unchecked
            // by itself: for a value none of the group holds.
            const bool exclusive = radio->autoExclusive();
            // Exclusivity stays on when checking, so that the group's other buttons go off, and is
            // lifted only while unchecking.
            radio->setAutoExclusive(chosen && exclusive);
            radio->setChecked(chosen);
            radio->setAutoExclusive(exclusive);
        }
        break;
    }
    case Binding::Date:
        static_cast<DateEdit *>(b.widget.data())->setValue(db::values::toDate(value));
        break;
    case Binding::Spin: {
        auto *spin = static_cast<QSpinBox *>(b.widget.data());
        // The minimum shown for a null is not stored: the field remains null until the box
        // changes.
        spin->setValue(value.isNull() ? spin->minimum() : int(db::values::toInteger(value)));
        break;
    }
    case Binding::Label:
        static_cast<QLabel *>(b.widget.data())->setText(displayText(value, b.format));
        break;
    case Binding::Leave:
        break;
    }
    m_showing = was;
}

void RecordBinder::showAll()
{
    for (const Binding &b : m_bindings)
        show(b);
}

void RecordBinder::showLabels()
{
    for (const Binding &b : m_bindings)
        if (b.kind == Binding::Label)
            show(b);
}

void RecordBinder::showField(const QString &field)
{
    // Several widgets may show one field, so the loop goes on after a match; the names may differ
    // in case.
    for (const Binding &b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            show(b);
}

void RecordBinder::fieldChanged(int column)
{
    // The dataset reports a column number while bindings hold names. This also runs for the
    // binder's own writes, which is how a second widget on the same field follows the first.
    if (m_record)
        showField(m_record->fieldName(column));
}

bool RecordBinder::commit(const Binding &b)
{
    // Bindings without a typed text have nothing to refuse and count as taken.
    if (b.kind != Binding::Line || !b.widget || m_showing)
        return true;
    // For example, a Money field of 1234,4 shows "1.234" once left; parsing that in commitAll
    // would store 1234.
    auto *edit = static_cast<QLineEdit *>(b.widget.data());
    // An entry not being edited that shows its field in the display format
    // holds nothing new; read back, a rounded display (an amount shown
    // without its decimals) would change the field.
    if (!edit->hasFocus() && edit->text() == displayText(fieldValue(m_record, b.field), b.format))
        return true;
    const std::optional<QVariant> value = parseEntry(edit->text(), b.format);
    if (!value) {
        // Not a number: the field keeps what it held; the entry's own
        // refusal tells the user, or the entry shows the field again.
        if (b.onRefused) {
            // The hook is copied because it may bind more entries, and the growing vector would
            // move `b` away while the hook still runs.
            const std::function<void(const QString &)> refuse = b.onRefused;
            const QString text = edit->text();
            runGuarded([&refuse, &text] { refuse(text); });
        } else {
            show(b);
        }
        return false;
    }
    write(b.field, *value);
    return true;
}

bool RecordBinder::commitAll()
{
    bool taken = true;
    // commit stands before `taken` so that it runs for every binding; the other way round, the
    // first refusal would keep later entries from being written.
    for (const Binding &b : m_bindings)
        taken = commit(b) && taken;
    return taken;
}

QWidget *RecordBinder::widgetFor(const QString &field) const
{
    // The first match wins. The result is also null when the bound widget has been destroyed.
    for (const Binding &b : m_bindings)
        if (b.kind != Binding::Leave && b.kind != Binding::Label && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

const RecordBinder::Binding *RecordBinder::bindingOf(const QObject *widget) const
{
    // The pointer leads into m_bindings and is good only until the next bind. An edit known only
    // through onLeave gives null.
    for (const Binding &b : m_bindings)
        if (b.widget == widget && b.kind == Binding::Line)
            return &b;
    return nullptr;
}

bool RecordBinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The plain text is set before the edit handles the event itself, so the select-all Qt
        // does on tabbing in covers the new text. A record not being edited keeps the display
        // form.
        if (const Binding *b = bindingOf(watched); b && editable()) {
            m_showing = true;
            showText(static_cast<QLineEdit *>(b->widget.data()),
                     displayText(fieldValue(m_record, b->field), b->format, true));
            m_showing = false;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto *focus = static_cast<QFocusEvent *>(event);
        for (const Binding &b : m_bindings) {
            if (b.kind == Binding::Leave && b.widget == watched && leavesWithinForm(focus)) {
                // Copied for the same reason as in commit; the loop ends right after the hook,
                // since a rebinding would invalidate it.
                const std::function<void()> hook = b.onLeave;
                runGuarded(hook);
                break;
            }
        }
        if (const Binding *b = bindingOf(watched)) {
            const Binding binding = *b; // the hook may rebind
            auto *edit = static_cast<QLineEdit *>(binding.widget.data());
            // Showing the field again is no edit of the user's: the entry
            // keeps its "changed by typing" mark for the editingFinished
            // that follows (a number box loads on it).
            const bool typed = edit->isModified();
            // The edit has already lost the focus here, so its text is compared with the display
            // form. A changed field comes back through fieldChanged and sets the text, which
            // clears the modified mark; that is why the mark was read beforehand.
            commit(binding);
            const QString shown = displayText(fieldValue(m_record, binding.field), binding.format, false);
            // After a refusal this also puts the field's old value back, once the refusal hook has
            // seen the typed text.
            if (edit->text() != shown) {
                m_showing = true;
                edit->setText(shown);
                m_showing = false;
            }
            edit->setModified(typed);
            // The hook finds the field already written. It runs after a refused entry too, but not
            // when a popup or another window took the focus.
            if (binding.onLeave && leavesWithinForm(focus))
                runGuarded(binding.onLeave);
        }
    }
    // The event is never swallowed: the edit still gets it and does its own focus handling
    // afterwards.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
