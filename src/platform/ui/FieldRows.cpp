/*
 * Builds a form's entries from declarations: declare() prepares the widget, marks it if required,
 * binds it to its field, connects its hooks, makes its pick button, places it in the current grid
 * and adds it to the tab order. The grid and table set by into() and limitTo() are kept for the
 * declarations that follow, so they must be set before the entries they concern. Tab order, pick
 * buttons and captions are collected along the way for later lookup and relinking. checkRequired()
 * works apart from this, from the property declare() leaves on the widgets.
 */
#include "platform/ui/FieldRows.h"

#include "platform/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyBindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// The property that marks a required entry; its value is the caption.
constexpr const char *kRequiredCaption = "velmoraRequiredCaption";

// Keeps a caption shown or hidden along with its entry. It is a child of the entry and goes with
// it; the label may go first, hence the QPointer.
class CaptionFollower : public QObject {
public:
    CaptionFollower(QWidget *entry, QLabel *caption) : QObject(entry), m_caption(caption)
    {
        entry->installEventFilter(this);
        // A new widget counts as hidden until it is shown, so isHidden() alone would hide the
        // captions of a form still being built. The attribute tells that show or hide was called
        // on the entry itself.
        if (entry->testAttribute(Qt::WA_WState_ExplicitShowHide) && entry->isHidden())
            caption->hide();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The ToParent events report the entry's own showing and hiding. Plain Show and Hide also
        // come when the whole form opens or closes, which must not hide captions explicitly.
        if (m_caption && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            m_caption->setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }

private:
    QPointer<QLabel> m_caption;
};

} // namespace

void captionFollows(QWidget *entry, QLabel *caption)
{
    new CaptionFollower(entry, caption);
}

// The key bindings and the binder are kept by reference and pointer, not owned. The binder may be
// null as long as no entry has a field or a leave hook.
FieldRows::FieldRows(QWidget *form, KeyBindings &keys, RecordBinder *binder)
    : m_form(form), m_keys(keys), m_binder(binder)
{
}

FieldRows &FieldRows::into(FieldGrid &grid)
{
    m_grid = &grid;
    // The remembered place belongs to the previous grid and means nothing in the new one.
    m_last = {};
    return *this;
}

FieldRows &FieldRows::limitTo(const db::Table &table)
{
    // Keeps the address, so the table must live through the declarations that follow; entries
    // bound earlier are not affected.
    m_table = &table;
    return *this;
}

QCheckBox *FieldRows::check(const QString &text, const QString &objectName, const Entry &entry)
{
    auto *box = ui::make<QCheckBox>(m_form, objectName);
    box->setText(text);
    // The box carries its own text, so its grid caption is empty.
    declare(QString(), box, entry);
    return box;
}

// Without `after` the widget goes last and needs one new link. With it the widget lands in the
// middle and the chain is relinked: A, B, C with X after A becomes A, X, B, C. An unknown `after`
// puts the widget last.
void FieldRows::follow(QWidget *widget, QWidget *after)
{
    if (!after) {
        m_order.emplace_back(widget);
        if (m_order.size() > 1 && m_order[m_order.size() - 2])
            QWidget::setTabOrder(m_order[m_order.size() - 2], widget);
        return;
    }
    const auto at = std::find(m_order.begin(), m_order.end(), after);
    m_order.insert(at == m_order.end() ? at : at + 1, widget);
    chainTabs();
}

void FieldRows::follow(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        follow(w);
}

QPushButton *FieldRows::pickButton(const QWidget *entry) const
{
    for (const auto &[owner, button] : m_picks)
        if (owner == entry)
            return button;
    return nullptr;
}

QLabel *FieldRows::caption(const QWidget *entry) const
{
    for (const auto &[owner, label] : m_captions)
        if (owner == entry)
            return label;
    return nullptr;
}

// Stops at the first empty required entry, in the order of the widget tree rather than of the
// tabs. Spaces alone count as empty.
bool checkRequired(QWidget *form)
{
    for (QWidget *w : form->findChildren<QWidget *>()) {
        const QVariant caption = w->property(kRequiredCaption);
        // Visibility is judged relative to the form, so the check also works while the form itself
        // is not shown, and entries on a hidden panel are not demanded.
        if (!caption.isValid() || !w->isVisibleTo(form))
            continue;
        QString text;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            text = edit->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            text = combo->currentText();
        else
            continue;
        if (!text.trimmed().isEmpty())
            continue;
        Dialogs::warning(caption.toString() + u" harus diisi!"_s);
        w->setFocus();
        return false;
    }
    return true;
}

void FieldRows::declare(const QString &caption, QWidget *widget, const Entry &entry)
{
    // Items go in before hook() connects: the first item added to an empty combo changes its
    // current text and would call entry.changed.
    if (auto *combo = qobject_cast<QComboBox *>(widget); combo && !entry.items.isEmpty())
        combo->addItems(entry.items);
    if (entry.width > 0)
        fitWidth(widget, entry.width);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (entry.readOnly)
            readOnly(edit);
        if (entry.capitals)
            typeInCapitals(edit);
    }
    if (entry.length > 0) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            limitLength(edit, entry.length);
        else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->lineEdit())
            limitLength(combo->lineEdit(), entry.length);
    }
    if (entry.required) {
        // "Nama *" is stored as "Nama", so the message reads "Nama harus diisi!". A caption of
        // nothing but stars falls back to the object name.
        QString name = caption.trimmed();
        while (name.endsWith(u'*'))
            name.chop(1);
        widget->setProperty(kRequiredCaption, name.trimmed().isEmpty() ? widget->objectName() : name.trimmed());
    }
    bind(widget, entry);
    hook(widget, entry);
    QPushButton *pick = entry.pick ? makePick(widget, entry.pick) : nullptr;
    place(caption, widget, pick, entry);
    follow(widget, entry.after);
}

// Combinations that cannot work throw while the form is being built. An entry without a field may
// still have a leave hook, if it is a line edit and there is a binder.
void FieldRows::bind(QWidget *widget, const Entry &entry)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (entry.field.isEmpty()) {
        if (entry.refused)
            throw platform::Error(u"A refusal needs an entry bound to a field"_s);
        if (entry.listed)
            throw platform::Error(u"A combo of its items only needs a field"_s);
        if (entry.leave) {
            if (!m_binder || !edit)
                throw platform::Error(u"A leave hook needs a line edit and a binder"_s);
            m_binder->onLeave(edit, entry.leave);
        }
        return;
    }
    if (!m_binder)
        throw platform::Error(u"Entry bound to %1 without a binder"_s.arg(entry.field));
    // LookupCombo must be tested before QComboBox, its base class, or it would be bound as a plain
    // combo.
    if (edit)
        m_binder->bind(edit, entry.field, entry.format, entry.leave, entry.refused);
    else if (auto *lookup = qobject_cast<LookupCombo *>(widget))
        m_binder->bind(lookup, entry.field);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        m_binder->bind(combo, entry.field, entry.listed ? ComboValue::Listed : ComboValue::Text);
    else if (auto *check = qobject_cast<QCheckBox *>(widget))
        m_binder->bind(check, entry.field, entry.on, entry.off);
    else if (auto *date = qobject_cast<DateEdit *>(widget))
        m_binder->bind(date, entry.field);
    else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        m_binder->bind(spin, entry.field);
    else
        throw platform::Error(u"No binding for entry %1"_s.arg(widget->objectName()));
    if (m_table)
        m_binder->limitTo(*m_table, widget);
}

void FieldRows::hook(QWidget *widget, const Entry &entry)
{
    if (entry.enter)
        m_keys.onEnter(widget, entry.enter);
    // textEdited comes from the user's typing only, textChanged below also from setText(). A value
    // picked from a list therefore calls entry.changed but not entry.edited.
    if (entry.edited)
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            onChanged(edit, &QLineEdit::textEdited, entry.edited);
    if (!entry.changed)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        onChanged(edit, &QLineEdit::textChanged, entry.changed);
    else if (auto *lookup = qobject_cast<LookupCombo *>(widget))
        onChanged(lookup, &LookupCombo::currentKeyChanged, entry.changed);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        onChanged(combo, &QComboBox::currentTextChanged, entry.changed);
    else if (auto *check = qobject_cast<QCheckBox *>(widget))
        onChanged(check, &QCheckBox::toggled, entry.changed);
    else if (auto *date = qobject_cast<QDateEdit *>(widget))
        onChanged(date, &QDateEdit::dateChanged, entry.changed);
    else if (auto *spin = qobject_cast<QSpinBox *>(widget))
        onChanged(spin, &QSpinBox::valueChanged, entry.changed);
}

// Returns null for a keyOnly pick, and place() then adds no button to the row.
QPushButton *FieldRows::makePick(QWidget *widget, const Pick &pick)
{
    std::function<void()> open = pick.open;
    if (!open)
        // The rows are gone once the form is built: the hook keeps copies.
        open = [form = m_form, widget, pick] {
            const QString chosen = pick.list(form);
            // An empty choice leaves the entry and the focus as they were.
            if (chosen.isEmpty())
                return;
            // Focus first: a bound entry shows its field as it takes the focus.
            widget->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(widget))
                edit->setText(chosen);
            // Runs after the text is set, so the hook sees the new value. For a widget that is not
            // a line edit it is the hook that must take the choice over.
            if (pick.chosen)
                pick.chosen();
        };
    if (!pick.buttonOnly)
        m_keys.bind(Qt::Key_F1, open, pick.anywhere ? nullptr : widget);
    if (pick.keyOnly)
        return nullptr;
    QPushButton *button =
        ui::button(m_form, u"..."_s, pick.button.isEmpty() ? widget->objectName() + u"Btn"_s : pick.button, open);
    // Enter goes from entry to entry; the list is a click or F1 away.
    button->setFocusPolicy(Qt::NoFocus);
    m_picks.emplace_back(widget, button);
    return button;
}

// Without a grid nothing is placed, but the entry is still bound, hooked and in the tab order.
void FieldRows::place(const QString &caption, QWidget *widget, QPushButton *pick, const Entry &entry)
{
    if (!m_grid)
        return;
    std::vector<QWidget *> row(entry.before.begin(), entry.before.end());
    row.push_back(widget);
    if (pick)
        row.push_back(pick);
    row.insert(row.end(), entry.beside.begin(), entry.beside.end());
    // A sameRow entry joins the last cell and leaves m_last alone, so several can follow one
    // another there. It gets no caption label, and caption() returns null for it.
    if (entry.sameRow && m_last.row >= 0) {
        for (QWidget *w : row)
            m_grid->append(m_last.row, m_last.column, w);
        return;
    }
    // The entry's caption names it in messages (limitLength), not a widget before it.
    if (!caption.isEmpty() && !widget->property("caption").isValid())
        widget->setProperty("caption", caption);
    // A negative row means the next one: with a rowCount() of 4 the entry goes to row 4.
    m_last = {entry.at.row >= 0 ? entry.at.row : m_grid->rowCount(), entry.at.column};
    m_grid->at(m_last.row, m_last.column, caption, row);
    QLabel *label = m_grid->captionAt(m_last.row, m_last.column);
    if (!label)
        return;
    m_captions.emplace_back(widget, label);
    if (entry.captionFollows)
        captionFollows(widget, label);
}

void FieldRows::chainTabs()
{
    QWidget *previous = nullptr;
    // Widgets deleted since they were added read as null and are skipped, linking their neighbours
    // directly. Going front to back matters, as setTabOrder() moves the second widget right behind
    // the first.
    for (const QPointer<QWidget> &w : m_order) {
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

} // namespace ui
